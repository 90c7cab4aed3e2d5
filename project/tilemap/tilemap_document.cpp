// Reading a ".tilemap" file into the document (the grid through the shared
// tolerant reader, kinds, things and unknown members from the raw text) and
// writing it in sorted key order with " : " between key and value.
#include "project/tilemap/tilemap_document.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "support/json/json_reader.h"
#include "support/picture/png_image.h"
#include "support/json/json_scanner.h"
#include "support/sprite_metadata.h"
#include "support/tilemap_file.h"
#include "support/text/utf8.h"

namespace klu::tilemap {
namespace {

using Members = std::vector<RawMember>;

// One member: its key and its value's raw text; false when nothing was consumed.
bool readRawMember(JsonScanner& s, RawMember& out) {
  const char* before = s.pos;
  // The key is written as UTF-8, so it is ordered as it will be written.
  out.key = toValidUtf8(s.readString());
  s.skipBlanks();
  s.expect(':');
  s.skipBlanks();
  const char* start = s.pos;
  s.skipValue();
  out.json.assign(start, s.pos);
  return s.pos != before;
}

// A member kept as raw text must be one whole JSON value: a damaged one
// written back would swallow the members after it when the map is next read.
void keepRaw(std::vector<RawMember>& extra, const RawMember& member) {
  JsonValue value;
  if (parseJsonWhole(member.json.data(), member.json.size(), value)) extra.push_back(member);
}

// A list of objects; false, keeping nothing, for anything else.
bool readObjectList(const std::string& text, std::vector<Members>& out) {
  JsonScanner s{text.data(), text.data() + text.size()};
  s.skipBlanks();
  if (s.atEnd() || *s.pos != '[') return false;
  ++s.pos;
  std::vector<Members> list;
  while (true) {
    s.skipBlanks();
    if (s.atEnd() || *s.pos == ']') break;
    if (*s.pos != '{') return false;
    Members members;
    bool stuck = false;
    forEachMember(s, [&] {
      RawMember member;
      if (readRawMember(s, member)) {
        members.push_back(std::move(member));
      } else {
        stuck = true;
      }
    });
    if (stuck) return false;
    list.push_back(std::move(members));
    s.skipBlanks();
    s.expect(',');
  }
  out = std::move(list);
  return true;
}

std::string stringOf(const std::string& json) {
  JsonScanner s{json.data(), json.data() + json.size()};
  return s.readString();
}

int32_t integerOf(const std::string& json) {
  errno = 0;
  const long n = std::strtol(json.c_str(), nullptr, 10);
  return int32_t(std::clamp<long>(n, INT32_MIN, INT32_MAX));
}

ThingKind kindOf(const Members& members) {
  ThingKind kind;
  for (const RawMember& m : members) {
    if (m.key == "name") {
      kind.name = stringOf(m.json);
    } else if (m.key == "sprite") {
      kind.sprite = stringOf(m.json);
    } else if (m.key == "frame") {
      kind.frame = integerOf(m.json);
    } else {
      keepRaw(kind.extra, m);
    }
  }
  return kind;
}

Thing thingOf(const Members& members) {
  Thing thing;
  for (const RawMember& m : members) {
    if (m.key == "row") {
      thing.row = integerOf(m.json);
    } else if (m.key == "column") {
      thing.column = integerOf(m.json);
    } else if (m.key == "name") {
      thing.kind = stringOf(m.json);
    } else if (m.key == "props" && readProps(m.json, thing.props)) {
      // read into the properties
    } else {
      keepRaw(thing.extra, m);
    }
  }
  return thing;
}

bool isGridKey(const std::string& key) {
  for (const char* k : {"version", "image", "cell", "cells", "rows", "columns"}) {
    if (key == k) return true;
  }
  return false;
}

// A value given as text, or written straight into the output (the long
// lists, which are never copied).
struct Pair {
  Pair(std::string k, std::string v, bool e = false) : key(std::move(k)), value(std::move(v)), extra(e) {}
  Pair(std::string k, std::function<void(std::string&)> w) : key(std::move(k)), write(std::move(w)) {}
  std::string key;
  std::string value;
  bool extra = false;
  std::function<void(std::string&)> write;
};
using Pairs = std::vector<Pair>;

// Each extra member goes before the first pair whose key is greater, or
// equal and modelled, so members of one key keep their order from write to
// write and an extra member stands before the modelled one of its key.
void mergeExtra(Pairs& pairs, const Members& extra) {
  for (const RawMember& m : extra) {
    auto at = std::find_if(pairs.begin(), pairs.end(),
                           [&](const Pair& p) { return m.key < p.key || (p.key == m.key && !p.extra); });
    pairs.insert(at, Pair{m.key, m.json, true});
  }
}

void writePairs(std::string& out, const Pairs& pairs, const std::string& indent) {
  out += "{\n";
  for (size_t i = 0; i < pairs.size(); ++i) {
    out += indent;
    out += "  ";
    out += sprite::jsonQuoted(pairs[i].key);
    out += " : ";
    if (pairs[i].write) pairs[i].write(out);
    else out += pairs[i].value;
    out += i + 1 < pairs.size() ? ",\n" : "\n";
  }
  out += indent + "}";
}

// The list's objects one level deep, each written by writeItem.
template <class Item, class WriteItem>
void writeObjects(std::string& out, const std::vector<Item>& items, WriteItem&& writeItem) {
  out += "[\n";
  for (size_t i = 0; i < items.size(); ++i) {
    out += "    ";
    writeItem(out, items[i]);
    if (i + 1 < items.size()) out += ",\n";
  }
  out += "\n  ]";
}

// An object of the list from its pairs with its extra members merged in.
void writeObject(std::string& out, Pairs pairs, const Members& extra) {
  mergeExtra(pairs, extra);
  writePairs(out, pairs, "    ");
}

void appendNumber(std::string& out, int64_t n) {
  char digits[24];
  out.append(digits, size_t(std::to_chars(digits, digits + sizeof digits, n).ptr - digits));
}

// Things are many: one without extra members is written straight, as
// writeObject would write it.
void writeThing(std::string& out, const Thing& thing) {
  if (!thing.extra.empty()) {
    Pairs pairs{{"column", std::to_string(thing.column)}, {"name", sprite::jsonQuoted(thing.kind)}};
    if (!thing.props.empty()) pairs.push_back({"props", propsJson(thing.props)});
    pairs.push_back({"row", std::to_string(thing.row)});
    writeObject(out, std::move(pairs), thing.extra);
    return;
  }
  out += "{\n      \"column\" : ";
  appendNumber(out, thing.column);
  out += ",\n      \"name\" : ";
  out += sprite::jsonQuoted(thing.kind);
  if (!thing.props.empty()) {
    out += ",\n      \"props\" : ";
    out += propsJson(thing.props);
  }
  out += ",\n      \"row\" : ";
  appendNumber(out, thing.row);
  out += "\n    }";
}

// The pieces of one cell's text, between its numbers.
constexpr char kCellNext[] = ",\n";
constexpr char kCellFirst[] = "\n";
constexpr char kCellColumn[] = "    {\n      \"c\" : ";
constexpr char kCellRow[] = ",\n      \"r\" : ";
constexpr char kLineEnd[] = ",\n";
constexpr char kCellTag[] = "      \"tag\" : ";
constexpr char kCellTile[] = "      \"tile\" : [\n        ";
constexpr char kCellTileRow[] = ",\n        ";
constexpr char kCellEnd[] = "\n      ]\n    }";
constexpr size_t kCellFixed = sizeof kCellNext + sizeof kCellColumn + sizeof kCellRow + sizeof kLineEnd +
                              sizeof kCellTile + sizeof kCellTileRow + sizeof kCellEnd - 7;
constexpr size_t kTagFixed = sizeof kCellTag + sizeof kLineEnd - 2;

// The longest text one cell can take: its fixed pieces and the widest numbers.
constexpr size_t kCellLongest = kCellFixed + kTagFixed + 2 * 11 + 3 + 2 * 6;

// The characters of a number of at most five digits, its sign counted.
size_t smallDigits(int32_t n) {
  const int32_t v = n < 0 ? -n : n;
  return 1 + size_t(n < 0) + size_t(v >= 10) + size_t(v >= 100) + size_t(v >= 1000) + size_t(v >= 10000);
}

// The length of the cells' text (exact while numbers stay under 100000), so
// that the text is made once, under the size the allocator gives back.
size_t cellsLength(const TilemapDocument& map) {
  std::vector<uint8_t> columnDigits(size_t(std::max(map.columns, 0)));
  for (int32_t c = 0; c < map.columns; ++c) columnDigits[size_t(c)] = uint8_t(smallDigits(c));
  size_t n = 16;
  for (int32_t r = 0; r < map.rows; ++r) {
    const TilemapCell* row = map.cells.data() + size_t(r) * size_t(map.columns);
    size_t present = 0;
    for (int32_t c = 0; c < map.columns; ++c) {
      const TilemapCell& cell = row[c];
      if (!cell.present) continue;
      ++present;
      n += columnDigits[size_t(c)] + smallDigits(cell.tileColumn) + smallDigits(cell.tileRow);
      if (cell.tag) n += kTagFixed + 1 + size_t(cell.tag >= 10) + size_t(cell.tag >= 100);
    }
    n += present * (kCellFixed + smallDigits(r));
  }
  return n;
}

// About what the things' text takes, somewhat more.
size_t thingsLength(const TilemapDocument& map) {
  size_t n = 0;
  for (const Thing& t : map.things) {
    n += 160 + 2 * t.kind.size();
    for (const RawMember& m : t.extra) n += 16 + 2 * m.key.size() + m.json.size();
    for (const Property& p : t.props) n += 16 + 2 * p.key.size() + p.json.size();
  }
  for (const ThingKind& k : map.kinds) n += 160 + 2 * (k.name.size() + k.sprite.size());
  return n;
}

// Writes at p, which has room: the text without its end.
template <size_t N>
char* put(char* p, const char (&text)[N]) {
  std::memcpy(p, text, N - 1);
  return p + N - 1;
}

char* putNumber(char* p, int64_t n) { return std::to_chars(p, p + 24, n).ptr; }

// The cells are written into a small buffer that stays in cache and goes to
// the text in blocks, so the text is written once and never cleared first.
void writeCells(std::string& out, const TilemapDocument& map) {
  char buffer[32768];
  char* const flushAt = buffer + sizeof buffer - kCellLongest;
  char* p = buffer;
  *p++ = '[';
  bool any = false;
  for (int32_t r = 0; r < map.rows; ++r) {
    const TilemapCell* row = map.cells.data() + size_t(r) * size_t(map.columns);
    for (int32_t c = 0; c < map.columns; ++c) {
      const TilemapCell& cell = row[c];
      if (!cell.present) continue;
      p = any ? put(p, kCellNext) : put(p, kCellFirst);
      any = true;
      p = putNumber(put(p, kCellColumn), c);
      p = put(putNumber(put(p, kCellRow), r), kLineEnd);
      if (cell.tag) p = put(putNumber(put(p, kCellTag), cell.tag), kLineEnd);
      p = putNumber(put(p, kCellTile), cell.tileColumn);
      p = put(putNumber(put(p, kCellTileRow), cell.tileRow), kCellEnd);
      if (p >= flushAt) {
        out.append(buffer, size_t(p - buffer));
        p = buffer;
      }
    }
  }
  p = any ? put(p, "\n  ]") : put(p, "\n\n  ]");
  out.append(buffer, size_t(p - buffer));
}

}  // namespace

TilemapDocument::TilemapDocument() {
  reset(16, 16, 16);
  revision = 1;
  generation = 1;
}

void TilemapDocument::clearPaste() {
  std::vector<Thing>().swap(pasteThings);
  pasteRow = pasteColumn = pasteOriginRow = pasteOriginColumn = 0;
  pasting = pasteFromCut = 0;
}

void TilemapDocument::reset(int newRows, int newColumns, int cellSize) {
  version = 1;
  image.clear();
  extra.clear();
  things.clear();
  kinds.clear();
  selectedThings.clear();
  clearPaste();
  rows = newRows;
  columns = newColumns;
  cellWidth = cellHeight = cellSize;
  const int64_t count = rows > 0 && columns > 0 ? int64_t(rows) * columns : 0;
  cells.assign(size_t(count), TilemapCell{});
  clearJournal();
  ++revision;
  ++generation;
}

bool TilemapDocument::load(const char* text, unsigned length) {
  if (!text || length == 0 || !std::memchr(text, '{', length)) {
    reset(16, 16, 16);
    return false;
  }
  JsonScanner reader{text, text + length};
  const TilemapFile file = parseTilemapFile(reader);
  if (file.rows == 0 || file.columns == 0 || !file.refusal.empty()) {
    reset(16, 16, 16);
    return false;
  }
  extra.clear();
  things.clear();
  kinds.clear();
  selectedThings.clear();
  clearPaste();
  JsonScanner s{text, text + length};
  forEachMember(s, [&] {
    RawMember member;
    if (!readRawMember(s, member)) return;
    std::vector<Members> objects;
    const bool list = member.key == "kinds" || member.key == "things";
    if (list && readObjectList(member.json, objects)) {
      for (const Members& members : objects) {
        if (member.key == "kinds") {
          ThingKind kind = kindOf(members);
          if (!kind.name.empty()) kinds.push_back(std::move(kind));
        } else {
          Thing thing = thingOf(members);
          if (!thing.kind.empty()) things.push_back(std::move(thing));
        }
      }
    } else if (!list && !isGridKey(member.key)) {
      // A "kinds" or "things" that is no list is dropped: written back, a
      // string there would be read as the key of the member after it.
      keepRaw(extra, member);
    }
  });
  const auto position = [](const Thing& a, const Thing& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  };
  std::stable_sort(things.begin(), things.end(), position);
  things.erase(std::unique(things.begin(), things.end(),
                           [](const Thing& a, const Thing& b) { return a.row == b.row && a.column == b.column; }),
               things.end());

  version = file.version == 0 ? 1 : file.version;
  image = file.image;
  cellWidth = uint16_t(file.cellWidth) ? uint16_t(file.cellWidth) : 16;
  cellHeight = uint16_t(file.cellHeight) ? uint16_t(file.cellHeight) : 16;
  rows = std::min<int32_t>(uint16_t(file.rows), kTilemapMaxSide);
  columns = std::min<int32_t>(uint16_t(file.columns), kTilemapMaxSide);
  cells.assign(size_t(rows) * size_t(columns), TilemapCell{});
  for (const TilemapFileCell& in : file.cells) {
    if (in.row < 0 || in.row >= rows || in.column < 0 || in.column >= columns) continue;
    TilemapCell& cell = cells[size_t(in.row) * size_t(columns) + size_t(in.column)];
    cell.tileColumn = std::max<int16_t>(in.tileColumn, -1);
    cell.tileRow = std::max<int16_t>(in.tileRow, -1);
    cell.tag = std::min<uint8_t>(in.tag, 15);
    cell.present = 1;
  }
  clearJournal();
  ++revision;
  ++generation;
  return true;
}

void TilemapDocument::clearJournal() {
  selRow0 = selColumn0 = 0;
  selRow1 = selColumn1 = -1;
  releaseFloating();
  undoSteps.clear();
  redoSteps.clear();
  pendingCells.clear();
  pendingThings.clear();
  pendingSlots.clear();
  journalBytes_ = 0;
  editOpen = 0;
}

bool TilemapDocument::setTilesetImage(const void* pngBytes, int length) {
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  const bool decoded = pngBytes && length > 0 &&
                       decodePng(static_cast<const uint8_t*>(pngBytes), length, pixels, &width, &height);
  if (decoded) {
    tilesetImage = std::move(pixels);
    tilesetWidth = width;
    tilesetHeight = height;
  } else {
    tilesetImage.reset();
    tilesetWidth = tilesetHeight = 0;
  }
  ++tilesetVersion;
  ++generation;
  return decoded;
}

namespace {
bool before(const Thing& t, int row, int column) { return t.row != row ? t.row < row : t.column < column; }
}  // namespace

const ThingBody* TilemapDocument::thingAt(int row, int column) const {
  auto at = std::lower_bound(things.begin(), things.end(), 0,
                             [&](const Thing& t, int) { return before(t, row, column); });
  return at != things.end() && at->row == row && at->column == column ? &*at : nullptr;
}

void TilemapDocument::storeThing(int row, int column, const ThingBody& body) {
  auto at = std::lower_bound(things.begin(), things.end(), 0,
                             [&](const Thing& t, int) { return before(t, row, column); });
  const bool found = at != things.end() && at->row == row && at->column == column;
  if (body.kind.empty()) {
    if (found) things.erase(at);
  } else if (found) {
    static_cast<ThingBody&>(*at) = body;
  } else {
    Thing thing;
    static_cast<ThingBody&>(thing) = body;
    thing.row = row;
    thing.column = column;
    things.insert(at, std::move(thing));
  }
  ++generation;
}

void TilemapDocument::pruneThingSelection() {
  selectedThings.erase(std::remove_if(selectedThings.begin(), selectedThings.end(),
                                      [&](const CellPosition& p) { return !thingAt(p.row, p.column); }),
                       selectedThings.end());
}

void TilemapDocument::setSelection(const CellSelection& s) {
  selRow0 = s.row0;
  selColumn0 = s.column0;
  selRow1 = s.row1;
  selColumn1 = s.column1;
}

uint32_t tagColour(uint32_t index) {
  static constexpr uint32_t kColours[16] = {
      0,          0xc93d45ff, 0x2987e8ff, 0x87c945ff, 0xebb026ff, 0x8c4ab8ff, 0x42c4bdff, 0xf27838ff,
      0x5c5c66ff, 0xf2ccd1ff, 0x8fb036ff, 0x335778ff, 0xd1d1d1ff, 0x7a3d26ff, 0x6194ebff, 0xfcfcadff};
  return index < 16 ? kColours[index] : 0x808080ffu;
}

TileClipboard& tileClipboard() {
  static TileClipboard clipboard;
  return clipboard;
}

ThingClipboard& thingClipboard() {
  static ThingClipboard clipboard;
  return clipboard;
}

const Property* ThingBody::findProperty(const std::string& key) const {
  for (const Property& p : props)
    if (p.key == key) return &p;
  return nullptr;
}

namespace {
bool sameMembers(const std::vector<RawMember>& a, const std::vector<RawMember>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const RawMember& x, const RawMember& y) { return x.key == y.key && x.json == y.json; });
}
}  // namespace

