/*
 * Composes the preview in three steps. drawPreviewScene first draws the sheet of each role into a
 * map keyed by scene name, then picks one scene function by the roles the list has, and last turns
 * the finished canvas of slots into colours. The scene functions share the PreviewCanvas: they
 * look roles up by scene name or kind, with substitutes for some that are missing, and place cells
 * through stampCell. Later stamps cover earlier ones, so the order of calls is the order of depth.
 */
#include "project/art/preview_scene.h"

#include "project/art/art_random.h"
#include "project/art/art_styles.h"

namespace klu::art {

namespace {

constexpr int kMapRows = 11;

// 20 cells of 16 pixels fill the width of 320. "#" is wall; the other cells get floor, and a
// letter adds a thing on top, as the switch in dungeon reads it.
constexpr const char* kDungeon[kMapRows] = {
    "####################", "#..................#", "#..p.......##......#", "#..........##...k..#",
    "#..................D", "#....H.....s.......#", "#..................#", "#..##.........p....#",
    "#..##.....C........#", "#..................#", "####################",
};

constexpr const char* kLevel[kMapRows] = {
    "....................", "................F...", "..............###...", "..........o.........",
    ".........####.......", ".....o.........o....", "....####.....^^.....", "............####....",
    ".........c..........", "####################", "####################",
};

const Role* firstOfKind(const RoleList& roles, RoleKind kind) {
  for (const Role& r : roles.roles) {
    if (r.kind == kind) return &r;
  }
  return nullptr;
}

// Calls can be chained into a row of substitutes. The result is null when the last one is, and
// stampCell then draws nothing.
const Role* sceneOr(const RoleList& roles, const char* name, const Role* otherwise) {
  const Role* r = findSceneRole(roles, name);
  return r ? r : otherwise;
}

bool isWall(const char* const* map, int r, int c) {
  if (r < 0 || r >= kMapRows) return true;
  const std::string row = map[r];
  if (c < 0 || c >= int(row.size())) return true;
  return row[size_t(c)] == '#';
}

// Which neighbours of a "#" cell are wall too: 1 above, 2 right, 4 below,
// 8 left; the picture's border counts as wall.
int wallMask(const char* const* map, int r, int c) {
  // In kLevel the middle "#" of row 2 has walls on its right and left alone: 2 + 8 = 10. The sum
  // is stamped as the tile's frame, so an autotile's frames 0 to 15 must follow these bits.
  return (isWall(map, r - 1, c) ? 1 : 0) | (isWall(map, r, c + 1) ? 2 : 0) | (isWall(map, r + 1, c) ? 4 : 0) |
         (isWall(map, r, c - 1) ? 8 : 0);
}

// The stars of space scenes, from a PCG32 of a fixed state and increment.
void scatterStars(IndexedImage& canvas, uint8_t slot) {
  // The fixed start gives the same 40 points in each preview, whatever the seed. x is drawn before
  // y; swapping the two would move the stars.
  Pcg32 random;
  random.state = 0x058A35D0F52F6748ull;
  random.increment = 0xCDF71F78C5E71595ull;
  for (int i = 0; i < 40; ++i) {
    const int x = int(random.bounded(kPreviewWidth));
    const int y = int(random.bounded(kPreviewHeight));
    canvas.set(x, y, slot);
  }
}

void shooter(PreviewCanvas& p) {
  const RoleList& roles = *p.roles;
  const Role* foe = firstOfKind(roles, kKindFoe);
  for (int x : {64, 136, 208}) stampCell(p, foe, 0, 0, x, 24);
  for (int x : {100, 172, 244}) stampCell(p, foe, 0, 1, x, 42);
  const Role* shot = findSceneRole(roles, "shot");
  for (int y : {96, 74, 52}) stampCell(p, shot, 0, 0, 152, y);
  stampCell(p, findSceneRole(roles, "puff"), 0, 2, 172, 38);
  stampCell(p, findSceneRole(roles, "ship"), 0, 1, 152, 140);
  const Role* star = findSceneRole(roles, "star");
  stampCell(p, star, 0, 0, 268, 92);
  stampCell(p, star, 0, 0, 30, 70);
}

void brickBreaker(PreviewCanvas& p) {
  const RoleList& roles = *p.roles;
  const Role* brick = sceneOr(roles, "bricks", firstOfKind(roles, kKindBrick));
  const int sprites = brick && brick->sprites >= 2 ? brick->sprites : 1;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 9; ++j) stampCell(p, brick, i % sprites, 0, 16 + 32 * j, 16 + 13 * i);
  // The fifth row continues the cycle of sprites and sits at 16 + 13 * 4 = 68. Every third brick
  // in it, from the first, shows frame 1; the two lists of x together cover the nine columns.
  const int last = 4 % sprites;
  for (int x : {16, 112, 208}) stampCell(p, brick, last, 1, x, 68);
  for (int x : {48, 80, 144, 176, 240, 272}) stampCell(p, brick, last, 0, x, 68);
  stampCell(p, findSceneRole(roles, "paddle"), 0, 0, 140, 160);
  stampCell(p, sceneOr(roles, "ball", firstOfKind(roles, kKindItem)), 0, 0, 176, 120);
}

// wall may be null, when a list has a floor but no tileset; the walls are then left out.
void dungeon(PreviewCanvas& p, const Role* wall) {
  const RoleList& roles = *p.roles;
  const Role* floor = findSceneRole(roles, "floor");
  const Role* key = findSceneRole(roles, "key");
  if (!key) {
    for (const Role& r : roles.roles) {
      // The sword is passed over because it goes beside the hero below. The item found here also
      // fills in for a missing potion and chest, so a list whose one item is a gem shows it in all
      // three places.
      if (r.kind == kKindItem && roleSceneName(r) != "sword") {
        key = &r;
        break;
      }
    }
  }
  const Role* potion = sceneOr(roles, "potion", key);
  const Role* chest = sceneOr(roles, "chest", potion);
  const Role* door = findSceneRole(roles, "door");
  const Role* foe = firstOfKind(roles, kKindFoe);
  const Role* hero = sceneOr(roles, "hero", firstOfKind(roles, kKindCharacter));
  const Role* sword = findSceneRole(roles, "sword");
  for (int r = 0; r < kMapRows; ++r) {
    const std::string row = kDungeon[r];
    for (int c = 0; c < int(row.size()); ++c) {
      // 11 rows of 16 are 176, so starting at 4 puts the last row flush with the bottom at 180.
      const int x = 16 * c, y = 16 * r + 4;
      const char k = row[size_t(c)];
      if (k == '#') {
        stampCell(p, wall, 0, wallMask(kDungeon, r, c), x, y);
        continue;
      }
      // Spreads sprite 1 over the floor without a random source: row 1, column 1 gives 10 % 5 = 0
      // and gets it, column 2 gives 17 % 5 = 2 and does not. A floor with one sprite falls back to
      // sprite 0 in stampCell.
      stampCell(p, floor, (7 * c + 3 * r) % 5 == 0 ? 1 : 0, 0, x, y);
      switch (k) {
        case 'k': stampCell(p, key, 0, 0, x, y); break;
        case 'p': stampCell(p, potion, 0, 0, x, y); break;
        case 'C': stampCell(p, chest, 0, 0, x, y); break;
        case 'D': stampCell(p, door, 0, 0, x, y); break;
        case 's': stampCell(p, foe, 0, 0, x, y); break;
        case 'H':
          stampCell(p, hero, 0, 1, x, y);
          stampCell(p, sword, 0, 0, x + 12, y - 2);
          break;
        default: break;
      }
    }
  }
}

void platformLevel(PreviewCanvas& p, const Role* ground, unsigned style) {
  const RoleList& roles = *p.roles;
  if (style == kStylePixel || style == kStyleGenerated || style == kStyleFlat) {
    for (int y = 136; y < kPreviewHeight; y += 2)
      for (int x = 0; x < kPreviewWidth; x += 2) p.canvas.set(x, y, 5);
  }
  if (const Role* scenery = findSceneRole(roles, "scenery")) {
    // Three pairs, the second stamp 11 right of and 3 above the first, so that two overlapping
    // sprites read as one wider cloud. In the house scenery sprite 1 is the cloud, 0 the hill and
    // 2 the bush.
    const int clouds[6][2] = {{32, 4}, {43, 1}, {144, 20}, {155, 17}, {240, 4}, {251, 1}};
    for (const auto& at : clouds) stampCell(p, scenery, 1, 0, at[0], at[1]);
    // A cell 16 high at 132 ends at 148, the top of the first full ground row, 16 * 9 + 4.
    for (int x : {0, 16, 160, 272, 288}) stampCell(p, scenery, 0, 0, x, 132);
    for (int x : {96, 224}) stampCell(p, scenery, 2, 0, x, 132);
  }
  const Role* coin = sceneOr(roles, "coin", firstOfKind(roles, kKindItem));
  const Role* flag = sceneOr(roles, "flag", coin);
  const Role* spike = findSceneRole(roles, "spike");
  const Role* checkpoint = findSceneRole(roles, "checkpoint");
  for (int r = 0; r < kMapRows; ++r) {
    const std::string row = kLevel[r];
    for (int c = 0; c < int(row.size()); ++c) {
      const int x = 16 * c, y = 16 * r + 4;
      switch (row[size_t(c)]) {
        case '#': stampCell(p, ground, 0, wallMask(kLevel, r, c), x, y); break;
        case 'o': stampCell(p, coin, 0, (c + r) % 2, x, y); break;
        case 'F': stampCell(p, flag, 0, 0, x, y); break;
        case '^': stampCell(p, spike, 0, 0, x, y); break;
        case 'c': stampCell(p, checkpoint, 0, 1, x, y); break;
        default: break;
      }
    }
  }
  // A hero 16 high ends at 126 here, above the ground at 148, so it hangs in the air; a foe of
  // that height at 132 stands on the ground.
  stampCell(p, sceneOr(roles, "hero", firstOfKind(roles, kKindCharacter)), 0, 3, 38, 110);
  stampCell(p, firstOfKind(roles, kKindFoe), 0, 0, 192, 132);
}

void bigSprite(PreviewCanvas& p) {
  const RoleList& roles = *p.roles;
  const Role* big = firstOfKind(roles, kKindBig);
  // Reads the size of big, so big must not be null; drawPreviewScene calls this after finding such
  // a role.
  stampCell(p, big, 0, 0, (kPreviewWidth - big->width) / 2, (kPreviewHeight - big->height) / 2);
  const Role* star = sceneOr(roles, "star", firstOfKind(roles, kKindItem));
  const int at[5][2] = {{96, 40}, {208, 34}, {84, 120}, {220, 118}, {150, 16}};
  for (const auto& a : at) stampCell(p, star, 0, 0, a[0], a[1]);
}

void figureOnGround(PreviewCanvas& p, unsigned style) {
  const RoleList& roles = *p.roles;
  const uint8_t odd = style == kStyleOneBit ? 0 : style == kStylePlaceholders ? 7 : 3;
  const uint8_t even = style == kStyleOneBit ? 5 : style == kStylePlaceholders ? 7 : 2;
  for (int y = 148; y < kPreviewHeight; ++y)
    for (int x = 0; x < kPreviewWidth; ++x) p.canvas.set(x, y, (x / 4 + y / 4) % 2 ? odd : even);
  stampCell(p, sceneOr(roles, "hero", firstOfKind(roles, kKindCharacter)), 0, 1, 96, 132);
  int x = 150;
  for (const Role& r : roles.roles) {
    if (r.kind != kKindItem) continue;
    // From 150 in steps of 28 six items fit; a seventh would start at 318.
    if (x >= 300) break;
    stampCell(p, &r, 0, 0, x, 128);
    x += 28;
  }
  stampCell(p, firstOfKind(roles, kKindFoe), 0, 0, 220, 60);
}

}  // namespace

