/*
 * Tests the stored ZIP writer from its byte layout up to whole archives read by libzip and
 * Python's zipfile, along with the DOS time conversion and the size bookkeeping it relies on.
 * Small archives are compared byte for byte, larger ones through the outside readers. The limits
 * are checked on StoredZipLayout, which only counts bytes, so that sizes of 4 GiB need no such
 * memory. A refused archive comes back as an empty vector.
 */
#include "support/zip/zip_writer.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

#include "support/sha256.h"
#include "support/zip/zip_dos_time.h"
#include "tests/support/bytes_of.h"
#include "tests/support/outside_oracle.h"

namespace {

// 1980-01-01 00:00:00 UTC. DOS years count from 1980 but months and days from 1, so the date field
// is 0x0021 and the time field 0.
constexpr int64_t kDosEpoch = 315532800;

using klu::testing::bytesOf;

uint32_t le32At(const std::vector<uint8_t>& b, size_t at) {
  // Each byte is widened to uint32_t before the shift, as a byte of 0x80 or more shifted by 24
  // would not fit a signed int. The caller must leave four bytes from the offset on.
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

std::vector<klu::ZipEntry> projectEntries() {
  std::vector<klu::ZipEntry> entries = {
      {"settings.keltoproj", bytesOf("{\n  \"name\": \"Demo\"\n}\n")},
      {"empty.txt", {}},
      {"scripts/main.py", bytesOf("def update():\n    pass\n")},
      {"sprites/caf\xc3\xa9.png", {}},
  };
  // 70000 bytes need more than 16 bits in the size fields, so a writer that cut them to two bytes
  // would be caught.
  entries[3].bytes.resize(70000);
  for (size_t i = 0; i < entries[3].bytes.size(); ++i) entries[3].bytes[i] = uint8_t(i * 31 + 7);
  return entries;
}

TEST(StoredZipWriter, NoEntriesGiveTheBareEndRecord) {
  // An empty archive is just the 22-byte end record, with its counts, sizes, offset and comment
  // length at zero.
  std::vector<uint8_t> expected(22, 0);
  expected[0] = 'P', expected[1] = 'K', expected[2] = 5, expected[3] = 6;
  EXPECT_EQ(klu::writeStoredZip({}, kDosEpoch), expected);
}

TEST(StoredZipWriter, OneEntryIsLaidOutByteForByte) {
  // Numbers are little-endian: the flags 0x0800 mark the name as UTF-8, and the checksum of "abc",
  // 0x352441C2, starts with C2. The local part takes 30 + 5 + 3 = 38 bytes and the directory 46 +
  // 5 = 51, and the end record repeats both numbers. With its own 22 bytes the total is 111.
  const std::vector<uint8_t> expected = {
      // local header, name, data
      'P', 'K', 3, 4, 20, 0, 0x00, 0x08, 0, 0, 0x00, 0x00, 0x21, 0x00, 0xC2, 0x41, 0x24, 0x35,
      3, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0, 'a', '.', 't', 'x', 't', 'a', 'b', 'c',
      // central directory record and name, at offset 38
      'P', 'K', 1, 2, 0x15, 0x03, 20, 0, 0x00, 0x08, 0, 0, 0x00, 0x00, 0x21, 0x00,
      0xC2, 0x41, 0x24, 0x35, 3, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0x00, 0x00, 0xA4, 0x81, 0, 0, 0, 0, 'a', '.', 't', 'x', 't',
      // end record: one entry, directory of 51 bytes at 38
      'P', 'K', 5, 6, 0, 0, 0, 0, 1, 0, 1, 0, 51, 0, 0, 0, 38, 0, 0, 0, 0, 0,
  };
  ASSERT_EQ(expected.size(), 111u);
  EXPECT_EQ(klu::writeStoredZip({{"a.txt", bytesOf("abc")}}, kDosEpoch), expected);
}

TEST(StoredZipWriter, EmptyEntryHasCrcAndSizesZero) {
  const auto archive = klu::writeStoredZip({{"e", {}}}, kDosEpoch);
  ASSERT_EQ(archive.size(), 30u + 1 + 46 + 1 + 22);
  // The local header holds the checksum at offset 14, the packed size at 18 and the unpacked size
  // at 22.
  EXPECT_EQ(le32At(archive, 14), 0u);
  EXPECT_EQ(le32At(archive, 18), 0u);
  EXPECT_EQ(le32At(archive, 22), 0u);
  EXPECT_EQ(archive[30], 'e');
}

TEST(StoredZipWriter, SameEntriesAndTimeGiveTheSameBytes) {
  const auto entries = projectEntries();
  EXPECT_EQ(klu::writeStoredZip(entries, kDosEpoch), klu::writeStoredZip(entries, kDosEpoch));
  // DOS times count in steps of two seconds, so a shift of 2 is the smallest that is sure to
  // change the bytes.
  EXPECT_NE(klu::writeStoredZip(entries, kDosEpoch), klu::writeStoredZip(entries, kDosEpoch + 2));
}

TEST(DosDateTime, ConvertsAndClampsIntoTheDosRange) {
  struct Case {
    int64_t unix;
    uint16_t date, time;
  };
  // Clamping changes only the year; month, day and time stay. 2024-02-29 packs as 44 << 9 | 2 << 5
  // | 29 = 0x585D, and 13:45:31 as 13 << 11 | 45 << 5 | 15 = 0x6DAF, since 31 seconds halve to 15.
  const Case cases[] = {
      {315532800, 0x0021, 0x0000},   // 1980-01-01 00:00:00
      {0, 0x0021, 0x0000},           // 1970 is clamped to 1980
      {4102444800, 0xEE21, 0x0000},  // 2100-01-01 becomes 2099-01-01
      {-1, 0x019F, 0xBF7D},          // 1969-12-31 23:59:59, seconds halved
      {172059630, 0x00CF, 0x528F},   // 1975-06-15 10:20:30
      {5685638400, 0xEE64, 0x0000},  // 2150-03-04
      {1709214331, 0x585D, 0x6DAF},  // 2024-02-29 13:45:31
      {4102444799, 0xEF9F, 0xBF7D},  // 2099-12-31 23:59:59
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unix);
    uint16_t date = 0, time = 0;
    klu::dosDateTime(c.unix, &date, &time);
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(time, c.time);
  }
}

TEST(DosDateTime, ExtremeTimesStayInRange) {
  for (int64_t t : {INT64_MIN, INT64_MIN + 1, INT64_MAX, int64_t(-86400) * 1000000}) {
    uint16_t date = 0, time = 0;
    klu::dosDateTime(t, &date, &time);
    // The year field may reach 2099 - 1980 = 119 and no more, however far off the time is.
    EXPECT_LE(date >> 9, 119);
    EXPECT_LT(time >> 11, 24);
  }
}

TEST(StoredZipWriter, ArchiveReadsBackThroughLibzip) {
  const auto entries = projectEntries();
  const auto archive = klu::writeStoredZip(entries, 1709214331);
  zip_error_t error;
  zip_error_init(&error);
  // The last argument 0 leaves the bytes with the vector, so the archive must outlive the libzip
  // handle.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  ASSERT_NE(source, nullptr);
  // ZIP_CHECKCONS makes libzip apply stricter checks, among them that local headers agree with the
  // central directory.
  zip_t* za = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  ASSERT_NE(za, nullptr) << zip_error_strerror(&error);
  ASSERT_EQ(zip_get_num_entries(za, 0), zip_int64_t(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].name);
    zip_stat_t st;
    // ZIP_FL_ENC_RAW returns the name bytes unconverted, so they can be compared with what was
    // given to the writer.
    ASSERT_EQ(zip_stat_index(za, i, ZIP_FL_ENC_RAW, &st), 0);
    EXPECT_EQ(std::string(st.name), entries[i].name);
    EXPECT_EQ(st.size, entries[i].bytes.size());
    EXPECT_EQ(st.comp_size, entries[i].bytes.size());
    EXPECT_EQ(st.comp_method, ZIP_CM_STORE);
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    ASSERT_EQ(zip_file_get_external_attributes(za, i, 0, &opsys, &attributes), 0);
    EXPECT_EQ(opsys, ZIP_OPSYS_UNIX);
    // The upper 16 bits hold the Unix mode: 0x81A4 is octal 100644, a regular file that its owner
    // may write and others may read.
    EXPECT_EQ(attributes, 0x81A40000u);
    // The spare byte lets a read that returns too much show up in the count, and gives the empty
    // entries a real buffer.
    std::vector<uint8_t> content(entries[i].bytes.size() + 1);
    zip_file_t* file = zip_fopen_index(za, i, 0);
    ASSERT_NE(file, nullptr);
    const zip_int64_t n = zip_fread(file, content.data(), content.size());
    zip_fclose(file);
    ASSERT_EQ(n, zip_int64_t(entries[i].bytes.size()));
    content.resize(size_t(n));
    EXPECT_EQ(content, entries[i].bytes);
  }
  // Closes the archive without writing and frees the source along with it.
  zip_discard(za);
  zip_error_fini(&error);
}

