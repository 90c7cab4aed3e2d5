/*
 * Holds the table of asset kinds and turns typed text into a name a new asset can take. The text
 * passes through newAssetBaseName, which trims it and cuts the extension, and then
 * checkNewAssetName, which tests the files the asset would make against the project's;
 * freeAssetName repeats that test with numbers added. These steps get the file list from the
 * caller and keep no project state. The remaining functions read pictures, guess tile sizes and
 * look up the default palette, with a fallback where the input gives no answer.
 */
#include "project/assets/asset_kinds.h"

#include <algorithm>
#include <cstring>

#include "project/assets/asset_change.h"
#include "project/assets/asset_names.h"
#include "project/session/session.h"
#include "project/settings/palettes.h"
#include "project/settings/project_settings.h"
#include "support/fnv1a.h"
#include "support/json/json_reader.h"
#include "support/l10n/l10n.h"

namespace klu {

// A kind's number is its position here. The aliases and the tests for kinds 2 and 3 below depend
// on this order, so a new row belongs at the end.
const AssetKindInfo assetKinds[kAssetKindCount] = {
    {"script", "Script", "Python code", "py", "script"},
    {"page", "Page", "Markdown page", "md", "notes"},
    {"font", "Font", "Bitmap font", "font.json", "font"},
    {"image", "Image", "Pixel art", "png", "sprite"},
    {"sound-bank", "Sound Bank", "Sound effects", "soundbank", "sounds"},
    {"tilemap", "Tilemap", "Grid of tiles", "tilemap", "level"},
};

namespace {

// Counted in bytes, without the extension.
constexpr size_t kLongestName = 120;
constexpr int kLastNumber = 999;

struct Alias {
  const char* text;
  int kind;
};
// The second value is an index into assetKinds. Ids from the table itself are matched earlier and
// need no row here.
constexpr Alias kAliases[] = {{"code", 0},   {"py", 0},     {"md", 1},         {"markdown", 1},
                              {"sprite", 3}, {"png", 3},    {"sounds", 4},     {"sound_bank", 4},
                              {"soundbank", 4}};

// The size test comes first because the subtraction would wrap for a shorter text and make substr
// throw.
bool endsFolded(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && game::foldedName(text.substr(text.size() - end.size())) == game::foldedName(end);
}

const char* lookedUp(const char* english) { return l10n_text(english); }

// The files a new asset of that kind and name would make.
std::vector<std::string> candidateFiles(unsigned kind, const std::string& name) {
  // For a kind outside the table the trailing dot makes isValidFileName refuse the name, so the
  // check gives a reason and the table is not read past its end.
  if (kind >= kAssetKindCount) return {name + "."};
  std::vector<std::string> files = {name + "." + assetKinds[kind].extension};
  // A font named "tiny" needs both "tiny.font.json" and "tiny.font.png" to be free.
  if (kind == 2) files.push_back(name + ".font.png");
  if (kind == 3) files.push_back(name + ".meta.json");
  return files;
}

}  // namespace

// Compares exactly, table ids before aliases: "image" and "png" both give 3, while "PNG" and null
// give -1.
int assetKindIndex(const char* id) {
  if (!id) return -1;
  for (unsigned i = 0; i < kAssetKindCount; ++i) {
    if (std::strcmp(assetKinds[i].id, id) == 0) return int(i);
  }
  for (const Alias& a : kAliases) {
    if (std::strcmp(a.text, id) == 0) return a.kind;
  }
  return -1;
}

const char* assetKindLabel(unsigned kind) { return kind < kAssetKindCount ? lookedUp(assetKinds[kind].label) : ""; }
const char* assetKindDescription(unsigned kind) {
  return kind < kAssetKindCount ? lookedUp(assetKinds[kind].description) : "";
}
const char* assetKindExtension(unsigned kind) { return kind < kAssetKindCount ? assetKinds[kind].extension : ""; }
const char* assetKindBaseName(unsigned kind) { return kind < kAssetKindCount ? assetKinds[kind].baseName : "asset"; }

std::string newAssetBaseName(unsigned kind, const std::string& typed) {
  const char* blanks = " \t\n\r";
  const size_t start = typed.find_first_not_of(blanks);
  if (start == std::string::npos) return {};
  // With kind 3, "  Hero.PNG " is cut from index 2 to 9 to give "Hero.PNG", then loses its
  // extension and becomes "Hero".
  std::string name = typed.substr(start, typed.find_last_not_of(blanks) - start + 1);
  const std::string suffix = std::string(".") + assetKindExtension(kind);
  // The strict comparison keeps a name that is nothing but the extension: ".png" stays as typed,
  // and the check then refuses it for its leading dot.
  if (name.size() > suffix.size() && endsFolded(name, suffix)) name.resize(name.size() - suffix.size());
  // A font's extension has two parts, so "tiny.font" typed without ".json" is shortened to "tiny"
  // too.
  if (kind == 2 && name.size() > 5 && endsFolded(name, ".font")) name.resize(name.size() - 5);
  return name;
}

// Reports the first rule that fails, going from the text of the name to the files it would make
// and then to clashes. Callers test the first character of the result, so success has to be "" and
// not null.
const char* checkNewAssetName(unsigned kind, const std::string& name, const std::vector<std::string>& files) {
  static L10nCachedText empty, invalid, windows, tooLong, taken;
  auto say = [](L10nCachedText& cache, const char* english) {
    return l10n_cached_lookup(cache, fnv1a64(english), english);
  };
  if (name.empty()) return say(empty, "Give it a name.");
  if (name[0] == '.' || name.find_first_of("/\\:") != std::string::npos)
    return say(invalid, "A name can't hold / \\ or : or start with a dot.");
  if (name.size() > kLongestName) return say(tooLong, "That name is too long.");
  const std::vector<std::string> candidates = candidateFiles(kind, name);
  for (const std::string& candidate : candidates) {
    if (!game::isValidFileName(candidate)) return say(windows, "Some systems can't hold a file of this name.");
  }
  for (const std::string& path : files) {
    // New assets are made at the top level, so files in folders can't clash.
    if (path.find('/') != std::string::npos) continue;
    const std::string folded = game::foldedName(path);
    for (const std::string& candidate : candidates) {
      // Case is ignored: "hero" is refused for an image when "HERO.png" exists.
      if (game::foldedName(candidate) == folded) return say(taken, "The project already has a file with that name.");
    }
  }
  return "";
}

// Numbers follow the base directly: with "sprite.png" present, "sprite" gives "sprite2". A base
// that fails for another reason, such as a slash in it, fails at every number and comes back
// unchanged, so the result may still need checking.
std::string freeAssetName(unsigned kind, const std::string& base, const std::vector<std::string>& files) {
  const std::string start = base.empty() ? std::string(assetKindBaseName(kind)) : base;
  if (!*checkNewAssetName(kind, start, files)) return start;
  for (int n = 2; n <= kLastNumber; ++n) {
    const std::string candidate = start + std::to_string(n);
    if (!*checkNewAssetName(kind, candidate, files)) return candidate;
  }
  return start;
}

std::vector<std::string> imageNames(const std::vector<std::string>& paths) {
  std::vector<std::string> top, inFolders;
  for (const std::string& path : paths) {
    // isSupportFile keeps out pictures that belong to something else, such as a font's ".font.png"
    // atlas or "cover.png".
    if (!endsFolded(path, ".png") || isSupportFile(path)) continue;
    (path.find('/') == std::string::npos ? top : inFolders).push_back(path.substr(0, path.size() - 4));
  }
  std::sort(top.begin(), top.end());
  std::sort(inFolders.begin(), inFolders.end());
  top.insert(top.end(), inFolders.begin(), inFolders.end());
  return top;
}

const std::vector<uint8_t>* imageFileBytes(game::Session* session, const std::string& name) {
  if (!session || name.empty()) return nullptr;
  // Both forms work: "hero" finds "hero.png", and "hero.png" fails here but is found as a full
  // path below.
  if (const std::vector<uint8_t>* png = session->fileBytes(name + ".png")) return png;
  return session->fileBytes(name);
}

int guessTileSize(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  // The order decides when several sizes fit. 48 x 32 gives 16 although 8 fits too, 24 x 24 gives
  // 8 before 12 is tried, and 36 x 12 reaches 12.
  for (int size : {16, 8, 12, 18}) {
    if (width % size == 0 && height % size == 0) return size;
  }
  return 0;
}

int guessTileCount(int width, int height) {
  int size = guessTileSize(width, height);
  // A picture no size divides is counted in whole 16-pixel tiles: 40 x 20 gives 2 * 1 = 2, and 10
  // x 10 gives 0, returned as 1.
  if (size == 0) size = 16;
  if (width <= 0 || height <= 0) return 1;
  const int count = (width / size) * (height / size);
  return count < 2 ? 1 : count;
}

std::string projectDefaultPalette(game::Session* session) {
  const std::vector<uint8_t>* settings = session ? session->fileBytes(kSettingsFileName) : nullptr;
  JsonValue root;
  // No session, a missing or empty file and text that doesn't parse all end in the default
  // palette.
  if (!settings || settings->empty() ||
      !parseJsonWhole(reinterpret_cast<const char*>(settings->data()), settings->size(), root))
    return kDefaultPaletteId;
  const std::string palette = jsonString(root, "defaultPalette", "");
  return palette.empty() ? std::string(kDefaultPaletteId) : palette;
}

}  // namespace klu
