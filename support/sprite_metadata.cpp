/*
 * Turns a sprite's JSON side text into a SpriteMeta and back while keeping the order of its
 * top-level members. Reading fills typed fields for the known keys and also records each distinct
 * key once in `entries`, with the raw value text for keys that are not interpreted. Writing walks
 * `entries` first, computing known values from the fields and copying the raw text of the others,
 * then adds known members that were not listed. The scanner's position is the shared signal in the
 * readers: if it has not moved, the value was of another kind and gets skipped. An empty value
 * text tells the writer to leave a member out.
 */
#include "support/sprite_metadata.h"

#include <array>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "support/json/json_escape.h"
#include "support/json/json_number.h"
#include "support/sequence_check.h"

namespace klu::sprite {

namespace {

// The members the reader interprets, in the order the writer adds those a
// file lacked.
constexpr std::array<std::string_view, 7> kKnownKeys = {
    "gridSize", "gridEnabled", "palette", "gridColor", "gridSubdivisions", "layers", "animations",
};

// The index returned is the case number in the switches of parseSpriteMeta and metaMemberValue, so
// reordering kKnownKeys means renumbering both. A key that is not in the list gives -1.
int knownKeyIndex(std::string_view key) {
  for (size_t i = 0; i < kKnownKeys.size(); ++i) {
    if (kKnownKeys[i] == key) return static_cast<int>(i);
  }
  return -1;
}

// Numbers from a file may be huge, infinite or not a number at all; they are
// cut to the integer range instead of being converted blindly.
int64_t truncated(double d) {
  // NaN fails both comparisons below and would reach the cast, so it is handled first.
  if (std::isnan(d)) return 0;
  // 9.2e18 lies a little below 2^63, so whatever passes both limits fits int64_t. Converting an
  // out-of-range double would be undefined.
  if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

int32_t truncatedInt32(double d) {
  int64_t n = truncated(d);
  if (n > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (n < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(n);
}

// "Kept in 16 bits": the low 16 bits of the truncated number.
uint16_t truncatedLow16(double d) { return static_cast<uint16_t>(static_cast<uint64_t>(truncated(d))); }

// Halfway between the largest float and 2^128: from there on a double
// rounds to infinity, below it to a float.
float toFloat(double d) {
  constexpr double kOverflow = 0x1.ffffffp+127;
  if (d >= kOverflow) return std::numeric_limits<float>::infinity();
  if (d <= -kOverflow) return -std::numeric_limits<float>::infinity();
  // NaN passes both comparisons and stays NaN.
  return static_cast<float>(d);
}

// A value of another kind leaves the field as it was; these store what was
// read only when the value had the kind the field takes.
template <class T, class Convert>
void readNumberInto(JsonScanner& s, T& field, Convert&& convert) {
  s.skipBlanks();
  const char* start = s.pos;
  double n = s.readNumber();
  // The position is compared, not the number, because a 0 in the file must be stored while a
  // string must leave the field alone.
  if (s.pos != start) field = convert(n);
}

void readStringInto(JsonScanner& s, std::string& field) {
  s.skipBlanks();
  if (!s.atEnd() && *s.pos == '"') field = s.readString();
}

void readBoolInto(JsonScanner& s, bool& field) {
  s.skipBlanks();
  const char* start = s.pos;
  // False is a valid value, so only a moved position shows that a boolean was read.
  bool b = s.readBool();
  if (s.pos != start) field = b;
}

std::string decimal(int64_t n) { return std::string(integerText(n).view()); }

// Calls read(key) for each member of an object whose "{" has been taken, up
// to its "}" or the end. A value that read() leaves untouched (of another
// kind) is skipped; a byte that no operation takes ends the object, so every
// round moves forward.
template <class Read>
void readMembers(JsonScanner& s, Read&& read) {
  for (;;) {
    s.skipBlanks();
    if (s.atEnd()) return;
    if (*s.pos == '}') {
      ++s.pos;
      return;
    }
    const char* start = s.pos;
    if (*s.pos == '"') {
      std::string key = s.readString();
      s.expect(':');
      s.skipBlanks();
      // Marked after the blanks, so that blanks skipped inside read() do not pass for a value that
      // was taken.
      const char* value = s.pos;
      read(key);
      if (s.pos == value) s.skipValue();
    } else {
      s.skipValue();
    }
    // The result is ignored, so a missing comma between members is tolerated.
    s.expect(',');
    // Neither key, value nor comma moved the position, so another round would repeat this one
    // forever.
    if (s.pos == start) return;
  }
}

// Calls item() for each item of an array; item() reads one when its kind
// fits and leaves the position otherwise, and such an item is skipped. No
// "[" (a value of another kind) reads nothing.
template <class Item>
void readItems(JsonScanner& s, Item&& item) {
  if (!s.expect('[')) return;
  for (;;) {
    s.skipBlanks();
    if (s.atEnd()) return;
    if (*s.pos == ']') {
      ++s.pos;
      return;
    }
    const char* start = s.pos;
    item();
    if (s.pos == start) s.skipValue();
    s.expect(',');
    if (s.pos == start) return;
  }
}

// An array replaces the list read before it; a value of another kind
// leaves that list.
template <class T, class Item>
void readList(JsonScanner& s, std::vector<T>& out, Item&& item) {
  // The kind is checked before the clear. If a key appears twice, a second array replaces the
  // first, while a second value such as null leaves the first list in place.
  s.skipBlanks();
  if (s.atEnd() || *s.pos != '[') return;
  out.clear();
  readItems(s, [&] { item(out); });
}

void readStrings(JsonScanner& s, std::vector<std::string>& out) {
  readList(s, out, [&](std::vector<std::string>& list) {
    // readItems has skipped blanks and checked for the end before it calls this, so *s.pos can be
    // read directly.
    if (*s.pos == '"') list.push_back(s.readString());
  });
}

void readTiles(JsonScanner& s, std::vector<uint16_t>& out) {
  readList(s, out, [&](std::vector<uint16_t>& list) {
    const char* start = s.pos;
    double n = s.readNumber();
    // Only the low 16 bits are kept: 65537 is stored as 1 and -1 as 65535.
    if (s.pos != start) list.push_back(truncatedLow16(n));
  });
}

template <class T, class Parse>
void readObjects(JsonScanner& s, std::vector<T>& out, Parse&& parse) {
  readList(s, out, [&](std::vector<T>& list) {
    // The brace is only looked at here, as parse takes it itself. An item of another kind adds
    // nothing, so later objects move up in the list.
    if (*s.pos == '{') list.push_back(parse(s));
  });
}

bool idsWritten(const std::vector<int>& ids) { return !isSequenceFromOne(ids); }

void appendId(std::string& out, bool written, int32_t id) {
  // Id 0 means that none was given, so it is left out even when the list's other ids are written.
  if (!written || id == 0) return;
  out += ",\"id\":";
  out += decimal(static_cast<uint32_t>(id));
}

// The value of a text setting: a file that had the member keeps it, also
// at the default; otherwise the default is left out.
std::string textSetting(const std::string& value, std::string_view fallback, bool present) {
  // A member that was present but is now empty is written with the fallback text, so it does not
  // vanish from the file.
  if (present) return jsonQuoted(value.empty() ? fallback : std::string_view(value));
  if (value.empty() || value == fallback) return {};
  return jsonQuoted(value);
}

// True when the size is neither unset nor the default 8, or when the file had the member. The
// answer also decides in metaMemberValue whether an absent "gridEnabled" is written.
bool gridSizeDue(const SpriteMeta& meta) {
  if (meta.gridSize != 0 && meta.gridSize != 8) return true;
  for (const SpriteMetaEntry& e : meta.entries) {
    if (e.known && e.key == "gridSize") return true;
  }
  return false;
}

template <class T, class Write>
std::string jsonArray(const std::vector<T>& items, Write&& write) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    write(out, items[i]);
  }
  out += ']';
  return out;
}

}  // namespace

bool isKnownMetaKey(std::string_view key) { return knownKeyIndex(key) >= 0; }

// Members that are absent or of another kind keep the defaults of SpriteMetaLayer, such as opacity
// 1 and visible true. If a key is repeated, the last usable value wins.
SpriteMetaLayer parseMetaLayer(JsonScanner& s) {
  SpriteMetaLayer layer;
  s.expect('{');
  readMembers(s, [&](const std::string& key) {
    if (key == "id") readNumberInto(s, layer.id, truncatedInt32);
    else if (key == "name") readStringInto(s, layer.name);
    else if (key == "visible") readBoolInto(s, layer.visible);
    else if (key == "locked") readBoolInto(s, layer.locked);
    else if (key == "opacity") readNumberInto(s, layer.opacity, toFloat);
    else if (key == "pixels") readStrings(s, layer.rows);
    else s.skipValue();
  });
  return layer;
}

SpriteMetaAnimation parseMetaAnimation(JsonScanner& s) {
  SpriteMetaAnimation animation;
  s.expect('{');
  readMembers(s, [&](const std::string& key) {
    if (key == "id") readNumberInto(s, animation.id, truncatedInt32);
    else if (key == "name") readStringInto(s, animation.name);
    else if (key == "fps") readNumberInto(s, animation.fps, toFloat);
    else if (key == "tiles") readTiles(s, animation.tiles);
    else s.skipValue();
  });
  return animation;
}

// The scanner is taken by value, so the caller's position does not move.
SpriteMeta parseSpriteMeta(JsonScanner s) {
  SpriteMeta meta;
  // A file may hold many members; looking each key up in the list would
  // make reading quadratic.
  std::unordered_set<std::string> seen;
  auto addEntry = [&](const std::string& key, std::string raw, bool known) {
    // Only the first occurrence of a key makes an entry and fixes its place. For an uninterpreted
    // key the first raw text stays, whereas a repeated known key still updates its field below.
    if (seen.insert(key).second) meta.entries.push_back({key, std::move(raw), known});
  };
  s.expect('{');
  readMembers(s, [&](const std::string& key) {
    int known = knownKeyIndex(key);
    if (known < 0) {
      const char* start = s.pos;
      s.skipValue();
      // The text between the two positions is kept as it stood, so numbers and nested objects
      // return without reformatting.
      addEntry(key, std::string(start, s.pos), false);
      return;
    }
    // Recorded before the value is read, so a known member with a value of the wrong kind still
    // counts as present when writing.
    addEntry(key, {}, true);
    switch (known) {
      // The 16 bits are stored signed: 40000 becomes -25536. metaMemberValue converts them back to
      // unsigned and writes 40000 again.
      case 0: readNumberInto(s, meta.gridSize, [](double n) { return static_cast<int16_t>(truncatedLow16(n)); }); break;
      case 1: readBoolInto(s, meta.gridEnabled); break;
      case 2: readStringInto(s, meta.palette); break;
      case 3: readStringInto(s, meta.gridColor); break;
      case 4: readNumberInto(s, meta.gridSubdivisions, truncatedInt32); break;
      case 5: readObjects(s, meta.layers, parseMetaLayer); break;
      default: readObjects(s, meta.animations, parseMetaAnimation); break;
    }
  });
  return meta;
}

std::string jsonQuoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  quoteJson(text, JsonQuoteStyle::pretty, [&](const char* bytes, size_t n) { out.append(bytes, n); });
  return out;
}

std::string shortestFloat(float f) {
  for (int precision = 1; precision <= 8; ++precision) {
    NumberText t = numberTextG(f, precision);
    double back = 0;
    readDecimal(t.bytes, t.bytes + t.size, back);
    if (toFloat(back) == f) return std::string(t.view());
  }
  return std::string(numberTextG(f, 9).view());
}

void appendMetaMember(std::string& out, std::string_view key, std::string_view value) {
  if (value.empty()) return;
  // out starts as "{", so a length above 1 means that a member already stands before this one.
  if (out.size() > 1) out += ',';
  out += jsonQuoted(key);
  out += ':';
  out += value;
}

std::string metaLayersJson(const std::vector<SpriteMetaLayer>& layers) {
  std::vector<int> ids;
  for (const SpriteMetaLayer& l : layers) ids.push_back(l.id);
  // Decided once for the whole list: ids 1, 2, 3 are all left out, while with 1, 3 both are
  // written.
  bool withIds = idsWritten(ids);
  return jsonArray(layers, [&](std::string& out, const SpriteMetaLayer& l) {
    out += "{\"name\":";
    out += jsonQuoted(l.name);
    if (!l.visible) out += ",\"visible\":false";
    // Opacity from 0.999 up counts as opaque and is left out, so it reads back as the default 1.
    if (l.opacity < 0.999f) {
      out += ",\"opacity\":";
      out += shortestFloat(l.opacity);
    }
    if (l.locked) out += ",\"locked\":true";
    out += ",\"pixels\":";
    out += jsonArray(l.rows, [](std::string& o, const std::string& row) { o += jsonQuoted(row); });
    appendId(out, withIds, l.id);
    out += '}';
  });
}

std::string metaAnimationsJson(const std::vector<SpriteMetaAnimation>& animations) {
  std::vector<int> ids;
  for (const SpriteMetaAnimation& a : animations) ids.push_back(a.id);
  bool withIds = idsWritten(ids);
  return jsonArray(animations, [&](std::string& out, const SpriteMetaAnimation& a) {
    out += "{\"name\":";
    out += jsonQuoted(a.name);
    out += ",\"fps\":";
    // Written as a whole number, cut towards zero: 12.9 becomes 12.
    out += decimal(truncatedInt32(a.fps));
    out += ",\"tiles\":";
    out += jsonArray(a.tiles, [](std::string& o, uint16_t t) { o += decimal(t); });
    appendId(out, withIds, a.id);
    out += '}';
  });
}

std::string metaMemberValue(const SpriteMeta& m, std::string_view key, bool present, bool due) {
  switch (knownKeyIndex(key)) {
    // When due with an unset size, the default 8 is written.
    case 0: return due ? decimal(m.gridSize == 0 ? 8 : static_cast<uint16_t>(m.gridSize)) : std::string();
    case 1:
      // An absent flag is left out when it equals `due`. So false is written out beside a written
      // gridSize, and true is written out when gridSize is left out.
      if (!present && m.gridEnabled == due) return {};
      return m.gridEnabled ? "true" : "false";
    case 2: return textSetting(m.palette, "pico8", present);
    case 3: return textSetting(m.gridColor, "white", present);
    case 4:
      // A present member is raised to at least 1, so 0 is written as 1. An absent one appears only
      // from 2 up.
      if (present) return decimal(m.gridSubdivisions < 1 ? 1 : m.gridSubdivisions);
      return m.gridSubdivisions < 2 ? std::string() : decimal(m.gridSubdivisions);
    // `present` plays no part here: with fewer than two layers the member is dropped even if the
    // file had it.
    case 5: return m.layers.size() < 2 ? std::string() : metaLayersJson(m.layers);
    // A member the file had is written as [] when no animations are left.
    case 6: return !present && m.animations.empty() ? std::string() : metaAnimationsJson(m.animations);
    default: return {};
  }
}

std::string writeSpriteMeta(const SpriteMeta& meta) {
  bool due = gridSizeDue(meta);
  std::array<bool, kKnownKeys.size()> listed{};
  std::string out = "{";
  for (const SpriteMetaEntry& e : meta.entries) {
    int k = knownKeyIndex(e.key);
    // Marked even if the value turns out empty, so the second loop does not offer the same member
    // again.
    if (k >= 0) listed[static_cast<size_t>(k)] = true;
    appendMetaMember(out, e.key, e.known ? metaMemberValue(meta, e.key, true, due) : e.raw);
  }
  for (size_t k = 0; k < kKnownKeys.size(); ++k) {
    if (!listed[k]) appendMetaMember(out, kKnownKeys[k], metaMemberValue(meta, kKnownKeys[k], false, due));
  }
  out += '}';
  return out;
}

std::string metaReferenceJson(uint32_t layer, int32_t cellWidth, int32_t cellHeight) {
  return "{\"cell\":[" + decimal(cellWidth) + "," + decimal(cellHeight) + "],\"layer\":" + decimal(layer) + "}";
}

void placeMetaReference(std::vector<SpriteMetaEntry>& entries, std::string_view referenceText) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].key != "reference") continue;
    if (referenceText.empty()) {
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      entries[i].raw = referenceText;
      // The entry must not be marked known, or the writer would ask metaMemberValue, which has no
      // case for "reference" and returns an empty text.
      entries[i].known = false;
    }
    return;
  }
  if (!referenceText.empty()) entries.push_back({"reference", std::string(referenceText), false});
}

std::string metaPixelRow(const uint32_t* pixels, size_t width) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string row(width * 8, '0');
  for (size_t x = 0; x < width; ++x) {
    // The highest four bits come first: digit 0 shifts by 28, digit 7 by 0. Pixel 0xff8000ff
    // becomes "ff8000ff".
    for (int d = 0; d < 8; ++d) row[x * 8 + static_cast<size_t>(d)] = kHex[(pixels[x] >> (28 - 4 * d)) & 15];
  }
  return row;
}

bool readMetaPixelRow(std::string_view row, uint32_t* pixels, size_t width) {
  // The division comes first so that width * 8 cannot wrap around for a huge width and match by
  // chance.
  if (width > row.size() / 8 || row.size() != width * 8) return false;
  for (size_t x = 0; x < width; ++x) {
    uint32_t p = 0;
    for (size_t d = 0; d < 8; ++d) {
      int v = hexDigitValue(row[x * 8 + d]);
      p = p << 4 | static_cast<uint32_t>(v < 0 ? 0 : v);
    }
    pixels[x] = p;
  }
  return true;
}

}  // namespace klu::sprite
