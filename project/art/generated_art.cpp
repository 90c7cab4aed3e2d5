// The "generated" style: creatures grown from mirrored templates with a
// random fringe, items as random symmetric gems and coins, tiles as value
// noise or the house tiles recoloured, big pictures as noise-edged blobs. The
// same role name, seed and sprite always give the same picture.
#include <algorithm>
#include <array>

#include "project/art/art_drawing.h"
#include "project/art/art_random.h"
#include "project/art/art_styles.h"

namespace klu::art {

namespace {

// Fills a sheet of palette slots for one role, where slots below 16 are colours and kClearSlot
// leaves a pixel transparent. drawGenerated sizes and clears the sheet, then picks a drawer by
// role kind. Each drawer seeds its own Pcg32 from the role name's hash and the seed, so the order
// and number of random draws decide the picture, and adding, dropping or moving one changes the
// art. Creatures are built as cell grids, posed per frame, coloured and scored against the
// backdrop; items and blobs are mirrored masks that are shaded afterwards; tiles are filled from
// shared noise.
constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;

struct Ramp {
  uint8_t dark, mid, light;
};
// The drawers pick ramps by index, so reordering these rows recolours existing art: a coin's hue
// 6, for example, means dark 11, mid 13 and light 5.
constexpr Ramp kRamps[12] = {
    {2, 3, 4}, {3, 4, 5}, {8, 9, 5}, {7, 6, 5}, {1, 7, 6}, {15, 12, 13},
    {11, 13, 5}, {15, 11, 10}, {10, 14, 5}, {11, 10, 14}, {1, 15, 11}, {1, 8, 9},
};

// The left halves of the creature templates, 16 rows of 8 columns and the
// row's ramp marker: S, A or C.
struct Template {
  // Each string holds nine characters: eight cells and then the marker at index 8. 'B' is a filled
  // cell, 'E' a filled eye, 'o' and '~' are both filled on a coin flip, and anything else stays
  // empty.
  const char* rows[16];
};
constexpr Template kShip = {{
    "........A", ".......BA", "......~BA", "......BBA", ".....oBBA", ".....~EBC", ".....BBBC", "....o~BBA",
    "...oo~BBA", "..oo~BBBA", ".o~~BBBBA", ".o~BBBBBA", "..o~BoBBA", "...o.oBBC", "......o.C", "........C",
}};
constexpr Template kWalker = {{
    "........C", "........C", "....ooooC", "...oBBBBC", "...~BBBBS", "..o~BBBBS", "..~BBEBBS", "..~BBBBBS",
    "...~BBBBS", "....oBBBS", "..o~BBBBA", ".oo~BBBBA", "..o~BBBBA", "....BBo.C", "....BB..C", "........C",
}};
constexpr Template kWings = {{
    "........A", "........A", "........A", "........A", "........A", ".o....ooC", ".oo..oBBC", ".o~o.oBBC",
    "..o~~BBBA", "..o~BEBBA", "...o~BBBA", "....oBBBA", ".....oBBA", ".....o.oA", "........A", "........A",
}};
constexpr Template kBlob = {{
    "........A", "........A", "........A", "........A", "........A", "....ooooA", "...oBBBBA", "..o~BBBBA",
    "..~BBBBBA", "..~BBEBBA", ".o~BBBBBA", ".~BBBBBBA", ".~BBBBBBC", "..~BBBBBC", "..oo~o~oC", "........C",
}};

// The ramp only matters while the cell is filled, because an empty cell beside the body takes its
// outline colour from the filled neighbour.
struct CreatureCell {
  bool filled = false;
  bool eye = false;
  uint8_t ramp = 0;
};
using CreatureGrid = std::array<std::array<CreatureCell, 16>, 16>;  // [row][column]

// Coordinates outside the picture count as clear, so callers can test neighbours or oversized
// cells without their own bounds checks.
bool opaqueAt(const IndexedImage& p, int x, int y) {
  return x >= 0 && y >= 0 && x < p.width && y < p.height && p.pixels[size_t(y * p.width + x)] < 16;
}

// The share, in whole percent, of the region's edge pixels whose colour
// stands out from the backdrop; 100 for a region without edge pixels.
int edgeContrast(const IndexedImage& p, int x0, int y0, int w, int h, const ArtPalette* colours, uint8_t backdrop) {
  // Pixels outside the region count as clear even when the sheet has art there, so the frames
  // stacked above and below do not hide an edge.
  auto inRegion = [&](int x, int y) { return x >= x0 && y >= y0 && x < x0 + w && y < y0 + h && opaqueAt(p, x, y); };
  int edges = 0, standing = 0;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      if (!inRegion(x, y)) continue;
      const bool edge = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1 || !inRegion(x - 1, y) ||
                        !inRegion(x + 1, y) || !inRegion(x, y - 1) || !inRegion(x, y + 1);
      if (!edge) continue;
      ++edges;
      const uint8_t s = p.pixels[size_t(y * p.width + x)];
      // The mask keeps the backdrop index within 0 to 15, while s is already below 16 because the
      // pixel passed opaqueAt.
      if (colourDistanceSquared(colours->colours[s], colours->colours[backdrop & 15]) > 2303) ++standing;
    }
  }
  // The division rounds down: 30 standing pixels out of 40 give 75, which falls short of the 80
  // that drawCreature accepts at once.
  return edges == 0 ? 100 : standing * 100 / edges;
}

