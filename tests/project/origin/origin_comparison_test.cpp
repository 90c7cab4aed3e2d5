/*
 * Compares a project's recorded origin with its present files and checks which rows come out, in
 * which order and with which line counts. A Project holds both inputs of compareWithOrigin(): the
 * recorded names with their digests, and the current files. Tests let files arrive, then edit or
 * erase them in the file map alone; the record stays behind, and that gap is what the comparison
 * reports.
 */
#include "project/origin/origin_comparison.h"

#include <gtest/gtest.h>

#include "support/text/line_diff.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::OriginFileState;
using project_test::bytesOf;

// arrived() puts the same content on both sides, so a file counts as unchanged until a test alters
// `files`.
struct Project {
  klu::Origin origin;
  klu::game::FileMap files;

  // A file as it arrived (recorded, and kept as it is unless changed later).
  void arrived(const std::string& name, const std::string& text) {
    origin.files.emplace_back(name, klu::contentDigest(bytesOf(text)));
    files[name] = bytesOf(text);
  }
};

Project starter() {
  Project p;
  p.origin.present = true;
  p.origin.kind = "starter";
  return p;
}

// Gives one "name:state:added:removed" group per row in the order received, so a single text
// compare also checks the sorting. The states print as 0 changed, 1 new, 2 gone and 3 unchanged;
// -1 means there is no line count.
std::string rowsOf(const klu::OriginComparison& c) {
  std::string text;
  for (const klu::OriginFileChange& f : c.files)
    text += f.name + ":" + std::to_string(int(f.state)) + ":" + std::to_string(f.linesAdded) + ":" +
            std::to_string(f.linesRemoved) + " ";
  return text;
}

TEST(OriginComparison, AbsentOriginGivesNothing) {
  Project p;
  p.files["main.py"] = bytesOf("x\n");
  const klu::OriginComparison c = klu::compareWithOrigin(p.origin, p.files);
  EXPECT_TRUE(c.files.empty());
  EXPECT_EQ(c.counts[0] + c.counts[1] + c.counts[2] + c.counts[3], 0);
}

TEST(OriginComparison, UntrackedNamesNeverAppear) {
  Project p = starter();
  for (const char* name : {"settings.keltoproj", "cover.png", "storage.json", ".credits.json", "pack/a.png"}) {
    // This digest can't match the content, so a name that got past the filter would show up as a
    // changed row.
    p.origin.files.emplace_back(name, "sha256:0");
    p.files[name] = bytesOf("changed");
  }
  EXPECT_EQ(rowsOf(klu::compareWithOrigin(p.origin, p.files)), "");
}

TEST(OriginComparison, SideFilesFoldIntoTheirAssets) {
  struct Case {
    const char* what;
    void (*make)(Project&);
    const char* rows;
  };
  const Case cases[] = {
      {"changed meta", [](Project& p) {
         // hero.png itself stays the same; its row becomes 0 only because the meta file beside it
         // differs.
         p.arrived("hero.png", "P");
         p.arrived("hero.meta.json", "{}");
         p.files["hero.meta.json"] = bytesOf("{\"a\":1}");
       }, "hero.png:0:-1:-1 "},
      {"removed meta", [](Project& p) {
         p.arrived("hero.png", "P");
         p.arrived("hero.meta.json", "{}");
         p.files.erase("hero.meta.json");
       }, "hero.png:0:-1:-1 "},
      {"new font source", [](Project& p) {
         p.arrived("title.font.json", "{}");
         p.files["title.ttf"] = bytesOf("TTF");
       }, "title.font.json:0:-1:-1 "},
      {"orphan meta", [](Project& p) { p.files["hero.meta.json"] = bytesOf("{}"); }, "hero.meta.json:1:-1:-1 "},
      {"upper-case suffix", [](Project& p) {
         // The suffix match is case-sensitive: hero.META.JSON is a new file of its own and
         // hero.png stays unchanged.
         p.arrived("hero.png", "P");
         p.files["hero.META.JSON"] = bytesOf("{}");
       }, "hero.META.JSON:1:-1:-1 hero.png:3:-1:-1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Project p = starter();
    c.make(p);
    const klu::OriginComparison result = klu::compareWithOrigin(p.origin, p.files);
    EXPECT_EQ(rowsOf(result), c.rows);
    EXPECT_EQ(size_t(result.counts[0] + result.counts[1] + result.counts[2] + result.counts[3]), result.files.size());
  }
}

TEST(OriginComparison, ScriptLineCountsAgreeWithTheLineDiff) {
  Project p = starter();
  const std::string arrivedMain = "def start():\n    pass\n\ndef update():\n    pass\n";
  p.arrived("a.py", "same\n");
  p.arrived("main.py", arrivedMain);
  p.files[klu::originPath("main.py")] = bytesOf(arrivedMain);
  // One pass becomes spawn() and move() is put in, so a shortest diff has 2 lines added and 1
  // removed.
  const std::string edited = "def start():\n    spawn()\n\ndef update():\n    move()\n    pass\n";
  p.files["main.py"] = bytesOf(edited);
  p.arrived("gone.py", "one\ntwo\n");
  p.files[klu::originPath("gone.py")] = bytesOf("one\ntwo\n");
  p.files.erase("gone.py");
  p.arrived("lost.py", "x\n");
  p.files["lost.py"] = bytesOf("y\n");  // changed, and no origin copy
  p.files["c.py"] = bytesOf("1\n2\n3\n");
  p.arrived("b.png", "B");
  p.files["b.png"] = bytesOf("B2");

  const klu::OriginComparison c = klu::compareWithOrigin(p.origin, p.files);
  int added = 0, removed = 0;
  klu::countDiffChanges(diff_lines(arrivedMain, edited), &added, &removed);
  const klu::OriginFileChange* main = c.find("main.py");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->linesAdded, added);
  EXPECT_EQ(main->linesRemoved, removed);
  // Rows go by state, then scripts before other files, then by name. c.py and a.py get counts
  // without an origin copy: all 3 lines of a new script are added, and an unchanged one has 0 of
  // each.
  EXPECT_EQ(rowsOf(c), "lost.py:0:-1:-1 main.py:0:" + std::to_string(added) + ":" + std::to_string(removed) +
                           " b.png:0:-1:-1 c.py:1:3:0 gone.py:2:0:2 a.py:3:0:0 ");
  EXPECT_EQ(c.counts[0], 3);
  EXPECT_EQ(c.counts[1], 1);
  EXPECT_EQ(c.counts[2], 1);
  EXPECT_EQ(c.counts[3], 1);
  EXPECT_EQ(c.find("nothing"), nullptr);
}

}  // namespace
