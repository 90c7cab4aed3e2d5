#include "project/session/clock.h"

#include <atomic>
#include <ctime>

namespace klu {
namespace {

// The one process-wide pinned calendar time (0: not pinned).
std::atomic<double> gPinned{0};

}  // namespace

double clockSeconds() {
  const double pinned = gPinned.load();
  return pinned > 0 ? pinned : double(std::time(nullptr));
}

void pinClockSeconds(double seconds) { gPinned.store(seconds > 0 ? seconds : 0); }

uint64_t deterministicSeed(uint64_t seed) { return seed; }

bool isDeterministic() { return gPinned.load() > 0; }

}  // namespace klu
