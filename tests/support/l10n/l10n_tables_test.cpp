// The build-time maker of the translation tables: rows come out sorted by the
// FNV-1a key of their English text and encoded exactly; bad files stop it
// with the file and line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/fnv1a.h"
#include "tests/support/outside_oracle.h"

namespace {

// The tool is built next to the tests: <build>/support beside <build>/tests.
std::string toolPath() {
  // With an error code the filesystem calls report failure instead of throwing, and an empty path
  // then means the tool was not found.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // The first parent_path drops the program's name and the second the tests directory, which
  // leaves the build directory.
  const std::filesystem::path tool = self.parent_path().parent_path() / "support" / "kelto_l10n_tables";
  return std::filesystem::exists(tool, error) ? tool.string() : std::string();
}

// A file that cannot be opened reads as empty, so a missing output shows up as a failed search in
// the tests.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The numbers in the generated array names follow this order from 1: kL10nRows1 is French,
// kL10nRows2 German and kL10nRows3 Spanish.
const char* const kCodes[] = {"fr", "de", "es", "ja", "ko", "zh-Hans"};

struct ToolRun {
  bool ok = false;
  std::string output;  // the generated rows
  std::string errors;
};

// Writes the six language files (French and German as given, the rest
// empty) and runs the tool over them and any extra files.
ToolRun makeTables(const std::string& tool, const std::string& french, const std::string& german,
               const std::vector<std::string>& extraNames = {}, bool dropSpanish = false) {
  klu::testing::TempDir dir;
  // The paths go to the shell in single quotes, which is why the tests first turn down a tool path
  // that itself contains one.
  std::string command = "'" + tool + "' '" + dir.path() + "/rows.inc'";
  for (const char* code : kCodes) {
    if (dropSpanish && std::string(code) == "es") continue;
    const std::string text = std::string(code) == "fr" ? french : std::string(code) == "de" ? german : "";
    command += " '" + dir.write(std::string(code) + ".txt", text) + "'";
  }
  // Extra files are empty; only their names matter to the tool.
  for (const std::string& name : extraNames) command += " '" + dir.write(name, "") + "'";
  command += " 2> '" + dir.path() + "/errors.txt'";
  ToolRun run;
  // Success is judged by whether runCommand returns a value; its content is not used.
  run.ok = klu::testing::runCommand(command).has_value();
  run.output = readFile(dir.path() + "/rows.inc");
  run.errors = readFile(dir.path() + "/errors.txt");
  return run;
}

// Gives the key as it appears in the generated rows: 0x, sixteen hex digits padded with zeros, and
// ull. That is 21 characters and a NUL, well within the buffer.
std::string keyText(const char* english) {
  char key[32];
  std::snprintf(key, sizeof key, "0x%016llxull",
                static_cast<unsigned long long>(klu::fnv1a64(english)));
  return key;
}

}  // namespace