TEST(StoredZipWriter, PythonZipfileReadsTheArchive) {
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 not found; the zipfile cross-check needs it";
  const auto entries = projectEntries();
  const auto archive = klu::writeStoredZip(entries, 1709214331);
  klu::testing::TempDir dir;
  const std::string path = dir.write("package.kelto", archive.data(), archive.size());
  const char* script = R"(
import hashlib, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    for i in z.infolist():
        data = z.read(i)
        print(i.filename, i.compress_type, i.file_size, i.date_time, i.create_system,
              oct(i.external_attr >> 16), i.flag_bits, hashlib.sha256(data).hexdigest())
)";
  const auto output = klu::testing::runPython(dir, script, {path});
  ASSERT_TRUE(output.has_value());
  std::string expected;
  for (const klu::ZipEntry& e : entries) {
    // After the name come method 0 (stored), the size, the time, system 3 (Unix), the mode and the
    // flags, where 2048 is the UTF-8 bit. The time was given with 31 seconds and reads back as 30,
    // since the field keeps only even seconds.
    expected += e.name + " 0 " + std::to_string(e.bytes.size()) + " (2024, 2, 29, 13, 45, 30) 3 0o100644 2048 " +
                klu::sha256Hex(e.bytes.data(), e.bytes.size()) + "\n";
  }
  EXPECT_EQ(*output, expected);
}

