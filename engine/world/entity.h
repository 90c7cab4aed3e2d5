// Entity handles and the slot records behind them. A handle names a slot and
// the generation that slot had when it was handed out, so a handle kept past
// its entity's destruction never reaches the slot's next occupant.
#pragma once

#include <compare>
#include <cstdint>

struct Entity {
  uint32_t index = 0;       // slot index; 0 is the null entity
  uint32_t generation = 0;  // the slot's generation when handed out

  // The 64-bit form scripts and console lines carry: index low, generation high.
  constexpr uint64_t bits() const { return uint64_t(generation) << 32 | index; }
  static constexpr Entity fromBits(uint64_t bits) {
    return Entity{uint32_t(bits & 0xFFFFFFFFu), uint32_t(bits >> 32)};
  }
  constexpr bool isNull() const { return index == 0; }

  // Ordered containers keyed by Entity order by index, then generation.
  friend constexpr auto operator<=>(const Entity&, const Entity&) = default;
  friend constexpr bool operator==(const Entity&, const Entity&) = default;
};

// One slot of the World: its liveness. Passes over every slot read these
// eight bytes alone, so the slot's place in the hierarchy is kept apart.
struct EntitySlot {
  uint32_t index = 0;       // the slot's own position while live, 0 when free
  uint32_t generation = 0;  // bumped on every spawn into this slot, never reset
};

// A slot's place in the hierarchy, by slot index (0: none). A linked slot is
// always live, so its handle is its index with the slot's generation.
struct EntityLinks {
  uint32_t parent = 0;
  uint32_t firstChild = 0;
  uint32_t prevSibling = 0;
  uint32_t nextSibling = 0;
  uint32_t lastChild = 0;  // so attaching needs no walk
};
