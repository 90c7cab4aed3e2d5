/*
 * Draws roles into slot pictures and then gives those pictures their colours. RoleList::draw first
 * checks that each role can be drawn in the style, then has Role::drawSlots pick the style's
 * drawing function, and finally looks up each slot in the palette. The house tileset takes a
 * detour: its parts are drawn as separate roles through the same drawSlots and copied into one
 * sheet.
 */
#include "project/art/art_drawing.h"

#include "project/art/art_styles.h"
#include "support/picture/png_image.h"

namespace klu::art {

namespace {

// Where the house tileset's seven sprites go in its 128 x 80 sheet.
struct TilesetPart {
  const char* sprite;
  int x, y;
};
constexpr TilesetPart kTilesetParts[] = {
    {"ground", 0, 0}, {"wall", 64, 0}, {"floor", 0, 64}, {"door", 32, 64},
    {"target", 48, 64}, {"scenery", 64, 64}, {"crate", 112, 64},
};

bool isStyle(unsigned style) { return style < kStyleCount; }

bool composeHouseTileset(const Role& role, unsigned style, const char* palette, uint32_t seed, IndexedImage& out) {
  for (const TilesetPart& part : kTilesetParts) {
    const HouseSprite* row = findHouseSprite(part.sprite);
    // This check matters for the styles that need no house pixels, because canDrawIn accepts those
    // without looking the parts up.
    if (!row) return false;
    Role piece = Role::fromHouse(*row);
    // The parts take the backdrop of the tileset role, not one of their own.
    piece.backdrop = role.backdrop;
    IndexedImage drawn;
    if (!piece.drawSlots(style, palette, seed, drawn)) return false;
    for (int y = 0; y < drawn.height; ++y)
      for (int x = 0; x < drawn.width; ++x) out.set(part.x + x, part.y + y, drawn.pixels[size_t(y * drawn.width + x)]);
  }
  return true;
}

}  // namespace

bool keepsHouseArt(const Role& role) { return role.house && role.house->pixels; }

bool Role::canDrawIn(unsigned style) const {
  if (!isStyle(style)) return false;
  // Only these two styles copy the sprite's own pixels; the others draw something for a role
  // without them.
  if (style != kStylePixel && style != kStyleOneBit) return true;
  if (!isHouseTileset) return keepsHouseArt(*this);
  for (const TilesetPart& part : kTilesetParts) {
    const HouseSprite* row = findHouseSprite(part.sprite);
    if (!row || !row->pixels) return false;
  }
  return true;
}

bool Role::drawSlots(unsigned style, const char* palette, uint32_t seed, IndexedImage& out) const {
  // The sheet is sized and cleared before the style check, so a refused style still leaves a blank
  // picture of the right size.
  out.reset(sheetWidth(), sheetHeight(), kClearSlot);
  if (!canDrawIn(style)) return false;
  if (isHouseTileset) return composeHouseTileset(*this, style, palette, seed, out);
  switch (style) {
    case kStylePixel: drawHousePixels(*this, out); return true;
    // The generated style works in the slots of this fixed palette; the palette argument does not
    // affect the slots chosen here.
    case kStyleGenerated: drawGenerated(*this, findArtPalette("kelto16"), seed, out); return true;
    case kStyleOneBit: drawOneBit(*this, out); return true;
    case kStyleFlat: drawFlat(*this, out); return true;
    case kStylePlaceholders: drawPlaceholders(*this, out); return true;
    default: return false;
  }
}

bool RoleList::canDraw(unsigned style) const {
  if (!isStyle(style)) return false;
  for (const Role& r : roles) {
    if (!r.canDrawIn(style)) return false;
  }
  return true;
}

bool RoleList::draw(unsigned style, const char* palette, uint32_t seed, std::vector<Picture>& out) const {
  out.clear();
  if (!canDraw(style)) return false;
  const ArtPalette* row = findArtPalette(style == kStylePlaceholders ? "kelto16" : palette);
  for (const Role& role : roles) {
    Picture picture;
    // One failed role empties the whole result, so callers never get part of a list.
    if (!role.drawSlots(style, row->id, seed, picture.slots)) {
      out.clear();
      return false;
    }
    picture.role = role.name;
    picture.file = role.file;
    picture.width = picture.slots.width;
    picture.height = picture.slots.height;
    picture.rgba.reserve(picture.slots.pixels.size());
    // The colour moves up a byte to make room for full opacity: 0x336699 becomes 0x336699FF. Slots
    // from 16 up become transparent.
    for (uint8_t s : picture.slots.pixels) picture.rgba.push_back(s < 16 ? row->colours[s] << 8 | 0xFF : 0);
    out.push_back(std::move(picture));
  }
  return true;
}

std::vector<uint8_t> encodePicture(const Picture& picture) {
  // The encoder gets a bare pointer and the two sides, so the pixel count must match them. Callers
  // take the empty result as a failure.
  if (picture.rgba.size() != size_t(picture.width) * size_t(picture.height)) return {};
  return encodePng(picture.rgba.data(), picture.width, picture.height);
}

}  // namespace klu::art
