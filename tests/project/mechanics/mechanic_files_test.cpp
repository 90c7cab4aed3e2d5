// A mechanic's files as a project gets them, its module digest across
// languages, tuned values and edits, and its "mechanics" entry.
#include "project/mechanics/mechanic_files.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/mechanics_list.h"
#include "tests/project/mechanics/mechanic_fixtures.h"

namespace klu::mechanics {
namespace {

using project_test::fixtureMechanic;
using project_test::fixtureText;

// Follows a mechanic from its stored files into a project: projectFileBytes gives the file in a
// language, moduleDigest reduces a module's text to a value that survives translation and tuning,
// and projectEntryJson writes the settings entry with that digest as its base. The last test hands
// such an entry to readProjectMechanics, which holds writer and reader to the same form. Many
// expected strings quote the jump fixture, so a change to its files can break several tests at
// once.
std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(MechanicFiles, ScriptsArriveInTheLanguageAndOtherFilesAsStored) {
  const Mechanic jump = fixtureMechanic("jump");
  const std::string english = fixtureText("jump", "jump.py");
  // A null or empty code, English, and a language the mechanic has no translation for give the
  // stored text. The cast is needed because a bare nullptr would keep the list from having one
  // element type.
  for (const char* code : {static_cast<const char*>(nullptr), "", "en", "de"}) {
    SCOPED_TRACE(code ? code : "null");
    EXPECT_EQ(text(projectFileBytes(jump, "jump.py", code)), english);
  }
  const std::string french = text(projectFileBytes(jump, "jump.py", "fr"));
  EXPECT_NE(french.find("# La hauteur d'un saut\n"), std::string::npos);
  // Translation works comment by comment: this one stays English while the one for HEIGHT changes.
  // Names, ranges and values are left as they are.
  EXPECT_NE(french.find("FLOATY: tune() = False  # Float at the top\n"), std::string::npos);
  EXPECT_NE(french.find("HEIGHT: tune(1, 10) = 4  # Hauteur du saut\n"), std::string::npos);
  // The blank line inside the docstring keeps the four spaces of indentation.
  EXPECT_NE(french.find("    \"\"\"Bondir quand la touche est enfoncée.\n    \n    Tourne avant la mise à jour du jeu.\"\"\"\n"),
            std::string::npos);
  EXPECT_NE(french.find("print('jump.update', HEIGHT)"), std::string::npos);
  // Only scripts are translated; a missing path gives nothing.
  EXPECT_EQ(text(projectFileBytes(jump, "docs/fr.md", "fr")), fixtureText("jump", "docs/fr.md"));
  EXPECT_TRUE(projectFileBytes(jump, "nothing.py", "fr").empty());
  // Paths are matched with their case.
  EXPECT_TRUE(projectFileBytes(jump, "Jump.py", "fr").empty());
}

TEST(MechanicFiles, TheDigestIgnoresLanguageAndTunedValuesOnly) {
  const Mechanic jump = fixtureMechanic("jump");
  const std::string english = fixtureText("jump", "jump.py");
  const std::string digest = moduleDigest(jump, english);
  // Seven characters for the "sha256:" prefix and 64 hex digits for the 32 bytes of the hash.
  ASSERT_EQ(digest.size(), 7u + 64u);
  EXPECT_EQ(digest.compare(0, 7, "sha256:"), 0);
  // The fixture computed its digest before the record had any digests, so equality also shows that
  // they do not enter the result.
  EXPECT_EQ(digest, jump.sha256For("jump.py"));
  const std::string french = text(projectFileBytes(jump, "jump.py", "fr"));
  const std::string japanese = text(projectFileBytes(jump, "jump.py", "ja"));
  // If a translation came back as the English text, the equal digests below would prove nothing.
  ASSERT_NE(french, english);
  ASSERT_NE(japanese, english);
  EXPECT_EQ(moduleDigest(jump, french), digest);
  EXPECT_EQ(moduleDigest(jump, japanese), digest);

  // Changes the first match only. A text that is not found fails the test, as an unedited module
  // would otherwise pass the cases that expect the same digest.
  auto replaced = [](std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  struct Case {
    std::string from, to;
    bool same;
  };
  // The edits start from the French text. Changing a tuned value from 4 to 9 keeps the digest, but
  // changing the range from 10 to 11 does not. A French comment reworded by hand no longer matches
  // the translation, so it counts as an edit, just like an added comment or assignment.
  const Case cases[] = {
      {"HEIGHT: tune(1, 10) = 4", "HEIGHT: tune(1, 10) = 9", true},
      {"FLOATY: tune() = False", "FLOATY: tune() = True", true},
      {"HEIGHT: tune(1, 10) = 4", "HEIGHT: tune(1, 11) = 4", false},
      {"print('jump.start')", "print('jump.go')", false},
      {"def ready():\n", "# mine\ndef ready():\n", false},
      {"# La hauteur d'un saut", "# Hauteur d'un saut", false},
      {"\n\ndef watch():\n    pass\n", "\n\ndef watch():\n    pass\n\nSPEED = 3\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    const std::string edited = replaced(french, c.from, c.to);
    EXPECT_EQ(moduleDigest(jump, edited) == digest, c.same);
  }
  // A plain top-level assignment is no setting: its value counts.
  Mechanic plain = jump;
  EXPECT_NE(moduleDigest(plain, "SPEED = 2\n"), moduleDigest(plain, "SPEED = 3\n"));
  EXPECT_EQ(moduleDigest(plain, "SPEED: tune(1, 6) = 2\n"), moduleDigest(plain, "SPEED: tune(1, 6) = 5\n"));
  // Inside a function a tune() line is ordinary code, so 2 and 5 give different digests.
  EXPECT_NE(moduleDigest(plain, "def f():\n    S: tune(1, 6) = 2\n"),
            moduleDigest(plain, "def f():\n    S: tune(1, 6) = 5\n"));
}

TEST(MechanicFiles, TheEntryListsWhatTheMechanicIs) {
  Mechanic jump = fixtureMechanic("jump");
  // The whole string is compared, so the order of the keys is part of what is checked.
  EXPECT_EQ(projectEntryJson(jump),
            "{\"id\":\"jump\",\"module\":\"jump\",\"version\":\"1.0\",\"revision\":2,\"base\":\"" +
                jump.sha256For("jump.py") +
                "\",\"requires\":[\"physics\"],\"hooks\":{\"start\":true,\"update\":\"early\"}}");
  Mechanic bare = jump;
  bare.digests.clear();
  bare.requiredMechanics.clear();
  bare.hooksJson = "[1]";
  // Empty digests and requirements drop their keys, whereas "hooks" stays and becomes an empty
  // object, because the stored JSON is an array and not an object.
  EXPECT_EQ(projectEntryJson(bare), "{\"id\":\"jump\",\"module\":\"jump\",\"version\":\"1.0\",\"revision\":2,\"hooks\":{}}");
  // Without a digest of the module file, the first digest stands in.
  bare.digests = {{"other.png", "sha256:ab"}, {"x.py", "sha256:cd"}};
  EXPECT_NE(projectEntryJson(bare).find("\"base\":\"sha256:ab\""), std::string::npos);
}

TEST(MechanicFiles, TheEntryReadsBackAsTheProjectListsIt) {
  Mechanic jump = fixtureMechanic("jump");
  // These hooks replace the fixture's two, so that flags, the late update and the gate are read
  // back as well.
  jump.hooksJson = R"({"start":true,"update":"late","on_hit_body":true,"pauses":true,"gate":"playing"})";
  const std::string settings = "{\"mechanics\": [" + projectEntryJson(jump) + "]}";
  std::vector<std::string> problems;
  const std::vector<ProjectMechanic> list = readProjectMechanics(settings.data(), settings.size(), &problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, "jump");
  EXPECT_EQ(list[0].module, "jump");
  EXPECT_EQ(list[0].requirements, (std::vector<std::string>{"physics"}));
  // The written entry has no key for this, and it reads as true without one.
  EXPECT_TRUE(list[0].automatic);
  EXPECT_TRUE(list[0].hooks.start && list[0].hooks.on_hit_body && list[0].hooks.pauses);
  // A hook the entry does not name reads as false.
  EXPECT_FALSE(list[0].hooks.on_hit_tile);
  EXPECT_EQ(list[0].hooks.update, kUpdateLate);
  EXPECT_EQ(list[0].hooks.gate, "playing");
}

}  // namespace
}  // namespace klu::mechanics
