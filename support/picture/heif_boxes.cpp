// Just enough ISO base media boxes to find each item's type, data and
// properties: pitm, iinf/infe, iloc, iprp (ipco, ipma) and idat.
#include "support/picture/heif_boxes.h"

#include <cstring>
#include <map>

namespace klu {

// Reads big-endian, so the bytes 01 02 give 258. A failed read returns 0 and moves to the end, and
// the flag is not cleared, so callers can read several fields and test it once. A length of 0
// gives 0 without failing, which suits fields that may be absent.
uint64_t HeifBytes::number(size_t length) {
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

bool HeifBytes::skip(size_t length) {
  if (at > size || size - at < length) return failed = true, at = size, false;
  at += length;
  return true;
}

namespace {

// Both positions count from the start of the file, not from the enclosing box.
struct Box {
  std::string type;
  size_t body = 0;  // where the contents start
  size_t end = 0;
};

// The box at `at` within [at, end); false when its header does not fit.
bool readBox(const uint8_t* data, size_t at, size_t end, Box& box) {
  HeifBytes b{data, end, at};
  uint64_t length = b.number(4);
  if (b.failed || end - b.at < 4) return false;
  box.type.assign(reinterpret_cast<const char*>(data + b.at), 4);
  b.at += 4;
  // A length of 1 means the real one follows the type in 8 bytes; 0 means the box runs to the end
  // of what holds it.
  if (length == 1) length = b.number(8);
  else if (length == 0) length = end - at;
  // The length includes the header, so it is at least the 8 or 16 bytes just read. This also means
  // that every box moves the walk in eachBox forward.
  if (b.failed || length < b.at - at || length > end - at) return false;
  box.body = b.at;
  box.end = at + size_t(length);
  return true;
}

// Calls `each` for every box in [at, end); false when one does not fit or
// `each` refuses it.
template <typename Each>
bool eachBox(const uint8_t* data, size_t at, size_t end, Each each) {
  while (at < end) {
    Box box;
    if (!readBox(data, at, end, box) || !each(box)) return false;
    at = box.end;
  }
  return true;
}

bool readItemTypes(const uint8_t* data, const Box& iinf, std::vector<HeifItem>& items) {
  HeifBytes b{data, iinf.end, iinf.body};
  const uint64_t version = b.number(1);
  b.number(3);
  // The entry count is read only to get past it; the entries are found by walking the box to its
  // end.
  b.number(version == 0 ? 2 : 4);
  if (b.failed) return false;
  return eachBox(data, b.at, iinf.end, [&](const Box& infe) {
    if (infe.type != "infe") return true;
    HeifBytes e{data, infe.end, infe.body};
    const uint64_t v = e.number(1);
    e.number(3);
    HeifItem item;
    item.id = uint32_t(e.number(v == 3 ? 4 : 2));
    e.number(2);
    // Only entries of version 2 and later carry a four-character type. Older ones are kept with an
    // empty type.
    if (v >= 2 && e.skip(4)) item.type.assign(reinterpret_cast<const char*>(data + e.at - 4), 4);
    if (e.failed) return false;
    items.push_back(item);
    return true;
  });
}

struct Location {
  int method = 0;
  std::vector<HeifExtent> extents;
};

bool readLocations(const uint8_t* data, const Box& iloc, std::map<uint32_t, Location>& out) {
  HeifBytes b{data, iloc.end, iloc.body};
  const uint64_t version = b.number(1);
  b.number(3);
  const uint64_t sizes = b.number(2);
  // Four 4-bit widths share these 16 bits: 0x4480 means 4-byte offsets, 4-byte lengths, 8-byte
  // bases and no index. A width above 8 makes the read fail.
  const size_t offsetSize = size_t(sizes >> 12), lengthSize = size_t((sizes >> 8) & 15);
  const size_t baseSize = size_t((sizes >> 4) & 15), indexSize = version >= 1 ? size_t(sizes & 15) : 0;
  const uint64_t count = b.number(version < 2 ? 2 : 4);
  // The test of the flag ends the loop at the first short read, however large the count claims to
  // be.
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
      const uint64_t length = b.number(lengthSize);
      // Tested before the sum, which would otherwise wrap round to a low offset.
      if (offset > UINT64_MAX - base) return false;
      location.extents.push_back({base + offset, length});
    }
    // If an id is listed twice, its last location is kept.
    out[id] = std::move(location);
  }
  return !b.failed;
}

bool readAssociations(const uint8_t* data, const Box& ipma, std::map<uint32_t, std::vector<uint16_t>>& out) {
  HeifBytes b{data, ipma.end, ipma.body};
  const uint64_t version = b.number(1);
  // The lowest flag bit selects 2-byte associations in place of 1-byte ones.
  const bool wide = (b.number(3) & 1) != 0;
  const uint64_t count = b.number(4);
  for (uint64_t i = 0; i < count && !b.failed; ++i) {
    // Associations are appended, so an id that appears again adds to its earlier list.
    std::vector<uint16_t>& properties = out[uint32_t(b.number(version < 1 ? 2 : 4))];
    const uint64_t associations = b.number(1);
    // The top bit marks a property as essential and is masked off: 0x83 gives place 3.
    for (uint64_t a = 0; a < associations && !b.failed; ++a)
      properties.push_back(uint16_t(b.number(wide ? 2 : 1) & (wide ? 0x7FFF : 0x7F)));
  }
  return !b.failed;
}

bool readProperties(const uint8_t* data, const Box& iprp, HeifBoxes& out,
                    std::map<uint32_t, std::vector<uint16_t>>& associations) {
  return eachBox(data, iprp.body, iprp.end, [&](const Box& box) {
    if (box.type == "ipma") return readAssociations(data, box, associations);
    if (box.type != "ipco") return true;
    return eachBox(data, box.body, box.end, [&](const Box& property) {
      // Every property is stored, whatever its type, because items refer to them by position.
      // Leaving one out would shift all the places after it.
      out.properties.push_back({property.type, property.body, property.end});
      return true;
    });
  });
}

}  // namespace

