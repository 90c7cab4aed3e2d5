/*
 * Serves the colour table in force and does the colour arithmetic behind it. The two setters fill
 * tables in one shared state and raise its generation when something changes; themeColours() then
 * picks high contrast first, an accent second and the built-in pair last. Tables are handed out by
 * address, so a later setter call can change the colours behind a pointer already given out.
 */
#include "ui/theme/theme_colours.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace klu {

namespace {

constexpr Theme kLight = {{
    0xF3F5ECFF, 0xFAFBF6FF, 0xFFFFFFFF, 0xFFFFFFFF, 0xDCE1D2FF, 0x0000000F, 0x00000017, 0x00000021,
    0x1C2418FF, 0x59644FFF, 0x656F5CFF, 0x5A7000FF, 0x4C5F00FF, 0x435300FF, 0xFFFFFFFF, 0x5A70001F,
    0x4A5C00FF, 0x5A700073, 0x1F7A5EFF, 0x9A5B00FF, 0xC2352BFF, 0x1D6FA3FF, 0xC2352B1A, 0xC2352B26,
    0xC2352B33, 0x5A700038, 0xFFFFFFFF, 0xFFFFFFFF, 0x00000029, 0x0000000F, 0x00000024,
}};

constexpr Theme kDark = {{
    0x0A0E0AFF, 0x111611FF, 0x1A201AFF, 0x222A22FF, 0x263026FF, 0xFFFFFF12, 0xFFFFFF1C, 0xFFFFFF26,
    0xE2E8D6FF, 0x8E9C82FF, 0x7E8C74FF, 0xB5D432FF, 0xC3DE4EFF, 0x9DB82AFF, 0x0A0E0AFF, 0xB5D4322E,
    0xC8E64AFF, 0xB5D43280, 0x5EDCB7FF, 0xF0B44CFF, 0xFF7A70FF, 0x89DDFFFF, 0xFF7A7029, 0xFF7A7038,
    0xFF7A7047, 0x9BBC0F4D, 0x505E50FF, 0x0A0E0AFF, 0xFFFFFF1F, 0xFFFFFF0F, 0x00000080,
}};

// The numbers are byte offsets into a table of four-byte colours: "accent" at 44 is entry 11,
// which is 0x5A7000FF in kLight. A role added or moved must keep this list and both tables in
// step.
constexpr ThemeRoleName kRoleNames[kThemeRoleCount] = {
    {"ground", 0},  {"surface", 4},          {"raised", 8},           {"overlay", 12},
    {"separator", 16}, {"fill", 20},         {"fillHover", 24},       {"fillPressed", 28},
    {"text", 32},   {"textSecondary", 36},   {"textTertiary", 40},    {"accent", 44},
    {"accentHover", 48}, {"accentPressed", 52}, {"onAccent", 56},     {"accentTint", 60},
    {"accentInk", 64}, {"accentOutline", 68}, {"success", 72},        {"warning", 76},
    {"danger", 80}, {"info", 84},            {"dangerTint", 88},      {"dangerTintHover", 92},
    {"dangerTintPressed", 96}, {"textSelection", 100}, {"segmentSelected", 104}, {"fieldGround", 108},
    {"fieldEdge", 112}, {"hairline", 116},   {"shadow", 120},
};

// The process-wide theme state; window thread only.
struct ThemeState {
  bool highContrast = false;
  // Kept exactly as passed in, alpha included, so that a repeated call can be recognised.
  KLUContrastColours contrastInput{};
  Theme contrastTable{};
  bool accent = false;
  Theme accentLight{}, accentDark{};
  int generation = 1;
};

// Built on first use and never moved, which keeps the table addresses valid for pointer
// comparison.
ThemeState& state() {
  static ThemeState s;
  return s;
}

uint32_t red(uint32_t c) { return c >> 24; }
uint32_t green(uint32_t c) { return (c >> 16) & 0xFF; }
uint32_t blue(uint32_t c) { return (c >> 8) & 0xFF; }
uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return (r << 24) | (g << 16) | (b << 8) | a; }
uint32_t opaque(uint32_t c) { return (c & 0xFFFFFF00u) | 0xFF; }
uint32_t withAlpha(uint32_t c, uint32_t a) { return (c & 0xFFFFFF00u) | a; }
// Adds a half and truncates, so it rounds correctly only for values of 0 or more.
uint32_t roundChannel(double v) { return static_cast<uint32_t>(v + 0.5); }

