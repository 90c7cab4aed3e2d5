// Loose comparison of names, ignoring ASCII case and working on bytes: how
// well a typed fragment fits a candidate (completions, pickers, Jump to
// Symbol), and which known name a mistyped one most likely meant.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace klu::code {

// 0 for no match, else positive; higher is better.
int matchScore(std::string_view query, std::string_view candidate);

// The candidate as spelled in the list, or empty when none is close enough.
std::string closestName(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace klu::code