// The house sprite's name wins over the role's own, so a renamed role still gets the recipe of its
// sprite. The pointer borrows from the role or its house sprite and must not outlive them.
const char* recipeName(const Role& role) { return role.house ? role.house->name : role.name.c_str(); }

void setSlot(IndexedImage& out, int x, int y, uint8_t slot) { out.set(x, y, slot); }

// ------------------------------------------------------------ creatures

CreatureGrid templateCells(const Template& t, const uint8_t ramps[3], Pcg32& random) {
  CreatureGrid g{};
  for (int r = 0; r < 16; ++r) {
    const char marker = t.rows[r][8];
    const uint8_t ramp = marker == 'S' ? ramps[0] : marker == 'A' ? ramps[1] : ramps[2];
    for (int c = 0; c < 8; ++c) {
      const char k = t.rows[r][c];
      CreatureCell cell;
      cell.ramp = ramp;
      if (k == 'B') cell.filled = true;
      if (k == 'E') cell.filled = cell.eye = true;
      // The coin is flipped once per template cell, before the mirroring, so both halves get the
      // same fringe. Solid and empty cells draw nothing from the generator.
      if (k == 'o' || k == '~') cell.filled = random.heads();
      g[size_t(r)][size_t(c)] = cell;
      // Column c and column 15 - c share one cell, so an eye at column 5 also appears at column
      // 10.
      g[size_t(r)][size_t(15 - c)] = cell;
    }
  }
  return g;
}

// Poses the base grid for one frame. It reads from t and writes to the copy g, so a shifted row
// never picks up cells that were already moved.
CreatureGrid frameCells(const CreatureGrid& t, bool walks, int frame) {
  CreatureGrid g = t;
  const CreatureCell empty{};
  // Row r takes row r + 1, which raises the figure by one pixel, and then the rows from
  // firstEmptied down are cleared. The walker passes 13 and so loses its legs in that frame, while
  // the others pass 15 and only lose the bottom row.
  auto shiftUp = [&](int firstEmptied) {
    for (int r = 0; r < 16; ++r) g[size_t(r)] = r + 1 < 16 ? t[size_t(r + 1)] : std::array<CreatureCell, 16>{};
    for (int r = firstEmptied; r < 16; ++r) g[size_t(r)].fill(empty);
  };
  if (walks) {
    switch (frame % 4) {
      case 1:
        // Steps with one leg: the left half of rows 13 and 14 moves one column outwards, and the
        // right half of row 14 is emptied so that foot looks lifted. Frame 2 does the same
        // mirrored.
        for (int r = 13; r <= 14; ++r)
          for (int c = 0; c < 8; ++c) g[size_t(r)][size_t(c)] = t[size_t(r)][size_t(c + 1)];
        for (int c = 8; c < 16; ++c) g[14][size_t(c)] = empty;
        break;
      case 2:
        for (int r = 13; r <= 14; ++r)
          for (int c = 8; c < 16; ++c) g[size_t(r)][size_t(c)] = t[size_t(r)][size_t(c - 1)];
        for (int c = 0; c < 8; ++c) g[14][size_t(c)] = empty;
        break;
      case 3: shiftUp(13); break;
      default: break;
    }
  } else if (frame % 2) {
    shiftUp(15);
  }
  return g;
}

