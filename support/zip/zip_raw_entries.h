// Entries of a ZIP archive carried over as they are, byte for byte: their
// local records and central directory records taken out of one archive and
// added after another archive's own entries, without reading their content
// (so an entry that is damaged or too large to unpack is kept all the same).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace klu {

struct RawZipEntry {
  std::string name;              // as its central record holds it
  std::vector<uint8_t> local;    // local header, name, extra field, data and any data descriptor
  std::vector<uint8_t> central;  // its central directory record, name, extra field and comment
};

// The entries of the archive for which `keep` (given the name) says true, in
// central-directory order. False, with `out` empty, when the archive's end
// record or central directory cannot be read, when an entry to keep lies
// outside the bytes or needs ZIP64, or when the archive spans disks.
bool takeRawZipEntries(const uint8_t* zip, size_t size, const std::function<bool(const std::string&)>& keep,
                       std::vector<RawZipEntry>& out);

// The archive with the entries added after its own (their offsets made
// right); empty when its end record cannot be read, when the sum would pass
// what the 16- and 32-bit fields can say, or when the added entries keep the
// archive's own entries from reading back whole.
std::vector<uint8_t> appendRawZipEntries(const std::vector<uint8_t>& zip, const std::vector<RawZipEntry>& entries);

}  // namespace klu
