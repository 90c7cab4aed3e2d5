// The bytes of a text, for tests that build files and archives from literals.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace klu::testing {

inline std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace klu::testing
