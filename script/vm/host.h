// The VM's one way to the engine: printing to the game console, entities and
// their components, engine globals and native engine calls. The engine host
// implements it; the VM works without one, and entity operations then fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/vm/component_row.h"
#include "script/vm/values/value.h"
#include "script/vm/vm.h"

namespace kelto_script {

// Ends a warning about an entity that isn't there when a script destroyed it
// earlier in the same frame (a body handed to on_hit_tile again, say).
inline constexpr std::string_view kDestroyedThisFrame = ": it was destroyed earlier this frame";

// What a native engine call receives: the receiver (None for a plain
// function) and the arguments.
struct NativeCall {
  Value receiver;
  VM::CallArgs args;
};

// A native engine function the VM runs straight from its stack, without the
// general call: its argc positional arguments read in place and its result
// written to *out, the slot below them, once they are read. It answers only
// calls that cannot call back into the VM (which could move the stack);
// false when it does not answer this one (its refusals among them): it has
// then changed nothing, and the general call takes it.
struct DirectRow;
using DirectNative = bool (*)(Host& host, const DirectRow& row, const Value* args,
                              std::uint32_t argc, Value* out);
// The same for a call with keywords, its arguments and keywords in place.
using DirectKeywordNative = bool (*)(Host& host, const DirectRow& row, const VM::CallArgs& args, Value* out);
// Per engine names row: its direct functions (null for none; without one
// for keywords a keyword call takes the general call), the argument counts
// the row takes, its module's code and the row itself.
struct DirectRow {
  DirectNative run = nullptr;
  DirectKeywordNative run_keywords = nullptr;
  std::uint8_t min_args = 0;
  std::uint8_t max_args = 0;
  std::uint8_t code = 0;
  std::int16_t row = -1;
};

// Entities are 64-bit handles (slot index low, generation high); component
// and field indices are positions in the program's component table.
class Host {
 public:
  virtual ~Host() = default;

  // One console line; print_from names the entity it comes from.
  virtual void print(std::string_view text) = 0;
  virtual void print_from(std::uint64_t entity, std::string_view text) = 0;

  virtual bool is_alive(std::uint64_t entity) = 0;
  // Whether a script destroyed the entity earlier in the frame under way.
  virtual bool destroyed_this_frame(std::uint64_t entity) {
    (void)entity;
    return false;
  }
  // The component calls by index answer from the world alone: they may
  // make a value in the VM's heap (a str field), but never print or call
  // back into the VM, so the quick loop calls them without handing back
  // its state. A refusal leaves its reason for take_pending.
  virtual bool has_component(std::uint64_t entity, std::uint32_t component) = 0;
  virtual bool component_field(std::uint64_t entity, std::uint32_t component,
                               std::uint32_t field, Value* out) = 0;
  virtual bool write_field(std::uint64_t entity, std::uint32_t component, std::uint32_t field,
                           const Value& value) = 0;
  // has_component's answer with, for a carrier, where its row's float
  // fields lie, so that a loop reads and writes them in place. The place
  // holds while the world's components stay as they are: the VM keeps it
  // no longer than until it next hands the host out or calls it for
  // anything but the calls by index.
  virtual bool component_row(std::uint64_t entity, std::uint32_t component, ComponentRow* out) {
    *out = ComponentRow{};
    return has_component(entity, component);
  }
  // The same for every carrier of the component at once, for a host that
  // keeps them in one array; false for one that does not, or has no such
  // component yet, which is asked by entity.
  virtual bool component_rows(std::uint32_t component, ComponentRows* out) {
    (void)component;
    *out = ComponentRows{};
    return false;
  }
  virtual bool set_component(std::uint64_t entity, std::string_view component,
                             const Value& value, std::string* message) = 0;
  virtual bool has_component_named(std::uint64_t entity, std::string_view component) = 0;
  // False when no store of that name exists; else out tells whether the entity has a row.
  virtual bool has_component_row(std::uint64_t entity, std::string_view component, bool* out) = 0;
  virtual bool get_field(std::uint64_t entity, std::string_view component,
                         std::string_view field, Value* out) = 0;
  virtual bool set_field(std::uint64_t entity, std::string_view component,
                         std::string_view field, const Value& value) = 0;
  virtual bool builtin_attribute(std::uint64_t entity, std::string_view name, Value* out) = 0;
  // Every assignment of a builtin attribute or component, spawn keywords included.
  virtual bool assign_builtin(std::uint64_t entity, std::string_view name, const Value& value) = 0;
  // The builtin attributes a loop reads and writes on many entities, by a
  // slot the VM looks up once per name: the slot (-1 for a name that has
  // none), and the read and the write of a live entity's attribute, the
  // same as builtin_attribute and assign_builtin do by name. False for a
  // gone entity, which the named path reports.
  virtual int attribute_slot(std::string_view name) {
    (void)name;
    return -1;
  }
  virtual bool read_attribute_slot(std::uint64_t entity, int slot, Value* out) {
    (void)entity, (void)slot, (void)out;
    return false;
  }
  virtual bool write_attribute_slot(std::uint64_t entity, int slot, const Value& value) {
    (void)entity, (void)slot, (void)value;
    return false;
  }
  // A live entity's attributes as a row whose fields are the slots: where
  // those that are floats lie, for reads in place, held as component_row's
  // place is. False for a gone entity or a host that keeps none.
  virtual bool attribute_row(std::uint64_t entity, ComponentRow* out) {
    (void)entity;
    *out = ComponentRow{};
    return false;
  }
  // The same for every live entity at once, for a host that keeps them in
  // one array; false for one that does not, which is asked by entity.
  virtual bool attribute_rows(AttributeRows* out) {
    *out = AttributeRows{};
    return false;
  }
  // What follows a number the VM wrote in place into a float of that row
  // (narrowed as write_attribute_slot narrows it), which a host that gives
  // rows does here as its write would. True when further such writes to
  // the entity need no telling until the VM next calls the host.
  virtual bool wrote_attribute_slot(std::uint64_t entity, int slot) {
    (void)entity, (void)slot;
    return false;
  }