void colourCells(const CreatureGrid& g, IndexedImage& sheet, int top) {
  // Positions off the grid count as empty, so body cells on the top row or left column are lit,
  // and an outline that would fall outside the cell is simply not drawn.
  auto filled = [&](int r, int c) { return r >= 0 && c >= 0 && r < 16 && c < 16 && g[size_t(r)][size_t(c)].filled; };
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      const CreatureCell& cell = g[size_t(r)][size_t(c)];
      uint8_t slot = kClearSlot;
      if (cell.filled) {
        const Ramp& ramp = kRamps[cell.ramp];
        // Light comes from the upper left: a filled cell with nothing to its left or above it gets
        // the light slot. The eye test comes first, so eyes stay slot 0 even on a lit edge.
        slot = cell.eye ? 0 : (!filled(r, c - 1) || !filled(r - 1, c)) ? ramp.light : ramp.mid;
      } else {
        // The order up, left, down, right decides the outline's colour where two ramps meet, since
        // the first filled neighbour supplies the dark slot.
        const int around[4][2] = {{r - 1, c}, {r, c - 1}, {r + 1, c}, {r, c + 1}};
        for (const auto& n : around) {
          if (filled(n[0], n[1])) {
            slot = kRamps[g[size_t(n[0])][size_t(n[1])].ramp].dark;
            break;
          }
        }
      }
      if (slot < 16) setSlot(sheet, c, top + r, slot);
    }
  }
}

// One attempt's sheet of 16 x 16 x frames and its score.
int creatureAttempt(const Role& role, const ArtPalette* kelto16, uint32_t seed, int sprite, int attempt,
                    IndexedImage& sheet) {
  const uint64_t h = nameHash(role.name);
  Pcg32 random;
  // The attempt and seed are mixed in 32 bits, where wrapping is harmless, and fill the upper half
  // of the state; the sprite number goes into the second argument. Attempt 0 leaves the seed
  // unchanged, and later attempts give new but repeatable pictures.
  random.seed(h ^ (uint64_t(uint32_t(uint32_t(attempt) * 40503u + seed)) << 32), h ^ (uint64_t(sprite) * kGolden));
  const std::string n = recipeName(role);
  const Template* t = nullptr;
  uint8_t ramps[3] = {};  // S, A, C
  if (role.kind == kKindCharacter) {
    t = n == "ship" ? &kShip : &kWalker;
    constexpr uint8_t kBody[4] = {8, 9, 7, 10};
    constexpr uint8_t kTable[8] = {0, 1, 2, 3, 5, 6, 7, 4};
    const uint32_t u = random.next();
    ramps[0] = kBody[u % 4];
    ramps[1] = kTable[random.next() % 8];
    // Redraws until the C ramp differs from the A ramp so the two parts can be told apart. It ends
    // because the table holds eight different values. The number of draws varies, which shifts the
    // fringe that follows.
    do ramps[2] = kTable[random.next() % 8];
    while (ramps[2] == ramps[1]);
    if (t == &kShip) ramps[0] = ramps[1] = kTable[random.next() % 8];
  } else {
    if (n == "slime" || n == "ghost") t = &kBlob;
    else if (n == "bat") t = &kWings;
    else t = random.heads() ? &kBlob : &kWings;
    constexpr uint8_t kTable[8] = {0, 1, 2, 5, 6, 4, 3, 9};
    // The blob and wings templates have no S rows, so the first ramp is set here only to keep the
    // array complete.
    ramps[0] = ramps[1] = kTable[random.next() % 8];
    do ramps[2] = kTable[random.next() % 8];
    while (ramps[2] == ramps[1]);
  }
  const CreatureGrid cells = templateCells(*t, ramps, random);
  const bool walks = role.kind == kKindCharacter && t == &kWalker;
  sheet.reset(16, 16 * role.frames, kClearSlot);
  int score = 100;
  for (int f = 0; f < role.frames; ++f) {
    colourCells(frameCells(cells, walks, f), sheet, 16 * f);
    // The worst frame sets the score, so a creature that blends into the backdrop in one pose is
    // not rescued by the others.
    score = std::min(score, edgeContrast(sheet, 0, 16 * f, 16, 16, kelto16, role.backdrop));
  }
  return score;
}

