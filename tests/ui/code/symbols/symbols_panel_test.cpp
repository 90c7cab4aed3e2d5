// Jump to Symbol driven through the code view's keys, text input and
// elements: ranking, the query, moving through the rows, choosing, and the
// engine API's symbols opening their help pages.
#include <gtest/gtest.h>

#include "tests/ui/code/code_view_support.h"
#include "tests/ui/code/help_fixture.h"

namespace klu::code {
namespace {

using testing::key;

// Drives Jump to Symbol from the ranking up to the request for a help page. The panel's matches
// hold indexes into its candidates, and names follows them to give the rows in the order shown.
// The Panel tests send keys through press and text through the view's text input, then read the
// panel's state; the click test builds a frame first, since it works on the row's element. The
// tests outside the fixture cover ranking, row counts and the wheel.
std::vector<std::string> names(const CodeView& v) {
  std::vector<std::string> out;
  for (const SymbolMatch& m : v.symbolsPanel.matches) out.push_back(v.symbolsPanel.candidates[m.index].qualifiedName());
  return out;
}

Symbol named(const char* name, const char* owner = "") {
  Symbol s;
  s.name = name;
  s.owner = owner;
  return s;
}

TEST(RankSymbols, BestFirstWithEqualScoresInCandidateOrder) {
  const std::vector<Symbol> candidates = {named("spawner"), named("spawn", "world"), named("x"), named("spawn"),
                                          named("spawn")};
  // An empty query keeps the candidates in their order with score 1, and the limit of 2 cuts the
  // five down to the first two.
  std::vector<SymbolMatch> rows = rankSymbols(candidates, "", 2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].index, 0u);
  EXPECT_EQ(rows[1].score, 1);
  rows = rankSymbols(candidates, "spawn", 50);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].index, 3u) << "the two equal names, in candidate order";
  EXPECT_EQ(rows[1].index, 4u);
  EXPECT_EQ(rows[0].score, rows[1].score);
  EXPECT_EQ(rows[2].index, 0u);
  EXPECT_EQ(rows[3].index, 1u) << "a member is scored on world.spawn, where spawn does not lead";
  rows = rankSymbols(candidates, "world.sp", 50);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].index, 1u) << "the owner and a dot find the member";
  EXPECT_TRUE(rankSymbols(candidates, "qqq", 50).empty());
}

// Each test starts with a fresh view holding f0 to f29 and with three engine symbols, 33
// candidates in all.
struct Panel : ::testing::Test {
  testing::ViewFixture f{false, 640, 480};
  testing::FixturePages help;
  void SetUp() override {
    help.toc = {{"Kelto Modules", true,
                 {{"world", "reference/kelto/world", false},
                  {"world.spawn", "reference/kelto/world/spawn", true},
                  {"world.all", "reference/kelto/world/all", true}}}};
    std::string text;
    for (int i = 0; i < 30; ++i) text += "def f" + std::to_string(i) + "():\n    pass\n";
    f.view.setText(text);
  }
  // Returns whether the view took the key, which tells a key that is swallowed without effect from
  // one that is passed on.
  bool press(int code, uint32_t modifiers = 0, int character = 0) {
    KLUEvent e = key(code, modifiers, character);
    return f.view.handleEvent(&e);
  }
};

TEST_F(Panel, OpensFromCtrlShiftOWithThisFilesDefinitionsFirst) {
  ASSERT_TRUE(press(kKeyCharacter, kModPrimary | kModShift, 'o'));
  ASSERT_TRUE(f.view.symbolsPanel.open);
  const std::vector<std::string> rows = names(f.view);
  ASSERT_EQ(rows.size(), 33u);
  EXPECT_EQ(rows[0], "f0");
  EXPECT_EQ(rows[30], "world");
  EXPECT_EQ(rows[31], "world.spawn");
  for (const SymbolMatch& m : f.view.symbolsPanel.matches) EXPECT_EQ(m.score, 1);
  ASSERT_TRUE(press(kKeyCharacter, kModPrimary | kModShift, 'o'));
  EXPECT_FALSE(f.view.symbolsPanel.open);
}

TEST_F(Panel, KeysMoveTheSelectionAndKeepItOnScreen) {
  f.view.openSymbolsPanel("f");
  SymbolsPanel& p = f.view.symbolsPanel;
  // None of the three world names contains an f, so just the functions are left.
  ASSERT_EQ(p.matches.size(), 30u);
  ASSERT_EQ(f.view.symbolsVisibleRows(), 10u);
  press(kKeyUp);
  EXPECT_EQ(p.selected, 0u) << "Up on the first row changes nothing";
  // A page is the ten visible rows: the selection goes from 0 to 10, and 10 - 10 + 1 puts row 1 at
  // the top.
  press(kKeyPageDown);
  EXPECT_EQ(p.selected, 10u);
  EXPECT_EQ(p.firstVisible, 1u) << "the selection is the last visible row";
  press(kKeyEnd);
  EXPECT_EQ(p.selected, 29u);
  press(kKeyDown);
  EXPECT_EQ(p.selected, 29u) << "Down on the last row changes nothing";
  EXPECT_EQ(p.firstVisible, 20u);
  press(kKeyHome);
  EXPECT_EQ(p.firstVisible, 0u);
  EXPECT_TRUE(press(kKeyLeft));
  // The panel is modal: it takes every key, and what a key types arrives as
  // text, and a paste as the edit command, not as the key.
  const std::string query = p.query;
  EXPECT_TRUE(press(kKeyCharacter, 0, 'x'));
  EXPECT_TRUE(press(kKeyCharacter, kModPrimary, 'v'));
  EXPECT_EQ(p.query, query);
}

