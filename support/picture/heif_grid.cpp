// A grid's header stands at the start of its item data: version, flags
// (bit 0: 32-bit sizes), rows and columns less one, then the output size.
#include "support/picture/heif_grid.h"

#include "support/picture/heif_boxes.h"

namespace klu {

bool readHeifGridHeader(const uint8_t* itemData, size_t size, HeifGridSize& out) {
  HeifBytes grid{itemData, size};
  grid.number(1);
  const bool wide = (grid.number(1) & 1) != 0;
  grid.number(2);
  out.width = uint32_t(grid.number(wide ? 4 : 2));
  out.height = uint32_t(grid.number(wide ? 4 : 2));
  return !grid.failed;
}

bool readHeifGridSizes(const uint8_t* data, size_t size, std::vector<HeifGridSize>& out) {
  out.clear();
  HeifBoxes boxes;
  if (!readHeifBoxes(data, size, boxes)) return false;
  std::vector<uint8_t> header;
  for (const HeifItem& item : boxes.items) {
    if (item.type != "grid") continue;
    if (!heifItemData(data, size, boxes, item, header)) return false;
    HeifGridSize declared;
    if (!readHeifGridHeader(header.data(), header.size(), declared)) return false;
    out.push_back(declared);
  }
  return true;
}

}  // namespace klu
