/*
 * Checks how copyPackFiles brings a project into line with the packs linked in its settings file:
 * it fills linked folders that are absent, takes out files of installed packs that are no longer
 * linked, and returns how many files it changed. The fixture installs three packs before each
 * test, and the tests then write settings and files into a session and compare what it holds
 * afterwards. Further tests cover splitPackPath, which leads from a path back to its link, and the
 * JSON text of a link.
 */
#include <gtest/gtest.h>

#include "project/packs/pack_files.h"
#include "project/packs/pack_registry.h"
#include "project/packs/project_packs.h"
#include "project/session/session.h"
#include "support/json/json_reader.h"
#include "tests/project/packs/pack_fixtures.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::game::Session;
using project_test::pathsOf;
using project_test::putText;

// Registers an installed pack of the files.
void installPack(const std::string& id, const std::vector<pack_test::Entry>& files) {
  klu::packs::Pack pack;
  pack.id = id;
  pack.title = id;
  pack.installed = true;
  for (const auto& f : files) pack.files.push_back({f.name, klu::packs::fileKind(f.name), f.bytes, 0, 0, 0});
  klu::packs::insertPack(std::move(pack));
}

// The packs text is pasted in as raw JSON, so callers must pass a complete array.
void linkSettings(Session& s, const std::string& packs) {
  putText(s, "settings.keltoproj", "{\"title\":\"T\",\"packs\":" + packs + "}");
}

class ProjectPacks : public ::testing::Test {
 protected:
  void SetUp() override {
    klu::packs::clear();
    // Each pack has its own x.png with different bytes, so the copied text tells which pack it
    // came from.
    installPack("a", {{"x.png", pack_test::bytesOf("ax")}, {"sprites/hero.png", pack_test::bytesOf("hero")}});
    installPack("art", {{"x.png", pack_test::bytesOf("artx")}});
    installPack("b", {{"x.png", pack_test::bytesOf("bx")}});
  }
};

TEST_F(ProjectPacks, LinkedFoldersFillOnceAndUnlinkedPacksLeave) {
  Session s;
  // An empty alias falls back to the id, so the files of b belong in the folder b/.
  linkSettings(s, R"([{"id":"a","alias":"art"},{"id":"b","alias":""}])");
  putText(s, "art/x.png.keep", "mine");  // makes the folder present
  EXPECT_EQ(klu::packs::copyPackFiles(s), 1);  // only b's folder fills
  EXPECT_EQ(project_test::textOf(s.fileBytes("b/x.png")), "bx");
  EXPECT_EQ(s.fileBytes("art/x.png"), nullptr);
  // Both folders are present by now, so a second run changes nothing.
  EXPECT_EQ(klu::packs::copyPackFiles(s), 0);

  Session fresh;
  linkSettings(fresh, R"([{"id":"a","alias":"art"}])");
  // Pack b is not linked here, so b/x.png, which is one of its files, has to go. mine.png is not
  // in the pack, and bb/ and b.png merely begin with the same letter, so those stay.
  putText(fresh, "b/x.png", "bx");
  putText(fresh, "b/mine.png", "person's own file");
  putText(fresh, "bb/x.png", "other");
  putText(fresh, "b.png", "top");
  // Two files of a, one file of b out.
  EXPECT_EQ(klu::packs::copyPackFiles(fresh), 3);
  EXPECT_EQ(pathsOf(fresh), (std::vector<std::string>{"art/sprites/hero.png", "art/x.png", "b.png", "b/mine.png",
                                                      "bb/x.png", "settings.keltoproj"}));
  // A pack with the id "art" is installed too and would give "artx"; the link's id picks the pack,
  // and the alias only names the folder.
  EXPECT_EQ(project_test::textOf(fresh.fileBytes("art/x.png")), "ax");
}

TEST_F(ProjectPacks, UnreadableOrMissingSettingsTakeNothingOut) {
  // Empty, malformed and absent settings must not be taken for an empty list of links, or b/x.png
  // would be removed as a file of an unlinked pack.
  for (const char* settings : std::initializer_list<const char*>{"", "{not json", nullptr}) {
    Session s;
    if (settings) putText(s, "settings.keltoproj", settings);
    putText(s, "b/x.png", "bx");
    EXPECT_EQ(klu::packs::copyPackFiles(s), 0);
    EXPECT_NE(s.fileBytes("b/x.png"), nullptr);
  }
}

TEST_F(ProjectPacks, UnsafeIdsAndAliasesLinkNothingAndProvenanceStays) {
  klu::packs::Pack origin;
  origin.id = ".origin";  // cannot come from a manifest; guards the take-out all the same
  origin.installed = true;
  origin.files.push_back({"main.py", klu::packs::FileKind::Other, pack_test::bytesOf("x"), 0, 0, 0});
  klu::packs::insertPack(std::move(origin));
  Session s;
  // None of the three entries links anything: one alias climbs out of the project, one names
  // .origin, and the id "A" differs in case from the installed "a".
  linkSettings(s, R"([{"id":"a","alias":"../up"},{"id":"b","alias":".origin"},{"id":"A"}])");
  // Path and text match the file of the installed .origin pack, so an ordinary take-out of
  // unlinked packs would remove it.
  putText(s, ".origin/main.py", "x");
  EXPECT_EQ(klu::packs::copyPackFiles(s), 0);
  EXPECT_NE(s.fileBytes(".origin/main.py"), nullptr);
  EXPECT_FALSE(s.splitPackPath(".origin/main.py", nullptr, nullptr));
}

TEST_F(ProjectPacks, SplitPackPathFindsTheFirstLinkOfTheFolder) {
  Session s;
  EXPECT_FALSE(s.splitPackPath("art/x.png", nullptr, nullptr));
  linkSettings(s, R"([{"id":"a","alias":"art"},{"id":"b","alias":"art"},{"id":"c"}])");
  struct Case {
    const char* path;
    bool result;
    const char* id;
  };
  // Two links share the folder art, and the first one, a, gives the id. Because a has an alias, a/
  // is not its folder. The bare "art/" counts, but a path with a second folder level does not.
  // Pack c is not installed, so the settings alone decide.
  const Case cases[] = {
      {"art/x.png", true, "a"}, {"art/", true, "a"},         {"c/y.png", true, "c"},
      {"a/x.png", false, ""},   {"/x.png", false, ""},       {"x.png", false, ""},
      {"art/a/b.png", false, ""}, {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The markers show that a failed split leaves the id as it was.
    std::string id = "unset", folder = "unset";
    EXPECT_EQ(s.splitPackPath(c.path, &id, &folder), c.result);
    EXPECT_EQ(id, c.result ? c.id : "unset");
    if (c.result) {
      EXPECT_EQ(folder, std::string(c.path).substr(0, std::string(c.path).find('/')));
    }
  }
}

TEST_F(ProjectPacks, EntryTextHasFourMembersAndNoAlias) {
  klu::packs::Pack pack;
  pack.id = "space";
  pack.title = "Space \"Art\"";
  pack.version = "2.1";
  // The quotes in the title must come out escaped, and the revision is 1 although none was set on
  // the pack.
  EXPECT_EQ(klu::packs::projectEntryJson(pack), R"({"id":"space","title":"Space \"Art\"","version":"2.1","revision":1})");
  JsonValue parsed;
  const std::string text = klu::packs::projectEntryJson(pack);
  EXPECT_TRUE(klu::parseJsonWhole(text.data(), text.size(), parsed));
}

}  // namespace
