// Art role lists: the pictures a project's game needs, each one sheet with a
// kind, a cell size, frames and sprites, read from JSON, and the house
// sprites whose geometry a role can take by naming it as its set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "project/art/indexed_image.h"

namespace klu::art {

// 0 character, 1 foe, 2 item, 3 tileset, 4 tile, 5 brick, 6 paddle, 7 big,
// 8 ui, 9 fx.
using RoleKind = int;
inline constexpr RoleKind kKindCharacter = 0;
inline constexpr RoleKind kKindFoe = 1;
inline constexpr RoleKind kKindItem = 2;
inline constexpr RoleKind kKindTileset = 3;
inline constexpr RoleKind kKindTile = 4;
inline constexpr RoleKind kKindBrick = 5;
inline constexpr RoleKind kKindPaddle = 6;
inline constexpr RoleKind kKindBig = 7;
inline constexpr RoleKind kKindUi = 8;
inline constexpr RoleKind kKindFx = 9;

// The kind of exactly that word; -1 for null or any other word.
RoleKind roleKindFromId(const char* id);

struct HouseSprite {
  const char* name;
  RoleKind kind;
  int width, height, frames, sprites, columns;
  bool autotile;
  int sheetWidth, sheetHeight;
  std::vector<std::string> spriteNames;
  // Sheet width x height characters, "0"-"9" and "a"-"f" the slots, any
  // other character transparent.
  const char* pixels;
};

// The row of exactly that name; null for null or no match.
const HouseSprite* findHouseSprite(const char* name);

struct Role {
  std::string name;
  std::string file;
  RoleKind kind = kKindItem;
  int width = 16, height = 16;
  int frames = 1, sprites = 1;
  int columns = 0;  // 0: frames run down one column per sprite
  bool autotile = false;
  const HouseSprite* house = nullptr;
  bool isHouseTileset = false;
  std::vector<std::string> spriteNames;  // exactly `sprites` entries
  uint8_t backdrop = 9;

  static Role fromHouse(const HouseSprite& row);
  int sheetWidth() const;
  int sheetHeight() const;
  void cellOrigin(int sprite, int frame, int* x, int* y) const;
  // The name a style picks its picture by: the house sprite's, else its own.
  const char* houseOrOwnName() const;
  // The role's slot picture in the style; false when the style cannot draw it.
  bool drawSlots(unsigned style, const char* palette, uint32_t seed, IndexedImage& out) const;
  bool canDrawIn(unsigned style) const;
};

struct Picture;

struct RoleList {
  std::vector<Role> roles;

  uint8_t backdropSlot() const;
  // Whether every role can be drawn in the style.
  bool canDraw(unsigned style) const;
  // One picture per role in list order; false, with `out` empty, when the
  // style cannot draw the list.
  bool draw(unsigned style, const char* palette, uint32_t seed, std::vector<Picture>& out) const;
};

// Reads an art list (an array of roles, or an object holding one as
// "roles"); on failure `error`, when given, gets the reason and the list
// keeps the roles read before the failing one.
bool parseRoles(const char* json, size_t length, RoleList& out, std::string* error);
// {"role":...,"set":"kelto-tiles"}, with "file" only when it is not the
// role's own ".png".
std::string tilesetRoleJson(const std::string& name, const std::string& file);

}  // namespace klu::art