// Each channel through f, opaque.
template <class F>
uint32_t mapChannels(uint32_t c, F f) {
  return rgba(roundChannel(f(red(c))), roundChannel(f(green(c))), roundChannel(f(blue(c))), 0xFF);
}

// Each channel moved part of the way towards a target channel value.
uint32_t towards(uint32_t c, double target, double part) {
  return mapChannels(c, [&](uint32_t ch) { return ch + (target - ch) * part; });
}

// Undoes the sRGB curve, giving linear light from 0 to 1; luminance has to be summed from linear
// values.
double linear(uint32_t byte) {
  double c = byte / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

const ThemeRoleName* themeRoleNames() { return kRoleNames; }

const uint32_t* builtinTheme(bool dark) { return dark ? kDark.colours : kLight.colours; }

// Under high contrast both values of `dark` give the same table.
const uint32_t* themeColours(bool dark) {
  const ThemeState& s = state();
  if (s.highContrast) return s.contrastTable.colours;
  if (s.accent) return dark ? s.accentDark.colours : s.accentLight.colours;
  return builtinTheme(dark);
}

// Null switches the mode off and leaves the old table in place, unused until the next switch on.
// Repeating the current colours does not raise the generation.
void setHighContrastColours(const KLUContrastColours* colours) {
  ThemeState& s = state();
  if (!colours) {
    if (s.highContrast) {
      s.highContrast = false;
      ++s.generation;
    }
    return;
  }
  if (s.highContrast && std::memcmp(&s.contrastInput, colours, sizeof *colours) == 0) return;
  s.contrastInput = *colours;
  s.highContrast = true;
  uint32_t* t = s.contrastTable.colours;
  for (unsigned role : {kGround, kSurface, kRaised, kOverlay, kFieldGround}) t[role] = opaque(colours->background);
  for (unsigned role : {kSeparator, kText, kTextSecondary, kSuccess, kWarning, kDanger, kInfo, kFieldEdge}) {
    t[role] = opaque(colours->text);
  }
  for (unsigned role : {kTextTertiary, kHairline}) t[role] = opaque(colours->inactiveText);
  for (unsigned role : {kAccent, kAccentHover, kAccentPressed, kAccentInk, kAccentOutline, kTextSelection}) {
    t[role] = opaque(colours->selectedBackground);
  }
  t[kOnAccent] = opaque(colours->selectedText);
  for (unsigned role : {kFill, kFillHover, kFillPressed, kDangerTint, kDangerTintHover, kDangerTintPressed,
                        kSegmentSelected}) {
    t[role] = opaque(colours->buttonBackground);
  }
  // Zero alpha makes these two roles invisible rather than black.
  t[kAccentTint] = 0;
  t[kShadow] = 0;
  ++s.generation;
}

const KLUContrastColours* highContrastColours() {
  const ThemeState& s = state();
  return s.highContrast ? &s.contrastInput : nullptr;
}

// Compares addresses, not contents, so a copy of the high-contrast table is not recognised.
bool isHighContrast(const uint32_t* table) {
  const ThemeState& s = state();
  return s.highContrast && table == s.contrastTable.colours;
}

// Roles not set here keep their value from `base`, which must hold a full table.
Theme deriveAccentTheme(const uint32_t* base, uint32_t accent, bool dark) {
  Theme t;
  std::memcpy(t.colours, base, sizeof t.colours);
  uint32_t c = opaque(accent);
  uint32_t* out = t.colours;
  out[kAccent] = c;
  // A channel of 100 becomes 119 in dark (100 + 155 * 0.12, rounded) and 90 in light.
  out[kAccentHover] = dark ? mapChannels(c, [](uint32_t ch) { return ch + (255 - ch) * 0.12; })
                           : mapChannels(c, [](uint32_t ch) { return ch * 0.9; });
  out[kAccentPressed] = mapChannels(c, [dark](uint32_t ch) { return ch * (dark ? 0.88 : 0.8); });
  // Black wins a tie.
  out[kOnAccent] = contrastRatio(c, 0x000000FF) >= contrastRatio(c, 0xFFFFFFFF) ? 0x000000FFu : 0xFFFFFFFFu;
  out[kAccentTint] = withAlpha(c, dark ? 46 : 31);
  uint32_t ink = c;
  // Each step covers a tenth of the distance still left, so a channel of 200 going to 0 passes 180
  // and 162. The steps shrink and rounding can stall them, so the cap ends the loop even if 4.5 is
  // not reached.
  for (int step = 0; step < 21 && contrastRatio(ink, base[kGround]) < 4.5f; ++step) {
    ink = towards(ink, dark ? 255 : 0, 0.1);
  }
  out[kAccentInk] = ink;
  out[kAccentOutline] = withAlpha(c, dark ? 128 : 115);
  out[kTextSelection] = withAlpha(c, dark ? 77 : 56);
  return t;
}

// Zero means not given: one accent alone serves both themes, and two zeros remove it. An accent
// set during high contrast is stored and shows once that mode ends.
void setAccentColours(uint32_t lightAccent, uint32_t darkAccent) {
  ThemeState& s = state();
  if (lightAccent == 0 && darkAccent == 0) {
    if (s.accent) {
      s.accent = false;
      ++s.generation;
    }
    return;
  }
  uint32_t light = opaque(lightAccent ? lightAccent : darkAccent);
  uint32_t dark = opaque(darkAccent ? darkAccent : lightAccent);
  // Works because deriveAccentTheme() stores the opaque accent unchanged under kAccent.
  if (s.accent && s.accentLight.colours[kAccent] == light && s.accentDark.colours[kAccent] == dark) return;
  s.accent = true;
  s.accentLight = deriveAccentTheme(kLight.colours, light, false);
  s.accentDark = deriveAccentTheme(kDark.colours, dark, true);
  ++s.generation;
}

int themeGeneration() { return state().generation; }

double luminance(uint32_t c) { return 0.2126 * linear(red(c)) + 0.7152 * linear(green(c)) + 0.0722 * linear(blue(c)); }

// At a luminance of about 0.179 black and white contrast equally, so below the limit white is the
// stronger partner.
bool isDarkColour(const uint32_t* colour) { return colour && luminance(*colour) < 0.18; }

// Runs from 1 for equal colours to 21 for black on white, in either argument order. Alpha is
// ignored, so blend a translucent colour first.
float contrastRatio(uint32_t a, uint32_t b) {
  double la = luminance(a), lb = luminance(b);
  double lighter = la > lb ? la : lb, darker = la > lb ? lb : la;
  return static_cast<float>((lighter + 0.05) / (darker + 0.05));
}

// The background counts as opaque whatever its alpha. For example, 0x00000080 over white gives
// 0x7F7F7FFF.
uint32_t blendOver(uint32_t foreground, uint32_t background) {
  double x = (foreground & 0xFF) / 255.0;
  auto mix = [x](uint32_t f, uint32_t b) { return static_cast<uint32_t>(b * (1 - x) + f * x + 0.5); };
  return rgba(mix(red(foreground), red(background)), mix(green(foreground), green(background)),
              mix(blue(foreground), blue(background)), 0xFF);
}

// A colour that already passes comes back untouched, alpha included, as does any colour under high
// contrast; an adjusted one is opaque.
uint32_t ensureContrast(uint32_t colour, uint32_t background, float minimum) {
  if (state().highContrast || contrastRatio(colour, background) >= minimum) return colour;
  bool toWhite = luminance(background) < 0.18;
  for (int i = 1; i <= 19; ++i) {
    // Starts from the original colour each time, so the steps are even: 200 going to 0 gives 190,
    // then 180. The first match stays closest to the original.
    uint32_t candidate = towards(colour, toWhite ? 255 : 0, i / 20.0);
    if (contrastRatio(candidate, background) >= minimum) return candidate;
  }
  // The end of the range is returned without a check and can still miss a very high minimum.
  return toWhite ? 0xFFFFFFFFu : 0x000000FFu;
}

}  // namespace klu
