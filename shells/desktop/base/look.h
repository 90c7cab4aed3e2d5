// The window's look: light or dark, the accent colours and a high-contrast
// palette of eight colours. What the desktop says is merged with the
// environment's and the command line's overrides and handed to the UI core.
#pragma once

#include <cstdint>
#include <string>

#include "shells/desktop/base/environment.h"

namespace klshell {

// Window background, window text, selection background, selection text,
// links, disabled text, button face, button text; 0xRRGGBBAA.
using Palette = uint32_t[8];

struct LookOverrides {
  int32_t theme = 0;  // 0 none, 1 light, 2 dark
  bool systemAccent = false;
  uint32_t accent = 0;
  int32_t highContrast = -1;  // -1 follows the desktop, 0 off, 1 on with the palette
  uint32_t palette[8] = {};
};

struct Look {
  bool dark = false;
  bool highContrast = false;
  uint32_t palette[8] = {};
  uint32_t accentOnLight = 0;
  uint32_t accentOnDark = 0;
};

// What the desktop says now: light or dark from the freedesktop appearance
// setting when a settings portal answers, else light.
Look readSystemLook();
// The built-in palette of that name (letter case ignored); false for any other.
bool namedPalette(const char* name, uint32_t palette[8]);
Look mergeLook(const Look& system, const LookOverrides& overrides);
// Returns look.dark.
bool applyLookToCore(const Look& look, bool useAccent);
void readLookEnvironment(LookOverrides& look, const EnvLookup& env);
// One command-line option; false when it is none of the look options.
// `taken` says how many following arguments it used.
bool readLookOption(const char* argument, const char* next, LookOverrides& look, uint8_t& taken);

}  // namespace klshell
