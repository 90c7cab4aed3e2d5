// The self-tests' look into the Export sheet and its archives: an element by
// its accessibility id, and a ZIP archive read entry by entry, an entry that
// cannot be extracted kept by its name.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "shells/desktop/export/export_controller.h"
#include "shells/desktop/selftest/export/export_presses.h"
#include "shells/platform/files/file_posix.h"
#include "support/zip/zip_writer.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// Builds small archives, hands them to the self-tests' readers and checks what comes out, and
// looks up elements of a real Export sheet by accessibility id. The helper gives each entry its
// own name as its content, so a mix-up between entries shows in the bytes as well as in the names.
// Both readers fill a vector the caller owns; the file reader is tried on one that already holds
// entries, the byte reader on an empty one.
std::vector<klu::ZipEntry> entriesNamed(std::initializer_list<const char*> names) {
  std::vector<klu::ZipEntry> entries;
  for (const char* name : names) entries.push_back(klu::ZipEntry{name, std::vector<uint8_t>(name, name + std::strlen(name))});
  return entries;
}

TEST(ExportPresses, TheSheetsBuildIsFoundAndAShareItLacksIsNot) {
  auto controller = std::make_unique<ExportController>(nullptr, ExportHooks{}, 0);
  klu_view_resize(controller->view, 1280, 800);
  // All bits of -1 are set, so bit 0 can read clear below only if the lookup really wrote the
  // flags.
  int flags = -1;
  EXPECT_NE(findAccessElement(controller->view, "export.build", &flags), 0);
  EXPECT_EQ(flags & 1, 0) << "Build is enabled";
  flags = -7;
  EXPECT_EQ(findAccessElement(controller->view, "export.share", &flags), 0);
  EXPECT_EQ(flags, -7) << "the flags are left alone without a match";
  // A null view counts as no match, and the flags pointer may be null too.
  EXPECT_EQ(findAccessElement(nullptr, "export.build", nullptr), 0);
}

TEST(ExportPresses, AnArchiveIsAppendedInItsOrderAndWhatIsNoArchiveIsRefused) {
  klu::testing::TempDir dir;
  const std::vector<uint8_t> zip = klu::writeStoredZip(entriesNamed({"a", "b/c.txt", "d", "e.png", "f"}), 0);
  const std::string path = dir.path() + "/five.zip";
  ASSERT_TRUE(writeFileSafely(path, zip.data(), zip.size(), nullptr));
  std::vector<klu::ZipEntry> entries = entriesNamed({"kept", "too"});
  ASSERT_TRUE(readZipFile(path, entries));
  // Two entries were there and five are appended, so the archive's first lands at index 2 and its
  // last at index 6.
  ASSERT_EQ(entries.size(), 7u);
  EXPECT_EQ(entries[0].name, "kept");
  EXPECT_EQ(entries[2].name, "a");
  EXPECT_EQ(entries[3].name, "b/c.txt");
  EXPECT_EQ(std::string(entries[3].bytes.begin(), entries[3].bytes.end()), "b/c.txt");
  EXPECT_EQ(entries[6].name, "f");
  EXPECT_FALSE(readZipFile(dir.path() + "/missing.zip", entries));
  EXPECT_FALSE(readZipFile(dir.write("text.zip", "not an archive"), entries));
  EXPECT_EQ(entries.size(), 7u) << "what was read before stays";
}

TEST(ExportPresses, AnEntryStoredWithAMethodNoReaderKnowsKeepsItsNameAndNoBytes) {
  std::vector<uint8_t> zip = klu::writeStoredZip(entriesNamed({"first.txt", "odd.bin", "last.txt"}), 0);
  // The second entry's method becomes 6 (imploded, which no reader here extracts), in its
  // local header and in the central directory.
  int local = 0, central = 0;
  // The post-increments count every header but equal 1 only at the second, odd.bin. The method
  // field lies 8 bytes into a local header and 10 into a central directory entry; it is
  // little-endian and was 0 (stored), so changing its low byte is enough.
  for (size_t i = 0; i + 4 <= zip.size(); ++i) {
    if (std::memcmp(&zip[i], "PK\x03\x04", 4) == 0 && local++ == 1) zip[i + 8] = 6;
    if (std::memcmp(&zip[i], "PK\x01\x02", 4) == 0 && central++ == 1) zip[i + 10] = 6;
  }
  ASSERT_EQ(local, 3);
  ASSERT_EQ(central, 3);
  std::vector<klu::ZipEntry> entries;
  ASSERT_TRUE(readZipBytes(zip.data(), zip.size(), entries));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "first.txt");
  EXPECT_EQ(entries[1].name, "odd.bin");
  EXPECT_TRUE(entries[1].bytes.empty());
  EXPECT_EQ(entries[2].name, "last.txt");
  EXPECT_EQ(std::string(entries[2].bytes.begin(), entries[2].bytes.end()), "last.txt");
}

}  // namespace
}  // namespace klshell
