// "Used in Code": the header button that counts the script lines using the
// asset a pane shows, its list of those lines, the More menu's row when the
// header has no room, the cache kept per pane until the document or the
// project changes, and opening a script at a chosen line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/session/session.h"
#include "tests/ui/workspace/chrome_layout_fixture.h"
#include "ui/code/code_view.h"

namespace klu {
namespace {

constexpr const char* kPlayer =
    "import kelto\n\n\n\n\n\n\n\n\n\n\n"
    "    hero = Sprite(\"hero\", tile=(0, 0, 16, 16))\n";

struct UsedInCode : ChromeLayoutFixture {
  game::Session session;
  void SetUp() override {
    ChromeLayoutFixture::SetUp();
    session.putText("main.py", "a = Sprite(\"hero\")\nb = Sound(\"hero\")\nc = Sprite('hero')\n");
    session.putText("player.py", kPlayer);
    session.putText("enemy.py", "e = Sprite(\"villain\")\n");
    chrome.setSession(&session);
  }
  // The session is a member of this derived fixture and so is destroyed before the base part. The
  // chrome has to let go of it first.
  void TearDown() override { chrome.setSession(nullptr); }
  // A Sprite pane (id 1) showing `file` beside a Code pane (id 2).
  void spriteBesideCode(double ratio, const char* file) {
    fresh();
    // One statement each: the ids follow the order the panes are made in.
    LayoutNode* sprite = pane(kPaneSprite);
    LayoutNode* code = pane(kPaneCode);
    use(h(ratio, {sprite, code}), 1200, 800);
    chrome.layout.makeMain(2);
    chrome.layout.addTab(1, file);
    chrome.layoutChanged(true);
    layOut();
    drain();
  }
  std::string label(const char* id) {
    const Element* e = element(id);
    return e ? chrome.elements.text(e->label) : "(none)";
  }
  // The labels are copied into strings, so a comparison is by text.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (const PopupRow& r : chrome.menu.rows) out.push_back(r.label);
    return out;
  }
  // A frame as the shell runs it: the draw may ask for another layout.
  void frame() {
    // With the draw first, a layout it asks for is done by the refresh before the test looks at
    // the elements.
    chrome.draw(0);
    chrome.refresh();
  }
};

TEST_F(UsedInCode, TheHeaderButtonCountsTheUsesAndOpensTheirList) {
  spriteBesideCode(0.7, "hero.png");
  EXPECT_EQ(label("pane.1.used-in-code"), "Used in Code \xc2\xb7 3");
  // 0 goes with a button in the header. The narrow header below has 1, where the count moves to
  // the More menu.
  EXPECT_EQ(record(1).headerByte, 0);
  const Element* button = element("pane.1.used-in-code");
  ASSERT_NE(button, nullptr);
  // The edges are copied before the click, so the checks after it do not rely on the element
  // pointer outliving a new layout.
  const float left = button->rect.left, bottom = button->rect.bottom;
  ASSERT_TRUE(click("pane.1.used-in-code"));
  ASSERT_TRUE(chrome.menu.open);
  // The narrow header's menu row leads to the same kind, so both ways in end in one list.
  EXPECT_EQ(chrome.menuKind, 256);
  EXPECT_EQ(chrome.menuPane, 1u);
  EXPECT_EQ(chrome.menuOrigin[0], left);
  EXPECT_EQ(chrome.menuOrigin[1], bottom + 4);
  EXPECT_EQ(chrome.menu.keyboardRow, -1) << "a pointer press opens the list without a lit row";
  // A row is the module name without ".py", the line counted from 1, three spaces and the line
  // without its indent. Rows go by module and then by line, and enemy.py adds none because it
  // names another sprite.
  const std::vector<std::string> expected = {
      "main, line 1   a = Sprite(\"hero\")",
      "main, line 3   c = Sprite('hero')",
      "player, line 12   hero = Sprite(\"hero\", tile=(0, 0, 16, 16))",
  };
  EXPECT_EQ(rows(), expected);
  // The button shows that its list is open.
  EXPECT_EQ(element("pane.1.used-in-code")->flags & 16, 16);
  // More belongs to the same pane but opens another menu, so its bit stays clear.
  EXPECT_EQ(element("pane.1.more")->flags & 16, 0);
  // A second press on the button closes the list.
  ASSERT_TRUE(click("pane.1.used-in-code"));
  EXPECT_FALSE(chrome.menu.open);
}

TEST_F(UsedInCode, FromTheKeyboardTheListOpensWithItsFirstRowLit) {
  spriteBesideCode(0.7, "hero.png");
  const Element* button = element("pane.1.used-in-code");
  ASSERT_NE(button, nullptr);
  // The 2 stands in for a key press here. A pointer press leaves keyboardRow at -1 instead.
  ASSERT_TRUE(chrome.onAction(*button, 2));
  ASSERT_TRUE(chrome.menu.open);
  EXPECT_EQ(chrome.menu.keyboardRow, 0);
}

TEST_F(UsedInCode, ChoosingAUseOpensItsScriptAtItsLine) {
  spriteBesideCode(0.7, "hero.png");
  ASSERT_TRUE(click("pane.1.used-in-code"));
  // Rows count from 0, so this is the third use, in player.py.
  ASSERT_TRUE(click("menu.row.2"));
  EXPECT_FALSE(chrome.menu.open);
  const LayoutPane* codePane = chrome.layout.findPane(2);
  ASSERT_NE(codePane, nullptr);
  EXPECT_STREQ(codePane->tab(codePane->selectedTab), "player");
  auto* view = dynamic_cast<code::CodeView*>(chrome.paneView(2));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->pendingRevealModule, "player");
  EXPECT_EQ(view->pendingRevealLine, 11);
}

