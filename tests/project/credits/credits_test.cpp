/*
 * Checks the credits model: reading and writing its JSON file, telling an edited asset from an
 * untouched one, and naming licences. Writing uses a fixed key order and layout, so a file in that
 * form comes back byte for byte, while other input is brought into the form by reading and writing
 * it once. Python's JSON reader serves as an outside judge that the output is valid.
 */
#include <gtest/gtest.h>

#include "project/credits/credits.h"
#include "project/origin/origin_record.h"
#include "tests/project/project_fixture.h"
#include "tests/support/outside_oracle.h"

namespace {

TEST(Credits, EmptyModelWritesTheFixedSkeleton) {
  klu::Credits credits;
  EXPECT_EQ(credits.write(), "{\n  \"version\": 1,\n  \"files\": {}\n}\n");
  // Empty text, a top-level array and text after the closing brace are all refused, and the model
  // stays empty afterwards.
  EXPECT_FALSE(credits.parse(""));
  EXPECT_FALSE(credits.parse("[1]"));
  EXPECT_FALSE(credits.parse("{} x"));
  EXPECT_EQ(credits.write(), "{\n  \"version\": 1,\n  \"files\": {}\n}\n");
}

// Covers the known fields in their written order plus some the model does not know: `z`, `note`
// and `tool`. Those are carried along too, so a file with extra fields loses none of them when
// saved.
TEST(Credits, WrittenFilesReadBackToTheSameBytes) {
  const std::string text =
      "{\n  \"version\": 1,\n  \"files\": {\n"
      "    \"A1\": {\"name\":\"hero.png\",\"from\":{\"kind\":\"pack\",\"id\":\"p\",\"title\":\"P\",\"version\":\"1.0\","
      "\"revision\":1,\"file\":\"sprites/hero.png\",\"frame\":[1,2,3,4],\"z\":[true,null]},\"contains\":[{\"kind\":\"pack\","
      "\"id\":\"q\",\"revision\":2,\"author\":\"Ann\",\"licence\":\"CC-BY-4.0\",\"credit\":\"c\"},{\"kind\":\"gen\"}],"
      "\"author\":\"Ann\",\"licence\":\"CC0\",\"source\":\"https://x\",\"credit\":\"By Ann\",\"arrived\":\"sha256:00\","
      "\"at\":\"2026-01-02T03:04:05Z\",\"duplicatedFrom\":\"B2\",\"note\":0.5},\n"
      "    \"B2\": {}\n  },\n  \"thanks\": \"Mum\\nand Dad\",\n  \"tool\": {\"n\":3}\n}\n";
  klu::Credits credits;
  ASSERT_TRUE(credits.parse(text));
  ASSERT_EQ(credits.entries.size(), 2u);
  EXPECT_EQ(credits.entries[0].from.frame[3], 4);
  EXPECT_EQ(credits.entries[0].contains[0].revision, 2);
  EXPECT_EQ(credits.thanks, "Mum\nand Dad");
  EXPECT_EQ(credits.write(), text);
  // python3's json reads it as the same document.
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 not found";
  // The directory must outlive the Python run, which reads the text back from a file in it.
  klu::testing::TempDir dir;
  const std::string path = dir.write("c.json", text);
  auto out = klu::testing::runPython(dir, "import json,sys\nd=json.load(open(sys.argv[1]))\nprint(sorted(d['files']), d['files']['A1']['note'], d['tool'])", {path});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, "['A1', 'B2'] 0.5 {'n': 3}\n");
}

