// A reader of just enough ISO base media boxes to find each grid item's
// data: the item types (iinf/infe), their locations (iloc) and the item
// data box (idat). Every length is checked against what holds it.
#include "support/heif_grid.h"

#include <cstring>
#include <map>

namespace klu {
namespace {

// A bounded big-endian reader; a read past the end sets `failed`.
struct Bytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool failed = false;

  uint64_t number(size_t length) {
    // Testing `at > size` first keeps the subtraction from wrapping. A failure moves to the end,
    // so callers may read several fields and check `failed` once. Length 0 reads nothing and gives
    // 0, which suits fields a file leaves out.
    if (length > 8 || at > size || size - at < length) {
      failed = true;
      at = size;
      return 0;
    }
    uint64_t value = 0;
    for (size_t i = 0; i < length; ++i) value = (value << 8) | data[at + i];
    at += length;
    return value;
  }
  bool type(const char* fourcc) {
    // A short read and a mismatch both return false; only `failed` tells them apart.
    if (at > size || size - at < 4) return failed = true, false;
    const bool same = std::memcmp(data + at, fourcc, 4) == 0;
    at += 4;
    return same;
  }
};

struct Box {
  // The fifth byte stays zero, so strcmp can be used on the copied type.
  char type[5] = {};
  size_t body = 0;  // where the contents start
  size_t end = 0;
};

// The box at `at` within [at, end); false when its header does not fit.
bool readBox(const uint8_t* data, size_t at, size_t end, Box& box) {
  Bytes b{data, end, at};
  uint64_t length = b.number(4);
  if (b.failed || end - b.at < 4) return false;
  std::memcpy(box.type, data + b.at, 4);
  b.at += 4;
  // Length 1 announces a 64-bit length after the type; 0 means the box runs to the end of what
  // holds it.
  if (length == 1) length = b.number(8);
  else if (length == 0) length = end - at;
  // A length below the header's own size is refused, so `body` never passes `end` and every loop
  // over boxes moves forward.
  if (b.failed || length < b.at - at || length > end - at) return false;
  box.body = b.at;
  box.end = at + size_t(length);
  return true;
}

struct Location {
  int method = 0;  // 0 file offset, 1 idat offset
  uint64_t offset = 0;
};

bool readItemTypes(const uint8_t* data, const Box& iinf, std::map<uint32_t, bool>& grids) {
  Bytes b{data, iinf.end, iinf.body};
  const uint64_t version = b.number(1);
  b.number(3);
  // The entry count is read only to step over it; the boxes themselves are walked to the end of
  // iinf.
  b.number(version == 0 ? 2 : 4);
  if (b.failed) return false;
  for (size_t at = b.at; at < iinf.end;) {
    Box infe;
    if (!readBox(data, at, iinf.end, infe)) return false;
    if (std::strcmp(infe.type, "infe") == 0) {
      Bytes e{data, infe.end, infe.body};
      const uint64_t v = e.number(1);
      e.number(3);
      // Entries below version 2 have no four-character item type, so they cannot name a grid.
      if (v >= 2) {
        const uint32_t id = uint32_t(e.number(v == 2 ? 2 : 4));
        e.number(2);
        const bool grid = e.type("grid");
        if (e.failed) return false;
        if (grid) grids[id] = true;
      }
    }
    at = infe.end;
  }
  return true;
}

bool readLocations(const uint8_t* data, const Box& iloc, std::map<uint32_t, Location>& out) {
  Bytes b{data, iloc.end, iloc.body};
  const uint64_t version = b.number(1);
  b.number(3);
  const uint64_t sizes = b.number(2);
  // Each width is four bits: 0x4440 gives 4-byte offsets, lengths and bases and no index. A width
  // above 8 makes the read fail.
  const size_t offsetSize = size_t(sizes >> 12), lengthSize = size_t((sizes >> 8) & 15);
  const size_t baseSize = size_t((sizes >> 4) & 15), indexSize = version >= 1 ? size_t(sizes & 15) : 0;
  const uint64_t count = b.number(version < 2 ? 2 : 4);
  // The count comes from the file; stopping at the first failed read bounds the loop by the bytes
  // present.
  for (uint64_t i = 0; i < count && !b.failed; ++i) {
    const uint32_t id = uint32_t(b.number(version < 2 ? 2 : 4));
    Location location;
    if (version >= 1) location.method = int(b.number(2) & 15);
    b.number(2);
    const uint64_t base = b.number(baseSize);
    const uint64_t extents = b.number(2);
    for (uint64_t e = 0; e < extents && !b.failed; ++e) {
      b.number(indexSize);
      const uint64_t offset = b.number(offsetSize);
      b.number(lengthSize);
      // The grid's header stands at the start of its first extent.
      if (e == 0) location.offset = base + offset;
    }
    out[id] = location;
  }
  return !b.failed;
}

}  // namespace

// Gathers types and locations from the whole meta box before resolving, since its children may
// come in any order. Sizes come out in ascending item id, and a file without grids gives true with
// `out` empty. After false, `out` may still hold the grids read before the fault.
bool readHeifGridSizes(const uint8_t* data, size_t size, std::vector<HeifGridSize>& out) {
  out.clear();
  if (!data) return false;
  Box meta;
  bool found = false;
  for (size_t at = 0; at < size && !found;) {
    if (!readBox(data, at, size, meta)) return false;
    found = std::strcmp(meta.type, "meta") == 0;
    at = meta.end;
  }
  if (!found || meta.end - meta.body < 4) return false;
  std::map<uint32_t, bool> grids;
  std::map<uint32_t, Location> locations;
  size_t idat = 0, idatEnd = 0;
  // Four bytes of version and flags precede meta's child boxes.
  for (size_t at = meta.body + 4; at < meta.end;) {
    Box box;
    if (!readBox(data, at, meta.end, box)) return false;
    if (std::strcmp(box.type, "iinf") == 0 && !readItemTypes(data, box, grids)) return false;
    if (std::strcmp(box.type, "iloc") == 0 && !readLocations(data, box, locations)) return false;
    if (std::strcmp(box.type, "idat") == 0) idat = box.body, idatEnd = box.end;
    at = box.end;
  }
  for (const auto& [id, isGrid] : grids) {
    (void)isGrid;
    auto location = locations.find(id);
    if (location == locations.end()) return false;
    // Method 1 offsets count from idat's contents, method 0 from the file's start. Without an idat
    // box both bounds are 0, so the reads below fail.
    const size_t start = location->second.method == 1 ? idat : 0;
    const size_t end = location->second.method == 1 ? idatEnd : size;
    if (location->second.method > 1 || location->second.offset > end - start) return false;
    Bytes grid{data, end, start + size_t(location->second.offset)};
    grid.number(1);
    // The flag's low bit selects 4-byte dimensions. Bytes 00 00 01 01 0F C0 0B D0 are narrow and
    // give 4032 by 3024; the two bytes skipped next hold the row and column counts.
    const bool wide = (grid.number(1) & 1) != 0;
    grid.number(2);
    HeifGridSize declared;
    declared.width = uint32_t(grid.number(wide ? 4 : 2));
    declared.height = uint32_t(grid.number(wide ? 4 : 2));
    if (grid.failed) return false;
    out.push_back(declared);
  }
  return true;
}

}  // namespace klu
