/*
 * Checks unzipAll and unzipOne on archives from two makers, the stored ZIP writer and a libzip
 * helper that deflates, and on copies whose bytes are changed at computed offsets. unzipAll
 * replaces whatever the output vector held. A refusal over limits leaves it empty, while a bad
 * entry further on leaves the entries read before it. The helpers locate and patch header fields
 * so that a single recorded value goes wrong and the rest stays intact.
 */
#include "support/zip/zip_reader.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/zip/zip_writer.h"
#include "tests/support/bytes_of.h"

namespace {

// 1980-01-01 00:00:00 UTC, the earliest time a ZIP entry's DOS date can hold.
constexpr int64_t k1980 = 315532800;

using klu::testing::bytesOf;

// The names are out of byte order, so a reader that sorted them would fail. The set also holds a
// folder, an empty file, a non-ASCII name and a size that needs more than 16 bits.
std::vector<klu::ZipEntry> sampleEntries() {
  std::vector<klu::ZipEntry> entries = {
      {"b.txt", bytesOf("second in byte order, first here")},
      {"assets/", {}},
      {"assets/empty.bin", {}},
      {"assets/caf\xc3\xa9.wav", std::vector<uint8_t>(100000)},
      {"a.txt", bytesOf("a")},
  };
  // Mixing in the higher byte makes neighbouring 256-byte blocks differ: index 0 gives 0, index
  // 256 gives 1. A block that is lost or swapped would therefore show.
  for (size_t i = 0; i < entries[3].bytes.size(); ++i) entries[3].bytes[i] = uint8_t(i ^ (i >> 8));
  return entries;
}

void expectSameEntries(const std::vector<klu::ZipEntry>& got, const std::vector<klu::ZipEntry>& want) {
  // The sizes must match before the loop indexes both vectors. A failed ASSERT leaves only this
  // helper, not the test that called it.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, want[i].name);
    EXPECT_EQ(got[i].bytes, want[i].bytes) << want[i].name;
  }
}

