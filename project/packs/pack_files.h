// What a pack file is by its name (its kind, whether it is a side file of
// another asset) and the contents line of a pack: "3 images · 2 fonts".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "project/packs/pack_records.h"

namespace klu::packs {

// The suffix is given in lower case; the text's ASCII letters are folded.
bool endsWithNoCase(std::string_view text, std::string_view suffix);
FileKind fileKind(std::string_view name);
// A bitmap font's ".font.png" picture or a sprite's ".meta.json".
bool isCompanionFile(const PackFile& file);
unsigned countFiles(const Pack& pack, FileKind kind);

using CountText = std::string (*)(unsigned count);
std::string imageCountText(unsigned count);
std::string soundCountText(unsigned count);
std::string fontCountText(unsigned count);
std::string tilemapCountText(unsigned count);
std::string fileCountText(unsigned count);
// Adds " · " and the count's text to the line; nothing for a count of 0.
void appendCount(std::string& line, unsigned count, CountText text);
// The catalogue's line for a pack not installed, else its counted files.
std::string contentsText(const Pack& pack);

}  // namespace klu::packs
