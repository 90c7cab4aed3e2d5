#include "shells/desktop/base/shell_clock.h"

#include <atomic>

#include "shells/platform/process_facts.h"

namespace klshell {

namespace {

// The one process-wide pinned time (0: not pinned).
std::atomic<double> gPinned{0};

}  // namespace

double nowSeconds() {
  double pinned = gPinned.load();
  return pinned > 0 ? pinned : static_cast<double>(monotonicMilliseconds()) / 1000.0;
}

void setClockOverride(double seconds) { gPinned.store(seconds > 0 ? seconds : 0); }

}  // namespace klshell
