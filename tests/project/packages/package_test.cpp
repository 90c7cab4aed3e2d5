/*
 * Opens and saves project packages, which are ZIP archives, and checks what gets through in each
 * direction. Archives built by zipOf(), some then damaged or given false sizes, are read through
 * openInto(); its result is the number of files loaded, and lastOpening() tells why the whole
 * archive was refused or which entries were dropped. On the way out, archive() gives the
 * compressed form and reproduciblePackage() the stored one with repeatable bytes. The last tests
 * send packages through both directions and then to Python's zipfile and unzip as outside readers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "project/session/session.h"
#include "support/zip/zip_reader.h"
#include "support/zip/zip_writer.h"
#include "tests/project/project_fixture.h"
#include "tests/support/outside_oracle.h"

namespace {

using klu::game::Session;
using project_test::bytesOf;
using project_test::putText;
using project_test::textOf;

std::vector<std::string> entryNames(const std::vector<uint8_t>& zip) {
  std::vector<klu::ZipEntry> entries;
  EXPECT_TRUE(klu::unzipAll(zip.data(), zip.size(), entries));
  std::vector<std::string> names;
  for (const klu::ZipEntry& e : entries) names.push_back(e.name);
  return names;
}

// Stored entries keep their content uncompressed, so tests can find and patch bytes at known
// places.
std::vector<uint8_t> zipOf(const std::vector<klu::ZipEntry>& entries) { return klu::writeStoredZip(entries, 315532800); }

int openInto(Session& s, const char* prefix, const std::vector<uint8_t>& zip) {
  return s.openArchive(prefix, zip.data(), uint32_t(zip.size()));
}

TEST(PackageReader, SkipsMacFoldersAndDirectoryEntries) {
  Session s;
  const auto zip = zipOf({{"__MACOSX/._main.py", bytesOf("junk")}, {"main.py", bytesOf("x = 1\n")}, {"sprites/", {}}});
  EXPECT_EQ(openInto(s, nullptr, zip), 1);
  EXPECT_EQ(project_test::pathsOf(s), std::vector<std::string>{"main.py"});
}

TEST(PackageReader, PrefixLoadsIntoAFolderWithoutPackageFolderEntries) {
  const auto zip = zipOf({{"tree.png", bytesOf("T")}, {"art/leaf.png", bytesOf("L")}});
  Session linked;
  EXPECT_EQ(openInto(linked, "forest/", zip), 2);
  EXPECT_EQ(project_test::pathsOf(linked), (std::vector<std::string>{"forest/art/leaf.png", "forest/tree.png"}));
  EXPECT_FALSE(linked.isPackageFolderEntry("forest/art/leaf.png"));
  // Files loaded under a prefix stay out of the saved archive; with the empty prefix below,
  // art/leaf.png is marked as belonging to the package and is written out again.
  EXPECT_EQ(entryNames(linked.archive()), std::vector<std::string>{});

  Session own;
  EXPECT_EQ(openInto(own, "", zip), 2);
  EXPECT_TRUE(own.isPackageFolderEntry("art/leaf.png"));
  EXPECT_EQ(entryNames(own.archive()), (std::vector<std::string>{"art/leaf.png", "tree.png"}));
}

TEST(PackageReader, RefusesNamesThatCouldLeaveTheProjectFolder) {
  const char* unsafe[] = {"/etc/passwd", "../up.txt", "a/../../b.txt", "a\\b.txt", "C:/x.txt", "c:x.txt",
                          "CON.png",     "a/./b.txt", "a//b.txt"};
  for (const char* name : unsafe) {
    SCOPED_TRACE(name);
    Session s;
    // An unusable name costs only its own entry: ok.txt beside it still loads.
    EXPECT_EQ(openInto(s, nullptr, zipOf({{name, bytesOf("bad")}, {"ok.txt", bytesOf("ok")}})), 1);
    EXPECT_EQ(project_test::pathsOf(s), std::vector<std::string>{"ok.txt"});
  }
  Session s;
  // a.txt is fine by itself; the prefix turns it into ../a.txt, so the check has to cover the
  // joined path.
  EXPECT_EQ(openInto(s, "../", zipOf({{"a.txt", bytesOf("x")}})), 0);
  EXPECT_TRUE(s.files().empty());
}

TEST(PackageReader, RefusesArchivesWhoseSizesPassTheBounds) {
  // A stored archive whose records claim one entry of nearly 4 GiB.
  std::vector<uint8_t> zip = zipOf({{"big.bin", bytesOf("abcd")}});
  // Offset of the central directory: a 30-byte local header, 7 bytes of name and 4 of content make
  // 41.
  const size_t central = 30 + 7 + 4;
  // The unpacked size is at byte 22 of the local header and, for the central record, at byte 41 +
  // 24 = 65. The four bytes, lowest first, make 0xFFFFFFF0.
  for (size_t field : {size_t(22), size_t(central + 24)}) {
    zip[field] = 0xF0, zip[field + 1] = 0xFF, zip[field + 2] = 0xFF, zip[field + 3] = 0xFF;
  }
  Session s;
  putText(s, "keep.txt", "k");
  EXPECT_EQ(openInto(s, nullptr, zip), 0);
  EXPECT_EQ(project_test::pathsOf(s), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(s.openArchive(nullptr, nullptr, 10), 0);
  const std::vector<uint8_t> notZip = bytesOf("PK not really");
  EXPECT_EQ(openInto(s, nullptr, notZip), 0);
  // Still 2 after three refused openings, just as after a single one in the refusal cases further
  // down: a refusal doesn't count as a change.
  EXPECT_EQ(s.revision(), 2);
}

// Makes the records of the stored archive's `index`-th entry claim `size`
// unpacked bytes, in its local header and in the central directory, as an
// archive holding a large (or bomb) entry would; the bytes behind stay few.
void claimSize(std::vector<uint8_t>& zip, int index, uint32_t size) {
  // Finds a record by scanning for its signature instead of following the archive's structure, so
  // no name or content may contain the same four bytes.
  auto patch = [&](const char* signature, size_t field) {
    int seen = 0;
    for (size_t at = 0; at + 4 <= zip.size(); ++at) {
      // seen++ runs only when the signature matches, because || stops early; with index 1 the
      // first match is passed over and the second is used.
      if (std::memcmp(zip.data() + at, signature, 4) != 0 || seen++ != index) continue;
      // Lowest byte first, as ZIP stores numbers: 600 MiB is 0x25800000 and is written as 00 00 80
      // 25.
      for (int b = 0; b < 4; ++b) zip[at + field + size_t(b)] = uint8_t(size >> (8 * b));
      return;
    }
    FAIL() << "no entry " << index;
  };
  patch("PK\x03\x04", 22);
  patch("PK\x01\x02", 24);
}

constexpr uint32_t kMiB = 1u << 20;
// The literal is split after \x9C because the b of "big" is a hex digit and would be read as part
// of the escape.
const std::string kBigLeftOut =
    "\xE2\x80\x9C" "big.bin\xE2\x80\x9D was left out: it is larger than 512 MiB, the most one file of a package may hold.";

TEST(PackageReader, AnEntryPastTheBoundIsLeftOutAndSaidAndTheRestIsRead) {
  std::vector<uint8_t> zip = zipOf({{"big.bin", bytesOf("abcd")}, {"main.py", bytesOf("x = 1\n")}});
  claimSize(zip, 0, 600 * kMiB);
  Session s;
  EXPECT_EQ(openInto(s, nullptr, zip), 1);
  EXPECT_EQ(project_test::pathsOf(s), std::vector<std::string>{"main.py"});
  EXPECT_EQ(s.lastOpening().refusal, "");
  ASSERT_EQ(s.lastOpening().dropped.size(), 1u);
  EXPECT_EQ(s.lastOpening().dropped[0].name, "big.bin");
  EXPECT_EQ(s.lastOpening().dropped[0].reason, kBigLeftOut);
  // The same entry at the bound itself is no problem of size.
  std::vector<uint8_t> atBound = zipOf({{"big.bin", bytesOf("abcd")}});
  claimSize(atBound, 0, 512 * kMiB);
  Session other;
  // The limit includes 512 MiB, so the entry passes the size check; it is still left out, since
  // four bytes of content can't satisfy the size claimed.
  EXPECT_EQ(openInto(other, nullptr, atBound), 0);
  ASSERT_EQ(other.lastOpening().dropped.size(), 1u);
  EXPECT_NE(other.lastOpening().dropped[0].reason.find("damaged"), std::string::npos);
}

TEST(PackageReader, RefusalsSayWhyAndLeaveTheSessionAsItWas) {
  const std::vector<uint8_t> whole = zipOf({{"main.py", bytesOf("x = 1\n")}, {"notes.md", bytesOf("# hi\n")}});
  std::vector<uint8_t> bomb =
      zipOf({{"a", bytesOf("1")}, {"b", bytesOf("2")}, {"c", bytesOf("3")}, {"d", bytesOf("4")}, {"e", bytesOf("5")}});
  // 500 MiB each is under the limit for one file; only the sum, 5 x 500 = 2500, passes 2048.
  for (int i = 0; i < 5; ++i) claimSize(bomb, i, 500 * kMiB);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* refusal;
  };
  // Starting with "PK" is not enough to count as a ZIP. The truncated case does begin like one but
  // has lost the end of its directory, so it gets a different message.
  const Case cases[] = {
      {"text", bytesOf("print('not a package')\n"), "This file isn't a Kelto package: it isn't a ZIP archive."},
      {"PK text", bytesOf("PK not really"), "This file isn't a Kelto package: it isn't a ZIP archive."},
      {"truncated", std::vector<uint8_t>(whole.begin(), whole.begin() + long(whole.size() / 2)),
       "The package is cut short or damaged, so none of its files could be read."},
      {"zip bomb", bomb,
       "The package says it unpacks to more than 2048 MiB, more than a project may hold, so it wasn't opened."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    putText(s, "keep.txt", "k");
    EXPECT_EQ(openInto(s, nullptr, c.bytes), 0);
    EXPECT_EQ(s.lastOpening().refusal, c.refusal);
    EXPECT_TRUE(s.lastOpening().dropped.empty());
    EXPECT_EQ(project_test::pathsOf(s), std::vector<std::string>{"keep.txt"});
    EXPECT_EQ(s.revision(), 2u);
  }
  Session s;
  EXPECT_EQ(s.openArchive(nullptr, nullptr, 10), 0);
  EXPECT_EQ(s.lastOpening().refusal, "This file isn't a Kelto package: it isn't a ZIP archive.");
  EXPECT_EQ(openInto(s, nullptr, whole), 2);
  // The earlier refusal on this session is gone: lastOpening() describes the latest opening only.
  EXPECT_EQ(s.lastOpening().refusal, "");
  EXPECT_TRUE(s.lastOpening().dropped.empty());
}

TEST(PackageReader, EveryDroppedEntryIsListedWithItsReason) {
  std::vector<uint8_t> zip = zipOf({{"../up.txt", bytesOf("bad")},
                                    {"Hero.png", bytesOf("H")},
                                    {"damaged.txt", bytesOf("abcdef")},
                                    {"hero.png", bytesOf("h")},
                                    {"ok.txt", bytesOf("ok")}});
  // One byte of the stored content changed: its CRC no longer matches.
  const std::string marker = "abcdef";
  // Works because the content is stored as it is and none of the names contains "abcdef", so the
  // first match is the content itself.
  auto at = std::search(zip.begin(), zip.end(), marker.begin(), marker.end());
  ASSERT_NE(at, zip.end());
  *at = 'X';
  Session s;
  EXPECT_EQ(openInto(s, nullptr, zip), 2);
  EXPECT_EQ(project_test::pathsOf(s), (std::vector<std::string>{"Hero.png", "ok.txt"}));
  const auto& dropped = s.lastOpening().dropped;
  ASSERT_EQ(dropped.size(), 3u);
  // The list isn't in archive order: the damaged entry comes ahead of ../up.txt, although that one
  // is first in the archive.
  EXPECT_EQ(dropped[0].name, "damaged.txt");
  EXPECT_EQ(dropped[0].reason, "\xE2\x80\x9C" "damaged.txt\xE2\x80\x9D was left out: it is damaged, its content "
                               "doesn't match the package's record of it.");
  EXPECT_EQ(dropped[1].name, "../up.txt");
  EXPECT_EQ(dropped[1].reason, s.pathProblem("../up.txt"));
  EXPECT_NE(dropped[1].reason.find("can't be a project file: a project path is relative"), std::string::npos);
  // Of two names that differ only by case, the one earlier in the archive stays.
  EXPECT_EQ(dropped[2].name, "hero.png");
  EXPECT_EQ(dropped[2].reason, "\"Hero.png\" and \"hero.png\" differ only by case: one folder cannot hold both");
}

TEST(PackageWriter, SavingRefusesWhatOpeningWouldNotReadBack) {
  using klu::game::packageSaveProblem;
  const uint64_t mib = kMiB;
  EXPECT_EQ(packageSaveProblem({{"main.py", 10}, {"big.bin", 512 * mib}}), "");
  EXPECT_EQ(packageSaveProblem({{"main.py", 10}, {"big.bin", 600 * mib}}),
            "\xE2\x80\x9C" "big.bin\xE2\x80\x9D is larger than 512 MiB, the most one file of a package may hold, "
            "so the project can't be saved as a package. Make the file smaller or take it out of the project.");
  EXPECT_EQ(packageSaveProblem({{"a", 500 * mib}, {"b", 500 * mib}, {"c", 500 * mib}, {"d", 500 * mib}, {"e", 500 * mib}}),
            "The project's files come to more than 2048 MiB, the most a package may hold, so it can't be saved as a "
            "package.");
  // 4 x 512 is exactly 2048, so the limit on the total is inclusive, like the one on a single
  // file.
  EXPECT_EQ(packageSaveProblem({{"a", 512 * mib}, {"b", 512 * mib}, {"c", 512 * mib}, {"d", 512 * mib}}), "");
  // "dir/" belongs here because a name ending in a slash reads back as a directory entry, which
  // opening skips.
  for (const char* unsafe : {".origin/../../evil.txt", "..\\..\\evil.txt", "/evil.txt", "CON.png", "dir/"}) {
    SCOPED_TRACE(unsafe);
    EXPECT_EQ(packageSaveProblem({{unsafe, 1}}), klu::game::unsafePathProblem(unsafe));
    EXPECT_NE(packageSaveProblem({{unsafe, 1}}), "");
  }
  // A saved project opens again with every file.
  Session s;
  for (const char* p : {"main.py", ".origin/main.py.txt", "notes.md"}) putText(s, p, p);
  const std::vector<uint8_t> saved = s.archive();
  EXPECT_EQ(s.packageProblem(), "");
  Session back;
  EXPECT_EQ(openInto(back, nullptr, saved), 3);
}

TEST(PackageWriter, ArchiveAndReproduciblePackageKeepTheirFiles) {
  Session s;
  for (const char* p : {"main.py", "notes/list.txt", ".origin/main.py.txt", ".origin/a/b.txt", ".credits.json",
                        ".hidden", "instruments/001.sf2", "instruments/deep/x.sf2"})
    putText(s, p, p);
  // notes/list.txt and instruments/deep/x.sf2 are left out. Folders are kept only in special
  // cases: .origin also at depth, instruments just one level down.
  EXPECT_EQ(entryNames(s.archive()), (std::vector<std::string>{".credits.json", ".hidden", ".origin/a/b.txt",
                                                               ".origin/main.py.txt", "instruments/001.sf2",
                                                               "main.py"}));
  // Stricter than archive(): .hidden and the nested .origin file are left out too.
  EXPECT_EQ(entryNames(s.reproduciblePackage()),
            (std::vector<std::string>{".credits.json", ".origin/main.py.txt", "instruments/001.sf2", "main.py"}));
}

TEST(PackageWriter, SettingsLeaveWithTheirStampAndTheSessionKeepsItsOwn) {
  Session s;
  const std::string stored = R"({"title": "T"})";
  putText(s, "settings.keltoproj", stored);
  putText(s, "level.tilemap", R"({"things": [{"name": "coin"}]})");
  std::vector<klu::ZipEntry> entries;
  const auto& zip = s.reproduciblePackage();
  ASSERT_TRUE(klu::unzipAll(zip.data(), zip.size(), entries));
  ASSERT_EQ(entries.back().name, "settings.keltoproj");
  const std::string written(entries.back().bytes.begin(), entries.back().bytes.end());
  EXPECT_NE(written.find("\"needs\" : \"26.8\""), std::string::npos) << written;
  EXPECT_EQ(textOf(s.fileBytes("settings.keltoproj")), stored);
  EXPECT_EQ(s.versionNeeds().feature, "tilemap:things");

  Session broken;
  putText(broken, "settings.keltoproj", "not json {");
  const auto& brokenZip = broken.reproduciblePackage();
  ASSERT_TRUE(klu::unzipAll(brokenZip.data(), brokenZip.size(), entries));
  // Settings that can't be parsed can't be stamped, so they are packed byte for byte instead of
  // stopping the save.
  EXPECT_EQ(std::string(entries[0].bytes.begin(), entries[0].bytes.end()), "not json {");
}

TEST(PackageWriter, NeededVersionComesFromTheStoredStamp) {
  Session s;
  EXPECT_EQ(s.neededVersion(), "");
  putText(s, "settings.keltoproj", R"({"kelto": {"needs": "27.0", "wrote": "27.0"}})");
  EXPECT_EQ(s.neededVersion(), "27.0");
  putText(s, "settings.keltoproj", R"({"kelto": {"needs": "26.8", "wrote": "26.7"}})");
  // 26.8 gives an empty answer, just as missing settings do, while 27.0 is returned: the stamp
  // isn't simply copied out.
  EXPECT_EQ(s.neededVersion(), "");
}

TEST(PackageWriter, FixtureProjectPacksToTheSameBytesEveryTime) {
  Session first, second;
  ASSERT_TRUE(project_test::loadFixture(first, "demo"));
  ASSERT_TRUE(project_test::loadFixture(second, "demo"));
  const std::vector<uint8_t> once = first.reproduciblePackage();
  // Two empty results would compare equal and prove nothing.
  ASSERT_FALSE(once.empty());
  EXPECT_EQ(first.reproduciblePackage(), once);
  // Another session with the same files must give the same bytes, so nothing particular to one
  // session may enter the package.
  EXPECT_EQ(second.reproduciblePackage(), once);

  // pack -> unpack -> pack
  Session unpacked;
  EXPECT_EQ(unpacked.openArchive(nullptr, once.data(), uint32_t(once.size())), 7);
  // The unpacked settings already carry the stamp, so stamping them again must change nothing.
  EXPECT_EQ(unpacked.reproduciblePackage(), once);
  // and from the compressed form too
  const std::vector<uint8_t> compressed = first.archive();
  Session fromCompressed;
  EXPECT_EQ(fromCompressed.openArchive(nullptr, compressed.data(), uint32_t(compressed.size())), 7);
  EXPECT_EQ(fromCompressed.reproduciblePackage(), once);
}

// Prints one line of name and size per entry, after testzip() has read the entries and checked
// their CRCs. The stored form is held to more: one fixed date, the UTF-8 name flag alone (0x800),
// no extra fields and one file mode, since a change in these would break the identical bytes.
const char* kZipOracle = R"PY(
import sys, zipfile
path, kind = sys.argv[1], sys.argv[2]
z = zipfile.ZipFile(path)
assert z.testzip() is None
names = [i.filename for i in z.infolist()]
raw = [n.encode('utf-8') for n in names]
assert raw == sorted(raw), 'names not in byte order'
for i in z.infolist():
    if kind == 'stored':
        assert i.compress_type == zipfile.ZIP_STORED, i.filename
        assert i.date_time == (1980, 1, 1, 0, 0, 0), i.date_time
        assert i.flag_bits == 0x800, hex(i.flag_bits)
        assert i.extra == b'', i.extra
        assert i.external_attr >> 16 == 0o100644, oct(i.external_attr >> 16)
    else:
        assert i.compress_type == zipfile.ZIP_DEFLATED, i.filename
    print(i.filename, len(z.read(i)))
)PY";

TEST(PackageWriter, PythonZipfileAndUnzipReadBothPackages) {
  // Missing Python fails the test instead of skipping it, so a run can't pass without the outside
  // check.
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 not found";
  Session s;
  ASSERT_TRUE(project_test::loadFixture(s, "demo"));
  // The accented name has bytes above 0x7F, which puts the UTF-8 flag and the byte order of names
  // to use.
  putText(s, "caf\xc3\xa9.png", "accented name");
  klu::testing::TempDir dir;
  std::string expected;
  // `expected` is compared with the listing as one text, so files() has to iterate in the same
  // byte order as the package.
  for (const auto& [path, bytes] : s.files()) {
    // The stamp can change the length of the packed settings, so the size held in the session
    // can't be expected for them.
    if (path == "settings.keltoproj") continue;
    expected += path + " " + std::to_string(bytes.size()) + "\n";
  }
  for (const char* kind : {"stored", "deflated"}) {
    SCOPED_TRACE(kind);
    const std::vector<uint8_t> zip = std::string(kind) == "stored" ? s.reproduciblePackage() : s.archive();
    const std::string file = dir.write(std::string(kind) + ".kelto", zip.data(), zip.size());
    auto listing = klu::testing::runPython(dir, kZipOracle, {file, kind});
    ASSERT_TRUE(listing.has_value());
    // Every file arrives whole; the stamped settings are checked apart.
    std::string withoutSettings;
    size_t at = 0;
    while (at < listing->size()) {
      const size_t end = listing->find('\n', at);
      const std::string line = listing->substr(at, end - at + 1);
      if (line.rfind("settings.keltoproj ", 0) != 0) withoutSettings += line;
      at = end + 1;
    }
    EXPECT_EQ(withoutSettings, expected);
    auto tested = klu::testing::runCommand("unzip -t '" + file + "'");
    ASSERT_TRUE(tested.has_value()) << "unzip -t failed";
    EXPECT_NE(tested->find("No errors detected"), std::string::npos) << *tested;
  }
}

}  // namespace
