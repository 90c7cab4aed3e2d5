// Reading through libzip's in-memory source. The recorded sizes are checked
// against the limit before anything is extracted, and the extracted content
// must match them exactly, so an archive that lies about its sizes neither
// gets past the limit nor costs memory it does not hold.
#include "support/zip/zip_reader.h"
#include "support/zip/zip_signature.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace klu {
namespace {

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using ArchiveFile = std::unique_ptr<zip_file_t, FileCloser>;

Archive openArchive(const uint8_t* data, size_t size) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
  zip_t* archive = nullptr;
  if (source) {
    archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) zip_source_free(source);
  }
  zip_error_fini(&error);
  return Archive(archive);
}

// Reads the entry's content, which must be exactly the recorded size; the
// buffer grows with what actually arrives rather than with the record.
bool readExactly(zip_t* archive, zip_uint64_t index, uint64_t size, std::vector<uint8_t>& bytes) {
  ArchiveFile file(zip_fopen_index(archive, index, 0));
  if (!file) return false;
  constexpr uint64_t kFirstChunk = 64 * 1024;
  uint64_t got = 0;
  while (got < size) {
    const uint64_t chunk = std::min(size - got, std::max(kFirstChunk, got));
    // Chunks at least double, so exact reservations still copy little, and
    // a kept entry holds no slack beyond its size.
    bytes.reserve(got + chunk);
    bytes.resize(got + chunk);
    const zip_int64_t n = zip_fread(file.get(), bytes.data() + got, chunk);
    if (n <= 0) return false;
    got += uint64_t(n);
    bytes.resize(got);
  }
  // Reading on to the end is what makes libzip verify the CRC, and shows
  // content beyond the recorded size.
  uint8_t extra;
  return zip_fread(file.get(), &extra, 1) == 0;
}

}  // namespace

bool unzipAll(const uint8_t* data, size_t size, std::vector<ZipEntry>& out, const UnzipLimits& limits,
              UnzipReport* report) {
  out.clear();
  UnzipReport local;
  UnzipReport& r = report ? *report : local;
  r = UnzipReport();
  auto fail = [&](UnzipFailure why) {
    r.failure = why;
    return false;
  };
  if (!data || size == 0) return fail(kUnzipNotZip);
  Archive archive = openArchive(data, size);
  if (!archive) return fail(looksLikeZip(data, size) ? kUnzipDamaged : kUnzipNotZip);
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0) return fail(kUnzipDamaged);
  if (uint64_t(count) > limits.maxEntries) return fail(kUnzipTooMany);

  // Names are taken as the raw bytes the archive holds, never re-encoded.
  constexpr zip_flags_t kRawNames = ZIP_FL_ENC_RAW;
  constexpr zip_uint64_t kNeeded = ZIP_STAT_NAME | ZIP_STAT_SIZE;
  auto statEntry = [&](zip_int64_t i, zip_stat_t& stat) {
    return zip_stat_index(archive.get(), zip_uint64_t(i), kRawNames, &stat) == 0 &&
           (stat.valid & kNeeded) == kNeeded;
  };
  // Under skipBadEntries an entry above the entry limit is left out, so
  // the sizes are checked against the limits before anything is extracted.
  std::vector<bool> tooLarge(size_t(count), false);
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (!statEntry(i, stat)) {
      if (limits.skipBadEntries) continue;
      return fail(kUnzipBadEntry);
    }
    if (stat.size > limits.maxEntryBytes) {
      if (!limits.skipBadEntries) return fail(kUnzipTooLarge);
      tooLarge[size_t(i)] = true;
      continue;
    }
    if (stat.size > limits.maxTotalBytes - total) return fail(kUnzipTooLarge);
    total += stat.size;
  }

  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (!statEntry(i, stat)) {
      if (!limits.skipBadEntries) return fail(kUnzipBadEntry);
      r.skipped.push_back({std::string(), kSkipUnreadable, uint64_t(i)});
      continue;
    }
    ZipEntry entry;
    entry.name.assign(stat.name, std::strlen(stat.name));
    if (tooLarge[size_t(i)]) {
      r.skipped.push_back({std::move(entry.name), kSkipTooLarge, uint64_t(i)});
      continue;
    }
    if (!isZipDirectoryName(entry.name) && stat.size != 0 &&
        !readExactly(archive.get(), zip_uint64_t(i), stat.size, entry.bytes)) {
      if (!limits.skipBadEntries) return fail(kUnzipBadEntry);
      r.skipped.push_back({std::move(entry.name), kSkipDamaged, uint64_t(i)});
      continue;
    }
    out.push_back(std::move(entry));
  }
  return true;
}

}  // namespace klu

namespace klu {

int unzipOne(const uint8_t* data, size_t size, const char* name, uint64_t maxBytes, std::vector<uint8_t>& out) {
  out.clear();
  Archive archive = data && size ? openArchive(data, size) : Archive();
  if (!archive) return -1;
  const zip_int64_t index = zip_name_locate(archive.get(), name, 0);
  if (index < 0) return 0;
  if (isZipDirectoryName(name)) return 1;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
      st.size > maxBytes)
    return -1;
  if (!readExactly(archive.get(), zip_uint64_t(index), st.size, out)) {
    out.clear();
    return -1;
  }
  return 1;
}

}  // namespace klu
