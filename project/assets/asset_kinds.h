// The six kinds of asset a person or an AI app makes new (script, page,
// font, image, sound bank, tilemap), the rules that turn a typed name into an
// asset's base name, test it and find a free one, and the small lookups the
// New Asset sheet makes: image names, an image's bytes, tile-size guesses and
// the project's default palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klu::game {
class Session;
}

namespace klu {

struct AssetKindInfo {
  const char* id;
  const char* label;        // English; shown through the translation lookup
  const char* description;  // English
  const char* extension;    // without the leading dot
  const char* baseName;
};

inline constexpr unsigned kAssetKindCount = 6;
extern const AssetKindInfo assetKinds[kAssetKindCount];

// The kind of that id or alias ("code", "py", "md", "markdown", "sprite",
// "png", "sounds", "sound_bank", "soundbank"); -1 for anything else.
int assetKindIndex(const char* id);
const char* assetKindLabel(unsigned kind);
const char* assetKindDescription(unsigned kind);
const char* assetKindExtension(unsigned kind);
const char* assetKindBaseName(unsigned kind);

// What was typed, trimmed, without the kind's own extension (any case).
std::string newAssetBaseName(unsigned kind, const std::string& typed);
// "" when the name may be used, else the reason in the current language.
const char* checkNewAssetName(unsigned kind, const std::string& name, const std::vector<std::string>& files);
// A name checkNewAssetName accepts: the base, then base2, base3 ... base999;
// the base itself when none is.
std::string freeAssetName(unsigned kind, const std::string& base, const std::vector<std::string>& files);

// The names (path without ".png") of the project's pictures that are
// assets: top-level ones first, each group in byte order.
std::vector<std::string> imageNames(const std::vector<std::string>& paths);
const std::vector<uint8_t>* imageFileBytes(game::Session* session, const std::string& name);
int guessTileSize(int width, int height);
int guessTileCount(int width, int height);
// The project's "defaultPalette", "pico8" when it has none.
std::string projectDefaultPalette(game::Session* session);

}  // namespace klu
