// The origin of a project in the project settings view: the summary card on
// the General page, the Origin page's counts and files grouped by how they
// differ, and the chosen script's line diff side by side and inline, with
// its folds, tints, tabs and the message for a missing original copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "project/origin/origin_record.h"
#include "tests/ui/project_settings/settings_view_fixture.h"
#include "ui/project_settings/settings_texts.h"

namespace klu::test {
namespace {

// The tests build a project that holds scripts, kept copies of their originals and an origin
// record with a digest for each starting file, then read what the settings view makes of them. The
// digests decide whether a file is changed, new, removed or unchanged, and the kept copies supply
// the lines for the diff. makeProject() sets up one file of each sort, while the later tests write
// smaller records of their own. Files and settings go in before open(), and the view's width
// before the Origin page opens, since it picks the diff's first layout.
std::string numbered(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

// Digests are worked out from the test's own texts, so the record matches a file exactly as long
// as its bytes stay the same.
std::string digestOf(const std::string& text) { return contentDigest(std::vector<uint8_t>(text.begin(), text.end())); }

struct OriginPages : SettingsViewTest {
  const std::string original = numbered(1, 9) + "line 10\n" + numbered(11, 19) + "\tx\n";
  const std::string current = numbered(1, 9) + "changed ten\n" + numbered(11, 19) + "\tx\nextra a\nextra b\n";

  // main.py is changed, level.py is new because the record lacks it, gone.py is removed because
  // only its record and copy exist, and hero.png is unchanged. extraFiles goes straight after the
  // last member of "files", so it must be empty or begin with a comma and hold whole members.
  void makeProject(const std::string& extraFiles = "") {
    session.putText("main.py", current);
    session.putText(originPath("main.py"), original);
    session.putText(originPath("gone.py"), "a\nb\n");
    session.putText("hero.png", "png bytes");
    session.putText("level.py", "x = 1\n");
    writeSettings(R"({"meta": {"projectID": "p1", "origin": {"kind": "starter", "id": "StarterPlatformer",)"
                  R"( "title": "Platformer", "version": "1.0", "licence": "CC0-1.0", "files": {"main.py": ")" +
                  digestOf(original) + R"(", "gone.py": ")" + digestOf("a\nb\n") + R"(", "hero.png": ")" +
                  digestOf("png bytes") + "\"" + extraFiles + "}}}}");
  }
  // Finds the first item whose text is exactly this, or null. The pointer leads into the view's
  // items, so ask again after any step that lays the page out anew.
  const PageItem* item(const std::string& text) const {
    for (const PageItem& i : view->items)
      if (i.text == text) return &i;
    return nullptr;
  }
};

TEST_F(OriginPages, TheSummarySaysWhereTheProjectCameFrom) {
  makeProject();
  open(41);
  EXPECT_TRUE(shows("Started from the Platformer starter"));
  EXPECT_TRUE(shows("version 1.0 \xC2\xB7 CC0-1.0 \xC2\xB7 not shown on your page"));
  const Element* button = element("settings.origin");
  ASSERT_NE(button, nullptr);
  EXPECT_STREQ(view->elements.text(button->valueText),
               "1 changed \xC2\xB7 1 new \xC2\xB7 1 removed \xC2\xB7 1 unchanged");
  // Without an origin there is only the sentence.
  writeSettings(R"({"meta": {"projectID": "p1"}})");
  open(41);
  EXPECT_TRUE(shows("This project didn't start from another one."));
  EXPECT_EQ(element("settings.origin"), nullptr);
}

TEST_F(OriginPages, ThePageGroupsTheFilesAndShowsTheFirstChangedScript) {
  makeProject();
  open(41);
  // At 1200 wide the diff column has room for two sides.
  view->setSize(1200, 800);
  click("settings.origin");
  ASSERT_EQ(view->page, ProjectSettingsView::OriginChanges);
  EXPECT_EQ(view->headerTitle(), "Origin");
  EXPECT_TRUE(shows("What I changed"));
  for (const char* heading : {"Changed", "New", "Removed", "Unchanged \xC2\xB7 1"})
    EXPECT_TRUE(shows(heading)) << heading;
  const Element* main = element("settings.origin.file.main.py");
  ASSERT_NE(main, nullptr);
  // Nobody chose a row yet: the page picks the first changed script by itself.
  EXPECT_TRUE(main->flags & kElementSelected);
  EXPECT_STREQ(view->elements.text(main->valueText), "3 added, 1 removed");
  EXPECT_STREQ(view->elements.text(element("settings.origin.file.hero.png")->valueText), "Unchanged");
  // A new script has no original, so all its lines count as added; a picture gets a word instead
  // of line counts.
  EXPECT_STREQ(view->elements.text(element("settings.origin.file.level.py")->valueText), "1 added, 0 removed");
  // Wide enough: side by side, the original's line and its replacement on one row, tinted.
  EXPECT_TRUE(element("settings.origin.side")->flags & kElementSelected);
  EXPECT_TRUE(shows("The original on the left, yours on the right"));
  const PageItem* removed = item("line 10");
  const PageItem* added = item("changed ten");
  ASSERT_TRUE(removed && added);
  EXPECT_EQ(removed->y, added->y);
  EXPECT_LT(removed->x, added->x);
  // The tint sits above the low eight bits of value: 2 for a removed line, 1 for an added one.
  EXPECT_EQ(removed->value, 2 * 256);
  EXPECT_EQ(added->value, 1 * 256);
  EXPECT_EQ(view->tintColour(1) & 0xFF, 41u);
  // Three lines of context each side; the rest folded.
  EXPECT_TRUE(shows("\xE2\x8B\xAF 6 unchanged lines"));
  EXPECT_TRUE(shows("\xE2\x8B\xAF 4 unchanged lines"));
  EXPECT_TRUE(shows("line 7"));
  EXPECT_FALSE(shows("line 6"));
  EXPECT_TRUE(shows("    x")) << "a tab shows as four spaces";
  EXPECT_TRUE(std::any_of(view->items.begin(), view->items.end(),
                          [](const PageItem& i) { return i.text.rfind("From the copy", 0) == 0; }));
}

TEST_F(OriginPages, InlineMarksEachSideAndTheChoiceHolds) {
  makeProject();
  open(41);
  view->setSize(900, 800);
  act("settings.origin");
  // A diff column under 620 points starts inline.
  EXPECT_TRUE(element("settings.origin.inline")->flags & kElementSelected);
  const PageItem* removed = item("line 10");
  const PageItem* added = item("changed ten");
  ASSERT_TRUE(removed && added);
  // Inline puts both lines in one column, the removed one above its replacement.
  EXPECT_LT(removed->y, added->y);
  EXPECT_EQ(removed->x, added->x);
  // The mark is the minus sign U+2212, written as its UTF-8 bytes, not a hyphen.
  EXPECT_TRUE(shows("\xE2\x88\x92"));
  EXPECT_TRUE(shows("+"));
  // Side by side can be chosen even at a width that starts inline.
  act("settings.origin.side");
  EXPECT_EQ(item("line 10")->y, item("changed ten")->y);
  view->setSize(1200, 800);
  act("settings.origin.inline");
  EXPECT_NE(item("line 10")->y, item("changed ten")->y) << "the person's choice wins over the width";
  // Another script shows when its row is chosen; a picture's row changes nothing.
  act("settings.origin.file.level.py");
  EXPECT_TRUE(element("settings.origin.file.level.py")->flags & kElementSelected);
  EXPECT_TRUE(shows("x = 1"));
  act("settings.origin.file.hero.png");
  EXPECT_TRUE(element("settings.origin.file.level.py")->flags & kElementSelected);
}

TEST_F(OriginPages, AMissingOriginalCopyIsSaidAndManyUnchangedFilesFold) {
  std::string extra;
  for (int i = 1; i <= 5; ++i) {
    const std::string name = "u" + std::to_string(i) + ".png";
    // Each file's content is its own name, so digestOf(name) is its right digest and it counts as
    // unchanged.
    session.putText(name, name);
    extra += ", \"" + name + "\": \"" + digestOf(name) + "\"";
  }
  makeProject(extra);
  // This has to follow makeProject(), which writes the copy.
  session.putFile(originPath("main.py"), nullptr, 0);
  open(41);
  view->setSize(1200, 800);
  act("settings.origin");
  // The digest in the record still tells that the script changed, but without the original's text
  // there are no lines to count.
  EXPECT_STREQ(view->elements.text(element("settings.origin.file.main.py")->valueText), "changed");
  EXPECT_TRUE(shows("The original of this script isn't kept in the project."));
  EXPECT_FALSE(shows("line 10"));
  // The five files and hero.png make six. Three rows show and the other three, u4.png among them,
  // wait behind "3 more".
  EXPECT_TRUE(shows("Unchanged \xC2\xB7 6"));
  EXPECT_EQ(element("settings.origin.file.u4.png"), nullptr);
  const Element* more = element("settings.origin.more");
  ASSERT_NE(more, nullptr);
  EXPECT_STREQ(view->elements.text(more->label), "3 more");
  act("settings.origin.more");
  EXPECT_NE(element("settings.origin.file.u4.png"), nullptr);
  EXPECT_EQ(element("settings.origin.more"), nullptr);
}

TEST_F(OriginPages, LineBreaksAloneChangeNoLineAndAnEmptyNewScriptHasAnEmptyBox) {
  // Written back with CR LF: changed by its digest, yet every line is the same.
  std::string crlf;
  // Every line feed becomes CR LF, so all the bytes' digest differs while the 20 lines read the
  // same.
  for (char c : original) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  session.putText("main.py", crlf);
  session.putText(originPath("main.py"), original);
  // empty.py is not in the record, which makes it a new script with no lines at all.
  session.putText("empty.py", "");
  writeSettings(R"({"meta": {"origin": {"kind": "sample", "id": "Bounce", "files": {"main.py": ")" +
                digestOf(original) + "\"}}}}");
  open(41);
  view->setSize(1200, 800);
  act("settings.origin");
  EXPECT_STREQ(view->elements.text(element("settings.origin.file.main.py")->valueText), "0 added, 0 removed");
  EXPECT_TRUE(shows("\xE2\x8B\xAF 20 unchanged lines"));
  EXPECT_FALSE(shows("line 10")) << "all of it in the one fold";
  // Every tinted item must have 0 above the low eight bits, the value of a line neither added nor
  // removed.
  EXPECT_FALSE(std::any_of(view->items.begin(), view->items.end(), [](const PageItem& i) {
    return i.kind == kPageTinted && (i.value >> 8) != 0;
  })) << "no line is tinted";
  act("settings.origin.file.empty.py");
  ASSERT_TRUE(element("settings.origin.file.empty.py")->flags & kElementSelected);
  std::vector<const PageItem*> boxes;
  for (const PageItem& i : view->items)
    if (i.kind == kPageBadge && i.value == 4) boxes.push_back(&i);
  ASSERT_EQ(boxes.size(), 2u) << "side by side";
  // With no lines to hold, each side's box still keeps a height of 12.
  for (const PageItem* box : boxes) EXPECT_EQ(box->y1 - box->y, 12);
  const auto note = std::find_if(view->items.begin(), view->items.end(),
                                 [](const PageItem& i) { return i.text.rfind("From the copy", 0) == 0; });
  ASSERT_NE(note, view->items.end());
  // The note begins below the box, so the two don't overlap even when the diff is empty.
  EXPECT_GT(note->y, boxes[0]->y1);
}

TEST_F(OriginPages, NothingChangedYet) {
  session.putText("main.py", original);
  session.putText(originPath("main.py"), original);
  // The record has no title, so the summary names the sample by its id, Bounce.
  writeSettings(R"({"meta": {"origin": {"kind": "sample", "id": "Bounce", "files": {"main.py": ")" +
                digestOf(original) + "\"}}}}");
  open(41);
  EXPECT_TRUE(shows("Started from the Bounce sample"));
  act("settings.origin");
  EXPECT_TRUE(shows("Nothing changed yet."));
  // Counts of zero are left out: one unchanged file reads just "1 unchanged".
  EXPECT_TRUE(shows("1 unchanged"));
  EXPECT_FALSE(shows("line 1")) << "no script to show";
}

}  // namespace
}  // namespace klu::test