bool sameBody(const ThingBody& a, const ThingBody& b) {
  return a.kind == b.kind && sameMembers(a.extra, b.extra) &&
         std::equal(a.props.begin(), a.props.end(), b.props.begin(), b.props.end(),
                    [](const Property& x, const Property& y) { return x.key == y.key && x.json == y.json; });
}

bool sameKind(const ThingKind& a, const ThingKind& b) {
  return a.name == b.name && a.sprite == b.sprite && a.frame == b.frame && sameMembers(a.extra, b.extra);
}

bool sameSelection(const CellSelection& a, const CellSelection& b) {
  if (a.empty() && b.empty()) return true;
  return a.row0 == b.row0 && a.column0 == b.column0 && a.row1 == b.row1 && a.column1 == b.column1;
}

bool sameFloating(const FloatingSnapshot& a, const FloatingSnapshot& b) {
  if (a.floating != b.floating) return false;
  if (!a.floating) return true;
  return a.row == b.row && a.column == b.column && a.rows == b.rows && a.columns == b.columns && a.cells == b.cells;
}

std::string TilemapDocument::toJson() const {
  Pairs top;
  top.push_back(Pair{"cell", "[\n    " + std::to_string(cellWidth) + ",\n    " + std::to_string(cellHeight) + "\n  ]"});
  top.push_back(Pair{"cells", [this](std::string& out) { writeCells(out, *this); }});
  top.push_back(Pair{"columns", std::to_string(columns)});
  top.push_back(Pair{"image", sprite::jsonQuoted(image)});
  if (!kinds.empty()) {
    top.push_back(Pair{"kinds", [this](std::string& out) {
      writeObjects(out, kinds, [](std::string& into, const ThingKind& kind) {
        writeObject(into,
                    Pairs{{"frame", std::to_string(kind.frame)},
                          {"name", sprite::jsonQuoted(kind.name)},
                          {"sprite", sprite::jsonQuoted(kind.sprite)}},
                    kind.extra);
      });
    }});
  }
  top.push_back(Pair{"rows", std::to_string(rows)});
  if (!things.empty()) {
    top.push_back(Pair{"things", [this](std::string& out) { writeObjects(out, things, writeThing); }});
  }
  top.push_back(Pair{"version", std::to_string(version)});
  mergeExtra(top, extra);
  std::string out;
  // About what a painted cell and a thing take, so the text grows once.
  out.reserve(cellsLength(*this) + thingsLength(*this) + 4096);
  writePairs(out, top, "");
  return out;
}

}  // namespace klu::tilemap
