// Local headers, names and data in list order, then the central directory
// (built in its own buffer) and the end record. All integers little-endian.
#include "support/zip/zip_writer.h"

#include <zlib.h>

#include "support/text/utf8.h"
#include "support/zip/zip_signature.h"
#include "support/zip/zip_dos_time.h"

namespace klu {
namespace {

constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint16_t kVersionNeeded = 20;
constexpr uint16_t kVersionMadeBy = 0x0315;  // format 2.1, Unix
constexpr uint16_t kFlagUtf8Name = 0x0800;
constexpr uint32_t kRegularFileMode = 0x81A40000;  // 0100644 in the high half
constexpr uint32_t kExecutableFileMode = 0x81ED0000;  // 0100755
constexpr uint64_t kLocalHeaderBytes = 30;
constexpr uint64_t kCentralRecordBytes = 46;
constexpr uint64_t kEndRecordBytes = 22;

void appendLe16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void appendBytes(std::vector<uint8_t>& out, const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

// The fields the local header and the central record share, from "version
// needed" to "extra field length".
void appendCommonFields(std::vector<uint8_t>& out, uint16_t flags, uint16_t date, uint16_t time,
                        uint32_t crc, uint32_t size, uint16_t nameBytes) {
  appendLe16(out, kVersionNeeded);
  appendLe16(out, flags);
  appendLe16(out, 0);  // stored
  appendLe16(out, time);
  appendLe16(out, date);
  appendLe32(out, crc);
  appendLe32(out, size);
  appendLe32(out, size);
  appendLe16(out, nameBytes);
  appendLe16(out, 0);  // no extra field
}

// The UTF-8 flag only on names that are UTF-8 text: readers refuse the whole
// archive when a flagged name is not, and take control bytes as a sign that it
// is not. Unflagged names still come back as the same bytes.
uint16_t nameFlags(std::string_view name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return 0;
  }
  return isValidUtf8(name) ? kFlagUtf8Name : 0;
}

// What a reader could not give back as it was written: a NUL ends a name
// there, and a name ending in '/' is a directory, which holds no bytes.
bool isStorableEntry(const ZipEntryView& entry) {
  if (entry.name.find('\0') != std::string_view::npos) return false;
  return entry.size == 0 || !isZipDirectoryName(entry.name);
}

}  // namespace

void appendLe32(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
  out.push_back(uint8_t(value >> 16));
  out.push_back(uint8_t(value >> 24));
}

bool addStoredZipEntry(StoredZipLayout& layout, uint64_t nameBytes, uint64_t dataBytes) {
  if (layout.entries >= kStoredZipMaxEntries || nameBytes > kStoredZipMaxNameBytes ||
      dataBytes > kStoredZipMaxField) {
    return false;
  }
  // Each term is below 2^33 here and the totals below 2^32, so nothing wraps.
  const uint64_t local = layout.localBytes + kLocalHeaderBytes + nameBytes + dataBytes;
  const uint64_t central = layout.centralBytes + kCentralRecordBytes + nameBytes;
  if (local > kStoredZipMaxField || central > kStoredZipMaxField) return false;
  layout.entries += 1;
  layout.localBytes = local;
  layout.centralBytes = central;
  return true;
}

std::vector<uint8_t> writeStoredZip(const std::vector<ZipEntry>& entries, int64_t unixSeconds) {
  std::vector<ZipEntryView> views;
  views.reserve(entries.size());
  for (const ZipEntry& entry : entries) views.push_back({entry.name, entry.bytes.data(), entry.bytes.size()});
  return writeStoredZipViews(views, unixSeconds);
}

std::vector<uint8_t> writeStoredZipViews(const std::vector<ZipEntryView>& entries, int64_t unixSeconds) {
  StoredZipLayout layout;
  for (const ZipEntryView& entry : entries) {
    if (!isStorableEntry(entry)) return {};
    if (!addStoredZipEntry(layout, entry.name.size(), entry.size)) return {};
  }
  uint16_t date = 0, time = 0;
  dosDateTime(unixSeconds, &date, &time);

  std::vector<uint8_t> archive, central;
  archive.reserve(layout.localBytes + layout.centralBytes + kEndRecordBytes);
  central.reserve(layout.centralBytes);
  for (const ZipEntryView& entry : entries) {
    const uint32_t offset = uint32_t(archive.size());
    const uint32_t crc = uint32_t(crc32_z(0, entry.data, entry.size));
    const uint32_t size = uint32_t(entry.size);
    const uint16_t nameBytes = uint16_t(entry.name.size());
    const uint16_t flags = nameFlags(entry.name);

    appendLe32(archive, kLocalSignature);
    appendCommonFields(archive, flags, date, time, crc, size, nameBytes);
    appendBytes(archive, entry.name.data(), entry.name.size());
    if (entry.size) appendBytes(archive, entry.data, entry.size);

    appendLe32(central, kCentralSignature);
    appendLe16(central, kVersionMadeBy);
    appendCommonFields(central, flags, date, time, crc, size, nameBytes);
    appendLe16(central, 0);  // comment length
    appendLe16(central, 0);  // disk number start
    appendLe16(central, 0);  // internal attributes
    appendLe32(central, entry.executable ? kExecutableFileMode : kRegularFileMode);
    appendLe32(central, offset);
    appendBytes(central, entry.name.data(), entry.name.size());
  }
  const uint32_t centralOffset = uint32_t(archive.size());
  appendBytes(archive, central.data(), central.size());

  appendLe32(archive, kEndSignature);
  appendLe16(archive, 0);  // this disk
  appendLe16(archive, 0);  // disk of the central directory
  appendLe16(archive, uint16_t(entries.size()));
  appendLe16(archive, uint16_t(entries.size()));
  appendLe32(archive, uint32_t(central.size()));
  appendLe32(archive, centralOffset);
  appendLe16(archive, 0);  // comment length
  return archive;
}

}  // namespace klu