// Parsing succeeds as long as the document is an object; parts of the wrong shape are left out one
// by one. Version 7 is written back as 1 and empty thanks are not written.
TEST(Credits, ReadingDropsWhatItCannotHoldAndWritesDefaults) {
  klu::Credits credits;
  ASSERT_TRUE(credits.parse(R"({"version":7,"files":{"A":{"from":{"kind":"","author":"gone","frame":[1,2,3]},
    "contains":[{"author":"kept","frame":[1,2,3,4,5]},5]},"":{},"C":3,"D":{"from":{"kind":"x","revision":1}},
    "E":{"from":{"kind":"x","revision":3,"licence":"gone"}}},"thanks":""})"));
  // A, D and E remain: the entry with an empty id and the one that is a number are dropped.
  ASSERT_EQ(credits.entries.size(), 3u);
  // A frame needs exactly four numbers. The three here and the five in the contained piece both
  // leave it unset.
  EXPECT_FALSE(credits.entries[0].from.hasFrame);
  // The author of a `from` source is read but not written there; a contained piece does write its
  // author, as the next check shows.
  EXPECT_EQ(credits.entries[0].from.author, "gone");
  // Revision 1 is written for a pack source and left out for other kinds, so D loses its 1 while E
  // keeps its 3.
  EXPECT_EQ(credits.write(),
            "{\n  \"version\": 1,\n  \"files\": {\n"
            "    \"A\": {\"from\":{},\"contains\":[{\"kind\":\"pack\",\"revision\":1,\"author\":\"kept\"}]},\n"
            "    \"D\": {\"from\":{\"kind\":\"x\"}},\n"
            "    \"E\": {\"from\":{\"kind\":\"x\",\"revision\":3}}\n  }\n}\n");
  // A source written without a kind reads back as a pack source.
  klu::Credits again;
  ASSERT_TRUE(again.parse(credits.write()));
  EXPECT_EQ(again.entries[0].from.kind, "pack");
  klu::Credits files;
  // An array in place of the `files` object gives no entries, but the document as a whole is still
  // accepted.
  ASSERT_TRUE(files.parse(R"({"files":[{"name":"x"}]})"));
  EXPECT_TRUE(files.entries.empty());
}

TEST(Credits, TextsAreQuotedAsTheyStand) {
  klu::Credits credits;
  klu::CreditEntry entry;
  entry.assetId = "A";
  entry.name = "h\xC3\xA9ro\x1f.png";
  credits.entries.push_back(entry);
  EXPECT_EQ(credits.write(), "{\n  \"version\": 1,\n  \"files\": {\n    \"A\": {\"name\":\"h\xC3\xA9ro\\u001f.png\"}\n  }\n}\n");
  EXPECT_NE(credits.find("A"), nullptr);
  EXPECT_EQ(credits.find("a"), nullptr);
}

TEST(Credits, EditedTestAndLicences) {
  const std::vector<uint8_t> bytes = project_test::bytesOf("picture");
  klu::CreditEntry entry;
  // With no digest from arrival there is nothing to compare with, so the file does not count as
  // edited. The same holds for missing bytes.
  EXPECT_FALSE(entry.isEdited(&bytes));
  entry.arrived = klu::contentDigest(bytes);
  EXPECT_FALSE(entry.isEdited(&bytes));
  EXPECT_FALSE(entry.isEdited(nullptr));
  const std::vector<uint8_t> changed = project_test::bytesOf("picture!");
  EXPECT_TRUE(entry.isEdited(&changed));
  std::string upper = entry.arrived;
  for (char& c : upper)
    if (c >= 'a' && c <= 'f') c = char(c - 32);
  // The loop also changed the `a` in "sha256", so the seven-character prefix is put back and just
  // the hex digits differ. They are compared exactly, so upper case counts as an edit.
  entry.arrived = "sha256:" + upper.substr(7);
  EXPECT_TRUE(entry.isEdited(&bytes));
  struct Case {
    const char* id;
    const char* label;
    bool credit;
  };
  // Label and credit are decided separately: CC-BY-2.0 has no short label and prints as its id,
  // yet still requires credit. Ids are case-sensitive, so `cc0` is printed as it stands.
  const Case cases[] = {{"CC0-1.0", "CC0", false},       {"CC0", "CC0", false},           {"cc0", "cc0", false},
                        {"CC-BY-4.0", "CC BY 4.0", true}, {"CC-BY-2.0", "CC-BY-2.0", true}, {"OGA-BY-3.0", "OGA-BY 3.0", true},
                        {"MIT", "MIT", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(klu::licenceLabel(c.id), c.label);
    EXPECT_EQ(klu::licenceRequiresCredit(c.id), c.credit);
  }
  const std::string at = klu::utcTimestamp();
  // Whole seconds in UTC, as in 2026-01-02T03:04:05Z: 20 characters with T at index 10 and Z at
  // 19.
  ASSERT_EQ(at.size(), 20u);
  EXPECT_EQ(at[10], 'T');
  EXPECT_EQ(at[19], 'Z');
}

}  // namespace
