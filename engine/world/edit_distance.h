// Optimal string alignment distance between two names, ASCII letters
// compared without case: the measure behind "did you mean" suggestions.
#pragma once

#include <cstddef>
#include <string_view>

size_t nameDistance(std::string_view a, std::string_view b);