void drawCreatures(const Role& role, const ArtPalette* kelto16, uint32_t seed, IndexedImage& out) {
  if (role.width == 16 && role.height == 16) {
    for (int s = 0; s < role.sprites; ++s) drawCreature(role, kelto16, seed, s, out);
    return;
  }
  // Templates exist only at 16 x 16, so other sizes are drawn into a scratch sheet with a resized
  // copy of the role and then scaled. The copy must get its size before sheetWidth, sheetHeight
  // and cellOrigin are asked for the scratch layout.
  Role small = role;
  small.width = small.height = 16;
  IndexedImage scratch;
  scratch.reset(small.sheetWidth(), small.sheetHeight(), kClearSlot);
  for (int s = 0; s < role.sprites; ++s) drawCreature(small, kelto16, seed, s, scratch);
  for (int s = 0; s < role.sprites; ++s) {
    for (int f = 0; f < role.frames; ++f) {
      int ox = 0, oy = 0, sx = 0, sy = 0;
      role.cellOrigin(s, f, &ox, &oy);
      small.cellOrigin(s, f, &sx, &sy);
      for (int y = 0; y < role.height; ++y)
        for (int x = 0; x < role.width; ++x) {
          // Nearest-pixel scaling, rounding down: at width 24, x = 23 reads column 23 * 16 / 24 =
          // 15, so the index stays inside the 16-pixel cell.
          const int px = sx + x * 16 / role.width, py = sy + y * 16 / role.height;
          const uint8_t v = scratch.pixels[size_t(py * scratch.width + px)];
          if (v < 16) out.set(ox + x, oy + y, v);
        }
    }
  }
}

// ------------------------------------------------------------ items

void drawItems(const Role& role, uint32_t seed, IndexedImage& out) {
  const uint64_t hash = nameHash(role.name);
  const std::string n = recipeName(role);
  const int w = role.width, h = role.height;
  for (int s = 0; s < role.sprites; ++s) {
    Pcg32 random;
    // Seeding per sprite makes each item independent of how many others the role has. Sprite 0
    // contributes nothing to the second argument, and the multiplier spreads later numbers over
    // all 64 bits.
    random.seed(hash ^ (uint64_t(seed) << 32), hash ^ (uint64_t(s) * kGolden));
    const uint32_t u = random.next();
    const int m = std::min(w, h);
    // A cell of 16 or more gets radius 4 or 5. Smaller ones use a third of the short side: for 8
    // that is 2 or 3, and anything under 3 becomes 2.
    int r = int(u % 2) + (m < 16 ? m / 3 : 4);
    if (r < 3) r = 2;
    int hue = -1, shape = -1;
    if (n == "key") hue = 6, shape = 2;
    else if (n == "gem") hue = random.heads() ? 1 : 2, shape = 1;
    else if (n == "coin") hue = 6, shape = 0;
    else if (n == "star" || n == "crown") hue = 6, shape = 1;
    else if (n == "flag" || n == "heart") hue = 5;
    else if (n == "ball" || n == "sword" || n == "spike" || n == "checkpoint") hue = 3;
    else if (n == "shot") hue = 1;
    else if (n == "chest" || n == "crate") hue = 7;
    else if (n == "potion") hue = random.heads() ? 5 : 2;
    else {
      constexpr int kHues[7] = {0, 1, 2, 5, 6, 7, 11};
      hue = kHues[random.bounded(7)];
    }
    // Names that fixed a hue but no shape, such as a heart, and unknown names draw their shape
    // here; the others skip the draw.
    if (shape < 0) shape = int(random.bounded(3));
    // The mask, mirrored about the middle column.
    std::vector<uint8_t> mask(size_t(w * h), 0);
    const int half = (w + 1) / 2;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < half; ++x) {
        // Distances are measured in half pixels from the cell's centre, which keeps even sizes
        // symmetric without fractions. With r = 4, d up to 36 is inside, d above 64 is outside,
        // and the ring between is decided by coin flips.
        const int dx = 2 * x + 1 - w, dy = 2 * y + 1 - h, d = dx * dx + dy * dy;
        bool inside;
        if (d <= (2 * r - 2) * (2 * r - 2)) inside = true;
        else if (d > (2 * r) * (2 * r)) inside = false;
        else inside = random.heads();
        mask[size_t(y * w + x)] = mask[size_t(y * w + (w - 1 - x))] = inside;
      }
    }
    const Ramp& ramp = kRamps[hue];
    const bool coin = n == "coin";
    for (int f = 0; f < role.frames; ++f) {
      // Odd frames read the mask one row lower, so the item bobs up by a pixel. Coins do not bob
      // but spin, being squeezed to 10 or 4 sixteenths of their width.
      const int b = coin ? 0 : f % 2;
      constexpr int kSpin[4] = {16, 10, 4, 10};
      const int q = coin ? kSpin[f % 4] : 16;
      // Whether the frame's pixel (x, y) lies inside, as this frame reads the mask.
      auto inside = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        const int my = y + b;
        if (my >= h) return false;
        int mx = x;
        if (q != 16) {
          // Stretches the column's distance from the centre to find its mask column. For w = 16
          // and q = 4, x = 9 gives v = 12 and mx = 13, while x = 10 gives 20 and is outside. The
          // range test keeps mx within 0 to w - 1.
          const int v = ((2 * x + 1 - w) * 16) / q;
          if (v <= -w || v >= w) return false;
          mx = (v + w - 1) / 2;
        }
        return mask[size_t(my * w + mx)] != 0;
      };
      int ox = 0, oy = 0;
      role.cellOrigin(s, f, &ox, &oy);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          uint8_t slot = kClearSlot;
          const bool in = inside(x, y);
          if (!in) {
            if (inside(x - 1, y) || inside(x + 1, y) || inside(x, y - 1) || inside(x, y + 1)) slot = ramp.dark;
          } else {
            const bool lit = !inside(x - 1, y) || !inside(x, y - 1);
            slot = lit ? ramp.light : ramp.mid;
            // X and Y + 1 are the half-pixel offsets from the centre, with the bob included, so
            // the decorations below move with the body.
            const int X = 2 * x + 1 - w, Y = 2 * (y + b) - h;
            if (shape == 0 && q == 16) {
              const int d = X * X + (Y + 1) * (Y + 1);
              // A dark ring inside the rim, drawn only on the coin's full-width frames. With r = 4
              // it covers d from 5 to 16; with r = 2 the bounds are 4 and 0, so there is no ring.
              if ((2 * r - 6) * (2 * r - 6) < d && d <= (2 * r - 4) * (2 * r - 4)) slot = ramp.dark;
            } else if (shape == 1) {
              // Both conditions reduce to X being plus or minus Y + 1, which lights the two
              // diagonals through the centre, but only over mid pixels.
              if (slot == ramp.mid && (X - Y == 1 || X + Y == -1)) slot = ramp.light;
            } else if (shape == 2) {
              // On a 16 x 16 cell this darkens column 8 in rows 7 and 8 of the mask, a small notch
              // at the centre.
              if (X >= 0 && X <= 2 && Y >= -2 && Y <= 0) slot = ramp.dark;
            }
          }
          if (slot < 16) out.set(ox + x, oy + y, slot);
        }
      }
    }
  }
}

