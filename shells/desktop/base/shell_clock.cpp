#include "shells/desktop/base/shell_clock.h"

#include <atomic>

#include "project/session/clock.h"
#include "shells/platform/processes/process_facts.h"

namespace klshell {

namespace {

// The one process-wide pinned time (0: not pinned).
std::atomic<double> gPinned{0};
constexpr double kPinnedCalendar = 1767260460;

}  // namespace

double nowSeconds() {
  double pinned = gPinned.load();
  return pinned > 0 ? pinned : static_cast<double>(monotonicMilliseconds()) / 1000.0;
}

void setClockOverride(double seconds) {
  gPinned.store(seconds > 0 ? seconds : 0);
  // The calendar the pictures show is pinned with it, so that the console's run
  // times and the like read the same in every picture: 2026-01-01 09:41 UTC.
  klu::pinClockSeconds(seconds > 0 ? kPinnedCalendar : 0);
}

}  // namespace klshell
