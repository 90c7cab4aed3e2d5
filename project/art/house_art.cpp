// The "pixel" and "1bit" styles: the house sprite's own pixel art, as it is
// or reduced to a light and a dark slot.
#include "project/art/art_drawing.h"
#include "project/art/art_styles.h"

namespace klu::art {

namespace {

// Turns a house sprite's text, one hexadecimal digit per pixel, into slots 0 to 15, with other
// characters left clear. drawHousePixels does this for the whole sheet, and drawOneBit starts from
// that result and reduces it to slots 0 and 5, outlining figures in slot 0.
uint8_t slotOf(char c) {
  if (c >= '0' && c <= '9') return uint8_t(c - '0');
  if (c >= 'a' && c <= 'f') return uint8_t(c - 'a' + 10);
  return kClearSlot;
}

bool opaque(const IndexedImage& picture, int x, int y) {
  return x >= 0 && y >= 0 && x < picture.width && y < picture.height &&
         picture.pixels[size_t(y * picture.width + x)] < 16;
}

// Figures keep a dark outline in one bit; ground and tiles are toned all over.
bool outlinedKind(RoleKind kind) {
  return kind == kKindCharacter || kind == kKindFoe || kind == kKindItem || kind == kKindPaddle || kind == kKindBig ||
         kind == kKindUi;
}

// The middle slots become a checkerboard of light and dark, based on sheet coordinates.
uint8_t oneBitTone(uint8_t slot, int x, int y) {
  constexpr uint8_t kLight = 5, kDark = 0;
  switch (slot) {
    case 4: case 5: case 13: case 14: return kLight;
    case 3: case 6: case 9: case 10: case 12: return (x + y) % 2 ? kLight : kDark;
    default: return kDark;
  }
}

}  // namespace

void drawHousePixels(const Role& role, IndexedImage& out) {
  const HouseSprite* house = role.house;
  // Without a house sprite the picture becomes 0 x 0, which also leaves drawOneBit's loops with
  // nothing to do.
  out.reset(house ? house->sheetWidth : 0, house ? house->sheetHeight : 0, kClearSlot);
  if (!house || !house->pixels) return;
  const char* p = house->pixels;
  // Stops at the sheet's end or the string's terminator, so a short string leaves the remaining
  // pixels clear.
  for (size_t i = 0; i < out.pixels.size() && p[i]; ++i) out.pixels[i] = slotOf(p[i]);
}

void drawOneBit(const Role& role, IndexedImage& out) {
  IndexedImage source;
  drawHousePixels(role, source);
  out.reset(source.width, source.height, kClearSlot);
  const bool outline = outlinedKind(role.kind);
  const int w = role.width, h = role.height;
  for (int y = 0; y < source.height; ++y) {
    for (int x = 0; x < source.width; ++x) {
      const uint8_t slot = source.pixels[size_t(y * source.width + x)];
      if (slot > 15) continue;
      bool toned = true;
      if (outline) {
        // Pixels on a cell's border always count as outline, since the neighbour beyond belongs to
        // another frame or sprite.
        const bool insideCell = x % w != 0 && x % w != w - 1 && y % h != 0 && y % h != h - 1;
        toned = insideCell && opaque(source, x - 1, y) && opaque(source, x + 1, y) && opaque(source, x, y - 1) &&
                opaque(source, x, y + 1);
      }
      out.pixels[size_t(y * out.width + x)] = toned ? oneBitTone(slot, x, y) : uint8_t(0);
    }
  }
}

}  // namespace klu::art