// A deflated archive written by libzip, as outside tools make them.
std::vector<uint8_t> deflatedArchive(const std::vector<klu::ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  // zip_close gives up the archive's reference to the source. This extra one keeps the buffer
  // alive so that it can be read back, and the zip_source_free below releases it.
  zip_source_keep(target);
  zip_t* za = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  for (const klu::ZipEntry& e : entries) {
    // The last argument 0 means libzip borrows the bytes. They are read when zip_close compresses
    // them, so the entries must live until then.
    zip_source_t* data = zip_source_buffer(za, e.bytes.data(), e.bytes.size(), 0);
    const zip_int64_t index = zip_file_add(za, e.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
  }
  std::vector<uint8_t> out;
  // Nothing is written before zip_close, so the buffer can only be read after it. If either call
  // fails the result stays empty.
  if (zip_close(za) == 0 && zip_source_open(target) == 0) {
    uint8_t buffer[4096];
    zip_int64_t n;
    while ((n = zip_source_read(target, buffer, sizeof buffer)) > 0) out.insert(out.end(), buffer, buffer + n);
    zip_source_close(target);
  }
  zip_source_free(target);
  zip_error_fini(&error);
  return out;
}

// Offset of the first central directory record.
size_t centralRecordAt(const std::vector<uint8_t>& archive) {
  // The first match counts, so this suits archives whose names and data do not contain these four
  // bytes. Without a match the result is the archive's size.
  const uint8_t signature[4] = {'P', 'K', 1, 2};
  return size_t(std::search(archive.begin(), archive.end(), signature, signature + 4) - archive.begin());
}

void putLe32(std::vector<uint8_t>& b, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(value >> (8 * i));
}

TEST(UnzipAll, GivesBackWhatTheWriterStoredInOrder) {
  const auto entries = sampleEntries();
  const auto archive = klu::writeStoredZip(entries, k1980);
  std::vector<klu::ZipEntry> out;
  ASSERT_TRUE(klu::unzipAll(archive.data(), archive.size(), out));
  expectSameEntries(out, entries);
}

TEST(UnzipAll, ReadsDeflatedArchives) {
  const auto entries = sampleEntries();
  const auto archive = deflatedArchive(entries);
  ASSERT_FALSE(archive.empty());
  std::vector<klu::ZipEntry> out;
  ASSERT_TRUE(klu::unzipAll(archive.data(), archive.size(), out));
  expectSameEntries(out, entries);
}

TEST(UnzipAll, EmptyArchiveGivesNoEntries) {
  const auto archive = klu::writeStoredZip({}, k1980);
  // The stale entry shows that the output is cleared even when there is nothing to put in it.
  std::vector<klu::ZipEntry> out = {{"stale", {1}}};
  EXPECT_TRUE(klu::unzipAll(archive.data(), archive.size(), out));
  EXPECT_TRUE(out.empty());
}

TEST(UnzipAll, RefusesWhatIsNotAnArchive) {
  const auto archive = klu::writeStoredZip({{"a", {1}}}, k1980);
  const std::string text = "just some text, not a ZIP archive at all";
  struct Case {
    const char* what;
    const uint8_t* data;
    size_t size;
  };
  // The null case gives a nonzero size and the empty case a real pointer, so each condition is
  // tested by itself.
  const Case cases[] = {
      {"null", nullptr, 10},
      {"no bytes", archive.data(), 0},
      {"text", reinterpret_cast<const uint8_t*>(text.data()), text.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<klu::ZipEntry> out = {{"stale", {1}}};
    EXPECT_FALSE(klu::unzipAll(c.data, c.size, out));
    EXPECT_TRUE(out.empty());
  }
}

TEST(UnzipAll, RefusesEveryTruncation) {
  const auto archive = klu::writeStoredZip({{"a.txt", bytesOf("abc")}, {"b.txt", bytesOf("defg")}}, k1980);
  // The end record stands last, so each shorter prefix lacks at least part of it.
  for (size_t cut = 1; cut < archive.size(); ++cut) {
    SCOPED_TRACE(cut);
    std::vector<klu::ZipEntry> out;
    EXPECT_FALSE(klu::unzipAll(archive.data(), cut, out));
  }
}

TEST(UnzipAll, RefusesABadCrcAndKeepsTheEntriesBeforeIt) {
  auto archive = klu::writeStoredZip({{"good.txt", bytesOf("fine")}, {"bad.txt", bytesOf("spoilt")}}, k1980);
  // Skips the first header (30), "good.txt" (8) and "fine" (4), then the second header (30) and
  // "bad.txt" (7), which lands on the first byte of "spoilt" at offset 79.
  const size_t badData = 30 + 8 + 4 + 30 + 7;
  ASSERT_EQ(archive[badData], 's');
  // The length stays the same, so only the checksum can tell the change.
  archive[badData] = 'S';
  std::vector<klu::ZipEntry> out;
  EXPECT_FALSE(klu::unzipAll(archive.data(), archive.size(), out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].name, "good.txt");
}

TEST(UnzipAll, RefusesAnArchiveOverTheLimitBeforeExtracting) {
  // The unpacked sizes add up to 600 + 400 = 1000, so a limit of 1000 passes and 999 fails. The
  // first entry alone would fit under 999, so the empty output shows that the sum is checked
  // before extraction.
  const std::vector<klu::ZipEntry> entries = {{"a", std::vector<uint8_t>(600, 1)}, {"b", std::vector<uint8_t>(400, 2)}};
  for (const auto& archive : {klu::writeStoredZip(entries, k1980), deflatedArchive(entries)}) {
    std::vector<klu::ZipEntry> out;
    EXPECT_TRUE(klu::unzipAll(archive.data(), archive.size(), out, {1000}));
    EXPECT_EQ(out.size(), 2u);
    EXPECT_FALSE(klu::unzipAll(archive.data(), archive.size(), out, {999}));
    EXPECT_TRUE(out.empty());
  }
}

TEST(UnzipAll, RefusesAnArchiveOfMoreEntriesThanAllowed) {
  // The folder counts as an entry too, which makes three.
  const std::vector<klu::ZipEntry> entries = {{"a", bytesOf("1")}, {"b/", {}}, {"c", bytesOf("3")}};
  const auto archive = klu::writeStoredZip(entries, k1980);
  klu::UnzipLimits limits;
  limits.maxEntries = 3;
  std::vector<klu::ZipEntry> out;
  EXPECT_TRUE(klu::unzipAll(archive.data(), archive.size(), out, limits));
  EXPECT_EQ(out.size(), 3u);
  limits.maxEntries = 2;
  EXPECT_FALSE(klu::unzipAll(archive.data(), archive.size(), out, limits));
  EXPECT_TRUE(out.empty());
}

TEST(UnzipAll, DefaultLimitIsGenerousButBounded) {
  EXPECT_GE(klu::UnzipLimits{}.maxTotalBytes, uint64_t(1) << 30);
  EXPECT_LT(klu::UnzipLimits{}.maxTotalBytes, uint64_t(1) << 40);
}

TEST(UnzipAll, RefusesADeflateBombOverTheLimit) {
  // 8 MiB of zeros shrink below 64 KiB, so only a limit on the unpacked size, here 1 MiB, can stop
  // them.
  const auto archive = deflatedArchive({{"zeros.bin", std::vector<uint8_t>(8 << 20)}});
  ASSERT_LT(archive.size(), 64u << 10);
  std::vector<klu::ZipEntry> out;
  EXPECT_FALSE(klu::unzipAll(archive.data(), archive.size(), out, {1 << 20}));
  EXPECT_TRUE(out.empty());
}

TEST(UnzipAll, RefusesRecordedSizesThatLie) {
  const std::vector<klu::ZipEntry> entries = {{"zeros.bin", std::vector<uint8_t>(1 << 20)}};
  struct Case {
    const char* what;
    std::vector<uint8_t> archive;
    uint32_t recordedSize;
  };
  const Case cases[] = {
      {"deflated, recorded smaller", deflatedArchive(entries), 1000},
      {"deflated, recorded larger", deflatedArchive(entries), 2 << 20},
      {"stored, recorded smaller", klu::writeStoredZip(entries, k1980), 1000},
      {"stored, recorded larger", klu::writeStoredZip(entries, k1980), 2 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<klu::ZipEntry> out;
    // The untouched archive must read first, so that the later refusal can only come from the
    // patched size. It also fills the output, which the second call then has to clear.
    ASSERT_TRUE(klu::unzipAll(c.archive.data(), c.archive.size(), out));
    std::vector<uint8_t> lying = c.archive;
    // The unpacked size stands at offset 24 of the central record. The local header and the data
    // keep their true values.
    putLe32(lying, centralRecordAt(lying) + 24, c.recordedSize);
    EXPECT_FALSE(klu::unzipAll(lying.data(), lying.size(), out));
    EXPECT_TRUE(out.empty());
  }
}

TEST(UnzipAll, KeepsNameBytesAsTheArchiveHoldsThem) {
  // Without the UTF-8 flag a reader may take names as code page 437; the
  // bytes must come back unconverted all the same.
  auto archive = klu::writeStoredZip({{"\x82t\xe9.txt", bytesOf("x")}}, k1980);
  // The UTF-8 flag is bit 11 of the flags, which lies in the second flag byte: offset 7 in the
  // local header and 9 in the central record. Both are cleared so that the two headers agree.
  archive[7] = 0;
  archive[centralRecordAt(archive) + 9] = 0;
  std::vector<klu::ZipEntry> out;
  ASSERT_TRUE(klu::unzipAll(archive.data(), archive.size(), out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].name, "\x82t\xe9.txt");
}

TEST(UnzipOne, GivesAFolderNoBytesEvenWhenItsRecordCarriesSome) {
  // Read alone or with the rest, an entry is the same: a folder named so
  // holds nothing, whatever bytes an archive puts under it.
  // The writer stores no such folder, so its name is given the slash after.
  auto archive = klu::writeStoredZip({{"notes_", bytesOf("hidden")}, {"a.txt", bytesOf("a")}}, k1980);
  const std::string_view plain = "notes_";
  // The name stands in the local header and again in the central directory, so the loop patches
  // each place. Moving on by 5 reaches the underscore; the length does not change, so the offsets
  // stay right, and the checksum covers only the data.
  for (auto at = archive.begin(); (at = std::search(at, archive.end(), plain.begin(), plain.end())) != archive.end();)
    *(at += 5) = '/';
  std::vector<klu::ZipEntry> all;
  ASSERT_TRUE(klu::unzipAll(archive.data(), archive.size(), all));
  expectSameEntries(all, {{"notes/", {}}, {"a.txt", bytesOf("a")}});
  for (const klu::ZipEntry& entry : all) {
    std::vector<uint8_t> alone = bytesOf("stale");
    // The return value 1 means the entry was read. The stale bytes must go even for the folder,
    // whose result is empty.
    EXPECT_EQ(klu::unzipOne(archive.data(), archive.size(), entry.name.c_str(), 1 << 20, alone), 1);
    EXPECT_EQ(alone, entry.bytes) << entry.name;
  }
}

}  // namespace
