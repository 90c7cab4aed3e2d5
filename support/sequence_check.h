// The test that a numbering runs 1, 2, ..., n, which the sprite metadata and
// sound bank writers apply to their frame and sound numbers.
#pragma once

#include <vector>

namespace klu {

// True for the empty list and for exactly 1, 2, ..., n.
bool isSequenceFromOne(const std::vector<int>& values);

}  // namespace klu
