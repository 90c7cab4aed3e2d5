// A replaced global operator new for the project tests that can be told to
// fail large allocations, so that running out of memory can be tested.
#pragma once

#include <cstddef>

namespace failing_allocations {

// From now on, the next `count` allocations of at least `bytes` throw
// std::bad_alloc (every one for a negative count).
void failFrom(size_t bytes, int count);
// Allocations succeed again.
void stop();
// Allocations refused since the last failFrom.
int refused();

}  // namespace failing_allocations
