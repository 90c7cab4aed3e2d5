// libzip writes into a growing in-memory source; the finished archive is
// read back out of it once zip_close has written the central directory.
#include "support/zip/zip_deflate_writer.h"

#include <zip.h>

#include <string>

#include "support/zip/zip_writer.h"

namespace klu {
namespace {

// Builds a deflated archive in memory and hands its bytes to the caller. writeDeflatedZip queues
// each entry on a libzip archive opened over a buffer source, and readSource copies that source
// out after the close. Compression happens in zip_close, so the entries' bytes, which are not
// copied, must stay alive until then.
bool readSource(zip_source_t* source, std::vector<uint8_t>& out) {
  if (zip_source_open(source) != 0) return false;
  zip_stat_t stat;
  zip_stat_init(&stat);
  bool ok = zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE);
  if (ok) {
    out.resize(stat.size);
    ok = stat.size == 0 || zip_source_read(source, out.data(), stat.size) == zip_int64_t(stat.size);
  }
  zip_source_close(source);
  return ok;
}

}  // namespace

bool writeDeflatedZip(const std::vector<ZipEntryView>& entries, int level, std::vector<uint8_t>& out) {
  out.clear();
  // libzip writes nothing at all for an archive without entries.
  if (entries.empty()) {
    out = writeStoredZipViews({}, 0);
    return true;
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_error_fini(&error);
  if (!target) return false;
  // The archive takes over one reference and drops it on close or discard; this second one keeps
  // the target readable for readSource.
  zip_source_keep(target);
  zip_error_init(&error);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  zip_error_fini(&error);
  if (!archive) {
    // A failed open takes no reference, so both are released here.
    zip_source_free(target);
    zip_source_free(target);
    return false;
  }
  bool ok = true;
  for (const ZipEntryView& entry : entries) {
    zip_source_t* data = zip_source_buffer(archive, entry.data, entry.size, 0);
    // The view need not end in a NUL, which libzip's name argument needs.
    const std::string name(entry.name);
    const zip_int64_t index = data ? zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // libzip owns the data source only once the add has succeeded.
      if (data) zip_source_free(data);
      ok = false;
      break;
    }
    if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(level)) != 0) {
      ok = false;
      break;
    }
  }
  if (!ok) {
    zip_discard(archive);
    zip_source_free(target);
    return false;
  }
  if (zip_close(archive) != 0) {
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    zip_discard(archive);
    zip_source_free(target);
    return false;
  }
  ok = readSource(target, out);
  zip_source_free(target);
  // readSource may have sized the vector before its read failed.
  if (!ok) out.clear();
  return ok;
}

}  // namespace klu
