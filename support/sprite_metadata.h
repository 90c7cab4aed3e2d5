// A sprite's `.meta.json` side file: the record it is read into, the reader
// (also used by the engine and the asset catalogue) and the writer, which
// gives back what it read: member order, members it does not interpret and
// values the file had are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/json/json_scanner.h"

namespace klu::sprite {

struct SpriteMetaLayer {
  int32_t id = 0;  // 0 = not given
  std::string name;
  bool visible = true;
  float opacity = 1;
  bool locked = false;
  std::vector<std::string> rows;  // "pixels": hex texts, top row first
};

struct SpriteMetaAnimation {
  int32_t id = 0;  // 0 = not given
  std::string name;
  float fps = 12;
  std::vector<uint16_t> tiles;  // grid cell indices
};

// One top-level member in file order. A known member only marks its
// position; another keeps its value text exactly as it stood.
struct SpriteMetaEntry {
  std::string key;
  std::string raw;
  bool known = false;
};

struct SpriteMeta {
  int16_t gridSize = 0;  // 0 = not given
  bool gridEnabled = false;
  std::string palette;
  std::string gridColor;
  int32_t gridSubdivisions = 0;  // 0 = not given
  std::vector<SpriteMetaLayer> layers;
  std::vector<SpriteMetaAnimation> animations;
  std::vector<SpriteMetaEntry> entries;
};

// Reading. Never fails: what cannot be read keeps its absent value.
bool isKnownMetaKey(std::string_view key);
SpriteMetaLayer parseMetaLayer(JsonScanner& scanner);
SpriteMetaAnimation parseMetaAnimation(JsonScanner& scanner);
SpriteMeta parseSpriteMeta(JsonScanner scanner);

// Writing. `writeSpriteMeta` takes the values to write and, in `entries`,
// the member list (the file's members with the reference already placed);
// layers are written only when there are two or more, and layer or
// animation ids only when they are not exactly 1, 2, ..., n.
std::string writeSpriteMeta(const SpriteMeta& meta);
// The value text of a known member, empty when it is to be left out.
// `present` tells whether the file had the member; `gridSizeDue` whether
// "gridSize" is written.
std::string metaMemberValue(const SpriteMeta& meta, std::string_view key, bool present, bool gridSizeDue);
// Appends "key":value to an object text that begins with "{", with a comma
// after an earlier member; an empty value is left out.
void appendMetaMember(std::string& out, std::string_view key, std::string_view value);
std::string metaLayersJson(const std::vector<SpriteMetaLayer>& layers);
std::string metaAnimationsJson(const std::vector<SpriteMetaAnimation>& animations);
// The shortest "%.*g" text (precision 1 to 8, else 9) that reads back as
// exactly f.
std::string shortestFloat(float f);
// The JSON string literal of a text; text that is not UTF-8 is written as
// U+FFFD so that no file gets an ill-formed byte from a name.
std::string jsonQuoted(std::string_view text);

// The reference member's value: {"cell":[w,h],"layer":id}.
std::string metaReferenceJson(uint32_t layer, int32_t cellWidth, int32_t cellHeight);
// Puts the reference text in the member list: it replaces the value of a
// "reference" member, or is added at the end; an empty text removes the
// member (the document has no reference).
void placeMetaReference(std::vector<SpriteMetaEntry>& entries, std::string_view referenceText);
// One "pixels" row: 8 lower-case hex digits a pixel, red, green, blue, alpha.
std::string metaPixelRow(const uint32_t* pixels, size_t width);
// Fills `width` pixels from a row text; false, with nothing written, unless
// the row is exactly 8 digits a pixel. A byte that is no hex digit counts 0.
bool readMetaPixelRow(std::string_view row, uint32_t* pixels, size_t width);

}  // namespace klu::sprite