// ------------------------------------------------------------ tiles

void drawNoiseTexture(const Role& role, uint32_t seed, IndexedImage& out) {
  const uint64_t hash = nameHash(role.name);
  Pcg32 random;
  random.seed(hash ^ (uint64_t(seed) << 32), hash);
  constexpr uint8_t kBody[4] = {7, 3, 9, 4};
  constexpr uint8_t kTop[4] = {0, 1, 6, 2};
  const Ramp& p = kRamps[kBody[random.next() % 4]];
  const Ramp& t = kRamps[kTop[random.next() % 4]];
  const int w = role.width, h = role.height;
  ValueNoise noise;
  // One noise field serves the whole role and is read with cell coordinates, so every sprite and
  // frame shares the same grain. The minimum of 1 covers cells narrower or lower than 4 pixels.
  noise.init(random, 4, std::max(1, w / 4), std::max(1, h / 4));
  for (int s = 0; s < role.sprites; ++s) {
    for (int f = 0; f < role.frames; ++f) {
      // For autotiles the frame number is a mask of joined sides: 1 top, 2 right, 4 bottom, 8
      // left. Other roles use 15, which leaves out all borders.
      const int j = role.autotile ? f : 15;
      int ox = 0, oy = 0;
      role.cellOrigin(s, f, &ox, &oy);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          uint8_t slot = noise.at(x, y) >= 150 ? p.dark : p.mid;
          if (role.kind == kKindTileset) {
            if (!(j & 1) && y < h / 4) slot = y == 0 ? t.light : t.mid;
            // Drawn after the top band so side borders win at the corners. Mask 6, joined right
            // and below, gets the top band and a dark left column.
            if ((!(j & 8) && x == 0) || (!(j & 2) && x == w - 1) || (!(j & 4) && y == h - 1)) slot = p.dark;
          } else if (role.kind == kKindBrick && y == 0) {
            slot = p.light;
          }
          out.set(ox + x, oy + y, slot);
        }
      }
    }
  }
}

