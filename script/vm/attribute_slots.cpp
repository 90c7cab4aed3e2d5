// The names of attributes a loop reads on many entities and component
// views, and of the engine functions it calls on engine objects, looked up
// once per program string rather than on every access.
#include <cstdint>
#include <string>

#include "script/vm/attribute_access.h"
#include "script/vm/heap/heap_objects.h"
#include "script/vm/host.h"
#include "script/vm/vm.h"

namespace kelto_script {

void VM::set_host(Host* host) {
  host_ = host;
  ++host_epoch_;
  direct_natives_ = host ? host->direct_natives() : nullptr;
  // Slots are the host's own numbers.
  attribute_slots_.assign(attribute_slots_.size(), kSlotNotLookedUp);
}

int VM::look_up_attribute_slot(std::uint32_t name) {
  if (!host_ || name >= attribute_slots_.size()) return -1;
  const int slot = host_->attribute_slot(string_at(name));
  attribute_slots_[name] = static_cast<std::int8_t>(slot >= 0 && slot < 127 ? slot : -1);
  return attribute_slots_[name];
}

void VM::refresh_view_row(ComponentObject& view) {
  if (!component_row_of(view.entity, view.component, &view.row)) view.row = ComponentRow{};
  view.row_epoch = host_epoch_;
}

bool VM::component_row_asked(std::uint64_t entity, std::uint32_t component, ComponentRow* out) {
  *out = ComponentRow{};
  if (!host_) return false;
  // Games read one component of many entities an epoch: its rows found in
  // the host's arrays rather than by a call for each. Components are the
  // program's declared ones, few.
  if (component < program_->components.size()) {
    if (component_rows_.size() <= component) component_rows_.resize(program_->components.size());
    KeptComponentRows& kept = component_rows_[component];
    if (kept.epoch != host_epoch_) {
      kept.has = host_->component_rows(component, &kept.rows);
      kept.epoch = host_epoch_;
    }
    if (kept.has) return kept.rows.row(entity, out);
  }
  return host_->component_row(entity, component, out);
}

void VM::refresh_attribute_row(std::uint64_t entity) {
  // Games read the attributes of many entities an epoch: their rows found
  // in the host's array by slot rather than by a call for each.
  if (attribute_rows_epoch_ != host_epoch_) {
    has_attribute_rows_ = host_ && host_->attribute_rows(&attribute_rows_);
    attribute_rows_epoch_ = host_epoch_;
  }
  if (has_attribute_rows_) attribute_row_ = attribute_rows_.row(entity);
  else if (!host_ || !host_->attribute_row(entity, &attribute_row_)) attribute_row_ = ComponentRow{};
  attribute_entity_ = entity;
  attribute_epoch_ = host_epoch_;
}

int VM::look_up_view_field(const ComponentObject& view, std::uint32_t name) {
  const auto& layouts = program_->components;
  if (view.component >= layouts.size() || name >= view_fields_.size()) return -1;
  const int field = component_field_index(program_->names, layouts[view.component].fields, string_at(name));
  // Only a field the cache can hold is kept; the rest take the named path.
  if (field < 0 || field > 0xFF) return -1;
  view_fields_[name] = (view.component + 1u) << 8 | static_cast<std::uint32_t>(field);
  return field;
}

int VM::look_up_native_function(const NativeObject& native, std::uint32_t name) {
  if (name >= native_functions_.size()) return -1;
  const int member = engine_names_.member(native.id, string_at(name));
  const auto& rows = engine_names_.rows();
  const bool function = member >= 0 && rows[static_cast<std::size_t>(member)].kind == kEngineFunction;
  native_functions_[name] = NativeMember{native.id, function ? member : -1};
  return function ? member : -1;
}

int VM::look_up_entity_function(std::uint32_t name) {
  const int row = engine_names_.find_in(kScopeEntity, string_at(name));
  const bool function = row >= 0 && engine_names_.rows()[static_cast<std::size_t>(row)].kind == kEngineFunction;
  entity_functions_[name] = static_cast<std::int16_t>(function ? row : -1);
  return entity_functions_[name];
}

bool VM::call_native_member(const NativeObject& native, std::int32_t member, std::uint32_t argc,
                            Failure* failure) {
  // As the bound function would be called: it keeps the receiver's handle
  // fields, read in the order an owned row's functions take them.
  const EngineName& row = engine_names_.rows()[static_cast<std::size_t>(member)];
  NativeIds ids = kNoNativeIds;
  if (row.owner != kScopeGlobal) ids = {native.a1, native.a0, -1, native.a2, -1};
  return call_native(member, ids, Value{}, argc, 0, nullptr, failure);
}

}  // namespace kelto_script
