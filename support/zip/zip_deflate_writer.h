// The compressed ZIP writer: every entry deflated at a given level (libzip),
// for saved and published packages, where size matters more than the same
// bytes each time.
#pragma once

#include <cstdint>
#include <vector>

#include "support/zip/zip_entry.h"

namespace klu {

// The archive of the entries in list order, into `out`; false (out empty)
// when an entry cannot be added or the archive cannot be finished.
bool writeDeflatedZip(const std::vector<ZipEntryView>& entries, int level, std::vector<uint8_t>& out);

}  // namespace klu
