/*
 * Keeps the built-in palettes in one constant table and answers lookups by a linear search over
 * it. A missing id comes out of the exact search as null, which the public lookup turns into the
 * default row and the id test into false.
 */
#include "project/settings/palettes.h"

#include <cstring>
#include <iterator>

#include "project/settings/palette_colours.h"

namespace klu {
namespace {

// std::size needs the array itself, so each count follows its colour list.
#define KELTO_PALETTE(id, name, colours) {id, name, colours, std::size(colours)}
constexpr Palette kPalettes[kBuiltinPaletteCount] = {
    KELTO_PALETTE("kelto16", "Kelto 16", palette_colours::kKelto16),
    KELTO_PALETTE("pico8", "PICO-8", palette_colours::kPico8),
    KELTO_PALETTE("sweetie16", "Sweetie 16", palette_colours::kSweetie16),
    KELTO_PALETTE("endesga32", "Endesga 32", palette_colours::kEndesga32),
    KELTO_PALETTE("resurrect64", "Resurrect 64", palette_colours::kResurrect64),
    KELTO_PALETTE("nes", "NES", palette_colours::kNes),
    KELTO_PALETTE("c64", "C64", palette_colours::kC64),
    KELTO_PALETTE("cga", "CGA", palette_colours::kCga),
    KELTO_PALETTE("gameboy", "Game Boy", palette_colours::kGameboy),
    KELTO_PALETTE("snes", "SNES", palette_colours::kSnes),
    KELTO_PALETTE("gba", "GBA", palette_colours::kGba),
    KELTO_PALETTE("ds", "DS", palette_colours::kDs),
    KELTO_PALETTE("grayscale", "Grayscale", palette_colours::kGrayscale),
};
#undef KELTO_PALETTE

const Palette* exactPalette(const char* id) {
  if (!id) return nullptr;
  for (const Palette& p : kPalettes) {
    if (std::strcmp(p.id, id) == 0) return &p;
  }
  return nullptr;
}

}  // namespace

const Palette* builtinPalettes(int* count) {
  if (count) *count = kBuiltinPaletteCount;
  return kPalettes;
}

const Palette* findPalette(const char* id) {
  const Palette* p = exactPalette(id);
  // The fallback is a second search, so the default id must stay in the table for the result to be
  // non-null.
  return p ? p : exactPalette(kDefaultPaletteId);
}

bool isBuiltinPaletteId(const char* id) { return exactPalette(id) != nullptr; }

}  // namespace klu
