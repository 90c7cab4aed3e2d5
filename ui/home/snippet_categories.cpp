/*
 * Holds the constant table that assigns engine modules to titled categories and hands out a
 * pointer to it.
 */
#include "ui/home/snippet_categories.h"

namespace klu {

namespace {

// The row position is the group number moduleGroup returns, so reordering rows renumbers the
// groups. The last row already fills its five names and the closing null.
constexpr SnippetCategory kCategories[] = {
    {"first-steps", "First steps", {"lifecycle", "world", nullptr}},
    {"sprites-text", "Sprites & text", {"transform", "sprite", "text", nullptr}},
    {"shapes-drawing", "Shapes & drawing", {"shape", "draw", nullptr}},
    {"motion", "Making it move", {"tween", "animate", "camera", nullptr}},
    {"controls-sound", "Controls & sound", {"input", "audio", nullptr}},
    {"worlds-memory", "Worlds & memory", {"tilemap", "random", "storage", "hierarchy", "render", nullptr}},
};

}  // namespace

const SnippetCategory* snippetCategories(unsigned* count) {
  if (count) *count = sizeof kCategories / sizeof kCategories[0];
  return kCategories;
}

}  // namespace klu
