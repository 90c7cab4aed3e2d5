#include "project/session/clock.h"

#include <ctime>

namespace klu {
namespace {

// Nothing in the program sets it; it stays off for the life of the process.
constexpr bool kDeterministic = false;

}  // namespace

double clockSeconds() { return double(std::time(nullptr)); }

uint64_t deterministicSeed(uint64_t seed) { return seed; }

bool isDeterministic() { return kDeterministic; }

}  // namespace klu