void drawHouseTiles(const Role& role, uint32_t seed, IndexedImage& out) {
  IndexedImage house;
  // Needs a role with a house sprite, whose name is read below. The sheet takes the house
  // picture's size, replacing the size drawGenerated set.
  drawHousePixels(role, house);
  out.reset(house.width, house.height, kClearSlot);
  const uint64_t hash = nameHash(role.name);
  Pcg32 random;
  random.seed(hash ^ (uint64_t(seed) << 32), hash);
  int row = 0;
  if (std::string(role.house->name) == "wall") {
    constexpr int kWallRows[4] = {0, 5, 3, 2};
    row = kWallRows[random.next() % 4];
  } else if (role.kind != kKindBrick) {
    // A brick not named wall keeps row 0, its house colours, and makes no draw, so its noise
    // starts earlier in the random sequence.
    row = int(random.bounded(6));
  }
  uint8_t recolour[16];
  for (int i = 0; i < 16; ++i) recolour[i] = uint8_t(i);
  switch (row) {
    case 1: recolour[2] = 15, recolour[3] = 12, recolour[4] = 13; break;
    case 2: recolour[2] = 7, recolour[3] = 6, recolour[4] = 5; break;
    case 3: recolour[2] = 8, recolour[3] = 7, recolour[4] = 9; break;
    case 4: recolour[2] = 11, recolour[3] = 10, recolour[4] = 13; break;
    case 5: recolour[6] = 3, recolour[7] = 2; break;
    default: break;
  }
  const int w = role.width, h = role.height;
  ValueNoise noise;
  noise.init(random, 4, std::max(1, w / 4), std::max(1, h / 4));
  for (int s = 0; s < role.sprites; ++s) {
    int counts[16] = {};
    int cx = 0, cy = 0;
    // Colours are counted in the fully joined autotile frame, or the first frame otherwise, so
    // that borders do not sway which two slots count as the main ones.
    role.cellOrigin(s, role.autotile ? 15 : 0, &cx, &cy);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (opaqueAt(house, cx + x, cy + y)) ++counts[house.pixels[size_t((cy + y) * house.width + cx + x)]];
    int most = 0;
    for (int i = 1; i < 16; ++i)
      if (counts[i] > counts[most]) most = i;
    int second = -1;
    for (int i = 0; i < 16; ++i) {
      if (i == most || counts[i] == 0) continue;
      if (second < 0 || counts[i] > counts[second]) second = i;
    }
    // A tile of a single colour has no second slot, and reusing the first makes the noise swap
    // below leave it unchanged.
    if (second < 0) second = most;
    for (int f = 0; f < role.frames; ++f) {
      int ox = 0, oy = 0;
      role.cellOrigin(s, f, &ox, &oy);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          if (!opaqueAt(house, ox + x, oy + y)) continue;
          int v = house.pixels[size_t((oy + y) * house.width + ox + x)];
          // Noise redistributes only the two commonest slots; details in other slots stay in
          // place. The recolouring comes last because most and second are slots of the house
          // picture.
          if (v == most || v == second) v = noise.at(x, y) < 150 ? most : second;
          out.set(ox + x, oy + y, recolour[v]);
        }
      }
    }
  }
}

// ------------------------------------------------------------ blobs

