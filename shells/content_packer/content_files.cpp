/*
 * Turns a source folder into named byte entries, and a finished entry list with its manifest into
 * two files on disk. Entries are sorted by name and stamped with one fixed date before they are
 * zipped, which keeps the output independent of listing order and clock. Reading and writing stop
 * at the first failure with false; the JSON reader and the pack writer also leave a line in
 * `problem` for the caller to show.
 */
#include "shells/content_packer/content_files.h"

#include <algorithm>

#include "shells/platform/files/file_posix.h"
#include "support/json/json_pretty.h"
#include "support/json/json_reader.h"
#include "support/sha256.h"
#include "support/zip/zip_writer.h"

namespace klshell::content {

namespace {

// 2026-01-01 00:00 UTC: every entry carries this one date, so a rebuild
// gives the same archive.
constexpr int64_t kArchiveTime = 1767225600;

// Goes depth first, with `prefix` carrying the path so far: `docs/` and `en.md` give `docs/en.md`.
// Entries arrive in listing order, so the caller has to sort them, and a failure leaves those read
// so far in `out`.
bool readInto(const std::string& folder, const std::string& prefix, std::vector<klu::ZipEntry>& out) {
  if (!isDirectory(folder)) return false;
  for (const FolderEntry& entry : listFolder(folder)) {
    // The test comes before the folder check, so a dot-folder is skipped with everything below it.
    if (entry.name.empty() || entry.name[0] == '.') continue;
    const std::string path = folder + "/" + entry.name;
    const std::string name = prefix + entry.name;
    if (entry.isFolder) {
      if (!readInto(path, name + "/", out)) return false;
      continue;
    }
    klu::ZipEntry file;
    file.name = name;
    if (!readWholeFile(path, file.bytes)) return false;
    out.push_back(std::move(file));
  }
  return true;
}

bool byName(const klu::ZipEntry& a, const klu::ZipEntry& b) { return a.name < b.name; }

}  // namespace

bool readSourceFolder(const std::string& folder, std::vector<klu::ZipEntry>& out) {
  out.clear();
  if (!readInto(folder, "", out)) return false;
  std::sort(out.begin(), out.end(), byName);
  return true;
}

// The result points into `entries` and is valid only until that vector changes.
const klu::ZipEntry* findEntry(const std::vector<klu::ZipEntry>& entries, const std::string& name) {
  for (const klu::ZipEntry& entry : entries)
    if (entry.name == name) return &entry;
  return nullptr;
}

std::vector<uint8_t> archiveBytes(std::vector<klu::ZipEntry> entries) {
  std::sort(entries.begin(), entries.end(), byName);
  return klu::writeStoredZip(entries, kArchiveTime);
}

std::string digestText(const std::vector<uint8_t>& bytes) {
  return "sha256:" + klu::sha256Hex(bytes.data(), bytes.size());
}

bool readJsonFile(const std::string& path, JsonValue& out, std::string& problem) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes)) {
    problem = path + ": cannot be read";
    return false;
  }
  if (!klu::parseJsonWhole(reinterpret_cast<const char*>(bytes.data()), bytes.size(), out) ||
      out.type != JsonValue::kObject) {
    problem = path + ": not a JSON object";
    return false;
  }
  return true;
}

bool writePackFiles(const std::string& folder, const std::string& id, const std::vector<uint8_t>& archive,
                    const JsonValue& manifest, std::string& problem) {
  // An archive without bytes counts as failed packing and is caught before anything on disk is
  // touched.
  if (archive.empty()) {
    problem = id + ": its files do not fit in an archive";
    return false;
  }
  if (!ensureFolder(folder)) {
    problem = folder + ": cannot be made";
    return false;
  }
  const std::string text = klu::toJsonPretty(manifest, false) + "\n";
  std::string error;
  // The manifest is written only once its archive has been written.
  if (!writeFileSafely(folder + "/" + id + ".keltopack", archive.data(), archive.size(), &error) ||
      !writeFileSafely(folder + "/" + id + ".json", text.data(), text.size(), &error)) {
    problem = folder + "/" + id + ": " + error;
    return false;
  }
  return true;
}

}  // namespace klshell::content
