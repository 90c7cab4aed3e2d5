// parseTilemapFile on arbitrary bytes: it must stop inside the text, keep
// every list within its bounds, refuse rather than hold more cells than
// the declared rows and columns, and read the same record twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "support/tilemap_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* begin = reinterpret_cast<const char*>(data);
  klu::JsonScanner scanner{begin, begin + size};
  const klu::tilemap::TilemapFile f = klu::tilemap::parseTilemapFile(scanner);
  if (scanner.pos > begin + size) abort();
  if (f.kinds.size() > klu::tilemap::kTilemapMaxKinds || f.things.size() > klu::tilemap::kTilemapMaxThings) abort();
  for (const auto& t : f.things)
    if (t.props.size() > klu::tilemap::kTilemapMaxProperties || t.kind.empty()) abort();
  const uint64_t room = uint64_t{static_cast<uint16_t>(f.rows)} * static_cast<uint16_t>(f.columns);
  if (f.refusal.empty() && f.cells.size() > room) abort();
  klu::JsonScanner again{begin, begin + size};
  const klu::tilemap::TilemapFile g = klu::tilemap::parseTilemapFile(again);
  if (g.cells.size() != f.cells.size() || g.things.size() != f.things.size() || g.image != f.image ||
      g.refusal != f.refusal)
    abort();
  return 0;
}
