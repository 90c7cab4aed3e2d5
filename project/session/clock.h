// The system's wall clock, its seed source and the deterministic-mode
// switch: run records, the console, the MCP server and the sound editors
// read time and seeds only through these.
#pragma once

#include <cstdint>

namespace klu {

// Calendar time in whole seconds since 1970-01-01 UTC, or the pinned time.
double clockSeconds();
// Pins the calendar for pictures that must repeat (the render modes): the
// times they show are this one, told in UTC. 0 or less returns to the system's.
void pinClockSeconds(double seconds);
// The seed a caller made from the clock, as the run should use it; it comes back unchanged.
uint64_t deterministicSeed(uint64_t seed);
// While the calendar is pinned: its times are told in UTC, whatever the machine's zone.
bool isDeterministic();

}  // namespace klu