TEST_F(Panel, TheQueryTakesTextAndBackspaceRemovesWholeCharacters) {
  f.view.openSymbolsPanel("");
  testing::type(f.view, "f2");
  EXPECT_EQ(f.view.symbolsPanel.query, "f2");
  EXPECT_EQ(names(f.view)[0], "f2");
  f.view.insertText("\t\n", 2);
  EXPECT_EQ(f.view.symbolsPanel.query, "f2") << "only such bytes change nothing";
  f.view.paste("\xC3\xA9\tx");
  EXPECT_EQ(f.view.symbolsPanel.query, "f2\xC3\xA9x");
  // The first press removes x, the second both bytes of é at once; taking one byte would leave
  // ill-formed UTF-8.
  press(kKeyBackspace);
  press(kKeyBackspace);
  EXPECT_EQ(f.view.symbolsPanel.query, "f2");
  // With the primary modifier one press clears the whole query.
  press(kKeyBackspace, kModPrimary);
  EXPECT_EQ(f.view.symbolsPanel.query, "");
  press(kKeyBackspace);
  EXPECT_EQ(f.view.symbolsPanel.query, "");
  testing::type(f.view, "qqqq");
  EXPECT_TRUE(f.view.symbolsPanel.matches.empty());
  press(kKeyReturn);
  EXPECT_FALSE(f.view.symbolsPanel.open) << "Enter without matches closes it";
}

TEST_F(Panel, FindsWorldSpawnAndOpensItsHelpPage) {
  f.view.openSymbolsPanel("");
  testing::type(f.view, "world.spawn");
  ASSERT_FALSE(f.view.symbolsPanel.matches.empty());
  EXPECT_EQ(names(f.view)[0], "world.spawn");
  // The row as the person sees it, chosen with a click.
  const KLUFrame* frame = f.view.frame(0.1);
  // The row's element belongs to the frame just built, so the lookup has to follow it.
  const Element* row = f.view.findElement(15, 0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(f.view.elements.text(row->label), std::string("world.spawn, Kelto API"));
  KLUEvent down = testing::pointer(kEventPointerDown, (row->rect.left + row->rect.right) / 2, row->rect.top + 4);
  // The release copies the press, so both fall on the same row and count as a click.
  KLUEvent up = down;
  up.type = kEventPointerUp;
  f.view.handleEvent(&down);
  f.view.handleEvent(&up);
  EXPECT_FALSE(f.view.symbolsPanel.open);
  // The click itself only closes the panel; the page to open reaches the shell as a request in the
  // next frame.
  frame = f.view.frame(0.2);
  EXPECT_NE(frame->shellRequest, 0u);
  EXPECT_EQ(frame->shellRequestKind, kRequestHelpPage);
  EXPECT_STREQ(frame->shellRequestText, "reference/kelto/world/spawn");
}

// The touch view has 400 - 124 = 276 left for rows of 44, which is 6.27 and so six whole rows.
TEST(SymbolsPanelRows, OneOnAShortViewAndNeverMoreThanTen) {
  testing::ViewFixture small(false, 640, 90), tall(false, 640, 2000), touch(true, 640, 400);
  EXPECT_EQ(small.view.symbolsVisibleRows(), 1u);
  EXPECT_EQ(tall.view.symbolsVisibleRows(), 10u);
  // (400 - 40 - 44 - 40) / 44
  EXPECT_EQ(touch.view.symbolsVisibleRows(), 6u);
}

TEST(SymbolsPanelWheel, TheWheelScrollsByWholeRowsWithinTheMatches) {
  testing::ViewFixture f(false, 640, 480);
  std::string text;
  for (int i = 0; i < 30; ++i) text += "v" + std::to_string(i) + " = 1\n";
  f.view.setText(text);
  f.view.openSymbolsPanel("v");
  KLUEvent wheel{};
  wheel.type = kEventScroll;
  wheel.x = 320;
  wheel.y = 200;
  wheel.dy = 70;  // two rows and a half
  f.view.handleEvent(&wheel);
  // Two and a half rows are 70, so a row is 28 high; the two whole rows move the list and the half
  // does not.
  EXPECT_EQ(f.view.symbolsPanel.firstVisible, 2u);
  // Far more than the list holds: with 30 matches and ten visible rows the first one stops at 30 -
  // 10 = 20.
  wheel.dy = 10000;
  f.view.handleEvent(&wheel);
  EXPECT_EQ(f.view.symbolsPanel.firstVisible, 20u);
  EXPECT_EQ(f.view.symbolsPanel.wheelRemainder, 0) << "reset at the limit";
}

}  // namespace
}  // namespace klu::code
