// The "flat" style: every role drawn from a few flat shapes in fixed slots,
// a picture of its own for the names the style knows, else the generic
// picture of its kind. The seed plays no part.
#include <string>

#include "project/art/art_canvas.h"
#include "project/art/art_drawing.h"
#include "project/art/art_styles.h"

namespace klu::art {

namespace {

// The first four are colour slots; head is not a colour but picks the shape of the head in
// drawCharacter.
struct CharacterLook {
  uint8_t face, body, hair, legs, head;
};

// By sprite, in the order of the house hero's sprites.
constexpr CharacterLook kCharacterLooks[9] = {
    {14, 9, 12, 8, 0}, {15, 12, 13, 11, 1}, {10, 2, 4, 8, 0}, {11, 12, 15, 8, 6}, {6, 7, 12, 7, 2},
    {4, 3, 4, 2, 3},   {10, 13, 9, 8, 0},   {14, 2, 3, 11, 5}, {10, 9, 10, 10, 4},
};

// The shapes of one cell, named as the style's pictures are written down.
struct Shapes {
  // R counts in whole design units and leaves out its far edge, while the round and slanted shapes
  // count in eighths of a unit: a cell 16 units wide is 128 for them. Shapes paint over earlier
  // ones, so the order of the calls is part of each picture.
  Canvas c;
  void R(int x0, int y0, int x1, int y1, uint8_t s) { c.rect(x0, y0, x1, y1, s); }
  void O(int x0, int y0, int x1, int y1, int r, uint8_t s) { c.roundRect(x0, y0, x1, y1, r, s); }
  void T(int x0, int y0, int x1, int y1, int x2, int y2, uint8_t s) { c.triangle(x0, y0, x1, y1, x2, y2, s); }
  void E(int x, int y, int rx, int ry, uint8_t s) { c.ellipse(x, y, rx, ry, s); }
  void D(int x, int y, int rx, int ry, uint8_t s) { c.diamond(x, y, rx, ry, s); }
  void G(int x, int y, int outer, int inner, uint8_t s) { c.ring(x, y, outer, inner, s); }
  void S(int centre, int longRadius, int shortRadius, int core) { c.star(centre, longRadius, shortRadius, core); }
};

void drawShip(Shapes& d, int f) {
  if (f == 1) d.T(48, 104, 80, 104, 64, 128, 13);
  d.T(12, 112, 40, 64, 44, 112, 12);
  d.T(116, 112, 88, 64, 84, 112, 12);
  d.T(64, 4, 28, 104, 100, 104, 6);
  d.E(64, 56, 10, 14, 9);
}

void drawCharacter(Shapes& d, int s, int f) {
  // Sprites past the ninth start over, so sprite 9 looks like sprite 0.
  const CharacterLook& l = kCharacterLooks[s % 9];
  // Frame 3 lifts the figure by one unit: up is that lift in eighths, and k is the matching row
  // for shapes in whole units, 1 at rest and 0 when lifted.
  const int j = f == 3 ? 1 : 0, k = 1 - j, up = 8 * j;
  // The legs are painted before the body, which hides part of them; frames past 3 stand like frame
  // 0.
  switch (f) {
    case 3: d.R(4, 11, 6, 13, l.legs); d.R(10, 11, 12, 13, l.legs); break;
    case 2: d.R(5, 13, 7, 14, l.legs); d.R(10, 13, 12, 15, l.legs); break;
    case 1: d.R(4, 13, 6, 15, l.legs); d.R(9, 13, 11, 14, l.legs); break;
    default: d.R(5, 13, 7, 15, l.legs); d.R(9, 13, 11, 15, l.legs); break;
  }
  d.O(32, 72 - up, 96, 112 - up, 16, l.body);
  switch (l.head) {
    case 5:
      // The hair goes first and is larger than the face, so a rim of it remains around the face.
      d.E(64, 44 - up, 44, 40, l.hair);
      d.E(64, 52 - up, 28, 24, l.face);
      break;
    case 3:
      d.E(64, 52 - up, 46, 26, l.face);
      d.E(44, 28 - up, 12, 12, l.face);
      d.E(84, 28 - up, 12, 12, l.face);
      break;
    case 2:
      d.R(7, k, 9, k + 2, 7);
      d.E(64, 8 * k, 6, 6, 12);
      d.O(28, 16 - up, 100, 72 - up, 12, l.face);
      d.R(6, k + 6, 10, k + 7, 7);
      break;
    default:
      d.E(64, 48 - up, 36, 34, l.face);
      if (l.head == 0) {
        d.O(28, 12 - up, 100, 36 - up, 16, l.hair);
        d.R(8, k + 3, 14, k + 4, l.hair);
      } else if (l.head == 1 || l.head == 6) {
        d.O(28, 12 - up, 100, 36 - up, 12, l.hair);
        d.R(4, k + 3, 5, k + 7, l.hair);
        d.R(11, k + 3, 12, k + 7, l.hair);
        if (l.head == 6) d.D(96, 16 - up, 14, 10, 13);
      } else if (l.head == 4) {
        d.T(32, 32 - up, 36, 4 - up, 56, 24 - up, l.hair);
        d.T(96, 32 - up, 92, 4 - up, 72, 24 - up, l.hair);
      }
      break;
  }
  // The eyes come last, on top of the head; head 3 has them three units higher and one unit
  // further out on both sides.
  const int y = (l.head == 3 ? 3 : 6) - j;
  if (l.head == 3) {
    d.R(5, y, 6, y + 1, 0);
    d.R(10, y, 11, y + 1, 0);
  } else {
    d.R(6, y, 7, y + 1, 0);
    d.R(9, y, 10, y + 1, 0);
  }
}

void drawFoe(Shapes& d, const std::string& name, int f) {
  const int a = f & 1;
  if (name == "ghost") {
    // The round parts rise by 8 * a eighths and the straight ones by a units, which is the same
    // distance, so the figure stays together.
    d.E(64, 56 - 8 * a, 44, 44, 5);
    d.R(3, 7 - a, 13, 13 - a, 5);
    d.E(36, 104 - 8 * a, 13, 13, 5);
    d.E(64, 104 - 8 * a, 13, 13, 5);
    d.E(92, 104 - 8 * a, 13, 13, 5);
    d.R(6, 7 - a, 7, 8 - a, 0);
    d.R(9, 7 - a, 10, 8 - a, 0);
  } else if (name == "bat") {
    if (a == 0) {
      d.T(40, 72, 4, 24, 32, 40, 7);
      d.T(88, 72, 124, 24, 96, 40, 7);
    } else {
      d.T(40, 56, 4, 96, 32, 88, 7);
      d.T(88, 56, 124, 96, 96, 88, 7);
    }
    d.E(64, 64, 26, 26, 7);
    d.T(44, 48, 48, 24, 56, 44, 7);
    d.T(84, 48, 80, 24, 72, 44, 7);
    d.R(6, 8, 7, 9, 13);
    d.R(9, 8, 10, 9, 13);
  } else if (name == "bug") {
    // The middle pair of legs moves against the other two: the rows are 8, 11 and 12 in even
    // frames and 9, 10 and 13 in odd ones.
    d.R(2, 8 + a, 4, 9 + a, 1);
    d.R(12, 8 + a, 14, 9 + a, 1);
    d.R(2, 11 - a, 4, 12 - a, 1);
    d.R(12, 11 - a, 14, 12 - a, 1);
    d.R(2, 12 + a, 4, 13 + a, 1);
    d.R(12, 12 + a, 14, 13 + a, 1);
    d.E(64, 72, 40, 34, 12);
    d.E(64, 40, 26, 20, 15);
    d.R(6, 5, 7, 6, 5);
    d.R(9, 5, 10, 6, 5);
  } else {
    // The odd frame is squashed: the radii go from 52 x 50 to 58 x 38 and the centre sinks by 4.
    d.E(64, 92 + 4 * a, 52 + 6 * a, 50 - 12 * a, 4);
    // Clearing everything from row 14 down gives the ellipse a flat base.
    d.R(0, 14, 16, 16, kClearSlot);
    d.R(5, 9 + a, 6, 10 + a, 0);
    d.R(10, 9 + a, 11, 10 + a, 0);
  }
}

// The name is the house sprite's when the role is still linked to one, so a renamed coin is drawn
// as a coin; an unknown name gets a plain disc.
void drawItem(Shapes& d, const std::string& name, int f) {
  const bool odd = f & 1;
  if (name == "gem") {
    d.D(64, 64, 36, 44, 4);
    d.T(36, 56, 92, 56, 64, 24, 5);
  } else if (name == "key") {
    d.G(40, 64, 26, 10, 13);
    d.R(7, 7, 14, 9, 13);
    d.R(11, 9, 12, 11, 13);
    d.R(13, 9, 14, 11, 13);
  } else if (name == "coin") {
    // The disc narrows from 36 to 24, then to a thin bar, and widens again, so four frames make a
    // turn, repeated from frame 4.
    switch (f % 4) {
      case 0: d.E(64, 64, 36, 36, 13); d.E(64, 64, 10, 22, 10); break;
      case 1: d.E(64, 64, 24, 36, 13); break;
      case 2: d.R(7, 4, 9, 13, 11); break;
      default: d.E(64, 64, 24, 36, 10); break;
    }
  } else if (name == "star") {
    d.S(64, 48, 16, 30);
    d.E(64, 64, 10, 10, 5);
  } else if (name == "flag") {
    d.R(3, 1, 4, 15, 6);
    if (odd) d.T(32, 16, 96, 48, 32, 64, 12);
    else d.T(32, 16, 104, 36, 32, 64, 12);
  } else if (name == "shot") {
    d.E(64, 64, 12, 28, 4);
  } else if (name == "ball") {
    d.E(64, 64, 48, 48, 5);
  } else if (name == "heart") {
    d.E(44, 52, 22, 22, 12);
    d.E(84, 52, 22, 22, 12);
    d.T(22, 64, 106, 64, 64, 108, 12);
  } else if (name == "chest") {
    if (!odd) {
      d.O(16, 48, 112, 112, 8, 11);
      d.R(2, 8, 14, 9, 10);
    } else {
      d.R(3, 9, 13, 14, 1);
      d.O(16, 24, 112, 48, 8, 10);
      d.O(16, 72, 112, 112, 8, 11);
    }
    d.R(7, 8, 9, 11, 13);
  } else if (name == "crown") {
    d.R(3, 8, 13, 12, 13);
    d.T(24, 64, 36, 24, 48, 64, 13);
    d.T(48, 64, 64, 16, 80, 64, 13);
    d.T(80, 64, 92, 24, 104, 64, 13);
    d.R(5, 10, 6, 11, 12);
    d.R(8, 10, 9, 11, 12);
    d.R(10, 10, 11, 11, 12);
  } else if (name == "crate") {
    d.R(1, 1, 15, 15, 11);
    d.R(1, 1, 15, 3, 10);
    d.R(1, 13, 15, 15, 10);
    d.T(24, 24, 40, 24, 104, 104, 10);
    d.T(24, 24, 88, 104, 104, 104, 10);
  } else if (name == "sword") {
    d.R(7, 1, 9, 11, 5);
    d.T(56, 8, 72, 8, 64, 0, 5);
    d.R(4, 10, 12, 12, 13);
    d.R(7, 12, 9, 15, 11);
  } else if (name == "spike") {
    d.T(8, 120, 28, 56, 48, 120, 6);
    d.T(48, 120, 68, 56, 88, 120, 6);
    d.T(88, 120, 108, 56, 128, 120, 6);
  } else if (name == "potion") {
    d.E(64, 80, 34, 34, 12);
    d.R(7, 3, 9, 7, 6);
    d.R(6, 2, 10, 3, 11);
  } else if (name == "checkpoint") {
    d.R(5, 3, 6, 15, 6);
    d.T(48, 24, 96, 44, 48, 64, odd ? 12 : 6);
    d.R(3, 14, 9, 15, 7);
  } else {
    d.E(64, 64, 34, 34, 13);
  }
}

void drawTileset(Shapes& d, const Role& role, int f) {
  // The role's own name is tested as well as the house row's, because a changed geometry drops the
  // link to the row.
  const bool wall = role.name == "wall" || (role.house && std::string(role.house->name) == "wall");
  const uint8_t body = wall ? 6 : 11, top = wall ? 5 : 3;
  const int topHeight = wall ? 2 : 4;
  d.R(0, 0, 16, 16, body);
  // The frame number is read as bits. With bit 1 set, or without autotile, the body is all there
  // is. Otherwise the top strip is drawn, and bits 8 and 2 keep the left and right corners square:
  // frame 0 has both cut, frame 2 the left one, frame 10 neither. Bit 4 changes nothing, so frame
  // 4 equals frame 0.
  if (!role.autotile || (f & 1)) return;
  d.R(0, 0, 16, topHeight, top);
  if (!(f & 8)) {
    d.R(0, 0, 2, 1, kClearSlot);
    d.R(0, 1, 1, 2, kClearSlot);
  }
  if (!(f & 2)) {
    d.R(14, 0, 16, 1, kClearSlot);
    d.R(15, 1, 16, 2, kClearSlot);
  }
}

void drawTile(Shapes& d, const std::string& name, const std::string& sprite) {
  if (name == "door") {
    d.R(0, 0, 16, 16, 7);
    d.O(16, 16, 112, 128, 40, 11);
    d.R(7, 2, 9, 16, 15);
    d.R(10, 9, 12, 11, 13);
  } else if (name == "floor") {
    d.R(0, 0, 16, 16, 14);
    // Lines on the lower and right edges alone, so tiles laid side by side are parted by a single
    // line and not a double one.
    d.R(0, 15, 16, 16, 10);
    d.R(15, 0, 16, 16, 10);
    if (sprite == "floor-cracked") d.T(24, 32, 40, 32, 88, 96, 10);
  } else if (name == "target") {
    d.R(0, 0, 16, 16, 14);
    d.G(64, 64, 42, 26, 12);
    d.E(64, 64, 10, 10, 12);
  } else if (name == "scenery") {
    if (sprite == "bush") {
      d.E(40, 96, 30, 30, 3);
      d.E(80, 88, 34, 34, 3);
      d.R(1, 12, 15, 16, 3);
    } else if (sprite == "cloud") {
      d.E(40, 80, 26, 26, 5);
      d.E(80, 72, 32, 32, 5);
      d.R(2, 10, 14, 13, 5);
    } else {
      d.E(64, 128, 64, 64, 2);
    }
  } else {
    d.R(0, 0, 16, 16, 6);
  }
}

void drawBrick(Shapes& d, const std::string& sprite, int f) {
  // The design size is set before any shape, as the coordinates below are in it: 28 x 10 units are
  // 224 x 80 eighths.
  d.c.designWidth = 28;
  d.c.designHeight = 10;
  uint8_t slot = 6;
  if (sprite.size() == 1) {
    switch (sprite[0]) {
      case 'g': slot = 4; break;
      case 'o': slot = 10; break;
      case 'r': slot = 12; break;
      case 'y': slot = 13; break;
      case 'b': slot = 9; break;
      default: break;
    }
  }
  d.O(0, 0, 224, 80, 12, slot);
  if (f & 1) {
    d.T(72, 0, 88, 0, 112, 80, 1);
    d.T(112, 80, 128, 80, 152, 24, 1);
  }
}

void drawPaddle(Shapes& d, int f) {
  d.c.designWidth = 40;
  d.c.designHeight = 8;
  d.O(0, 8, 320, 56, 24, (f & 1) ? 5 : 9);
  // The odd frame is filled with slot 5 already, so the strip in that slot would not show on it.
  if (!(f & 1)) d.R(4, 3, 36, 4, 5);
}

void drawBig(Shapes& d, const std::string& sprite) {
  d.c.designWidth = d.c.designHeight = 64;
  if (sprite == "gem") {
    d.D(256, 256, 176, 216, 4);
    d.T(128, 208, 384, 208, 256, 64, 5);
  } else if (sprite == "planet") {
    d.E(256, 256, 168, 168, 9);
    d.E(256, 288, 240, 40, 10);
    // Painted over the ring in the planet's own slot: it hides the upper part, so the ring seems
    // to pass behind the planet there and in front below.
    d.E(256, 256, 168, 36, 9);
  } else if (sprite == "slime") {
    d.E(256, 368, 220, 200, 4);
    d.R(0, 56, 64, 64, kClearSlot);
    d.E(192, 288, 28, 28, 0);
    d.E(320, 288, 28, 28, 0);
  } else {
    d.S(256, 224, 64, 128);
    d.E(256, 256, 40, 40, 5);
  }
}

void drawUi(Shapes& d, const std::string& name, const std::string& sprite, int f) {
  if (name == "buttons") {
    d.c.designWidth = d.c.designHeight = 24;
    d.O(8, 8, 184, 184, 40, (f & 1) ? 8 : 7);
    if (sprite == "up") {
      d.T(96, 56, 56, 120, 136, 120, 5);
    } else if (sprite == "left") {
      d.T(56, 96, 120, 56, 120, 136, 5);
    } else if (sprite == "jump") {
      d.T(96, 56, 56, 120, 136, 120, 5);
      d.R(7, 16, 17, 18, 5);
    } else if (sprite == "down") {
      d.T(96, 136, 56, 72, 136, 72, 5);
    } else if (sprite == "right") {
      d.T(136, 96, 72, 56, 72, 136, 5);
    } else if (sprite == "action") {
      d.D(96, 96, 40, 40, 5);
    } else {
      d.G(96, 96, 48, 28, 5);
      d.T(40, 88, 88, 88, 64, 120, 5);
    }
  } else if (name == "hud") {
    d.c.designWidth = d.c.designHeight = 8;
    if (sprite == "star") {
      d.S(32, 28, 10, 18);
    } else if (sprite == "heart" || sprite == "heart-empty") {
      const uint8_t slot = sprite == "heart" ? 12 : 6;
      d.E(22, 24, 14, 14, slot);
      d.E(42, 24, 14, 14, slot);
      d.T(4, 32, 60, 32, 32, 60, slot);
    } else {
      d.E(32, 32, 24, 24, 13);
    }
  } else {
    d.O(0, 0, 128, 128, 24, (f & 1) ? 2 : 1);
  }
}

void drawFx(Shapes& d, int f) {
  // A dot, three puffs, a ring and scattered specks; longer roles repeat these four.
  switch (f % 4) {
    case 0: d.E(64, 64, 24, 24, 5); break;
    case 1:
      d.E(40, 48, 18, 18, 5);
      d.E(88, 56, 16, 16, 5);
      d.E(64, 88, 18, 18, 5);
      break;
    case 2: d.G(64, 64, 52, 34, 5); break;
    default:
      d.R(2, 3, 3, 4, 13);
      d.R(13, 2, 14, 3, 13);
      d.R(1, 12, 2, 13, 13);
      d.R(14, 13, 15, 14, 13);
      d.R(8, 0, 9, 1, 5);
      break;
  }
}

// Characters and foes keep clear of the backdrop: a slot too near its
// colour becomes the nearest slot far enough from it.
void keepClearOfBackdrop(const Role& role, IndexedImage& out, int x0, int y0) {
  // Nearness is judged in kelto16 colours, whichever palette the picture is shown in.
  const uint32_t* colours = paletteColours("kelto16");
  // A backdrop above 15 is no colour, so 9 stands in and the look-up stays inside the 16 entries.
  const uint32_t backdrop = colours[role.backdrop < 16 ? role.backdrop : 9];
  uint8_t map[16];
  for (int s = 0; s < 16; ++s) {
    map[s] = uint8_t(s);
    // The limit is 48 squared: a slot 47 away from the backdrop in one channel alone scores 2209
    // and is replaced, one 48 away scores 2304 and stays.
    if (colourDistanceSquared(colours[s], backdrop) > 2303) continue;
    uint32_t best = UINT32_MAX;
    // Slot 0 is not offered as a replacement. On a tie the lower slot wins, and where no slot is
    // far enough the original stays.
    for (int t = 1; t < 16; ++t) {
      if (colourDistanceSquared(colours[t], backdrop) < 2304) continue;
      const uint32_t d = colourDistanceSquared(colours[t], colours[s]);
      if (d < best) {
        best = d;
        map[s] = uint8_t(t);
      }
    }
  }
  for (int y = y0; y < y0 + role.height && y < out.height; ++y)
    for (int x = x0; x < x0 + role.width && x < out.width; ++x) {
      uint8_t& p = out.pixels[size_t(y) * size_t(out.width) + size_t(x)];
      // Pixels above 15 are transparent and are left alone.
      if (p < 16) p = map[p];
    }
}

}  // namespace

void drawFlat(const Role& role, IndexedImage& out) {
  out.reset(role.sheetWidth(), role.sheetHeight(), kClearSlot);
  // Characters and foes go by the role's own name, while items, tiles and ui go by the house name.
  const std::string own = role.name, house = role.houseOrOwnName();
  for (int s = 0; s < role.sprites; ++s)
    for (int f = 0; f < role.frames; ++f) {
      // A new one for each cell, because some pictures change the design size.
      Shapes d;
      d.c.target = &out;
      role.cellOrigin(s, f, &d.c.originX, &d.c.originY);
      d.c.width = role.width;
      d.c.height = role.height;
      const std::string sprite = size_t(s) < role.spriteNames.size() ? role.spriteNames[size_t(s)] : std::string();
      switch (role.kind) {
        case kKindCharacter:
          if (own == "ship") drawShip(d, f);
          else drawCharacter(d, s, f);
          break;
        case kKindFoe: drawFoe(d, own, f); break;
        case kKindItem: drawItem(d, house, f); break;
        case kKindTileset: drawTileset(d, role, f); break;
        case kKindTile: drawTile(d, house, sprite); break;
        case kKindBrick: drawBrick(d, sprite, f); break;
        case kKindPaddle: drawPaddle(d, f); break;
        case kKindBig: drawBig(d, sprite); break;
        case kKindUi: drawUi(d, house, sprite, f); break;
        default: drawFx(d, f); break;
      }
      if (role.kind == kKindCharacter || role.kind == kKindFoe)
        keepClearOfBackdrop(role, out, d.c.originX, d.c.originY);
    }
}

}  // namespace klu::art
