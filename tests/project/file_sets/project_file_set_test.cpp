// The project file set: which names a folder can hold, which package
// entries are project files, and refusing packages that could only be
// unpacked in part.
#include <gtest/gtest.h>

#include <algorithm>

#include "project/file_sets/project_file_set.h"
#include "support/zip/zip_writer.h"

namespace klu::game {
namespace {

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The views hold raw pointers into contents, so contents has to stay alive until the archive is
// written. The constant second argument keeps equal entries giving equal archives.
std::vector<uint8_t> zipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<std::vector<uint8_t>> contents;
  std::vector<ZipEntryView> views;
  for (const auto& [name, text] : entries) contents.push_back(bytesOf(text));
  for (size_t i = 0; i < entries.size(); ++i) views.push_back({entries[i].first, contents[i].data(), contents[i].size()});
  return writeStoredZipViews(views, 315532800);
}

TEST(ProjectFileSet, WindowsFileNames) {
  struct Case {
    const char* name;
    bool accepted;
  };
  // The device-name rule looks at the part before the extension, ignores case and ignores a space
  // before the dot, so CON.txt, com1.png and "con .txt" are all refused. It needs the whole name
  // to match: CONSOLE.txt passes, and so does COM0.txt, as 0 is not among the refused numbers.
  // Names ending in a dot or space, path separators and control characters are refused, while
  // UTF-8 letters are fine.
  const Case cases[] = {
      {"main.py", true},       {".credits.json", true}, {"COM0.txt", true},   {"CONSOLE.txt", true},
      {"caf\xC3\xA9.png", true}, {"CON.txt", false},    {"aux", false},       {"com1.png", false},
      {"LPT9", false},         {"con .txt", false},     {"name.", false},     {"name ", false},
      {"", false},             {".", false},            {"..", false},        {"a:b", false},
      {"a\\b", false},         {"a/b", false},          {"a*b", false},       {"a?b", false},
      {"a\"b", false},         {"a<b", false},          {"a>b", false},       {"a|b", false},
      {"tab\tname", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(windowsFileName(c.name), c.accepted);
  }
}

TEST(ProjectFileSet, OriginEntriesAndTheFlatSet) {
  // An origin entry is exactly one level below .origin: the folder itself has no file name, and a
  // deeper path is not part of the set.
  EXPECT_TRUE(isOriginEntry(".origin/b.png"));
  EXPECT_FALSE(isOriginEntry(".origin/"));
  EXPECT_FALSE(isOriginEntry(".origin/a/b.png"));
  // The set is flat, and dot files stay out of it. The credits file is the exception, because it
  // belongs to the project despite its leading dot.
  EXPECT_TRUE(isProjectFileSetEntry(".credits.json"));
  EXPECT_TRUE(isProjectFileSetEntry("main.py"));
  EXPECT_FALSE(isProjectFileSetEntry(".gitignore"));
  EXPECT_FALSE(isProjectFileSetEntry("sprites/hero.png"));
}

TEST(ProjectFileSet, ChecksNamesCaseAndSettings) {
  PackageResult result;
  // Settings are present in the first two lists so that a missing settings file can't be the
  // reason for refusal. The contents are empty because the names alone decide.
  EXPECT_FALSE(checkPackageNames({{"Main.py", {}}, {"main.py", {}}, {"settings.keltoproj", {}}}, result));
  EXPECT_EQ(result.error, "\"Main.py\" and \"main.py\" differ only by case: one folder cannot hold both");
  result = {};
  // The file name rule applies inside .origin too: aux is a reserved device name there as well.
  EXPECT_FALSE(checkPackageNames({{".origin/aux.png", {}}, {"settings.keltoproj", {}}}, result));
  EXPECT_EQ(result.error, "\".origin/aux.png\" is not a name a project's folder can hold");
  result = {};
  EXPECT_FALSE(checkPackageNames({{"main.py", {}}}, result));
  EXPECT_EQ(result.error, "it has no settings.keltoproj: it is not a Kelto project");
  result = {};
  EXPECT_TRUE(checkPackageNames({{"main.py", {}}, {"settings.keltoproj", {}}}, result));
}

TEST(ProjectFileSet, ReadsThePackagesProjectFilesAndLeavesOutTheRest) {
  // The entries are deliberately out of order and mix wanted files with three kinds that are
  // skipped: too deep under .origin, inside a subfolder, and hidden. Skipping these does not fail
  // the read, but the caller learns of them through leftOut.
  const std::vector<uint8_t> zip = zipOf({{"settings.keltoproj", "{}"},
                                          {"main.py", "print(1)\n"},
                                          {".origin/b.png", "png"},
                                          {".origin/a/b.png", "deep"},
                                          {"sprites/hero.png", "hero"},
                                          {".hidden", "h"},
                                          {"empty.txt", ""}});
  std::vector<PackageFile> files;
  PackageResult result;
  ASSERT_TRUE(readPackageFiles(zip, files, result)) << result.error;
  std::vector<std::string> paths;
  for (const PackageFile& f : files) paths.push_back(f.path);
  // Both lists come back sorted by byte value, not in archive order, so the dot names come first.
  // The indexes below depend on that: 1 is empty.txt and 3 is the settings file.
  EXPECT_EQ(paths, (std::vector<std::string>{".origin/b.png", "empty.txt", "main.py", "settings.keltoproj"}));
  EXPECT_EQ(result.leftOut, (std::vector<std::string>{".hidden", ".origin/a/b.png", "sprites/hero.png"}));
  // An empty file is still a file and must not be lost on the way.
  EXPECT_TRUE(files[1].bytes.empty());
  // The settings come back with this program's version stamp.
  EXPECT_NE(std::string(files[3].bytes.begin(), files[3].bytes.end()), "{}");
}

TEST(ProjectFileSet, RefusesPackagesThatCouldOnlyBeUnpackedInPart) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> entries;
    const char* error;
  };
  // Unlike a subfolder entry, which is merely left out, a path that climbs upwards or starts at
  // the root refuses the whole package. So do reserved names, case clashes and missing settings.
  const Case cases[] = {
      {{{"settings.keltoproj", "{}"}, {"../evil.py", "x"}}, "\"../evil.py\" is not a name a project's folder can hold"},
      {{{"settings.keltoproj", "{}"}, {"/etc/passwd", "x"}}, "\"/etc/passwd\" is not a name a project's folder can hold"},
      {{{"settings.keltoproj", "{}"}, {"CON.py", "x"}}, "\"CON.py\" is not a name a project's folder can hold"},
      {{{"settings.keltoproj", "{}"}, {"Main.py", "x"}, {"main.py", "y"}},
       "\"Main.py\" and \"main.py\" differ only by case: one folder cannot hold both"},
      {{{"main.py", "x"}}, "it has no settings.keltoproj: it is not a Kelto project"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::vector<PackageFile> files;
    PackageResult result;
    EXPECT_FALSE(readPackageFiles(zipOf(c.entries), files, result));
    EXPECT_EQ(result.error, c.error);
  }
  std::vector<PackageFile> files;
  PackageResult result;
  EXPECT_FALSE(readPackageFiles(bytesOf("not a zip"), files, result));
  EXPECT_EQ(result.error, "it is not a .kelto (not a ZIP archive)");
  result = {};
  // Zero bytes get the same answer as bytes that are not a ZIP, so an empty download needs no
  // separate handling by callers.
  EXPECT_FALSE(readPackageFiles({}, files, result));
  EXPECT_EQ(result.error, "it is not a .kelto (not a ZIP archive)");
}

TEST(ProjectFileSet, PackagesTheSameFilesToTheSameBytes) {
  std::vector<PackageFile> files = {{"settings.keltoproj", bytesOf("{}")}, {"a.txt", {}}, {"main.py", bytesOf("x")}};
  const std::vector<uint8_t> once = packageOf(files);
  // Reversing the input shows that packageOf puts the files in an order of its own, so the same
  // project gives the same bytes however its files were gathered.
  std::reverse(files.begin(), files.end());
  EXPECT_EQ(packageOf(files), once);
  std::vector<PackageFile> back;
  PackageResult result;
  ASSERT_TRUE(readPackageFiles(once, back, result));
  ASSERT_EQ(back.size(), 3u);
  // a.txt was second going in and is first coming back, and its empty content survives the round
  // trip.
  EXPECT_EQ(back[0].path, "a.txt");
  EXPECT_TRUE(back[0].bytes.empty());
}

}  // namespace
}  // namespace klu::game
