// The project's assets as code completion, the script checker and the code
// view's previews see them: sprites, sounds, music, fonts and tilemaps under
// the names scripts use, with a little about each. Rebuilt only when the
// project's files changed; parsing and decoding are cached by content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace klu {
struct Palette;
namespace game {
class Session;
}
// The playing time of a WAV file in seconds; 0 when it cannot be told.
float wavDuration(const uint8_t* bytes, size_t length);
}  // namespace klu

class AssetCatalogue {
 public:
  enum Kind : uint8_t { kSprite = 0, kSound = 1, kMusic = 2, kFont = 3, kTilemap = 4 };

  struct Animation {
    std::string name;
    float fps = 0;
    std::vector<uint16_t> frames;
  };

  struct Entry {
    uint8_t kind = 0;
    std::string name;  // the path without its matched ending
    std::string path;
    std::string folder;  // before the first "/", or the bank's folder
    bool builtIn = false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t gridSize = 0;
    std::vector<Animation> animations;
    std::string bank;
    float duration = 0;
    std::string format;
    int32_t fontSize = 0;
    int32_t lineHeight = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    std::string tileset;
  };

  struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::shared_ptr<std::vector<uint32_t>> pixels;
  };

  struct Parsed {
    Entry entry;
    bool used = false;
  };

  // Rebuilds for a new session, a moved revision or a first call; true when it did.
  bool refresh(const klu::game::Session* session);
  void rebuild();
  std::vector<const Entry*> assetsOfKind(uint8_t kind) const;
  const Entry* find(uint8_t kind, std::string_view name) const;
  const klu::Palette* palette() const;
  // Decoded on first use; null for what has no picture or does not decode.
  const Image* image(const Entry* entry);

  const klu::game::Session* session = nullptr;
  uint32_t revisionSeen = 0;
  int32_t builds = 0;
  int32_t decodes = 0;
  std::vector<Entry> entries;
  std::vector<uint64_t> imageKeys;
  std::string defaultPalette;
  std::map<uint64_t, Parsed> parseCache;
  std::map<uint64_t, Image> imageCache;
};
