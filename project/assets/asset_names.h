// The naming rules every asset operation shares: a name's stem and suffix,
// the companion files that travel with an asset (a sprite's ".meta.json", a
// bitmap font's atlas and source font), free numbered names, and the files
// that are no assets by themselves.
#pragma once

#include <string>
#include <vector>

namespace klu::game {

// The suffix includes its dot; ".font.json", ".font.png" and ".meta.json"
// are single suffixes. stem + suffix is the name.
void splitAssetName(const std::string& name, std::string& stem, std::string& suffix);
// The companion suffixes an asset of that suffix may have, in order.
const std::vector<std::string>& companionSuffixes(const std::string& suffix);
// A proposed name without spaces and tabs at its end, then at its start.
std::string trimmedStem(const std::string& text);
// ASCII letters folded to lower case; other bytes kept.
std::string foldedName(const std::string& name);

}  // namespace klu::game

namespace klu {

// Files that are not assets by themselves: "guide.json"; the base names
// "settings.keltoproj", "cover.png", "storage.json", "pack.json"; base names
// ending ".font.png", ".meta.json", ".ttf", ".otf" (any case); empty or
// hidden base names.
bool isSupportFile(const std::string& path);

}  // namespace klu
