// The stored ZIP writer and unzipAll on arbitrary entries: every archive the
// writer makes reads back to the same names and bytes in the same order.
// Names with a NUL byte and directories with bytes are refused.
// The input is a list of entries: a name length byte, the name, a two-byte
// little-endian data length and the data, cut short where the input ends.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/zip/zip_reader.h"
#include "support/zip/zip_writer.h"

namespace {

std::vector<klu::ZipEntry> entriesOf(const uint8_t* data, size_t size) {
  std::vector<klu::ZipEntry> entries;
  size_t at = 0;
  while (at < size) {
    klu::ZipEntry entry;
    const size_t nameLength = data[at++];
    const size_t nameBytes = std::min(nameLength, size - at);
    entry.name.assign(reinterpret_cast<const char*>(data + at), nameBytes);
    at += nameBytes;
    size_t dataBytes = 0;
    if (at < size) dataBytes = data[at++];
    if (at < size) dataBytes |= size_t(data[at++]) << 8;
    dataBytes = std::min(dataBytes, size - at);
    entry.bytes.assign(data + at, data + at + dataBytes);
    at += dataBytes;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<klu::ZipEntry> entries = entriesOf(data, size);
  const std::vector<uint8_t> archive = klu::writeStoredZip(entries, 1700000000);
  // A few small entries always fit; only what could not come back is refused.
  bool storable = true;
  for (const klu::ZipEntry& entry : entries) {
    const std::string& name = entry.name;
    storable &= name.find('\0') == std::string::npos &&
                (entry.bytes.empty() || name.empty() || name.back() != '/');
  }
  if (archive.empty() == storable) abort();
  if (!storable) return 0;
  std::vector<klu::ZipEntry> back;
  if (!klu::unzipAll(archive.data(), archive.size(), back)) abort();
  if (back.size() != entries.size()) abort();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (back[i].name != entries[i].name || back[i].bytes != entries[i].bytes) abort();
  }
  return 0;
}
