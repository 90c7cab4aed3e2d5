// The maker panel's rows: the preset buttons' labels, the five main sliders
// with their end words, the seventeen Advanced sliders and the seven groups
// they fall in, shared by the column and the tray arrangements.
#pragma once

#include "engine/sound/effects/sfx_recipe.h"
#include "ui/sound/sfx_view.h"
#include "ui/sound/sound_element_kinds.h"

namespace klu::sound {

// The layer group of the sound card pinned above the tray.
inline constexpr int kGroupPinned = 6;

inline constexpr const char* kPresetLabels[kPresetCount] = {"Coin", "Laser", "Explosion", "Power-up",
                                                            "Hit",  "Jump",  "Blip",      "Surprise"};

struct MainSlider {
  int param;
  const char* label;
  const char* low;
  const char* high;
};
inline constexpr MainSlider kMainSliders[5] = {{4, "Pitch", "low", "high"},
                                               {6, "Slide", "down", "up"},
                                               {kParamLength, "Length", "short", "long"},
                                               {2, "Punch", "soft", "punchy"},
                                               {8, "Wobble", "none", "lots"}};

struct AdvancedRow {
  int param;
  const char* label;
  const char* technical;
};
inline constexpr AdvancedRow kAdvancedRows[17] = {
    {0, "Fade in", "Attack"},        {1, "Hold", "Sustain"},          {3, "Fade out", "Decay"},
    {5, "Lowest pitch", "Min"},      {7, "Slide speed-up", "Accel"},  {9, "Wobble speed", "Speed"},
    {10, "Jump by", "Mod"},          {11, "Jump after", "Speed"},     {12, "Width", "Duty"},
    {13, "Width sweep", "Sweep"},    {14, "Muffle", "LP Cutoff"},     {15, "Muffle sweep", "LP Sweep"},
    {16, "Ring", "LP Res."},         {17, "Thin", "HP Cutoff"},       {18, "Thin sweep", "HP Sweep"},
    {19, "Echo", "Offset"},          {20, "Echo sweep", "Sweep"},
};

struct SliderGroup {
  const char* label;
  int first, count;
};
inline constexpr SliderGroup kSliderGroups[7] = {{"Shape over time", 0, 3}, {"Pitch", 3, 2},
                                                 {"Wobble", 5, 1},          {"Pitch jump", 6, 2},
                                                 {"Pulse (Retro only)", 8, 2}, {"Muffle and thin", 10, 5},
                                                 {"Echo", 15, 2}};
// Only Retro has a pulse width to change.
inline constexpr int kPulseGroup = 4;

const MainSlider* mainSlider(int param);
const AdvancedRow* advancedRow(int param);

}  // namespace klu::sound
