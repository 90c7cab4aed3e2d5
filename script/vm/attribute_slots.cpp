// The names of attributes a loop reads on many entities and component
// views, looked up once per program string rather than on every access.
#include <cstdint>
#include <string>

#include "script/vm/attribute_access.h"
#include "script/vm/heap_objects.h"
#include "script/vm/host.h"
#include "script/vm/vm.h"

namespace kelto_script {

void VM::set_host(Host* host) {
  host_ = host;
  // Slots are the host's own numbers.
  attribute_slots_.assign(attribute_slots_.size(), kSlotNotLookedUp);
}

int VM::look_up_attribute_slot(std::uint32_t name) {
  if (!host_ || name >= attribute_slots_.size()) return -1;
  const int slot = host_->attribute_slot(string_at(name));
  attribute_slots_[name] = static_cast<std::int8_t>(slot >= 0 && slot < 127 ? slot : -1);
  return attribute_slots_[name];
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

}  // namespace kelto_script
