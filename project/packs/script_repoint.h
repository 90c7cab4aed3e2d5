// The text edits that point a script's string literals at a copy of a pack
// file: literals naming the pack file, and for a one-frame copy only those
// inside calls whose tile=(x, y, w, h) argument names the copied frame,
// which loses that argument.
#pragma once

#include <cstdint>
#include <string>

namespace klu::packs {

struct RepointNames {
  std::string oldStem;  // the pack file's path without its suffix
  std::string oldPath;  // the pack file's path
  std::string newStem;  // the copy's name without its suffix
  bool oneFrame = false;
  int32_t frame[4] = {0, 0, 0, 0};
};

// The script with the literals replaced; false when nothing was.
bool repointScript(const std::string& text, const RepointNames& names, std::string& out);

}  // namespace klu::packs
