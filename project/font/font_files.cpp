// A bitmap font's two files: reading "<stem>.font.json" with its atlas
// "<stem>.font.png" into the document, and writing the description back
// with every member it did not know kept as it was.
#include <algorithm>
#include <array>
#include <string>

#include "project/font/font_document.h"
#include "project/settings/json_numbers.h"
#include "support/json/json_pretty.h"
#include "support/json/json_reader.h"
#include "support/picture/png_image.h"

namespace klu::font {
namespace {

// A blank atlas bigger than this is not made from a description alone.
constexpr int64_t kBlankAtlasMaxPixels = int64_t(4096) * 4096;

// Compares whole strings, so a name in another case or with a stray blank does not match.
bool isOneOf(const std::string& text, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (text == name) return true;
  }
  return false;
}

bool isSetName(const std::string& text) { return isOneOf(text, {"ascii", "latin_extended", "from_scripts"}); }

// Script sets the atlas cannot hold whole are made from what the scripts use.
bool isScriptSetName(const std::string& text) { return isOneOf(text, {"hangul", "cjk_common", "hiragana_katakana"}); }

// A missing member or one of another type gives the fallback; a boolean counts as a number.
// clampedInt32 stands between because a file may write a number far outside int32_t.
int32_t numberMember(const JsonValue& object, const char* key, int32_t fallback) {
  const JsonValue* value = jsonMember(object, key);
  if (!value || (value->type != JsonValue::kNumber && value->type != JsonValue::kBool)) return fallback;
  return clampedInt32(jsonNumber(object, key, 0));
}

// Decimal digits from the start of the key after blanks and a sign, wrapping
// as an unsigned 32-bit number, so a key written from a negative code point
// reads back as that code point.
int32_t codePointOfKey(const std::string& key) {
  // Without digits the result is 0, and text after the digits is ignored: "65x" gives 65, "abc"
  // gives 0. "-5" becomes 4294967291 unsigned and so -5, the same point toJson writes as
  // "4294967291". The sum is unsigned because signed overflow would be undefined.
  size_t i = 0;
  while (i < key.size() && (key[i] == ' ' || key[i] == '\t' || key[i] == '\n' || key[i] == '\r' ||
                            key[i] == '\f' || key[i] == '\v'))
    ++i;
  bool negative = false;
  if (i < key.size() && (key[i] == '+' || key[i] == '-')) negative = key[i++] == '-';
  uint32_t n = 0;
  for (; i < key.size() && key[i] >= '0' && key[i] <= '9'; ++i) n = n * 10u + uint32_t(key[i] - '0');
  return int32_t(negative ? 0u - n : n);
}

// A single string replaces `out` only when its name is known. An array always replaces it: unknown
// entries and repeats are dropped, script sets merge into one "from_scripts", and an empty result
// becomes "ascii". So ["latin_extended", "hangul", "ascii", "ascii"] gives ascii, from_scripts,
// latin_extended.
void readCharacters(const JsonValue& value, std::vector<std::string>& out) {
  if (value.type == JsonValue::kString) {
    if (isSetName(value.text)) out = {value.text};
    if (isScriptSetName(value.text)) out = {"from_scripts"};
    return;
  }
  if (value.type != JsonValue::kArray) return;
  std::vector<std::string> list;
  bool fromScripts = false;
  for (const JsonValue& item : value.items) {
    if (item.type != JsonValue::kString) continue;
    if (isSetName(item.text) && std::find(list.begin(), list.end(), item.text) == list.end()) list.push_back(item.text);
    if (isScriptSetName(item.text)) fromScripts = true;
  }
  if (fromScripts && std::find(list.begin(), list.end(), "from_scripts") == list.end()) list.push_back("from_scripts");
  if (list.empty()) list.push_back("ascii");
  std::sort(list.begin(), list.end());
  out = std::move(list);
}

// Places and sizes in a font reach far past any atlas (16384 a side) at most,
// so sums of a few of them never overflow however large a file writes them.
int32_t placeMember(const JsonValue& object, const char* key, int32_t fallback) {
  constexpr int32_t kFarthest = 1 << 24;
  return std::clamp(numberMember(object, key, fallback), -kFarthest, kFarthest);
}

// A value that is not an object still yields a default glyph, so its key keeps an entry in the
// table.
FontGlyph readGlyph(const JsonValue& value) {
  FontGlyph glyph;
  if (value.type != JsonValue::kObject) return glyph;
  glyph.x = placeMember(value, "x", 0);
  glyph.y = placeMember(value, "y", 0);
  glyph.w = placeMember(value, "w", 0);
  glyph.h = placeMember(value, "h", 0);
  glyph.xoff = placeMember(value, "xoff", 0);
  glyph.yoff = placeMember(value, "yoff", 0);
  glyph.advance = placeMember(value, "advance", 0);
  return glyph;
}

// Must run after the picture is decoded, because the atlas size falls back to the picture's own
// size and only without one to 128. Strings that are not among the accepted words leave the field
// at the value it already has.
void readDescription(FontContent& font, const JsonValue& object) {
  const JsonValue* source = jsonMember(object, "source");
  if (source && source->type == JsonValue::kString) font.source = source->text;
  const std::string type = jsonString(object, "sourceType", "");
  if (isOneOf(type, {"builtin", "system", "custom"})) {
    font.sourceType = type;
  } else if (source) {
    // Files without a usable sourceType are classed by their source: the word "builtin" means
    // builtin, anything else system. With neither member the default stays.
    font.sourceType = font.source == "builtin" ? "builtin" : "system";
  }
  font.size = numberMember(object, "size", 8);
  const std::string weight = jsonString(object, "weight", "");
  if (isOneOf(weight, {"regular", "medium", "bold"})) font.weight = weight;
  const std::string slant = jsonString(object, "slant", "");
  if (isOneOf(slant, {"upright", "italic"})) font.slant = slant;
  const JsonValue* antialiasing = jsonMember(object, "antialiasing");
  if (antialiasing && antialiasing->type == JsonValue::kBool) font.antialiasing = antialiasing->boolean != 0;
  if (const JsonValue* characters = jsonMember(object, "characters")) readCharacters(*characters, font.characters);
  font.name = jsonString(object, "name", "_default");
  font.lineHeight = placeMember(object, "lineHeight", 10);
  font.baseline = placeMember(object, "baseline", 8);
  font.atlasWidth = numberMember(object, "atlasWidth", font.atlas ? font.imageWidth : 128);
  font.atlasHeight = numberMember(object, "atlasHeight", font.atlas ? font.imageHeight : 128);
  const JsonValue* glyphs = jsonMember(object, "glyphs");
  if (!glyphs || glyphs->type != JsonValue::kObject) return;
  // Keys that reduce to the same code point, such as "65" and "065", share one entry and the later
  // one wins.
  for (const JsonMember& member : glyphs->members) font.glyphs[codePointOfKey(member.key)] = readGlyph(member.value);
}

JsonValue numberValue(int32_t n) { return JsonValue(double(n)); }

}  // namespace