// Uses the first top-level meta box and ignores what follows it. Locations and associations are
// gathered by item id and joined to the items at the end, so the order of the boxes inside meta
// does not matter.
bool readHeifBoxes(const uint8_t* data, size_t size, HeifBoxes& out) {
  out = HeifBoxes();
  if (!data) return false;
  Box meta;
  bool found = false;
  for (size_t at = 0; at < size && !found;) {
    if (!readBox(data, at, size, meta)) return false;
    found = meta.type == "meta";
    at = meta.end;
  }
  if (!found || meta.end - meta.body < 4) return false;
  std::map<uint32_t, Location> locations;
  std::map<uint32_t, std::vector<uint16_t>> associations;
  // The children start after meta's own 4 bytes of version and flags.
  const bool read = eachBox(data, meta.body + 4, meta.end, [&](const Box& box) {
    if (box.type == "pitm") {
      HeifBytes b{data, box.end, box.body};
      const uint64_t version = b.number(1);
      b.number(3);
      out.primary = uint32_t(b.number(version == 0 ? 2 : 4));
      return !b.failed;
    }
    if (box.type == "iinf") return readItemTypes(data, box, out.items);
    if (box.type == "iloc") return readLocations(data, box, locations);
    if (box.type == "iprp") return readProperties(data, box, out, associations);
    if (box.type == "idat") out.idat = box.body, out.idatEnd = box.end;
    return true;
  });
  if (!read) return false;
  for (HeifItem& item : out.items) {
    // An item without data (a derived image such as 'iden') has no location.
    auto location = locations.find(item.id);
    if (location != locations.end()) item.method = location->second.method, item.extents = location->second.extents;
    auto given = associations.find(item.id);
    if (given != associations.end()) item.properties = given->second;
  }
  return true;
}

bool heifItemData(const uint8_t* data, size_t size, const HeifBoxes& boxes, const HeifItem& item,
                  std::vector<uint8_t>& out) {
  out.clear();
  if (item.method > 1) return false;
  const size_t start = item.method == 1 ? boxes.idat : 0;
  // Without an idat box both ends are 0, so any extent that asks for bytes from it fails.
  const size_t end = item.method == 1 ? boxes.idatEnd : size;
  for (const HeifExtent& extent : item.extents) {
    // Comparing with the space left, one step at a time, avoids sums that could overflow.
    if (extent.offset > end - start) return false;
    const size_t left = end - start - size_t(extent.offset);
    if (extent.length > left) return false;
    // In a range of 100 bytes, offset 40 with length 0 takes the remaining 60.
    const size_t length = extent.length == 0 ? left : size_t(extent.length);
    const uint8_t* from = data + start + size_t(extent.offset);
    out.insert(out.end(), from, from + length);
  }
  // An item without extents succeeds with empty data.
  return true;
}

// The pointer leads into the given boxes and is valid only while their property list is unchanged.
const HeifProperty* heifItemProperty(const HeifBoxes& boxes, const HeifItem& item, const char* type) {
  for (uint16_t place : item.properties) {
    if (place >= 1 && place <= boxes.properties.size() && boxes.properties[place - 1].type == type)
      return &boxes.properties[place - 1];
  }
  return nullptr;
}

}  // namespace klu
