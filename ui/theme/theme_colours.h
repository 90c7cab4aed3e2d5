// The 31 colours by role of the light and dark themes (0xRRGGBBAA, straight
// alpha), and the process-wide theme generation that views compare to know
// when to fetch their table again.
#pragma once

#include <cstdint>

namespace klu {

enum ThemeRole : unsigned {
  kGround, kSurface, kRaised, kOverlay, kSeparator,
  kFill, kFillHover, kFillPressed,
  kText, kTextSecondary, kTextTertiary,
  kAccent, kAccentHover, kAccentPressed, kOnAccent, kAccentTint, kAccentInk, kAccentOutline,
  kSuccess, kWarning, kDanger, kInfo,
  kDangerTint, kDangerTintHover, kDangerTintPressed,
  kTextSelection, kSegmentSelected, kFieldGround, kFieldEdge, kHairline, kShadow,
  kThemeRoleCount,
};
static_assert(kThemeRoleCount == 31);

using Theme = uint32_t[kThemeRoleCount];

// The table in force for the dark flag.
const uint32_t* themeColours(bool dark);
int themeGeneration();
// Moves the generation: every view fetches its table again on its next refresh.
void bumpThemeGeneration();

}  // namespace klu
