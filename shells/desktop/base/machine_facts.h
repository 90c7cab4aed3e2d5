// What the UI core is told about the machine at start: the desktop platform
// with its memory, and the person's country from the locale.
#pragma once

#include <cstdint>
#include <string>

#include "shells/desktop/base/environment.h"

namespace klshell {

// The platform the desktop shell runs as, in the UI core's numbering.
inline constexpr unsigned kDesktopPlatform = 1;

// Hands the platform and the machine's total memory (0 when unknown) to the UI core.
void noteMachineMemory();
void setMachineMemory(uint64_t bytes);
// The two capital letters of the locale's territory (LC_ALL, LC_MESSAGES or
// LANG: "fr_CA.UTF-8" gives "CA"); empty when none names one.
std::string userRegion(const EnvLookup& env);

}  // namespace klshell
