// Where a carrier's row of a declared component lies, as the host hands it
// to the VM for reads and writes of float fields in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kelto_script {

// The row's bytes (null when the VM is to ask the host for each field) and,
// per declared field, the byte offset of a float field in it, -1 for a
// field of another kind. A row without bytes has no fields: whoever makes
// one keeps it so, and a read tests the count alone.
struct ComponentRow {
  std::uint8_t* bytes = nullptr;
  const std::int32_t* float_offsets = nullptr;
  std::uint32_t fields = 0;

  // Where the field lies when it is a float; null for any other.
  std::uint8_t* float_at(int field) const {
    if (static_cast<std::uint32_t>(field) >= fields) return nullptr;
    const std::int32_t at = float_offsets[field];
    return at >= 0 ? bytes + at : nullptr;
  }
};

// Every carrier's row of one component at once, for a host that finds them
// by slot through a dense list of entries: per slot, 1 + the position of
// its entry (0 for none); per entry (12 bytes), the carrier's slot, its
// generation and its row's number; the rows one after another. Good while
// the host epoch stands, as a row is.
struct ComponentRows {
  const std::uint32_t* positions = nullptr;
  std::uint32_t slots = 0;
  const std::uint8_t* entries = nullptr;
  std::uint8_t* bytes = nullptr;
  std::uint64_t row_size = 0;
  std::uint64_t byte_count = 0;
  const std::int32_t* float_offsets = nullptr;
  std::uint32_t fields = 0;

  // Whether the entity carries the component, with its row: one without
  // bytes where the row would reach past them.
  [[gnu::always_inline]] bool row(std::uint64_t entity, ComponentRow* out) const {
    *out = ComponentRow{};
    const auto slot = static_cast<std::uint32_t>(entity);
    if (slot >= slots || positions[slot] == 0) return false;
    const std::uint8_t* const entry = entries + std::size_t(positions[slot] - 1) * 12;
    std::uint32_t generation, at;
    std::memcpy(&generation, entry + 4, sizeof generation);
    std::memcpy(&at, entry + 8, sizeof at);
    if (generation != static_cast<std::uint32_t>(entity >> 32)) return false;
    if ((std::uint64_t(at) + 1) * row_size > byte_count) return true;
    *out = {bytes + std::uint64_t(at) * row_size, float_offsets, fields};
    return true;
  }
};

// Every live entity's attribute row at once, for a host that keeps them in
// one array by slot: an entity (slot low, generation high) is live when its
// slot's handle is the entity, and its row lies `stride` bytes a slot on.
// Good while the host epoch stands, as a row is.
struct AttributeRows {
  // By slot, 8 bytes each: the live entity's handle as those bits, anything
  // else for a free slot. Slot 0 is never live.
  const std::uint8_t* handles = nullptr;
  std::uint32_t slots = 0;
  std::uint8_t* bytes = nullptr;  // slot 0's row
  std::uint32_t stride = 0;
  const std::int32_t* float_offsets = nullptr;
  std::uint32_t fields = 0;

  // The entity's row, or the empty row for one not live.
  ComponentRow row(std::uint64_t entity) const {
    const auto slot = static_cast<std::uint32_t>(entity);
    if (slot - 1u >= slots - 1u) return {};
    std::uint64_t handle;
    std::memcpy(&handle, handles + std::size_t(slot) * sizeof handle, sizeof handle);
    if (handle != entity) return {};
    return {bytes + std::size_t(slot) * stride, float_offsets, fields};
  }
};

}  // namespace kelto_script
