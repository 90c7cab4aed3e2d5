/*
 * Checks reading the "art" part of a project's settings into ArtSettings and writing it back.
 * Reading sets defaults, drops entries it can't use and sorts files and overrides by name. Writing
 * starts from the JSON that was read, so unknown keys and the order of keys survive, and keys that
 * were absent are added at the end. The file states then compare recorded digests with the bytes
 * given. The last test takes the same path through a Session, where a written record becomes a
 * change for the registry.
 */
#include "project/art/art_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "project/origin/origin_record.h"
#include "project/session/session.h"

namespace klu::art {
namespace {

// `art` is put in as raw JSON and may be of the wrong type on purpose. When reading fails, the
// result shows how the reader left the settings, and `ok` tells the two cases apart.
ArtSettings readWith(const std::string& art, bool* ok = nullptr) {
  const std::string text = "{\"title\":\"T\",\"art\":" + art + "}";
  ArtSettings s;
  const bool read = readArtSettings(text.data(), text.size(), s);
  if (ok) *ok = read;
  return s;
}

TEST(ArtSettingsReading, OnlyAKnownStyleMakesAProjectHaveArt) {
  bool ok = false;
  ArtSettings s = readWith(R"({"style":"flat"})", &ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(s.hasArt);
  EXPECT_EQ(s.style, 3);
  EXPECT_EQ(s.seed, 0u);
  EXPECT_EQ(s.palette, "kelto16");
  EXPECT_TRUE(s.files.empty());
  EXPECT_TRUE(s.roles.roles.empty());
  EXPECT_EQ(writeArtSettings(s), R"({"style":"flat","seed":0,"palette":"kelto16","files":{}})");
  // Style ids are case-sensitive, so "Flat" is none. The first text also lists a file, to show
  // that nothing is taken over from art without a known style.
  for (const char* art : {R"({"style":"Flat","files":{"a.png":"sha256:00"}})", R"({"files":{}})", "3"}) {
    SCOPED_TRACE(art);
    s = readWith(art, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(s.hasArt);
    EXPECT_TRUE(s.files.empty());
  }
  EXPECT_FALSE(readArtSettings(nullptr, 0, s));
  EXPECT_FALSE(readArtSettings("{", 1, s));
}

TEST(ArtSettingsReading, SeedsOutsideTheirRangeAreZero) {
  struct Case {
    const char* seed;
    uint32_t read;
  };
  // 4294967295 is the largest value 32 bits hold, and one more gives 0 instead of wrapping or
  // stopping at the limit. Fractions are cut off, so 7.9 is 7, and true counts as 1, but a number
  // in quotes isn't read as one.
  const Case cases[] = {{"4294967295", 4294967295u}, {"4294967296", 0}, {"-1", 0},  {"\"5\"", 0},
                        {"7.9", 7},                  {"true", 1},       {"null", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    EXPECT_EQ(readWith(std::string(R"({"style":"pixel","seed":)") + c.seed + "}").seed, c.read);
  }
  EXPECT_EQ(readWith(R"({"style":"pixel"})").seed, 0u);
  EXPECT_EQ(writeArtSettings(readWith(R"({"style":"pixel","seed":4294967295})")),
            R"({"style":"pixel","seed":4294967295,"palette":"kelto16","files":{}})");
}

TEST(ArtSettingsReading, FilesAreSortedAndNonStringsDropped) {
  ArtSettings s = readWith(R"({"style":"pixel","files":{"b.png":"sha256:bb","a.png":"sha256:aa","c.png":3}})");
  ASSERT_EQ(s.files.size(), 2u);
  EXPECT_EQ(s.files[0].first, "a.png");
  EXPECT_EQ(s.files[1].first, "b.png");
  // "files" keeps the place it had in the text, ahead of the added seed and palette; only its
  // entries are put in order.
  EXPECT_EQ(writeArtSettings(s),
            R"({"style":"pixel","files":{"a.png":"sha256:aa","b.png":"sha256:bb"},"seed":0,"palette":"kelto16"})");
}

TEST(ArtSettingsReading, WithoutRolesTheHouseSpritesOfTheFileNamesAreTheRoles) {
  ArtSettings s = readWith(
      R"({"style":"pixel","files":{"hero.png":"sha256:1","ship.png":"sha256:2","x.png":"sha256:3","abc":"sha256:4"}})");
  // hero and ship are names of house sprites, x is not, and abc has no image ending, so two of the
  // four files give a role.
  ASSERT_EQ(s.roles.roles.size(), 2u);
  EXPECT_EQ(s.roles.roles[0].name, "hero");
  EXPECT_EQ(s.roles.roles[0].file, "hero.png");
  EXPECT_EQ(s.roles.roles[1].name, "ship");
  // The ship sets the whole list's backdrop.
  EXPECT_EQ(s.roles.roles[0].backdrop, 8);
  // The pointer leads into the list itself, so adding or removing roles can leave it dangling.
  EXPECT_EQ(s.findRole("ship.png"), &s.roles.roles[1]);
  EXPECT_EQ(s.findRole("x.png"), nullptr);
  EXPECT_EQ(s.findRole(""), nullptr);
}

TEST(ArtSettingsWriting, KeptRoleEntriesFollowTheRolesFiles) {
  ArtSettings s = readWith(
      R"({"zeta":1,"style":"pixel","roles":[{"role":"hero","file":"hero 2.png"},{"role":"coin"},{"role":"key"}],"files":{}})");
  ASSERT_EQ(s.roles.roles.size(), 3u);
  // Only the parsed roles are changed here; writing has to carry the names over into the kept
  // JSON. hero.png is what the role would get anyway, so its "file" disappears. gold.png isn't the
  // coin's default, so a "file" is added.
  s.roles.roles[0].file = "hero.png";
  s.roles.roles[1].file = "gold.png";
  EXPECT_EQ(writeArtSettings(s),
            R"({"zeta":1,"style":"pixel","roles":[{"role":"hero"},{"role":"coin","file":"gold.png"},{"role":"key"}],)"
            R"("files":{},"seed":0,"palette":"kelto16"})");
}

TEST(ArtSettingsWriting, OverridesAreWrittenSortedAndGoneWhenEmpty) {
  ArtSettings s = readWith(
      R"({"style":"pixel","from":{"b.png":{"seed":9,"style":"flat"},"a.png":{"style":"generated","seed":3},"c.png":{"style":"odd"}},"extra":[1]})");
  // c.png is dropped because "odd" is no style's id.
  ASSERT_EQ(s.overrides.size(), 2u);
  EXPECT_EQ(s.fileStyle("b.png"), 3);
  EXPECT_EQ(s.fileSeed("b.png"), 9u);
  // A file without an override has the project's style, here pixel (0).
  EXPECT_EQ(s.fileStyle("z.png"), 0);
  // Each override is written with its style before its seed, whatever the order was when read, so
  // the same settings give the same text.
  EXPECT_EQ(writeArtSettings(s), R"({"style":"pixel","from":{"a.png":{"style":"generated","seed":3},)"
                                 R"("b.png":{"style":"flat","seed":9}},"extra":[1],"seed":0,"palette":"kelto16","files":{}})");
  s.overrides.clear();
  EXPECT_EQ(writeArtSettings(s), R"({"style":"pixel","extra":[1],"seed":0,"palette":"kelto16","files":{}})");
}

TEST(ArtSettingsWriting, AFromNamedTwiceLeavesNoneBehindWhenNotAnObjectFirst) {
  // Only the first "from" is read; the later one must not become the overrides
  // when the settings are written and read again.
  ArtSettings s = readWith(R"({"style":"pixel","from":4,"from":{"a.png":{"style":"flat"}}})");
  EXPECT_TRUE(s.overrides.empty());
  const std::string written = writeArtSettings(s);
  // Both of the "from" keys must go. Removing just the first would leave the second to be read
  // next time, and a.png would suddenly be flat.
  EXPECT_EQ(written, R"({"style":"pixel","seed":0,"palette":"kelto16","files":{}})");
  EXPECT_TRUE(readWith(written).overrides.empty());
}

TEST(ArtSettingsFiles, StatesFollowTheDigests) {
  const std::vector<uint8_t> bytes = {1, 2, 3};
  std::vector<uint8_t> edited = bytes;
  edited[2] = 4;
  ArtSettings s = readWith(std::string(R"({"style":"placeholders","files":{"a.png":")") + contentDigest(bytes) +
                           R"("}})");
  EXPECT_EQ(s.fileState("a.png", &bytes), kUnchanged);
  EXPECT_EQ(s.fileState("a.png", &edited), kEdited);
  EXPECT_EQ(s.fileState("a.png", nullptr), kMissing);
  EXPECT_EQ(s.fileState("b.png", &bytes), kNotMade);
  EXPECT_TRUE(s.isUntouchedPlaceholder("a.png", &bytes));
  EXPECT_FALSE(s.isUntouchedPlaceholder("a.png", &edited));
  // The bytes still fit the digest, but the file is now said to be in style 3, flat, so it is no
  // placeholder.
  s.overrides.push_back(FileOverride{"a.png", 3, 0});
  EXPECT_FALSE(s.isUntouchedPlaceholder("a.png", &bytes));
  s.overrides.clear();
  s.hasArt = false;
  EXPECT_FALSE(s.isUntouchedPlaceholder("a.png", &bytes));
  // A new name goes in at its sorted place, here before a.png; a known name has its digest
  // replaced, so the count is 2 and not 3.
  s.setDigest("0.png", "sha256:0");
  s.setDigest("a.png", "sha256:a");
  ASSERT_EQ(s.files.size(), 2u);
  EXPECT_EQ(s.files[0].first, "0.png");
  EXPECT_EQ(s.files[1].second, "sha256:a");
}

TEST(ArtSettingsSession, ReadFromTheProjectsSettings) {
  game::Session session;
  ArtSettings s;
  // Set beforehand to show that a failed read resets what the caller passed in and leaves no old
  // style behind.
  s.style = 2;
  EXPECT_FALSE(session.artSettings(s));
  EXPECT_EQ(s.style, 0);
  session.putText("settings.keltoproj", R"({"title":"T","art":{"style":"generated","seed":17,"palette":"nes"}})");
  ASSERT_TRUE(session.artSettings(s));
  EXPECT_EQ(s.style, 1);
  EXPECT_EQ(s.seed, 17u);
  EXPECT_EQ(s.palette, "nes");
  game::AssetChange change;
  s.seed = 20;
  // This fills in a change without committing it. A project without settings, like the bare
  // session below, has nothing to change, and the call fails.
  ASSERT_TRUE(artSettingsChange(session, s, change));
  EXPECT_EQ(change.kind, game::kSettingsChange);
  game::Session bare;
  EXPECT_FALSE(artSettingsChange(bare, s, change));
}

}  // namespace
}  // namespace klu::art
