// What the project-files self-tests share: the deadline, the guard on the
// scratch folder, file-list comparison, the unpacking leftovers, a
// compressed fixture writer and the walk over Package's container.
#include <cstdlib>
#include <cstring>
#include <thread>

#include "shells/desktop/base/paths.h"
#include "shells/desktop/selftest/projects/projects_self_test.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "support/zip/zip_deflate_writer.h"

namespace klshell {
namespace {

// Gives the project-file self-tests their shared tools: a deadline, a folder guard, a fixture
// writer and checks that answer with the first problem as text. packageContainerWalk steps through
// a zip from one local header to the next and reads its numbers through little, lowest byte first,
// so the bytes 21 00 (hex) give 33. little tests no bounds: the caller must know that the bytes
// asked for are inside the buffer.
uint32_t little(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + size_t(i)];
  return v;
}

}  // namespace

// The thread keeps both pointers, so out must stay open and mode should be a literal or live as
// long as the process.
void startDeadline(FILE* out, unsigned long milliseconds, const char* mode) {
  // A run that hangs is ended, and says so, instead of holding CI until its own limit.
  std::thread([out, milliseconds, mode] {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    if (out) {
      std::fprintf(out, "FAIL %s: still running after %lu s, stopped (the deadline)\n", mode, milliseconds / 1000);
      std::fflush(out);
    }
    // Leaves without destructors or exit handlers, which might wait on the very work that hangs;
    // hence the flush before it.
    std::_Exit(3);
  }).detach();
}

bool guardedTestFolder(const std::string& given, FILE* out, std::string* folder) {
  *folder = normalPath(absolutePath(given));
  // Judges the same string the caller gets back, so the folder approved is the one later deleted.
  // It is filled in even on refusal, so callers must heed the result.
  if (isSafeTestFolder(*folder)) return true;
  std::fprintf(out, "FAIL the test's folder is not the owner's projects folder: %s\n", folder->c_str());
  std::fflush(out);
  return false;
}

// Order counts: the same files listed in another order are a difference.
std::string compareFileLists(const std::vector<PackageFile>& expected, const std::vector<PackageFile>& actual) {
  if (expected.size() != actual.size())
    return std::to_string(expected.size()) + " files against " + std::to_string(actual.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i].path != actual[i].path) return expected[i].path + " against " + actual[i].path;
    if (expected[i].bytes != actual[i].bytes) return expected[i].path + "'s bytes differ";
  }
  return std::string();
}

bool hasUnpackingLeftovers(const std::string& folder) {
  for (const FolderEntry& e : listFolder(folder)) {
    const std::string& n = e.name;
    // ".unpacking" is 10 characters, so at least 12 means one or more between the dots:
    // ".a.unpacking" counts, "..unpacking" doesn't.
    if (n.size() > 11 && n[0] == '.' && n.compare(n.size() - 10, 10, ".unpacking") == 0) return true;
  }
  return false;
}

void makeDeflatedZip(std::vector<uint8_t>& out, const std::vector<std::pair<std::string, std::string>>& entries) {
  // The views point into the strings of entries and copy nothing.
  std::vector<klu::ZipEntryView> views;
  for (const auto& [name, content] : entries)
    views.push_back({name, reinterpret_cast<const uint8_t*>(content.data()), content.size(), false});
  if (!klu::writeDeflatedZip(views, 6, out)) out.clear();
}

std::string packageContainerWalk(const std::vector<uint8_t>& b) {
  size_t at = 0;
  int count = 0;
  std::string previous;
  for (;;) {
    // at never passes b.size(), which the test at the loop's end ensures, so this subtraction
    // can't wrap.
    if (b.size() - at < 30 || little(b, at, 4) != 0x04034b50) {
      if (b.size() - at >= 4 && little(b, at, 4) == 0x02014b50) break;
      return "no central directory after the entries";
    }
    const uint32_t method = little(b, at + 8, 2), time = little(b, at + 10, 2), date = little(b, at + 12, 2);
    const uint32_t size = little(b, at + 18, 4), nameLength = little(b, at + 26, 2), extra = little(b, at + 28, 2);
    if (b.size() - at - 30 < nameLength) return "no central directory after the entries";
    const std::string name(reinterpret_cast<const char*>(b.data() + at + 30), nameLength);
    if (method != 0) return name + ": compressed (method " + std::to_string(method) + ")";
    // A zip date packs years since 1980, month and day: 0 * 512 + 1 * 32 + 1 = 33 for 1980-01-01.
    if (time != 0 || date != 33) return name + ": dated otherwise";
    if (extra != 0) return name + ": an extra field";
    // Strictly rising, so a repeated name fails as well.
    if (count > 0 && !(previous < name)) return name + " after " + previous;
    previous = name;
    ++count;
    // A 7-letter name with 100 bytes moves on by 137. The extra field needs no term, having just
    // been found to be 0.
    at += 30 + size_t(nameLength) + size_t(size);
    if (at > b.size()) return "no central directory after the entries";
  }
  return std::to_string(count) + " entries";
}

}  // namespace klshell
