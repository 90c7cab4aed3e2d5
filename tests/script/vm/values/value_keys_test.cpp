#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "script/vm/values/value_keys.h"

namespace kelto_script {
namespace {

// Every store and lookup stops at the first empty slot of its walk: the
// walk must reach every slot of an index within its steps, whatever the
// hash, or a half-full index could end a store with no slot found.
TEST(SlotWalk, VisitsEverySlotOfTheIndexWithinItsSteps) {
  const std::uint64_t hashes[] = {0, 1, 0x8000000000000000ull, ~0ull, 0x9e3779b97f4a7c15ull,
                                  std::uint64_t{1} << 40, 12345678901234567ull};
  for (std::uint32_t slot_count = 8; slot_count <= (1u << 16); slot_count *= 2) {
    for (const std::uint64_t hash : hashes) {
      std::vector<bool> seen(slot_count, false);
      std::uint32_t left = slot_count;
      SlotWalk walk(hash, slot_count);
      for (std::uint32_t n = slot_walk_steps(slot_count); n != 0 && left != 0; --n, walk.next()) {
        ASSERT_LT(walk.slot, slot_count);
        if (!seen[walk.slot]) --left;
        seen[walk.slot] = true;
      }
      EXPECT_EQ(left, 0u) << slot_count << " " << hash;
    }
  }
  EXPECT_EQ(slot_walk_steps(0), 0u);
}

}  // namespace
}  // namespace kelto_script
