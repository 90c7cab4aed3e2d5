// Half a turn in the radians that the icons' pen and shape tables take
// their arcs' angles in.
#pragma once

#include <numbers>

namespace klu {

inline constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace klu
