// This build's version and build number, written once: --version, About, the
// update note and check, the account client, MCP's server info, publishing
// and the projects' version stamps all say these.
#pragma once

#include <cstdint>

namespace klu {

inline constexpr const char* kProgramVersion = "26.7";
// The version as one number, two decimal digits a component after the first.
inline constexpr uint32_t kProgramVersionNumber = 260700;
inline constexpr uint64_t kProgramBuild = 2001;

}  // namespace klu
