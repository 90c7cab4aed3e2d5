// Where a carrier's row of a declared component lies, as the host hands it
// to the VM for reads and writes of float fields in place.
#pragma once

#include <cstdint>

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

}  // namespace kelto_script
