// A small engine host for the VM's tests: it records console lines, keeps
// a few live entities with int fields, and answers native calls by row name
// ("world.spawn" makes an entity; a row named in `calls` runs its function).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "script/vm/host.h"
#include "script/vm/vm.h"

namespace kelto_script::testing {

// Answers the VM's host calls from plain maps and lists that a test fills and reads directly.
// Calls about an entity's life, components and fields go through find(), so a stale handle gets
// the same answer as a missing one. Native calls go through dispatch_builtin(), which turns a row
// number into a name and the name into the test's own function. That function must be in `calls`
// before a script reaches it.
class TestHost : public Host {
 public:
  using NativeFunction =
      std::function<bool(const NativeCall& call, Value* out, std::string* message)>;

  explicit TestHost(VM& vm) : vm_(vm) {}

  // Console lines in order; print_from lines carry their entity's slot.
  std::vector<std::string> console;
  // Native functions by engine names row name.
  std::map<std::string, NativeFunction, std::less<>> calls;
  // Set before a failing native call to make it a ValueError.
  bool value_error_next = false;
  // Live entities by slot index: their generation and their int fields.
  struct Entity {
    std::uint32_t generation = 1;
    std::map<std::string, Value, std::less<>> fields;
  };
  std::map<std::uint32_t, Entity> entities;
  std::vector<std::string> rows_called;

  std::uint64_t spawn() {
    // The slot comes from the map's size, so slots stay distinct only while no entry is erased;
    // raising an entity's generation retires its handles instead. Slots start at 1 because find()
    // rejects slot 0.
    const auto slot = static_cast<std::uint32_t>(entities.size() + 1);
    entities[slot] = Entity{};
    // Generation 1 sits in the high half to match a fresh Entity: the first spawn returns
    // 0x100000001.
    return std::uint64_t{1} << 32 | slot;
  }

  void print(std::string_view text) override { console.emplace_back(text); }
  void print_from(std::uint64_t entity, std::string_view text) override {
    // The mask drops the generation, so "hi" from handle 0x100000003 is recorded as "<3> hi".
    console.push_back("<" + decimal_text(static_cast<std::int64_t>(entity & 0xFFFFFFFFu)) + "> " + std::string(text));
  }
  bool is_alive(std::uint64_t entity) override { return find(entity) != nullptr; }
  bool has_component(std::uint64_t entity, std::uint32_t) override { return is_alive(entity); }
  bool component_field(std::uint64_t, std::uint32_t, std::uint32_t, Value*) override {
    return false;
  }
  bool write_field(std::uint64_t, std::uint32_t, std::uint32_t, const Value&) override {
    return false;
  }
  // Success means only that the entity is alive. The value is not stored, so get_field() will not
  // see it.
  bool set_component(std::uint64_t entity, std::string_view, const Value&,
                     std::string* message) override {
    if (is_alive(entity)) return true;
    *message = "entity no longer exists";
    return false;
  }
  bool has_component_named(std::uint64_t entity, std::string_view) override {
    return is_alive(entity);
  }
  bool has_component_row(std::uint64_t, std::string_view, bool*) override { return false; }
  bool get_field(std::uint64_t entity, std::string_view, std::string_view field,
                 Value* out) override {
    Entity* e = find(entity);
    if (!e) return false;
    auto it = e->fields.find(field);
    if (it == e->fields.end()) return false;
    *out = it->second;
    return true;
  }
  bool set_field(std::uint64_t entity, std::string_view, std::string_view field,
                 const Value& value) override {
    Entity* e = find(entity);
    // Values other than ints are refused here, though a test can put any Value in `fields`
    // directly.
    if (!e || !value.is_int()) return false;
    e->fields[std::string(field)] = value;
    return true;
  }
  bool builtin_attribute(std::uint64_t, std::string_view, Value*) override { return false; }
  bool assign_builtin(std::uint64_t, std::string_view, const Value&) override {
    return false;
  }
  bool take_pending(std::string*) override { return false; }
  bool take_flag() override {
    const bool flag = value_error_next;
    // Reading clears the flag, so one setting affects one take_flag() call.
    value_error_next = false;
    return flag;
  }
  bool read_global(const NativeIds&, std::int32_t, Value*, std::string*) override { return false; }
  bool write_global(const NativeIds&, std::int32_t, const Value&, std::string*) override {
    return false;
  }
  bool dispatch_builtin(const NativeIds&, std::int32_t row, const NativeCall& call, Value* out,
                        std::string* message) override {
    const auto& rows = vm_.engine_names().rows();
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return false;
    const std::string_view name = rows[static_cast<std::size_t>(row)].name;
    // Recorded before the lookup, so rows_called also lists names that have no function in
    // `calls`.
    rows_called.emplace_back(name);
    auto it = calls.find(name);
    if (it == calls.end()) return false;
    return it->second(call, out, message);
  }
  bool sequence_length(const NativeIds&, std::uint32_t*) override { return false; }

 private:
  Entity* find(std::uint64_t handle) {
    auto it = entities.find(static_cast<std::uint32_t>(handle));
    if (it == entities.end() || it->first == 0) return nullptr;
    // The high half must equal the current generation: once slot 2 moves to generation 2, handle
    // 0x100000002 finds nothing.
    return it->second.generation == handle >> 32 ? &it->second : nullptr;
  }

  // Held by reference, so the VM must outlive any native call made through this host.
  VM& vm_;
};

}  // namespace kelto_script::testing
