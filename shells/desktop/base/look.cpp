/*
 * Gathers overrides from the environment and the command line, lays them over the desktop's look
 * and passes the result to the UI core. readLookEnvironment and readLookOption use the same value
 * rules and write into a LookOverrides, so when both fill one object, the later reading of an
 * accent or palette replaces the earlier. mergeLook combines the overrides with the system look
 * into a new Look, the form applyLookToCore takes.
 */
#include "shells/desktop/base/look.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "ui/c_interface/klu_app.h"

namespace klshell {
namespace {

struct NamedPalette {
  const char* name;
  uint32_t colours[8];
};

constexpr NamedPalette kPalettes[] = {
    {"aquatic",
     {0x202020FF, 0xFFFFFFFF, 0x8EE3F0FF, 0x263B50FF, 0x75E9FCFF, 0xA6A6A6FF, 0x202020FF, 0xFFFFFFFF}},
    {"desert",
     {0xFFFAEFFF, 0x3D3D3DFF, 0x903909FF, 0xFFF5E3FF, 0x1C5E75FF, 0x676767FF, 0xFFFAEFFF, 0x202020FF}},
    {"dusk", {0x2D3236FF, 0xB6F6F0FF, 0xA1BFDEFF, 0x212D3BFF, 0x70EBDEFF, 0xA6A6A6FF, 0x2D3236FF, 0xB6F6F0FF}},
    {"night-sky",
     {0x000000FF, 0xFFFFFFFF, 0xD6B4FDFF, 0x2B2B2BFF, 0x8080FFFF, 0xA6A6A6FF, 0x000000FF, 0xFFFFFFFF}},
};

// The rules of KELTO_SHELL_ACCENT and "--accent".
void readAccent(const char* value, LookOverrides& look) {
  if (strcasecmp(value, "system") == 0) {
    look.systemAccent = true;
    return;
  }
  if (*value == '#') ++value;
  uint32_t number = static_cast<uint32_t>(std::strtoul(value, nullptr, 16));
  // Moves the colour up one byte and sets full alpha: "#FF8000" is read as 0xFF8000 and becomes
  // 0xFF8000FF. Black becomes 0x000000FF, which mergeLook can tell from 0, its sign for no
  // override.
  look.accent = number * 256 + 255;
}

// The rules of KELTO_SHELL_HIGH_CONTRAST and "--high-contrast".
void readHighContrast(const char* value, LookOverrides& look) {
  if (strcasecmp(value, "off") == 0) {
    look.highContrast = 0;
  } else if (namedPalette(value, look.palette)) {
    look.highContrast = 1;
  }
}

}  // namespace

bool namedPalette(const char* name, uint32_t palette[8]) {
  for (const NamedPalette& p : kPalettes) {
    if (strcasecmp(name, p.name) == 0) {
      // The size, 32 bytes, comes from the table's array; palette is a pointer here despite its
      // [8], so its sizeof would not give the array's size.
      std::memcpy(palette, p.colours, sizeof p.colours);
      return true;
    }
  }
  return false;
}

Look mergeLook(const Look& system, const LookOverrides& overrides) {
  Look look = system;
  if (overrides.theme == 1 || overrides.theme == 2) look.dark = overrides.theme == 2;
  if (overrides.accent != 0) look.accentOnLight = look.accentOnDark = overrides.accent | 0xFF;
  // With 1 the override's palette wins. With 0, or with -1 and no contrast on the desktop,
  // contrast is off and the palette zeroed. With -1 and contrast on, the system palette copied
  // above stays.
  if (overrides.highContrast == 1) {
    look.highContrast = true;
    std::memcpy(look.palette, overrides.palette, sizeof look.palette);
  } else if (overrides.highContrast == 0 || !system.highContrast) {
    look.highContrast = false;
    std::memset(look.palette, 0, sizeof look.palette);
  }
  return look;
}

bool applyLookToCore(const Look& look, bool useAccent) {
  if (useAccent) {
    klu_set_accent_colours(static_cast<int>(look.accentOnLight), static_cast<int>(look.accentOnDark));
  } else {
    klu_set_accent_colours(0, 0);
  }
  if (look.highContrast) {
    // The copy relies on KLUContrastColours holding its colours in palette order; the assertion
    // below checks the size alone.
    KLUContrastColours colours;
    static_assert(sizeof colours == sizeof look.palette, "eight colours in the palette's order");
    std::memcpy(&colours, look.palette, sizeof colours);
    klu_set_contrast_colours(&colours);
  } else {
    klu_set_contrast_colours(nullptr);
  }
  return look.dark;
}

void readLookEnvironment(LookOverrides& look, const EnvLookup& env) {
  // Values that do not fit the 64-byte buffer they were read into are ignored.
  auto usable = [](const std::string& v) { return !v.empty() && v.size() < 64; };
  std::string accent = envText(env, "KELTO_SHELL_ACCENT");
  if (usable(accent)) readAccent(accent.c_str(), look);
  std::string contrast = envText(env, "KELTO_SHELL_HIGH_CONTRAST");
  if (usable(contrast)) readHighContrast(contrast.c_str(), look);
}

bool readLookOption(const char* argument, const char* next, LookOverrides& look, uint8_t& taken) {
  taken = 0;
  bool isAccent = std::strcmp(argument, "--accent") == 0;
  bool isContrast = std::strcmp(argument, "--high-contrast") == 0;
  if (std::strcmp(argument, "--system-accent") == 0) {
    look.systemAccent = true;
    return true;
  }
  if (!isAccent && !isContrast) return false;
  // An option without its value is still recognised, with nothing taken and the look unchanged.
  if (next == nullptr) return true;
  // Each character outside ASCII becomes one "?" (its continuation bytes are dropped).
  std::string value;
  for (const char* c = next; *c; ++c) {
    auto b = static_cast<unsigned char>(*c);
    if (b < 0x80) {
      value += *c;
    } else if ((b & 0xC0) != 0x80) {
      value += '?';
    }
  }
  taken = 1;
  if (isAccent) {
    readAccent(value.c_str(), look);
  } else {
    readHighContrast(value.c_str(), look);
  }
  return true;
}

}  // namespace klshell
