// Easing curves: how a tween's progress t in [0, 1] becomes the share of the
// way from its start to its end value. All arithmetic is single precision.
#pragma once

#include <cstdint>
#include <string_view>

using EasingKind = uint8_t;

constexpr EasingKind kEasingLinear = 0;
constexpr EasingKind kEasingLast = 18;

// The kind named exactly so; linear for any other text.
EasingKind easing_from_name(std::string_view name);
// The eased progress; kinds above 18 give t unchanged. t is not clamped.
float applyEasing(EasingKind kind, float t);
