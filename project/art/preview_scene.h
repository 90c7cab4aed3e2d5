// The preview scene: a 320 x 180 picture of an art list's roles drawn in a
// style and placed as in a frame of the game the list suggests (a shooter,
// a brick breaker, a dungeon room, a platform level, one big sprite, or a
// figure on checkered ground), composed in slots and coloured at the end.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "project/art/art_roles.h"
#include "project/art/indexed_image.h"

namespace klu::art {

inline constexpr int kPreviewWidth = 320;
inline constexpr int kPreviewHeight = 180;

struct PreviewCanvas {
  IndexedImage canvas;
  const RoleList* roles = nullptr;
  std::map<std::string, IndexedImage> sheets;  // by the roles' scene names
};

// The house sprite's name when the role keeps one, else its own name.
std::string roleSceneName(const Role& role);
// The first role of the list whose scene name is exactly that name.
const Role* findSceneRole(const RoleList& roles, const std::string& name);
// Copies one cell of the role's sheet onto the canvas with its top left at
// (x, y), transparent pixels left out, clipped to the sheet and the canvas.
// A sprite or frame the role lacks is its first; a null role stamps nothing.
void stampCell(PreviewCanvas& scene, const Role* role, int sprite, int frame, int x, int y);
// 320 x 180 pixels 0xRRGGBBAA, row by row; empty when the style cannot draw
// the list. Only the generated style uses the seed.
std::vector<uint32_t> drawPreviewScene(const RoleList& roles, unsigned style, const char* palette, int seed);

}  // namespace klu::art