TEST_F(UsedInCode, ANarrowHeaderLeavesTheCountToThePaneMenu) {
  // A ratio of 0.2 leaves the Sprite pane roughly 240 of the 1200 points, against about 840 at
  // 0.7.
  spriteBesideCode(0.2, "hero.png");
  EXPECT_EQ(element("pane.1.used-in-code"), nullptr);
  EXPECT_EQ(record(1).headerByte, 1);
  ASSERT_TRUE(click("pane.1.more"));
  ASSERT_TRUE(chrome.menu.open);
  ASSERT_GE(chrome.menu.rows.count, 2u);
  EXPECT_STREQ(chrome.menu.rows[0].label, "Used in Code \xc2\xb7 3");
  EXPECT_EQ(chrome.menu.rows[1].kind, kPopupRowSeparator);
  // The list replaces the More menu and has no header button to hang from, so it must reuse this
  // origin. It is copied because opening the list may write it again.
  const float origin[2] = {chrome.menuOrigin[0], chrome.menuOrigin[1]};
  ASSERT_TRUE(click("menu.row.0"));
  ASSERT_TRUE(chrome.menu.open);
  EXPECT_EQ(chrome.menuKind, 256);
  EXPECT_EQ(chrome.menu.rows.count, 3u);
  EXPECT_EQ(chrome.menuOrigin[0], origin[0]);
  EXPECT_EQ(chrome.menuOrigin[1], origin[1]);
}

TEST_F(UsedInCode, AWideHeaderOffersNoMenuRowForItsOwnButton) {
  spriteBesideCode(0.7, "hero.png");
  ASSERT_TRUE(click("pane.1.more"));
  for (const std::string& row : rows()) EXPECT_EQ(row.find("Used in Code"), std::string::npos) << row;
}

TEST_F(UsedInCode, TheListIsKeptUntilTheProjectOrTheDocumentChanges) {
  spriteBesideCode(0.7, "hero.png");
  const unsigned index = unsigned(chrome.paneIndex(1));
  const std::vector<code::AssetUse>* uses = chrome.usagesForPane(index);
  ASSERT_NE(uses, nullptr);
  ASSERT_EQ(uses->size(), 3u);
  // Nothing searches again while the project stands still.
  ASSERT_EQ(chrome.usageCache.size(), 1u);
  // Dropping one use by hand makes a repeated search visible: the cached list now has 2, and a new
  // search would bring back 3.
  chrome.usageCache[0].uses.pop_back();
  EXPECT_EQ(chrome.usagesForPane(index)->size(), 2u);
  frame();
  EXPECT_EQ(chrome.usageCache[0].uses.size(), 2u);
  // A change to any project file moves the revision: the headers are laid out again with a new search.
  session.putText("enemy.py", "e = Sprite(\"hero\")\nf = Sprite(\"villain\")\n");
  frame();
  // Two uses in main, one in player and the new one in enemy make 4, so the shortened list is gone
  // too.
  EXPECT_EQ(label("pane.1.used-in-code"), "Used in Code \xc2\xb7 4");
  // Another document of the same pane is searched for its own name.
  chrome.layout.addTab(1, "villain.png");
  chrome.layoutChanged(true);
  layOut();
  EXPECT_EQ(label("pane.1.used-in-code"), "Used in Code \xc2\xb7 1");
  // The new document's list took the place of the pane's old entry instead of joining it.
  EXPECT_EQ(chrome.usageCache.size(), 1u);
  // No uses: no button and nothing to offer.
  session.putText("enemy.py", "");
  frame();
  EXPECT_EQ(element("pane.1.used-in-code"), nullptr);
  // With nothing to list the call returns false and opens no empty menu.
  EXPECT_FALSE(chrome.openUsedInCodeMenu(1, 10, 10, false));
  EXPECT_FALSE(chrome.menu.open);
}

