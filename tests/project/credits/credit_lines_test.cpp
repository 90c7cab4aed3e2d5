/*
 * Checks how pack records, stored credits and the project's files become one list of credit lines,
 * and how that list is printed. Pack records come first, then stored entries join the line of
 * their pack or start a line of their own, and an entry counts when its file is among those given.
 * The last test takes the same path from a whole session, where the records come from the pack
 * registry and the files from the asset registry.
 */
#include <gtest/gtest.h>

#include "project/assets/asset_registry.h"
#include "project/credits/credit_lines.h"
#include "project/origin/origin_record.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "tests/project/project_fixture.h"

namespace {

using project_test::bytesOf;

std::vector<uint8_t> record(const std::string& text) { return bytesOf(text); }

// Six records give two lines. The null record, the unreadable one and the one with neither author
// nor provider are passed over, and the second record for `a` loses to the first although it names
// an author.
TEST(CreditLines, PackRecordsAuthorsFallbacksAndFirstWins) {
  const auto a = record(R"({"id":"a","title":"A","provider":"Prov","license":"free to use"})");
  const auto none = record(R"({"id":"n","title":"N"})");
  const auto again = record(R"([{"id":"a","title":"Other","author":"X"}])");
  const auto own = record(R"({"id":"b","title":"B","author":"Bo","credit":"Art by Bo","licence":"CC-BY-4.0","sourceURL":"https://b"})");
  const auto bad = record("not json");
  const std::vector<const std::vector<uint8_t>*> records = {&a, nullptr, &none, &again, &own, &bad};
  const std::vector<klu::CreditLine> lines = klu::creditLines(records, klu::Credits(), {});
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].key, "pack:a");
  // With no author the provider stands in, and a licence that is not a known id is printed as
  // written, without a licence link.
  EXPECT_EQ(lines[0].credit, "A by Prov, free to use");
  EXPECT_TRUE(lines[0].linked);
  // A record's own credit text replaces the composed "title by author, licence" sentence.
  EXPECT_EQ(lines[1].credit, "Art by Bo");
  EXPECT_EQ(klu::creditsText(lines, ""),
            "- A by Prov, free to use\n"
            "- Art by Bo\n  https://b\n  Licence: https://creativecommons.org/licenses/by/4.0/\n");
}

// Entries 1 and 2 share the line of pack `p`. Entry 3 is dropped because `gone.png` is not among
// the files, and entry 6, with a title but no author, adds no line.
TEST(CreditLines, FilesJoinTheirPacksLineOrMakeTheirOwn) {
  const auto pack = record(R"({"id":"p","title":"P","author":"Ann"})");
  const auto heroBytes = bytesOf("hero");
  const auto editedBytes = bytesOf("edited");
  klu::Credits credits;
  ASSERT_TRUE(credits.parse(R"({"files":{
    "1":{"name":"hero.png","from":{"id":"p","file":"hero.png"},"author":"Ann","arrived":")" +
                            klu::contentDigest(heroBytes) + R"("},
    "2":{"name":"boss.png","from":{"id":"p"},"author":"Ann","arrived":")" + klu::contentDigest(heroBytes) + R"("},
    "3":{"name":"gone.png","from":{"id":"z"},"author":"Zed"},
    "4":{"name":"tiles.png","contains":[{"id":"q","title":"Q","author":"Qu","licence":"CC-BY-4.0"},{"author":"","credit":""}]},
    "5":{"name":"own.png","from":{"kind":"gen","title":"Noise"},"author":"Gen","licence":"CC0-1.0","source":"https://g"},
    "6":{"name":"own.png","from":{"kind":"gen","title":"Only title"}}}, "thanks":"Mum"})"));
  // `boss.png` has other bytes than the digest stored on arrival, which marks the shared line of
  // `p` as changed even though `hero.png` still matches.
  const std::vector<klu::CreditFile> files = {
      {"hero.png", &heroBytes}, {"boss.png", &editedBytes}, {"tiles.png", &heroBytes}, {"own.png", &heroBytes}};
  const std::vector<klu::CreditLine> lines = klu::creditLines({&pack}, credits, files);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].key, "pack:p");
  EXPECT_TRUE(lines[0].inFiles);
  EXPECT_TRUE(lines[0].changed);
  EXPECT_EQ(lines[1].key, "pack:q");
  EXPECT_EQ(lines[1].credit, "Q by Qu, CC BY 4.0");
  // A piece contained in another picture counts as changed without any digest. The empty second
  // piece of `tiles.png` gives no line.
  EXPECT_TRUE(lines[1].changed);
  // This source has no pack id, so the line is keyed by the file's name.
  EXPECT_EQ(lines[2].key, "file:own.png");
  EXPECT_EQ(lines[2].credit, "Noise by Gen, CC0");
  EXPECT_FALSE(lines[2].changed);
  EXPECT_EQ(klu::creditsText(lines, credits.thanks),
            "- P by Ann, changed\n"
            "- Q by Qu, CC BY 4.0, changed\n  Licence: https://creativecommons.org/licenses/by/4.0/\n"
            "- Noise by Gen, CC0\n  https://g\n  Licence: https://creativecommons.org/publicdomain/zero/1.0/\n"
            "\nThanks\n\nMum\n");
  // With no lines above it the heading starts the text, without the blank line that separates it
  // otherwise.
  EXPECT_EQ(klu::creditsText({}, "T"), "Thanks\n\nT\n");
  EXPECT_EQ(klu::creditsText({}, ""), "");
}

TEST(CreditLines, ProjectLinesFollowRenamedAssets) {
  // The pack registry is shared by the whole process, so packs left by another test would add or
  // change lines here.
  klu::packs::clear();
  klu::packs::Pack pack;
  pack.id = "p";
  pack.title = "P";
  pack.provider = "Prov";
  pack.author = "Prov";  // as a manifest without "author" gives it
  pack.license = "CC0";
  klu::packs::insertPack(std::move(pack));
  klu::game::Session s;
  // The pack `unknown` is not in the registry and gives no line.
  project_test::putText(s, "settings.keltoproj", R"({"packs":[{"id":"p"},{"id":"unknown"}]})");
  project_test::putText(s, "knight.png", "k");
  s.assets()->refresh();
  const std::string id = s.assets()->findByName("knight.png")->id;
  // The entry carries an outdated name, but its key is the id of `knight.png`. Matching goes by
  // id, so a renamed asset keeps its credit.
  project_test::putText(s, ".credits.json", R"({"files":{")" + id +
                                                R"(":{"name":"old name.png","contains":[{"id":"x","title":"X","author":"Xa"}]}}})");
  const std::vector<klu::CreditLine> lines = klu::projectCreditLines(s);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].credit, "P by Prov, CC0");
  EXPECT_EQ(lines[1].key, "pack:x");
  EXPECT_EQ(klu::projectCreditsText(s), "- P by Prov, CC0\n- X by Xa, changed\n");
}

}  // namespace
