// The credits of a project in the project settings view: the Credits card's
// groups (packs read, files copied from packs and whether they changed,
// mechanics), the thanks typed as one undoable edit of .credits.json, the
// CREDITS.txt page with the text a build carries, and the credits target.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "project/assets/asset_registry.h"
#include "project/credits/credits.h"
#include "project/origin/origin_record.h"
#include "project/packs/pack_registry.h"
#include "tests/ui/project_settings/settings_view_fixture.h"
#include "ui/project_settings/open_target.h"

namespace klu::test {
namespace {

// Each test puts a project's files into the session, opens the settings view and reads back the
// items and elements it laid out, or the files it wrote. copiedTree() supplies the usual case: a
// picture plus a credits entry whose digest matches it, put in place before the view opens. Edits
// go through act() and answerText(), and their results are parsed again from the stored credits
// file. The target set by openAt() lives outside the view and has to be set before open().
struct CreditsPages : SettingsViewTest {
  void TearDown() override {
    // A target still waiting here would scroll the page of whichever test opens a view next, so it
    // is taken before the base tears down.
    projectSettings::takeOpenTarget();
    SettingsViewTest::TearDown();
  }
  // tree.png copied as one 16 x 16 frame of the forest pack's picture.
  void copiedTree(const std::string& licence = "CC-BY-4.0", const std::string& author = "Kenney") {
    // The picture goes in before refresh(), which gives it the registry entry whose id the credit
    // needs.
    session.putText("tree.png", "tree picture");
    game::AssetRegistry& assets = *session.assets();
    assets.refresh();
    const game::AssetEntry* entry = assets.findByName("tree.png");
    // A failed ASSERT leaves only this helper: the calling test runs on, without a credits file.
    ASSERT_NE(entry, nullptr);
    Credits credits;
    CreditEntry e;
    e.assetId = entry->id;
    e.name = "tree.png";
    e.hasFrom = true;
    e.from.id = "forest";
    e.from.title = "Forest Pack";
    e.from.hasFrame = true;
    // Only the last two frame numbers are set, and the card shows them as the size, 16 × 16.
    e.from.frame[2] = 16;
    e.from.frame[3] = 16;
    e.author = author;
    e.licence = licence;
    // The digest of the bytes as they arrived is what the card compares with the file later: equal
    // reads Unchanged, different reads Changed.
    e.arrived = contentDigest(*session.fileBytes("tree.png"));
    credits.entries.push_back(e);
    session.putText(kCreditsFileName, credits.write());
  }
};

TEST_F(CreditsPages, AProjectWithNothingToCreditSaysSo) {
  open(41);
  // rfind(text, 0) == 0 is a prefix test. With no title set the sentence says "this game", where a
  // titled project puts its name.
  EXPECT_TRUE(std::any_of(view->items.begin(), view->items.end(),
                          [](const PageItem& i) { return i.text.rfind("Everything in this game", 0) == 0; }));
  EXPECT_TRUE(shows("Nothing in this project was made by someone else yet."));
  EXPECT_NE(element("settings.credits.thanks"), nullptr);
  EXPECT_NE(element("settings.credits.preview"), nullptr);
  act("settings.credits.preview");
  EXPECT_EQ(view->page, ProjectSettingsView::CreditsFile);
  EXPECT_EQ(view->headerTitle(), "CREDITS.txt");
  EXPECT_TRUE(shows("Nothing in this project was made by someone else yet."));
}

TEST_F(CreditsPages, CopiedFilesAndMechanicsAreListedWithWhetherTheyChanged) {
  // Only platformer is registered, so ghost has no title, version or author to show and is listed
  // by its bare id.
  registerShipped({"platformer"});
  writeSettings(R"({"title": "Cave", "mechanics": [{"id": "platformer"}, {"id": "ghost"}]})");
  copiedTree();
  open(41);
  EXPECT_TRUE(std::any_of(view->items.begin(), view->items.end(),
                          [](const PageItem& i) { return i.text.rfind("Everything in Cave that", 0) == 0; }));
  EXPECT_TRUE(shows("Files you copied from packs"));
  EXPECT_TRUE(shows("tree.png"));
  EXPECT_TRUE(shows("from Forest Pack \xC2\xB7 a 16 \xC3\x97 16 frame"));
  EXPECT_TRUE(shows("Kenney \xC2\xB7 CC BY 4.0 \xC2\xB7 credit required"));
  EXPECT_TRUE(shows("Unchanged"));
  EXPECT_TRUE(shows("Platformer Movement 1.0"));
  EXPECT_TRUE(shows("by Kelto \xC2\xB7 CC0"));
  EXPECT_TRUE(shows("ghost"));
  EXPECT_FALSE(shows("Nothing in this project was made by someone else yet."));
  // Only the picture changes here, not its entry, so the digests now differ, and one frame is
  // enough for the open card to say so.
  session.putText("tree.png", "drawn over");
  frame();
  EXPECT_TRUE(shows("Changed"));
  EXPECT_FALSE(shows("Unchanged"));
}

TEST_F(CreditsPages, ThanksAreTypedAsOneUndoableEdit) {
  copiedTree("CC0-1.0", "");
  open(41);
  act("settings.credits.thanks");
  EXPECT_NE(view->lastFrame().textInputRequest, 0u);
  answerText("My cat, for sitting on the keyboard");
  Credits stored;
  // Parsing the file itself proves the thanks reached the project and not just the view's row.
  ASSERT_TRUE(stored.parse(file(kCreditsFileName)));
  EXPECT_EQ(stored.thanks, "My cat, for sitting on the keyboard");
  EXPECT_STREQ(view->elements.text(element("settings.credits.thanks")->valueText),
               "My cat, for sitting on the keyboard");
  EXPECT_TRUE(shows("CC0")) << "a licence without an author stands alone";
  // The same text again writes nothing.
  const uint32_t revision = session.revision();
  act("settings.credits.thanks");
  answerText("My cat, for sitting on the keyboard");
  EXPECT_EQ(session.revision(), revision);
  // One undo empties the thanks because the repeated text left no step of its own on the stack.
  key(kKeyCharacter, kModPrimary, 'z');
  ASSERT_TRUE(stored.parse(file(kCreditsFileName)));
  EXPECT_EQ(stored.thanks, "");
}

TEST_F(CreditsPages, ThePreviewShowsTheTextABuildCarries) {
  copiedTree();
  session.assets()->refresh();
  open(41);
  act("settings.credits.preview");
  std::vector<std::string> lines;
  std::vector<int32_t> styles;
  for (const PageItem& i : view->items)
    if (i.kind == kPageTinted) {
      lines.push_back(i.text);
      styles.push_back(i.value);
    }
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Credits");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "- Forest Pack by Kenney, CC BY 4.0");
  EXPECT_EQ(lines[3], "  Licence: https://creativecommons.org/licenses/by/4.0/");
  // A tinted item's value carries the line's style: 0 for the credit, 1 for the licence line under
  // it.
  EXPECT_EQ(styles[2], 0);
  EXPECT_EQ(styles[3], 1);
  key(kKeyEscape);
  EXPECT_EQ(view->page, ProjectSettingsView::General);
}

TEST_F(CreditsPages, TheCreditsTargetScrollsToTheSection) {
  projectSettings::openAt("credits");
  open(41);
  const auto heading = std::find_if(view->items.begin(), view->items.end(),
                                    [](const PageItem& i) { return i.kind == kPageHeading && i.text == "Credits"; });
  ASSERT_NE(heading, view->items.end());
  EXPECT_GT(view->scrollY, 0);
  // The heading comes to rest 30 points under the content's top: with y 500 and top 50, scrollY is
  // 500 - 12 - 68 = 420, which puts it at 80.
  EXPECT_FLOAT_EQ(view->scrollY, heading->y - 12 - (view->contentRect.top + 18));
  projectSettings::openAt("credits");
  // Opening the mechanics sheet uses up the target although it has no credits section, so the
  // General page opened next starts at the top.
  open(44);
  open(41);
  EXPECT_EQ(view->scrollY, 0) << "a mechanics sheet dropped the target";
}

}  // namespace
}  // namespace klu::test