// Replaces the whole document. The three inputs are independent: the source bytes and the picture
// are kept even when the description cannot be read, and the result reports only whether the
// description was a JSON object.
bool FontDocument::load(const char* jsonText, size_t jsonSize, const uint8_t* png, size_t pngSize,
                        const uint8_t* source, size_t sourceSize, const char* sourceExtensionText) {
  // Both counters are worked out before the content is replaced and stored afterwards, so each
  // ends exactly one above its old value whatever takeContent does to it.
  const int32_t nextRevision = revision + 1, nextAtlasRevision = atlasRevision + 1;
  // Starting from default content keeps members absent from the new file from inheriting the
  // previous font's values.
  takeContent(FontContent());
  json = JsonValue::makeObject();
  undoStack.clear();
  redoStack.clear();
  pngStale = false;
  atlasUnreadable = false;
  revision = nextRevision;
  atlasRevision = nextAtlasRevision;

  if (source && sourceSize > 0) {
    sourceBytes = std::make_shared<std::vector<uint8_t>>(source, source + sourceSize);
    sourceExtension = sourceExtensionText ? sourceExtensionText : "ttf";
  }
  int width = 0, height = 0;
  SharedPixels pixels;
  // decodePng takes the length as an int, so a larger buffer is turned away before the cast.
  if (png && pngSize > 0 && pngSize <= size_t(INT32_MAX) && decodePng(png, int(pngSize), pixels, &width, &height)) {
    atlas = std::move(pixels);
    imageWidth = width;
    imageHeight = height;
    pngCache = std::make_shared<std::vector<uint8_t>>(png, png + pngSize);
  } else {
    // Set only when bytes were given and did not decode; a font that simply has no picture is not
    // marked.
    atlasUnreadable = png && pngSize > 0;
  }
  JsonValue parsed;
  // Valid JSON of another kind, such as an array, counts as unread, and `json` stays the empty
  // object set above.
  const bool read = jsonText && jsonSize > 0 && parseJsonWhole(jsonText, jsonSize, parsed) &&
                    parsed.type == JsonValue::kObject;
  if (read) {
    json = std::move(parsed);
    readDescription(*this, json);
  }
  // From here on the atlas is never null. The product is taken in 64 bits, so huge sizes cannot
  // wrap past the limit: 8192 by 2048 is exactly 16777216 pixels and fits, while 8192 by 4096 does
  // not and gives an empty 0 by 0 picture.
  if (!atlas) {
    const bool fits = atlasWidth > 0 && atlasHeight > 0 && int64_t(atlasWidth) * atlasHeight <= kBlankAtlasMaxPixels;
    imageWidth = fits ? atlasWidth : 0;
    imageHeight = fits ? atlasHeight : 0;
    atlas = std::make_shared<std::vector<uint32_t>>(size_t(imageWidth) * size_t(imageHeight), 0u);
  }
  return read;
}