void drawBlobs(const Role& role, uint32_t seed, IndexedImage& out) {
  const uint64_t hash = nameHash(role.name);
  const int w = role.width, h = role.height, m = std::min(w, h);
  for (int s = 0; s < role.sprites; ++s) {
    Pcg32 random;
    random.seed(hash ^ (uint64_t(seed) << 32), hash ^ (uint64_t(s) * kGolden));
    const std::string& sprite = role.spriteNames[size_t(s)];
    ValueNoise noise;
    noise.init(random, std::max(1, m / 8), 16, 16);
    // When m is below 16 the range would be a single value, so no draw is made. A 64-pixel cell
    // gets 0 to 4 extra on a base radius of 22.
    const int extra = m / 16 + 1 > 1 ? int(random.bounded(uint32_t(m / 16 + 1))) : 0;
    const int r0 = m * 11 / 32 + extra;
    constexpr int kHues[7] = {0, 1, 2, 5, 6, 3, 11};
    const Ramp& ramp = kRamps[sprite == "slime" ? 1 : kHues[random.bounded(7)]];
    std::vector<uint8_t> mask(size_t(w * h), 0);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < (w + 1) / 2; ++x) {
        // The noise pushes the rim in or out in proportion to the cell: at m = 64 a value of 192
        // adds 64 * 64 / 1024 = 4 pixels.
        const int rad = r0 + (noise.at(x, y) - 128) * m / 1024;
        const int dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
        // The factor 4 matches the half-pixel offsets. A zero radius is excluded because the exact
        // centre of an odd-sized cell, at distance 0, would otherwise still pass.
        const bool in = rad != 0 && 4 * rad * rad >= dx * dx + dy * dy;
        mask[size_t(y * w + x)] = mask[size_t(y * w + (w - 1 - x))] = in;
      }
    }
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && mask[size_t(y * w + x)]; };
    IndexedImage cell;
    cell.reset(w, h, kClearSlot);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        uint8_t slot = kClearSlot;
        if (!inside(x, y)) {
          if (inside(x - 1, y) || inside(x + 1, y) || inside(x, y - 1) || inside(x, y + 1)) slot = ramp.dark;
        } else if (y == 0 || !inside(x - 1, y - 1) || !inside(x - 2, y)) {
          slot = ramp.light;
        } else if (!inside(x + 3, y + 3)) {
          slot = ramp.dark;
        } else {
          slot = !inside(x + 5, y + 5) && (x + y) % 2 ? ramp.dark : ramp.mid;
        }
        cell.set(x, y, slot);
      }
    }
    if (sprite == "slime") {
      const int top = h / 2 - h / 16;
      // The second block mirrors the first: at w = 64 they start at columns 22 and 39 and cover 22
      // to 24 and 39 to 41.
      const int lefts[2] = {w / 2 - w / 8 - 2, w - 1 - (w / 2 - w / 8)};
      for (int left : lefts) {
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x < 3; ++x) cell.set(left + x, top + y, 0);
        cell.set(left, top, 5);
      }
    }
    for (int f = 0; f < role.frames; ++f) {
      int ox = 0, oy = 0;
      role.cellOrigin(s, f, &ox, &oy);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (cell.pixels[size_t(y * w + x)] < 16) out.set(ox + x, oy + y, cell.pixels[size_t(y * w + x)]);
    }
  }
}

}  // namespace

// Draws always at 16 x 16, whatever size the role gives, so other sizes must go through
// drawCreatures. The sheet must already be sized, and the palette must not be null because the
// scoring reads it.
void drawCreature(const Role& role, const ArtPalette* kelto16, uint32_t seed, int sprite, IndexedImage& out) {
  IndexedImage best, attempt;
  int bestScore = -1;
  for (int a = 0; a < 8; ++a) {
    const int score = creatureAttempt(role, kelto16, seed, sprite, a, attempt);
    // Only a strictly better score replaces the kept sheet, so ties go to the earliest attempt. If
    // none of the eight reaches 80, the best one is used.
    if (a == 0 || score > bestScore) {
      best = attempt;
      bestScore = score;
    }
    if (score >= 80) break;
  }
  for (int f = 0; f < role.frames; ++f) {
    int ox = 0, oy = 0;
    role.cellOrigin(sprite, f, &ox, &oy);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const uint8_t v = best.pixels[size_t((16 * f + y) * 16 + x)];
        if (v < 16) out.set(ox + x, oy + y, v);
      }
  }
}

void drawGenerated(const Role& role, const ArtPalette* kelto16, uint32_t seed, IndexedImage& out) {
  out.reset(role.sheetWidth(), role.sheetHeight(), kClearSlot);
  // The scoring needs a palette, so the fallback is looked up before any drawer runs.
  if (!kelto16) kelto16 = findArtPalette("kelto16");
  switch (role.kind) {
    case kKindCharacter:
    case kKindFoe: drawCreatures(role, kelto16, seed, out); break;
    case kKindItem: drawItems(role, seed, out); break;
    case kKindTileset:
    case kKindTile:
    case kKindBrick:
      if (keepsHouseArt(role)) drawHouseTiles(role, seed, out);
      else drawNoiseTexture(role, seed, out);
      break;
    case kKindBig: drawBlobs(role, seed, out); break;
    default:
      if (keepsHouseArt(role)) drawHousePixels(role, out);
      else drawFlat(role, out);
      break;
  }
}

}  // namespace klu::art