TEST(L10nTables, RowsComeOutSortedByKeyAndEncodedExactly) {
  const std::string tool = toolPath();
  if (tool.empty() || tool.find('\'') != std::string::npos) GTEST_FAIL() << "table maker not found";
  // The French table mixes a comment, an empty line, a row ending in CRLF and escaped characters.
  // The C++ literal doubles each backslash, so four of them here are two in the file and one in
  // the text.
  const ToolRun run = makeTables(tool,
                             "# a comment\n"
                             "today\taujourd'hui\n"
                             "{count} day ago\til y a {count} jours\til y a {count} jour\r\n"
                             "\n"
                             "Quote \"x\" \\\\ ?\t« x »\\t\\#\\n\n"
                             "\\# not a comment\tdi\xc3\xa8se\n",
                             "Save\tSpeichern\n");
  ASSERT_TRUE(run.ok) << run.errors;
  struct Row {
    const char* english;
    std::string encoded;
  };
  // Bytes outside ASCII and control characters are expected as three-digit octal escapes: « is C2
  // AB and becomes \302\253, a tab \011. A row without a singular form ends in nullptr.
  std::vector<Row> french = {
      {"today", "\"aujourd'hui\", nullptr"},
      {"{count} day ago", "\"il y a {count} jours\", \"il y a {count} jour\""},
      {"Quote \"x\" \\ ?", "\"\\302\\253 x \\302\\273\\011#\\012\", nullptr"},
      {"# not a comment", "\"di\\303\\250se\", nullptr"},
  };
  // The expected rows are put in key order here, so the list above can stay in a readable order.
  std::sort(french.begin(), french.end(), [](const Row& a, const Row& b) {
    return klu::fnv1a64(a.english) < klu::fnv1a64(b.english);
  });
  size_t at = run.output.find("kL10nRows1[]");
  ASSERT_NE(at, std::string::npos) << run.output;
  for (const Row& row : french) {
    SCOPED_TRACE(row.english);
    const std::string line = "{" + keyText(row.english) + ", " + row.encoded + "}";
    const size_t found = run.output.find(line, at);
    ASSERT_NE(found, std::string::npos) << run.output;
    // Each search starts behind the previous match, so finding all the rows also proves that they
    // come out in key order.
    at = found + line.size();
  }
  // The count of 4 shows that the comment and the empty line made no rows, while the row starting
  // with an escaped # did.
  EXPECT_NE(run.output.find("{kL10nRows1, 4}"), std::string::npos);
  EXPECT_NE(run.output.find("{kL10nRows2, 1}"), std::string::npos);
  EXPECT_NE(run.output.find("{" + keyText("Save") + ", \"Speichern\", nullptr}"), std::string::npos);
  EXPECT_EQ(run.output.find("kL10nRows3"), std::string::npos);  // Spanish has no rows
}

TEST(L10nTables, BadFilesStopTheBuildWithFileAndLine) {
  const std::string tool = toolPath();
  if (tool.empty() || tool.find('\'') != std::string::npos) GTEST_FAIL() << "table maker not found";
  struct Case {
    const char* name;
    const char* french;
    const char* message;
  };
  const Case cases[] = {
      {"twice", "today\ta\n# c\ntoday\tb\n", "fr.txt:3: \"today\" is translated twice"},
      {"one field", "today\n", "fr.txt:1: a row is"},
      {"four fields", "a\tb\tc\td\n", "fr.txt:1: a row is"},
      {"unknown escape", "a\\q\tb\n", "fr.txt:1: unknown escape"},
      {"trailing backslash", "a\tb\\\n", "fr.txt:1: unknown escape"},
      {"empty translation", "a\t\n", "fr.txt:1: empty text"},
      {"empty singular", "a\tb\t\n", "fr.txt:1: empty text"},
      {"not UTF-8", "a\t\xff\n", "fr.txt:1: text is not UTF-8"},
      {"overlong", "a\t\xc0\xaf\n", "fr.txt:1: text is not UTF-8"},
      {"surrogate", "a\t\xed\xa0\x80\n", "fr.txt:1: text is not UTF-8"},
      {"cut character", "ok\tfine\na\t\xe6\x97\n", "fr.txt:2: text is not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The other five files are empty and valid, so a failure can only come from the French text.
    const ToolRun run = makeTables(tool, c.french, "");
    EXPECT_FALSE(run.ok);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
  }
  // The six expected files are present here, so the run fails only because of the additional name.
  const ToolRun unknown = makeTables(tool, "", "", {"it.txt"});
  EXPECT_FALSE(unknown.ok);
  EXPECT_NE(unknown.errors.find("it.txt: names no language"), std::string::npos) << unknown.errors;
  // Leaving out a language is an error, while an empty file for it is accepted, as the Spanish one
  // in the first test shows.
  const ToolRun missing = makeTables(tool, "", "", {}, true);
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.errors.find("no translation file for \"es\""), std::string::npos)
      << missing.errors;
}
