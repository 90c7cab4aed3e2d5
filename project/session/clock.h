// The system's wall clock, its seed source and the deterministic-mode
// switch: run records, the console, the MCP server and the sound editors
// read time and seeds only through these.
#pragma once

#include <cstdint>

namespace klu {

// Calendar time in whole seconds since 1970-01-01 UTC.
double clockSeconds();
// The seed a caller made from the clock, as the run should use it; nothing
// turns deterministic mode on, so it comes back unchanged.
uint64_t deterministicSeed(uint64_t seed);
bool isDeterministic();

}  // namespace klu
