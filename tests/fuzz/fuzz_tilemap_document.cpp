// TilemapDocument::load on arbitrary text: what it writes must load again
// and be written the same, so a rename's rewrite of a map is stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "project/tilemap/tilemap_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  klu::tilemap::TilemapDocument map;
  map.load(reinterpret_cast<const char*>(data), unsigned(size));
  if (map.cells.size() != size_t(map.rows) * size_t(map.columns)) abort();
  const std::string text = map.toJson();
  klu::tilemap::TilemapDocument again;
  if (!again.load(text.data(), unsigned(text.size()))) abort();
  if (again.toJson() != text) abort();
  return 0;
}
