// The global view generation: every view compares it in its redraw test, so
// moving it makes all views lay out and draw again on their next frame.
#pragma once

extern "C" void klu_invalidate_all();

namespace klu {

// Starts at 1 and grows by one on every klu_invalidate_all.
int viewGeneration();

}  // namespace klu
