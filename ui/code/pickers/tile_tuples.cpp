// Tile tuples read and written, and the labels of tiles.
#include "ui/code/pickers/tile_tuples.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "support/l10n/l10n.h"
#include "ui/code/code_chars.h"
#include "ui/code/code_texts.h"

namespace klu::code {

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// One optional minus, then digits only: "-16" passes, while "-", "+5" and "0x10" do not and are
// left to evalIntExpression.
bool isPlainInteger(std::string_view s) {
  if (!s.empty() && s[0] == '-') s.remove_prefix(1);
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// strtoll stops at the 64-bit limits and the clamp cuts to 32 bits, so "99999999999" becomes
// 2147483647. The copy supplies the terminating null that a string_view may lack.
int32_t saturated(std::string_view digits) {
  const long long v = std::strtoll(std::string(digits).c_str(), nullptr, 10);
  return int32_t(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

bool TileRect::onGrid(int s) const {
  return s > 0 && width > 0 && height > 0 && x % s == 0 && y % s == 0 && width % s == 0 && height % s == 0;
}

// all_of is true for no parts, so without the test of empty "()" would count as written out in
// numbers.
bool TileTuple::allLiteral() const {
  return ok && !empty && std::all_of(parts.begin(), parts.end(), [](const TuplePart& p) { return p.literal; });
}

bool TileTuple::allKnown() const {
  return ok && !empty && std::all_of(parts.begin(), parts.end(), [](const TuplePart& p) { return p.known; });
}

int TileTuple::firstComputedPart() const {
  for (size_t i = 0; i < parts.size(); ++i)
    if (!parts[i].literal) return int(i);
  return -1;
}

// Splits at the outer commas and sorts each part into a written integer, an expression the
// constants resolve, or an unknown with value 0. ok stays false for a missing '(', a wrong number
// of parts or an empty part; "()" is ok and empty. The closing ')' may be absent.
TileTuple parseTileTuple(std::string_view text, TileKind kind, const IntConstants& constants) {
  TileTuple t;
  text = trimmed(text);
  if (text.empty() || text.front() != '(') return t;
  text.remove_prefix(1);
  if (!text.empty() && text.back() == ')') text.remove_suffix(1);
  if (trimmed(text).empty()) {
    t.ok = t.empty = true;
    return t;
  }
  std::vector<std::string_view> pieces;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The depth keeps commas inside calls and subscripts: "(f(1, 2), 3)" gives the two parts "f(1,
    // 2)" and "3".
    if (c == '(' || c == '[') ++depth;
    else if (c == ')' || c == ']') --depth;
    else if (c == ',' && depth == 0) {
      pieces.push_back(trimmed(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  pieces.push_back(trimmed(text.substr(start)));
  // A trailing comma adds no part, as in "(1, 2,)".
  if (pieces.back().empty()) pieces.pop_back();
  if (pieces.size() != (kind == kTileCell ? 2u : 4u)) return t;
  for (std::string_view piece : pieces) {
    if (piece.empty()) {
      t.parts.clear();
      return t;
    }
    TuplePart part;
    part.text = std::string(piece);
    if (isPlainInteger(piece)) {
      part.literal = part.known = true;
      part.value = saturated(piece);
    } else {
      part.known = evalIntExpression(piece, constants, part.value);
      if (!part.known) part.value = 0;
    }
    t.parts.push_back(std::move(part));
  }
  t.ok = true;
  return t;
}

// The tuple must have been parsed with the same kind, since allKnown does not check how many parts
// there are to read. The cell (3, 2) with size 16 becomes 48, 32, 16, 16.
TileRect tileRectOf(const TileTuple& t, TileKind kind, int size) {
  if (!t.allKnown()) return TileRect{};
  if (kind == kTileCell) return TileRect{t.parts[0].value * size, t.parts[1].value * size, size, size};
  return TileRect{t.parts[0].value, t.parts[1].value, t.parts[2].value, t.parts[3].value};
}

// Both corner cells are included and may come in any order: anchor (3, 1) to cell (1, 2) with
// 16-pixel tiles gives x 16, y 16, width 48, height 32. A picture size of 0 leaves that axis
// unclamped.
TileRect tileRectFromCells(int anchorColumn, int anchorRow, int column, int row, int tileSize, int pictureWidth,
                           int pictureHeight) {
  const int s = tileSize < 2 ? 1 : tileSize;
  if (pictureWidth > 0) {
    const int last = std::max(1, pictureWidth / s) - 1;
    anchorColumn = std::clamp(anchorColumn, 0, last);
    column = std::clamp(column, 0, last);
  }
  if (pictureHeight > 0) {
    const int last = std::max(1, pictureHeight / s) - 1;
    anchorRow = std::clamp(anchorRow, 0, last);
    row = std::clamp(row, 0, last);
  }
  return TileRect{s * std::min(anchorColumn, column), s * std::min(anchorRow, row),
                  s * (std::abs(column - anchorColumn) + 1), s * (std::abs(row - anchorRow) + 1)};
}

// A known grid size wins, then the side of a square rectangle; rect may be null.
int tileSizeOr16(int gridSize, const TileRect* rect) {
  if (gridSize > 0) return gridSize;
  if (rect && rect->width > 0 && rect->width == rect->height) return rect->width;
  return 16;
}

// For a cell the division drops any remainder, so x 40 with 16-pixel tiles is written as column 2.
std::string formatTileTuple(const TileRect& r, TileKind kind, int tileSize) {
  if (kind == kTileCell) {
    const int s = tileSize < 2 ? 1 : tileSize;
    return "(" + std::to_string(r.x / s) + ", " + std::to_string(r.y / s) + ")";
  }
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
         std::to_string(r.height) + ")";
}

// Past the onGrid test the size is above 0 and divides evenly: with size 16, 48 x 32 reads as 3 x
// 2 tiles, and a single tile at 32, 16 as column 2, row 1, counted from 0.
std::string tileLabel(const TileRect& r, int size) {
  char out[128];
  if (!r.onGrid(size)) {
    const L10nArg args[] = {{"width", true, "", r.width}, {"height", true, "", r.height}};
    l10n_format(out, sizeof out, codeText("{width} \xC3\x97 {height}"), args, 2);
  } else if (r.width > size || r.height > size) {
    const L10nArg args[] = {{"columns", true, "", r.width / size}, {"rows", true, "", r.height / size}};
    l10n_format(out, sizeof out, codeText("{columns} \xC3\x97 {rows} tiles"), args, 2);
  } else {
    const L10nArg args[] = {{"column", true, "", r.x / size}, {"row", true, "", r.y / size}};
    l10n_format(out, sizeof out, codeText("Column {column}, row {row}"), args, 2);
  }
  return out;
}

std::string tileChipLabel(std::string_view sprite, const TileRect& r, int size) {
  if (sprite.empty()) return tileLabel(r, size);
  const std::string name(sprite);
  char out[192];
  if (size > 0 && r.x % size == 0 && r.y % size == 0 && r.width == size && r.height == size) {
    const L10nArg args[] = {{"sprite", false, name.c_str(), 0}, {"column", true, "", r.x / size}, {"row", true, "", r.y / size}};
    l10n_format(out, sizeof out, codeText("{sprite}, column {column}, row {row}"), args, 3);
  } else {
    // Held in a variable so that the pointer in args stays valid while l10n_format runs.
    const std::string tile = tileLabel(r, size);
    const L10nArg args[] = {{"sprite", false, name.c_str(), 0}, {"tile", false, tile.c_str(), 0}};
    l10n_format(out, sizeof out, codeText("{sprite}, {tile}"), args, 2);
  }
  return out;
}

}  // namespace klu::code
