// The global view generation counter and its one step.
#include "support/view_generation.h"

namespace {

// Window thread only, like every reader of it.
int g_viewGeneration = 1;

}  // namespace

extern "C" void klu_invalidate_all() {
  // Wraps like the other polled counters: readers only compare for change.
  g_viewGeneration = static_cast<int>(static_cast<unsigned>(g_viewGeneration) + 1u);
}

namespace klu {

int viewGeneration() { return g_viewGeneration; }

}  // namespace klu
