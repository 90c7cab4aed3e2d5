// The 31 colours by role of the light, dark and high-contrast themes
// (0xRRGGBBAA, straight alpha), the process-wide theme state (high contrast,
// accent colours, the generation views compare to redraw) and the colour
// arithmetic the widgets use: luminance, contrast, blending, contrast repair.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/theme/contrast_colours.h"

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

struct Theme {
  uint32_t colours[kThemeRoleCount];
};

using ::KLUContrastColours;

struct ThemeRoleName {
  const char* name;
  size_t offset;  // byte offset in the table
};
// The role names in table order.
const ThemeRoleName* themeRoleNames();

// The table in force: high contrast whatever `dark` says, else the accent
// table or the built-in one for the flag.
const uint32_t* themeColours(bool dark);
const uint32_t* builtinTheme(bool dark);
void setHighContrastColours(const KLUContrastColours* colours);
const KLUContrastColours* highContrastColours();
bool isHighContrast(const uint32_t* table);
void setAccentColours(uint32_t lightAccent, uint32_t darkAccent);
Theme deriveAccentTheme(const uint32_t* base, uint32_t accent, bool dark);
int themeGeneration();

double luminance(uint32_t colour);
bool isDarkColour(const uint32_t* colour);
float contrastRatio(uint32_t a, uint32_t b);
uint32_t blendOver(uint32_t foreground, uint32_t background);
uint32_t ensureContrast(uint32_t colour, uint32_t background, float minimum);

}  // namespace klu
