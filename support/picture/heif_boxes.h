// The items of a HEIF file, read from its boxes without libheif: their
// types, where their data lies, and which properties each is given. Every
// length is checked against what holds it, so what libheif will be asked
// to decode can be bounded first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klu {

// A bounded big-endian reader; a read past the end sets `failed`.
struct HeifBytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool failed = false;

  uint64_t number(size_t length);
  bool skip(size_t length);
};

struct HeifExtent {
  uint64_t offset = 0;
  uint64_t length = 0;  // 0: to the end of what holds it
};

struct HeifItem {
  uint32_t id = 0;
  std::string type;  // "hvc1", "grid", ...; empty for an entry without one
  int method = 0;    // 0 file offset, 1 idat offset, 2 item offset
  std::vector<HeifExtent> extents;
  std::vector<uint16_t> properties;  // 1-based places in `HeifBoxes::properties`
};

struct HeifProperty {
  std::string type;
  size_t body = 0;  // where the contents start in the file
  size_t end = 0;
};

struct HeifBoxes {
  uint32_t primary = 0;
  std::vector<HeifItem> items;  // in the order the item information gives them
  std::vector<HeifProperty> properties;
  size_t idat = 0, idatEnd = 0;
};

// False when the boxes that describe the items (meta, pitm, iinf, iloc,
// iprp, idat) cannot be read whole.
bool readHeifBoxes(const uint8_t* data, size_t size, HeifBoxes& out);
// The item's data, its extents joined; false when one lies outside what
// holds it or the item is located in a way this reader does not follow.
bool heifItemData(const uint8_t* data, size_t size, const HeifBoxes& boxes, const HeifItem& item,
                  std::vector<uint8_t>& out);
// The item's first property of the type, or null.
const HeifProperty* heifItemProperty(const HeifBoxes& boxes, const HeifItem& item, const char* type);

}  // namespace klu