std::string roleSceneName(const Role& role) { return role.houseOrOwnName(); }

const Role* findSceneRole(const RoleList& roles, const std::string& name) {
  for (const Role& r : roles.roles) {
    if (roleSceneName(r) == name) return &r;
  }
  return nullptr;
}

void stampCell(PreviewCanvas& scene, const Role* role, int sprite, int frame, int x, int y) {
  if (!role) return;
  auto found = scene.sheets.find(roleSceneName(*role));
  if (found == scene.sheets.end()) return;
  const IndexedImage& sheet = found->second;
  // Lets the scenes ask for a fixed frame without knowing the role: frame 3 of a role with two
  // frames becomes frame 0, not the last one.
  if (sprite < 0 || sprite >= role->sprites) sprite = 0;
  if (frame < 0 || frame >= role->frames) frame = 0;
  int ox = 0, oy = 0;
  role->cellOrigin(sprite, frame, &ox, &oy);
  for (int row = 0; row < role->height; ++row) {
    const int sy = oy + row, cy = y + row;
    if (sy >= sheet.height || cy < 0 || cy >= scene.canvas.height) continue;
    for (int col = 0; col < role->width; ++col) {
      const int sx = ox + col, cx = x + col;
      if (sx >= sheet.width || cx < 0 || cx >= scene.canvas.width) continue;
      const uint8_t v = sheet.pixels[size_t(sy * sheet.width + sx)];
      if (v < 16) scene.canvas.pixels[size_t(cy * scene.canvas.width + cx)] = v;
    }
  }
}

