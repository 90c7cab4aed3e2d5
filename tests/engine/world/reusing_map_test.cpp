// Copying into a map that holds the same keys keeps their values' storage;
// any mix of added, removed and kept keys still gives an equal map.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/world/reusing_map.h"

namespace {

using Map = ReusingMap<int, std::vector<int>>;
using Plain = std::map<int, std::vector<int>>;

TEST(ReusingMap, SameKeysKeepTheirValuesStorage) {
  Map source{{1, {1, 2, 3}}, {5, {4, 5}}};
  Map kept = source;
  kept.at(1).reserve(100);
  kept.at(5).reserve(100);
  source.at(1)[0] = 9;
  source.at(5).pop_back();
  kept = source;
  EXPECT_EQ(static_cast<const Plain&>(kept), static_cast<const Plain&>(source));
  // A value made anew would have only the room its three items need.
  EXPECT_GE(kept.at(1).capacity(), 100u);
  EXPECT_GE(kept.at(5).capacity(), 100u);
}

TEST(ReusingMap, AnyMixOfKeysCopiesToAnEqualMap) {
  const std::vector<std::pair<std::vector<int>, std::vector<int>>> cases = {
      {{}, {1, 2}},       {{1, 2}, {}},          {{1, 3, 5}, {2, 3, 4}},
      {{5, 6}, {1, 2}},   {{1, 2}, {5, 6}},      {{1, 2, 3, 4}, {2}},
      {{2}, {1, 2, 3, 4}}, {{1, 4, 9}, {1, 4, 9}}};
  for (const auto& [before, after] : cases) {
    Map kept, source;
    for (int k : before) kept[k] = {k, -k};
    for (int k : after) source[k] = {k * 10};
    kept = source;
    EXPECT_EQ(static_cast<const Plain&>(kept), static_cast<const Plain&>(source));
  }
}

}  // namespace
