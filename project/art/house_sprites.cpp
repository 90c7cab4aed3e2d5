/*
 * Holds the fixed table of house sprites and finds a row in it by name. The table is built at the
 * first lookup that gives a name: the rows are written out with a null last field, withPixels
 * fills that field from housePixels, and the finished vector stays in a function static that later
 * lookups share. Nothing changes it afterwards, so a pointer from findHouseSprite stays good until
 * the statics are destroyed at exit. A new sprite needs a row here and a sheet of the same name in
 * housePixels, since the name is the one link between them.
 */
#include "project/art/art_roles.h"

#include <cstring>

#include "project/art/house_pixels.h"

namespace klu::art {

namespace {

// Takes the rows by value, so the temporary list is moved in and can still be changed before it
// becomes const. The null that ends the rows below is overwritten here.
std::vector<HouseSprite> withPixels(std::vector<HouseSprite> rows) {
  // Stores the pointer that housePixels returns, not a copy of the text. It is null for a name
  // without a sheet, so a misspelt row name gives a sprite without pixels.
  for (HouseSprite& row : rows) row.pixels = housePixels(row.name);
  return rows;
}

// The house sprites' names and geometry, with their pixel art.
const std::vector<HouseSprite>& houseSprites() {
  // Initialised once, at the first call. The numbers of a row must agree. Sprites stand side by
  // side and their frames run down: hero has 16 x 16 cells, 4 frames and 9 sprites, so its sheet
  // is 9 * 16 = 144 wide and 4 * 16 = 64 high. A 4 before the flag wraps the frames into 4
  // columns: water has 16 frames and 2 sprites, so 2 * 4 * 16 = 128 wide and 16 / 4 * 16 = 64
  // high. The names in braces follow the order of the sprites, one for each.
  static const std::vector<HouseSprite> rows = withPixels({
      {"hero", 0, 16, 16, 4, 9, 0, false, 144, 64, {"red-cap", "gold", "lime", "bow", "robot", "frog", "blue-cap", "ranger", "cat"}, nullptr},
      {"ship", 0, 16, 16, 2, 1, 0, false, 16, 32, {"ship"}, nullptr},
      {"slime", 1, 16, 16, 2, 1, 0, false, 16, 32, {"slime"}, nullptr},
      {"bat", 1, 16, 16, 2, 1, 0, false, 16, 32, {"bat"}, nullptr},
      {"bug", 1, 16, 16, 2, 1, 0, false, 16, 32, {"bug"}, nullptr},
      {"ghost", 1, 16, 16, 2, 1, 0, false, 16, 32, {"ghost"}, nullptr},
      {"bigbat", 1, 32, 32, 3, 1, 0, false, 32, 96, {"bigbat"}, nullptr},
      {"bigghost", 1, 32, 32, 3, 1, 0, false, 32, 96, {"bigghost"}, nullptr},
      {"coin", 2, 16, 16, 4, 1, 0, false, 16, 64, {"coin"}, nullptr},
      {"star", 2, 16, 16, 1, 1, 0, false, 16, 16, {"star"}, nullptr},
      {"gem", 2, 16, 16, 1, 1, 0, false, 16, 16, {"gem"}, nullptr},
      {"heart", 2, 16, 16, 1, 2, 0, false, 32, 16, {"heart", "heart-container"}, nullptr},
      {"potion", 2, 16, 16, 1, 1, 0, false, 16, 16, {"potion"}, nullptr},
      {"key", 2, 16, 16, 1, 1, 0, false, 16, 16, {"key"}, nullptr},
      {"chest", 2, 16, 16, 2, 1, 0, false, 16, 32, {"chest"}, nullptr},
      {"crown", 2, 16, 16, 1, 1, 0, false, 16, 16, {"crown"}, nullptr},
      {"flag", 2, 16, 16, 2, 1, 0, false, 16, 32, {"flag"}, nullptr},
      {"checkpoint", 2, 16, 16, 2, 1, 0, false, 16, 32, {"checkpoint"}, nullptr},
      {"crate", 2, 16, 16, 1, 1, 0, false, 16, 16, {"crate"}, nullptr},
      {"sword", 2, 16, 16, 1, 1, 0, false, 16, 16, {"sword"}, nullptr},
      {"bomb", 2, 16, 16, 3, 1, 0, false, 16, 48, {"bomb"}, nullptr},
      {"shot", 2, 16, 16, 1, 1, 0, false, 16, 16, {"shot"}, nullptr},
      {"spike", 2, 16, 16, 1, 1, 0, false, 16, 16, {"spike"}, nullptr},
      {"spring", 2, 16, 16, 2, 1, 0, false, 16, 32, {"spring"}, nullptr},
      {"platform", 2, 48, 16, 1, 1, 0, false, 48, 16, {"platform"}, nullptr},
      {"ball", 2, 8, 8, 1, 1, 0, false, 8, 8, {"ball"}, nullptr},
      {"pieces", 2, 16, 16, 1, 6, 0, false, 96, 16, {"gem", "heart", "star", "potion", "coin", "acorn"}, nullptr},
      {"tower", 2, 16, 16, 3, 2, 0, false, 32, 48, {"star", "bomb"}, nullptr},
      {"note", 2, 16, 16, 2, 4, 0, false, 64, 32, {"left", "down", "up", "right"}, nullptr},
      {"crops", 2, 16, 16, 5, 3, 0, false, 48, 80, {"carrot", "corn", "pumpkin"}, nullptr},
      {"bag", 2, 16, 16, 1, 3, 0, false, 48, 16, {"carrot", "corn", "pumpkin"}, nullptr},
      {"can", 2, 16, 16, 1, 1, 0, false, 16, 16, {"can"}, nullptr},
      {"sprinkler", 2, 16, 16, 2, 1, 0, false, 16, 32, {"sprinkler"}, nullptr},
      {"ribbon", 2, 16, 16, 1, 1, 0, false, 16, 16, {"ribbon"}, nullptr},
      {"ground", 3, 16, 16, 16, 1, 4, true, 64, 64, {"ground"}, nullptr},
      {"wall", 3, 16, 16, 16, 1, 4, true, 64, 64, {"wall"}, nullptr},
      {"wall-cracked", 3, 16, 16, 16, 1, 4, true, 64, 64, {"wall-cracked"}, nullptr},
      {"floor", 4, 16, 16, 1, 2, 0, false, 32, 16, {"floor", "floor-cracked"}, nullptr},
      {"target", 4, 16, 16, 1, 1, 0, false, 16, 16, {"target"}, nullptr},
      {"door", 4, 16, 16, 1, 1, 0, false, 16, 16, {"door"}, nullptr},
      {"scenery", 4, 16, 16, 1, 3, 0, false, 48, 16, {"hill", "cloud", "bush"}, nullptr},
      {"grass", 4, 16, 16, 1, 2, 0, false, 32, 16, {"grass", "grass-2"}, nullptr},
      {"flowers", 4, 16, 16, 1, 1, 0, false, 16, 16, {"flowers"}, nullptr},
      {"path", 3, 16, 16, 16, 1, 4, true, 64, 64, {"path"}, nullptr},
      {"water", 3, 16, 16, 16, 2, 4, true, 128, 64, {"water", "water-2"}, nullptr},
      {"tree", 4, 16, 16, 1, 1, 0, false, 16, 16, {"tree"}, nullptr},
      {"rock", 4, 16, 16, 1, 2, 0, false, 32, 16, {"rock", "rock-cracked"}, nullptr},
      {"cave", 4, 16, 16, 1, 1, 0, false, 16, 16, {"cave"}, nullptr},
      {"spot", 4, 16, 16, 1, 1, 0, false, 16, 16, {"spot"}, nullptr},
      {"gate", 4, 16, 16, 1, 1, 0, false, 16, 16, {"gate"}, nullptr},
      {"soil", 4, 16, 16, 1, 2, 0, false, 32, 16, {"soil", "soil-wet"}, nullptr},
      {"farmhouse", 4, 32, 32, 1, 1, 0, false, 32, 32, {"farmhouse"}, nullptr},
      {"stall", 4, 32, 16, 1, 1, 0, false, 32, 16, {"stall"}, nullptr},
      {"green", 4, 16, 16, 1, 2, 0, false, 32, 16, {"green", "mown"}, nullptr},
      {"cup", 4, 16, 16, 1, 1, 0, false, 16, 16, {"cup"}, nullptr},
      {"bridge", 4, 16, 16, 1, 2, 0, false, 32, 16, {"across", "bridge"}, nullptr},
      {"sign", 4, 16, 16, 1, 1, 0, false, 16, 16, {"sign"}, nullptr},
      {"stairs", 4, 16, 16, 1, 1, 0, false, 16, 16, {"stairs"}, nullptr},
      {"shutter", 4, 16, 16, 1, 1, 0, false, 16, 16, {"shutter"}, nullptr},
      {"bricks", 5, 28, 10, 2, 6, 0, false, 168, 20, {"r", "o", "y", "g", "b", "hard"}, nullptr},
      {"paddle", 6, 40, 8, 2, 1, 0, false, 40, 16, {"paddle"}, nullptr},
      {"big", 7, 64, 64, 1, 4, 0, false, 256, 64, {"star", "slime", "planet", "gem"}, nullptr},
      {"hud", 8, 8, 8, 1, 10, 0, false, 80, 8, {"heart", "heart-empty", "star", "coin", "sword", "shield", "draw", "grow", "key", "bomb"}, nullptr},
      {"passive", 8, 16, 16, 1, 6, 0, false, 96, 16, {"gauntlet", "clock", "feather", "boots", "magnet", "clover"}, nullptr},
      {"buttons", 8, 24, 24, 2, 7, 0, false, 168, 48, {"left", "right", "up", "down", "jump", "action", "undo"}, nullptr},
      {"panel", 8, 16, 16, 2, 1, 0, false, 16, 32, {"panel"}, nullptr},
      {"card", 8, 40, 56, 1, 4, 0, false, 160, 56, {"hit", "guard", "skill", "back"}, nullptr},
      {"icons", 8, 16, 16, 1, 5, 0, false, 80, 16, {"shield", "swords", "draw", "spark", "bash"}, nullptr},
      {"puff", 9, 16, 16, 4, 1, 0, false, 16, 64, {"puff"}, nullptr},
      {"sparkles", 9, 16, 16, 1, 1, 0, false, 16, 16, {"sparkles"}, nullptr},
  });
  return rows;
}

}  // namespace

// Names are compared exactly, case included, and the first match wins, so a second row of the same
// name would stay out of reach. The result points into the shared table; the caller must not free
// it.
const HouseSprite* findHouseSprite(const char* name) {
  // strcmp must not be given null, so a null name is answered like an unknown one.
  if (!name) return nullptr;
  for (const HouseSprite& row : houseSprites()) {
    if (std::strcmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}

}  // namespace klu::art
