// Lists of texts joined for people to read.
#pragma once

#include <string>
#include <vector>

namespace klu {

// "a, b, c"; "" for no texts.
std::string joinWithCommas(const std::vector<std::string>& texts);

}  // namespace klu