TEST_F(UsedInCode, OnlyEditorPanesShowingANameableDocumentHaveUses) {
  spriteBesideCode(0.7, "hero.png");
  // The Code pane gets a document first, so the null below comes from its kind and not from a
  // missing tab.
  chrome.layout.addTab(2, "main");
  chrome.layoutChanged(true);
  layOut();
  EXPECT_EQ(chrome.usagesForPane(unsigned(chrome.paneIndex(2))), nullptr) << "a Code pane";
  EXPECT_EQ(chrome.usagesForPane(99), nullptr);
  chrome.layout.addTab(1, "photo.jpg");
  chrome.layoutChanged(true);
  layOut();
  EXPECT_EQ(chrome.usagesForPane(unsigned(chrome.paneIndex(1))), nullptr) << "a picture scripts cannot name";
  fresh();
  LayoutNode* sprite = pane(kPaneSprite);
  LayoutNode* console = pane(kPaneConsole);
  use(h(0.5, {sprite, console}), 1200, 800);
  EXPECT_EQ(chrome.usagesForPane(unsigned(chrome.paneIndex(1))), nullptr) << "no document";
  EXPECT_EQ(chrome.usagesForPane(unsigned(chrome.paneIndex(2))), nullptr) << "no editor";
  chrome.setSession(nullptr);
  // The pane gets a nameable document again, which leaves the missing session as the reason for
  // null.
  chrome.layout.addTab(1, "hero.png");
  EXPECT_EQ(chrome.usagesForPane(unsigned(chrome.paneIndex(1))), nullptr) << "no session";
}

TEST_F(UsedInCode, ALongLineIsCutBackToAWholeCharacter) {
  std::string line = "x = Sprite(\"hero\")  # ";
  for (int i = 0; i < 80; ++i) line += "\xc3\xa9";  // é
  // This replaces the three lines of main.py, so two uses remain: this one and the one in
  // player.py. The line is 22 + 80 * 2 = 182 bytes long, well beyond the 127 a label may have.
  session.putText("main.py", line + "\n");
  spriteBesideCode(0.7, "hero.png");
  ASSERT_TRUE(click("pane.1.used-in-code"));
  ASSERT_EQ(chrome.menu.rows.count, 2u);
  const std::string label = chrome.menu.rows[0].label;
  EXPECT_LE(label.size(), 127u);
  EXPECT_EQ(label.rfind("main, line 1   x = Sprite", 0), 0u);
  EXPECT_EQ(label.substr(label.size() - 2), "\xc3\xa9");
  // Counts the bytes of the form 10xxxxxx at the end. For c3 a9 the a9 counts and c3 ends the
  // loop, giving 1; a cut between the two would leave c3 last and give 0.
  size_t tail = 0;
  while (tail < label.size() && (uint8_t(label[label.size() - 1 - tail]) & 0xc0) == 0x80) ++tail;
  EXPECT_EQ(tail, 1u) << "the label ends in a whole two-byte character";
}

TEST_F(UsedInCode, OnTheMacTheListIsHandedToTheShellInWholeCharacters) {
  std::string line = "x = Sprite(\"hero\")  #  ";
  for (int i = 0; i < 80; ++i) line += "\xc3\xa9";
  session.putText("main.py", line + "\n");
  // Set before the panes are built and the button is pressed, so that the press takes the native
  // way.
  chrome.setPlatformAll(0);
  spriteBesideCode(0.7, "hero.png");
  ASSERT_TRUE(click("pane.1.used-in-code"));
  EXPECT_TRUE(chrome.menuNative);
  const KLUFrame* f = chrome.frame(0);
  ASSERT_EQ(f->menuRowCount, 2u);
  const std::string first = f->menuRows[0].label;
  EXPECT_LE(first.size(), 99u);
  EXPECT_GE(first.size(), 98u);
  EXPECT_EQ(first.substr(first.size() - 2), "\xc3\xa9") << "the cut keeps whole characters";
  // The shell answers with the request number from the frame and the chosen row. Row 1 is the use
  // in player.py.
  chrome.menuDone(f->menuRequest, 1);
  EXPECT_FALSE(chrome.menu.open);
  auto* view = dynamic_cast<code::CodeView*>(chrome.paneView(2));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->pendingRevealModule, "player");
  EXPECT_EQ(view->pendingRevealLine, 11);
}

}  // namespace
}  // namespace klu
