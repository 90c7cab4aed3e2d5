// The names scripts give the easing curves, with their kinds, in kind order.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct EasingName {
  std::string_view name;
  uint8_t kind;
};

constexpr std::array<EasingName, 19> kEasingNames = {{
    {"linear", 0},        {"in_quad", 1},        {"out_quad", 2},        {"in_out_quad", 3},
    {"in_cubic", 4},      {"out_cubic", 5},      {"in_out_cubic", 6},    {"in_expo", 7},
    {"out_expo", 8},      {"in_out_expo", 9},    {"in_back", 10},        {"out_back", 11},
    {"in_out_back", 12},  {"in_elastic", 13},    {"out_elastic", 14},    {"in_out_elastic", 15},
    {"in_bounce", 16},    {"out_bounce", 17},    {"in_out_bounce", 18},
}};