std::vector<uint32_t> drawPreviewScene(const RoleList& roles, unsigned style, const char* palette, int seed) {
  if (!roles.canDraw(style)) return {};
  PreviewCanvas scene;
  scene.roles = &roles;
  for (const Role& r : roles.roles) {
    IndexedImage sheet;
    if (!r.drawSlots(style, palette, uint32_t(seed), sheet)) return {};
    scene.sheets[roleSceneName(r)] = std::move(sheet);
  }
  const uint8_t background =
      style == kStyleOneBit ? 5 : style == kStylePlaceholders ? 1 : roles.backdropSlot();
  scene.canvas.reset(kPreviewWidth, kPreviewHeight, background);
  const Role* ship = findSceneRole(roles, "ship");
  const bool oneBit = style == kStyleOneBit;
  if ((!oneBit && style != kStylePlaceholders && background == 8) || (oneBit && ship))
    scatterStars(scene.canvas, oneBit ? 0 : 5);

  // The first match decides. wall and floor have to be tested before the tileset kind, or a
  // tileset in a dungeon's list would start a platform level.
  if (ship) {
    shooter(scene);
  } else if (findSceneRole(roles, "bricks") || firstOfKind(roles, kKindBrick)) {
    brickBreaker(scene);
  } else if (const Role* wall = findSceneRole(roles, "wall")) {
    dungeon(scene, wall);
  } else if (findSceneRole(roles, "floor")) {
    dungeon(scene, firstOfKind(roles, kKindTileset));
  } else if (const Role* ground = firstOfKind(roles, kKindTileset)) {
    platformLevel(scene, ground, style);
  } else if (firstOfKind(roles, kKindBig)) {
    bigSprite(scene);
  } else {
    figureOnGround(scene, style);
  }

  const ArtPalette* colours = findArtPalette(style == kStylePlaceholders ? "kelto16" : palette);
  std::vector<uint32_t> out;
  out.reserve(scene.canvas.pixels.size());
  // The & 15 keeps the index within sixteen colours. A palette entry 0x1A2B3C becomes 0x1A2B3CFF,
  // fully opaque.
  for (uint8_t s : scene.canvas.pixels) out.push_back(colours->colours[s & 15] << 8 | 0xFFu);
  return out;
}

}  // namespace klu::art
