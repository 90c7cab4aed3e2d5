/*
 * Answers look-ups over fixed tables of styles, seeds and palettes. The palette rows are built
 * once, on the first request, by taking for each slot a chosen colour of a built-in palette; after
 * that they are constant, so pointers handed out stay valid until the program ends. An unknown
 * palette id gets the first row, while an unknown style gets empty text or -1.
 */
#include "project/art/art_styles.h"

#include <cstring>

#include "project/settings/palettes.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu::art {

namespace {

// Ordered by style number. readArtSettings refuses an id not found here, so renaming one makes
// saved records unreadable.
constexpr const char* kIds[kStyleCount] = {"pixel", "generated", "1bit", "flat", "placeholders"};
constexpr const char* kNames[kStyleCount] = {"Pixel", "Generated", "1-bit", "Flat", "Placeholders"};
constexpr uint32_t kSeeds[8] = {4, 10, 15, 17, 20, 3, 13, 24};

struct PalettePicks {
  const char* id;
  uint8_t index[16];  // the built-in palette's colour for each slot
};

// kelto16 has to stay first, since findArtPalette falls back to row 0.
constexpr PalettePicks kPicks[13] = {
    {"kelto16", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {"pico8", {0, 1, 3, 3, 11, 7, 6, 5, 1, 12, 4, 4, 8, 10, 15, 2}},
    {"sweetie16", {0, 15, 7, 6, 5, 12, 13, 14, 8, 10, 2, 1, 2, 4, 3, 15}},
    {"endesga32", {24, 23, 14, 13, 12, 31, 20, 21, 22, 17, 30, 5, 8, 10, 29, 6}},
    {"resurrect64", {56, 57, 51, 53, 54, 62, 59, 58, 33, 35, 4, 2, 11, 5, 13, 1}},
    {"nes", {0, 0, 32, 30, 31, 1, 2, 3, 10, 9, 26, 26, 22, 28, 24, 18}},
    {"c64", {0, 11, 6, 5, 13, 1, 15, 12, 6, 14, 8, 8, 2, 7, 10, 9}},
    {"cga", {0, 0, 0, 11, 11, 15, 15, 0, 0, 11, 13, 13, 13, 15, 15, 0}},
    {"gameboy", {0, 0, 1, 1, 2, 3, 2, 1, 0, 2, 2, 1, 1, 3, 3, 0}},
    {"snes", {0, 1, 10, 10, 11, 5, 4, 3, 14, 9, 6, 12, 6, 13, 7, 2}},
    {"gba", {0, 1, 10, 10, 11, 5, 4, 3, 14, 9, 6, 12, 6, 13, 7, 2}},
    {"ds", {0, 1, 10, 10, 11, 5, 4, 3, 14, 9, 6, 12, 6, 13, 7, 2}},
    {"grayscale", {0, 2, 4, 6, 11, 14, 9, 5, 3, 12, 10, 5, 8, 13, 12, 3}},
};

struct ArtPaletteTable {
  ArtPalette rows[13];
  ArtPaletteTable() {
    for (int r = 0; r < 13; ++r) {
      rows[r].id = kPicks[r].id;
      const Palette* builtin = findPalette(kPicks[r].id);
      for (int s = 0; s < 16; ++s) {
        const uint8_t i = kPicks[r].index[s];
        // The shift drops the lowest byte, so 0xFF8000FF becomes 0x00FF8000; a pick past the
        // palette's end gives black.
        rows[r].colours[s] = i < builtin->count ? builtin->colours[i] >> 8 : 0;
      }
    }
  }
};

const ArtPaletteTable& table() {
  static const ArtPaletteTable rows;
  return rows;
}

}  // namespace

const char* styleId(unsigned style) { return style < kStyleCount ? kIds[style] : ""; }

const char* styleName(unsigned style) {
  if (style >= kStyleCount) return "";
  return l10n_text(kNames[style]);
}

int styleFromId(const char* id) {
  if (!id) return -1;
  for (unsigned s = 0; s < kStyleCount; ++s) {
    if (std::strcmp(kIds[s], id) == 0) return int(s);
  }
  return -1;
}

const uint32_t* suggestedSeeds(int* count) {
  if (count) *count = 8;
  return kSeeds;
}

uint32_t defaultSeed() { return kSeeds[0]; }

// The seeds in turn: 20 leads to 3, 24 to 51 and 51 to 52; the largest seed wraps to 0.
uint32_t nextSeed(uint32_t seed) {
  for (int i = 0; i < 8; ++i) {
    if (kSeeds[i] == seed) return i < 7 ? kSeeds[i + 1] : 51;
  }
  return seed + 1;
}

const ArtPalette* findArtPalette(const char* id) {
  const ArtPaletteTable& t = table();
  if (id) {
    for (const ArtPalette& row : t.rows) {
      if (std::strcmp(row.id, id) == 0) return &row;
    }
  }
  return &t.rows[0];
}

const uint32_t* paletteColours(const char* id) { return findArtPalette(id)->colours; }

uint32_t colourDistanceSquared(uint32_t a, uint32_t b) {
  uint32_t sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    // Signed, because a channel of b may be the larger; the sum is at most 3 * 255 * 255 = 195075.
    const int32_t d = int32_t((a >> shift) & 255) - int32_t((b >> shift) & 255);
    sum += uint32_t(d * d);
  }
  return sum;
}

}  // namespace klu::art
