// The kit board's sample content: sections, buttons, segments, swatches, rows and texts.
#pragma once

#include <cstdint>

namespace klu {

struct KitSection {
  const char* id;
  const char* title;
};

// The tables fill this by position, so the field order matters: {"kit.button.more", "More", 4, 17,
// 8} means style 4, icon 17, flags 8.
struct KitButton {
  const char* id;
  const char* label;
  int style;
  uint8_t icon;
  uint32_t flags;
};

// The colour packs red, green, blue and alpha from the highest byte down: 0xFF004DFF is red 255,
// green 0, blue 77, alpha 255.
struct KitSwatch {
  uint32_t colour;
  const char* name;
};

// The value may be null, as in three of the four sample rows, so code that shows a row has to test
// it first.
struct KitRow {
  const char* label;
  const char* value;
  uint8_t icon;
  bool dot;
};

inline constexpr KitSection kKitSections[6] = {
    {"kit.buttons", "Buttons"},         {"kit.segments", "Segmented control"}, {"kit.tools", "Tools and swatches"},
    {"kit.list", "List rows"},          {"kit.fields", "Text fields"},         {"kit.containers", "Sheets, banners, cards"},
};

// The count is written out: an eighth entry without raising it fails to compile, while a missing
// entry leaves a zeroed button with a null id.
inline constexpr KitButton kKitButtons[7] = {
    {"kit.button.run", "Run", 0, 1, 0},          {"kit.button.share", "Share", 1, 0, 0},
    {"kit.button.show-all", "Show All", 2, 0, 0}, {"kit.button.delete", "Delete", 3, 0, 0},
    {"kit.button.more", "More", 4, 17, 8},        {"kit.button.grid", "Grid", 4, 15, 2},
    {"kit.button.export", "Export", 1, 0, 1},
};

inline constexpr const char* kKitWaves[4] = {"Square", "Triangle", "Saw", "Noise"};
inline constexpr const char* kKitPanels[3] = {"Search", "Help", "Guide"};

inline constexpr KitSwatch kKitSwatches[16] = {
    {0x000000FF, "Black"},      {0x1D2B53FF, "Dark Blue"}, {0x7E2553FF, "Dark Purple"}, {0x008751FF, "Dark Green"},
    {0xAB5236FF, "Brown"},      {0x5F574FFF, "Dark Grey"}, {0xC2C3C7FF, "Light Grey"},  {0xFFF1E8FF, "White"},
    {0xFF004DFF, "Red"},        {0xFFA300FF, "Orange"},    {0xFFEC27FF, "Yellow"},      {0x00E436FF, "Green"},
    {0x29ADFFFF, "Blue"},       {0x83769CFF, "Lavender"},  {0xFF77A8FF, "Pink"},        {0xFFCCAAFF, "Peach"},
};

inline constexpr KitRow kKitRows[4] = {
    {"main.py", "Unsaved", 26, true},
    {"player.png", nullptr, 26, false},
    {"jump.sfx", nullptr, 26, false},
    {"level1.tilemap", nullptr, 15, false},
};

inline constexpr const char* kKitSampleTitle = "Moonlit Meadow";
inline constexpr const char* kKitBannerText = "This project changed on disk.";
inline constexpr const char* kKitHintTitle = "Your game is ready";
// The {run} token stands twice in this sentence, so filling it has to replace both.
inline constexpr const char* kKitHintText = "Press {run} to play it, then change something and press {run} again.";

}  // namespace klu