  // A message left by a refused write, moved out once; false when none.
  virtual bool take_pending(std::string* out) = 0;
  // The one-shot flag after a failed native call: set means ValueError.
  virtual bool take_flag() = 0;

  virtual bool read_global(const NativeIds& ids, std::int32_t member, Value* out,
                           std::string* message) = 0;
  virtual bool write_global(const NativeIds& ids, std::int32_t member, const Value& value,
                            std::string* message) = 0;
  // Calls the native function or method of an engine names row. It may call
  // back into the VM.
  virtual bool dispatch_builtin(const NativeIds& ids, std::int32_t row, const NativeCall& call,
                                Value* out, std::string* message) = 0;
  // The element count of a native engine sequence.
  virtual bool sequence_length(const NativeIds& ids, std::uint32_t* out) = 0;
  // The direct functions by engine names row (kEngineNameCount of them), or
  // null when the host has none; asked for when the VM is given the host.
  virtual const DirectRow* direct_natives() const { return nullptr; }
};

inline void VM::tell_wrote_attribute(std::uint64_t entity, int slot) {
  if (entity == attribute_told_entity_ && attribute_told_epoch_ == host_epoch_) return;
  if (host_->wrote_attribute_slot(entity, slot)) {
    attribute_told_entity_ = entity;
    attribute_told_epoch_ = host_epoch_;
  }
}

inline bool VM::call_direct(std::int32_t row, Value* callee_slot, std::uint32_t argc) {
  if (!direct_natives_ || static_cast<std::uint32_t>(row) >= kEngineNameCount) return false;
  const DirectRow& d = direct_natives_[row];
  if (!d.run || argc < d.min_args || argc > d.max_args) return false;
  ++host_epoch_;
  return d.run(*host_, d, callee_slot + 1, argc, callee_slot);
}

inline bool VM::call_direct_keywords(std::int32_t row, Value* callee_slot, std::uint32_t argc, std::uint32_t kwc,
                                     const std::string* names) {
  if (!direct_natives_ || static_cast<std::uint32_t>(row) >= kEngineNameCount) return false;
  const DirectRow& d = direct_natives_[row];
  if (!d.run_keywords || argc < d.min_args || argc > d.max_args) return false;
  ++host_epoch_;
  CallArgs args;
  args.positional = callee_slot + 1;
  args.count = argc;
  args.keyword_names = names;
  args.keyword_values = callee_slot + 1 + argc;
  args.keyword_count = kwc;
  return d.run_keywords(*host_, d, args, callee_slot);
}

}  // namespace kelto_script