TEST(StoredZipWriter, RefusesMoreThan65535Entries) {
  // The end record counts entries in 16 bits, so 65535 is the largest number it can state.
  std::vector<klu::ZipEntry> entries(65535);
  for (size_t i = 0; i < entries.size(); ++i) entries[i].name = std::to_string(i);
  const auto archive = klu::writeStoredZip(entries, kDosEpoch);
  ASSERT_FALSE(archive.empty());
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_t* za = zip_open_from_source(source, ZIP_RDONLY, &error);
  ASSERT_NE(za, nullptr);
  EXPECT_EQ(zip_get_num_entries(za, 0), 65535);
  zip_discard(za);
  zip_error_fini(&error);

  entries.push_back({"one too many", {}});
  // Even an archive without entries takes 22 bytes, so an empty result can only mean refusal.
  EXPECT_TRUE(klu::writeStoredZip(entries, kDosEpoch).empty());
}

TEST(StoredZipWriter, RefusesNamesLongerThan65535Bytes) {
  // The name length is a 16-bit field as well, so 65535 bytes must pass and one more must not.
  EXPECT_FALSE(klu::writeStoredZip({{std::string(65535, 'n'), {}}}, kDosEpoch).empty());
  EXPECT_TRUE(klu::writeStoredZip({{std::string(65536, 'n'), {}}}, kDosEpoch).empty());
}

TEST(StoredZipLayout, RefusesSizesAndOffsetsBeyondThe32BitFields) {
  struct Step {
    uint64_t nameBytes, dataBytes;
    bool fits;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const uint64_t max = klu::kStoredZipMaxField;
  // A one-byte name adds 30 + 1 bytes to the local part, so max - 31 bytes of data end exactly at
  // the bound, and after that even an empty entry is refused. In the last case 3 GiB plus 2 GiB go
  // over, yet the 1 MiB entry that follows still fits.
  const Case cases[] = {
      {"an entry of 4 GiB", {{1, uint64_t(1) << 32, false}}},
      {"an entry whose size reads as the ZIP64 marker", {{1, 0xFFFFFFFF, false}}},
      {"local part exactly at the bound", {{1, max - 31, true}, {0, 0, false}}},
      {"local part one byte over", {{1, max - 30, false}}},
      {"second entry past 4 GiB of offsets", {{5, 3u << 30, true}, {5, 2u << 30, false}, {5, 1u << 20, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    klu::StoredZipLayout layout;
    for (const Step& s : c.steps) {
      // The copy shows that a refused entry leaves all three counters as they were, so the layout
      // can be used further.
      const klu::StoredZipLayout before = layout;
      EXPECT_EQ(klu::addStoredZipEntry(layout, s.nameBytes, s.dataBytes), s.fits);
      if (s.fits) {
        EXPECT_EQ(layout.entries, before.entries + 1);
        EXPECT_EQ(layout.localBytes, before.localBytes + 30 + s.nameBytes + s.dataBytes);
        EXPECT_EQ(layout.centralBytes, before.centralBytes + 46 + s.nameBytes);
      } else {
        EXPECT_EQ(layout.entries, before.entries);
        EXPECT_EQ(layout.localBytes, before.localBytes);
        EXPECT_EQ(layout.centralBytes, before.centralBytes);
      }
    }
  }
}

TEST(StoredZipLayout, CentralDirectoryMustFitToo) {
  // 65535 names of 65535 bytes would make a central directory above 4 GiB.
  klu::StoredZipLayout layout;
  layout.entries = 100;
  // A ten-byte name adds 46 + 10 bytes to the directory, which would end one byte past the bound.
  // The local part is still empty, so only the directory can cause the refusal; one byte less
  // lands exactly on the bound.
  layout.centralBytes = klu::kStoredZipMaxField - 46 - 10 + 1;
  EXPECT_FALSE(klu::addStoredZipEntry(layout, 10, 0));
  layout.centralBytes -= 1;
  EXPECT_TRUE(klu::addStoredZipEntry(layout, 10, 0));
}

TEST(AppendLe32, WritesLeastSignificantByteFirst) {
  // The byte already there must stay in front, as the function appends.
  std::vector<uint8_t> out = {9};
  klu::appendLe32(out, 0x04030201);
  EXPECT_EQ(out, (std::vector<uint8_t>{9, 1, 2, 3, 4}));
}

}  // namespace