// Works on a copy of the JSON kept by load and overwrites only the members named here, which is
// how unknown top-level members survive a save.
std::string FontDocument::toJson() const {
  JsonValue out = json.type == JsonValue::kObject ? json : JsonValue::makeObject();
  out["name"] = JsonValue(name);
  out["size"] = numberValue(size);
  out["lineHeight"] = numberValue(lineHeight);
  out["baseline"] = numberValue(baseline);
  out["atlasWidth"] = numberValue(atlasWidth);
  out["atlasHeight"] = numberValue(atlasHeight);
  // The table is built anew instead of merged, so a glyph removed from the document also
  // disappears from the description.
  JsonValue table = JsonValue::makeObject();
  for (const auto& [point, glyph] : glyphs) {
    JsonValue entry = JsonValue::makeObject();
    const std::array<std::pair<const char*, int32_t>, 7> fields = {{{"x", glyph.x},
                                                                    {"y", glyph.y},
                                                                    {"w", glyph.w},
                                                                    {"h", glyph.h},
                                                                    {"xoff", glyph.xoff},
                                                                    {"yoff", glyph.yoff},
                                                                    {"advance", glyph.advance}}};
    for (const auto& [key, n] : fields) entry[key] = numberValue(n);
    // Appending without a search cannot produce a repeated key, since code points are unique in
    // `glyphs` and stay distinct as unsigned numbers.
    table.members.push_back({std::to_string(uint32_t(point)), std::move(entry)});
  }
  out["glyphs"] = std::move(table);
  out["sourceType"] = JsonValue(sourceType);
  // Sorted on a copy because the method is const; the order matches the one readCharacters leaves
  // for a list.
  std::vector<std::string> sets = characters;
  std::sort(sets.begin(), sets.end());
  JsonValue list;
  list.type = JsonValue::kArray;
  for (const std::string& set : sets) list.items.emplace_back(set);
  out["characters"] = std::move(list);
  out["weight"] = JsonValue(weight);
  out["slant"] = JsonValue(slant);
  out["antialiasing"] = JsonValue(antialiasing);
  // A builtin font always writes this word, which readDescription can use to recognise it even
  // without sourceType.
  out["source"] = JsonValue(sourceType == "builtin" ? std::string("builtin") : source);
  return toJsonPretty(out, true);
}

}  // namespace klu::font
