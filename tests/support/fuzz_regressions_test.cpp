// Inputs the fuzz targets found faults with, kept as ordinary cases: each
// names the behaviour that was broken.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/zip/zip_reader.h"
#include "support/zip/zip_writer.h"

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(FuzzRegressions, StoredZipNamesOfAnyBytesButNulReadBack) {
  // Flagged as UTF-8, a control byte or a broken sequence made the reader
  // refuse the whole archive.
  const std::vector<std::string> names = {"\x01", "\xff", "\xc3", "a\xe2\x82", "\xc3\xa9\x01",
                                          "\x1f/x", "tab\there", "caf\xc3\xa9/\xc3\xbc.txt", ""};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::vector<klu::ZipEntry> entries = {{name, bytesOf("data")}, {"b", {}}};
    const std::vector<uint8_t> archive = klu::writeStoredZip(entries, 1700000000);
    ASSERT_FALSE(archive.empty());
    std::vector<klu::ZipEntry> back;
    ASSERT_TRUE(klu::unzipAll(archive.data(), archive.size(), back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, name);
    EXPECT_EQ(back[0].bytes, entries[0].bytes);
    EXPECT_EQ(back[1].name, "b");
  }
}

TEST(FuzzRegressions, StoredZipRefusesWhatWouldNotReadBack) {
  // A NUL cut the name short on reading; a directory's bytes were dropped.
  const std::vector<std::vector<klu::ZipEntry>> cases = {
      {{std::string("sub/b.\x01\0`", 9), bytesOf("x")}},
      {{"a.txt", bytesOf("x")}, {"dir/", bytesOf("lost")}},
      {{"/", bytesOf("y")}},
  };
  for (const auto& entries : cases) EXPECT_TRUE(klu::writeStoredZip(entries, 0).empty());
  EXPECT_FALSE(klu::writeStoredZip({{"dir/", {}}}, 0).empty());
}

}  // namespace
