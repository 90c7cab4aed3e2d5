// The accessible kinds of the sound views' elements besides the buttons,
// sliders and fields the view core names.
#pragma once

namespace klu::sound {

inline constexpr int kKindGroupBox = 2;
inline constexpr int kKindRadio = 9;
inline constexpr int kKindList = 12;
inline constexpr int kKindListItem = 13;
inline constexpr int kKindText = 16;
inline constexpr int kKindHeading = 17;

}  // namespace klu::sound
