// The inspector's Values tab over a running fixture game: module rows,
// changes since the frame before, shared lists, containers opened, entity
// values, functions, the filter, picking and the value menu.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/debugger/debugger_fixture.h"
#include "ui/debugger/inspector_view.h"

namespace klu::test {
namespace {

// Runs a small scripted game and checks the rows the inspector's Values tab builds from it. The
// fixture walks the game 40 frames, opens the tab and lays it out. The tests then click, seek or
// filter, call v.frame() again, and read v.valueRows or the session to see the effect. Row keys
// join module and name, as in "main.score", and the same keys name the clickable elements.
const char* kValuesGame =
    "score = 0\n"
    "items = [1, 2, 3]\n"
    "alias = items\n"
    "hero = None\n"
    "name = 'a long name that goes on and on'\n"
    "def helper():\n"
    "    pass\n"
    "def start():\n"
    "    global hero\n"
    "    hero = world.spawn(name='hero')\n"
    "def update():\n"
    "    global score\n"
    "    if time.frame % 4 == 0:\n"
    "        score += 1\n";

// Gives null when no row has the key, which the tests use to show that a row is hidden. The result
// points into v.valueRows, so look the row up again after each v.frame().
const InspectorView::ValueRow* rowKeyed(const InspectorView& v, const std::string& key) {
  for (const InspectorView::ValueRow& r : v.valueRows)
    if (r.key == key) return &r;
  return nullptr;
}

// The view keeps to a session it doesn't own. Members are destroyed in reverse order, so declaring
// walk first lets v go before the session does.
struct ValuesTab : ::testing::Test {
  WalkSession walk{40, kValuesGame};
  InspectorView v;
  void SetUp() override {
    readyPane(v, &walk.session, 420, 700);
    // Two tabs, since this script has no tune() values; a script with them gets a third tab. A
    // failed ASSERT here also keeps the test body from running.
    ASSERT_EQ(v.offeredTabs.size(), 2u);
    clickNamed(v, "inspector.tab.values");
    v.frame(1);
    ASSERT_EQ(v.tab, kTabValues);
  }
};

TEST_F(ValuesTab, ModuleValuesWithTheirChanges) {
  const InspectorView::ValueRow* module = rowKeyed(v, "group:main");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->note, "main.py");
  // Counts score, items, alias, hero and name. The three functions are left out, as they sit in
  // their own fold.
  EXPECT_EQ(module->summary, "5 values");
  game::Session& s = walk.session;
  EXPECT_EQ(v.caption, "Live \xC2\xB7 frame " + std::to_string(s.currentFrame()) + " \xC2\xB7 read-only");
  // A frame where the score went up shows +1.
  int64_t change = s.valueHistory().findChange("main.score", s.currentFrame() - 1, -1);
  ASSERT_GT(change, 0);
  s.seek(uint32_t(change));
  v.frame(2);
  const InspectorView::ValueRow* score = rowKeyed(v, "main.score");
  ASSERT_NE(score, nullptr);
  EXPECT_TRUE(score->changed);
  EXPECT_EQ(score->change, "+1");
  EXPECT_NE(v.caption.find("frames back"), std::string::npos) << v.caption;
  // The same list under two names: the first by name opens, the other says so.
  const InspectorView::ValueRow* alias = rowKeyed(v, "main.alias");
  // Rows go by name, so "alias" comes before "items" and is the one that opens, although the
  // script assigns items first.
  const InspectorView::ValueRow* items = rowKeyed(v, "main.items");
  ASSERT_TRUE(alias && items);
  EXPECT_TRUE(alias->expandable);
  EXPECT_FALSE(items->expandable);
  EXPECT_EQ(items->valueText, "list \xC2\xB7 3");
  EXPECT_EQ(items->note, "same as alias");
  // The entity value reads the entity's name; the function sits in its fold.
  const InspectorView::ValueRow* hero = rowKeyed(v, "main.hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->valueText, "hero");
  EXPECT_TRUE(hero->entityAlive);
  const InspectorView::ValueRow* fold = rowKeyed(v, "fold:main:functions");
  ASSERT_NE(fold, nullptr);
  EXPECT_FALSE(fold->open);
  // A closed fold adds no rows for what it holds, so the lookup finds nothing.
  EXPECT_EQ(rowKeyed(v, "main.helper"), nullptr);
}

TEST_F(ValuesTab, OpeningPickingAndFiltering) {
  clickNamed(v, "inspector.value.main.alias.open");
  v.frame(2);
  ASSERT_NE(rowKeyed(v, "main.alias[2]"), nullptr);
  EXPECT_EQ(rowKeyed(v, "main.alias[2]")->valueText, "3");
  // Picking a value follows it in the timeline; picking it again lets go.
  clickNamed(v, "inspector.value.main.score");
  EXPECT_EQ(walk.session.followedValue(), "main.score");
  v.frame(3);
  clickNamed(v, "inspector.value.main.score");
  EXPECT_EQ(walk.session.followedValue(), "");
  // The entity button selects the entity.
  clickNamed(v, "inspector.value.main.hero.entity");
  EXPECT_NE(walk.session.selected(), 0u);
  // The filter keeps matching names and opens every fold.
  v.onTextInput("HEL", 0);
  v.frame(4);
  // "HEL" matches "helper" whatever the case, and its row shows although the functions fold starts
  // closed.
  ASSERT_NE(rowKeyed(v, "main.helper"), nullptr);
  EXPECT_EQ(rowKeyed(v, "main.score"), nullptr);
  v.onTextInput("nothing like it", 0);
  v.frame(5);
  EXPECT_TRUE(v.valueRows.empty());
  ASSERT_NE(elementNamed(v, "inspector.values.empty"), nullptr);
}

TEST_F(ValuesTab, TheValueMenuCopiesAndShowsTheLine) {
  // The menu takes a row's index in v.valueRows, not its key, so the index is searched for first.
  int row = -1;
  for (size_t i = 0; i < v.valueRows.size(); ++i)
    if (v.valueRows[i].key == "main.name") row = int(i);
  ASSERT_GE(row, 0);
  v.openValueMenu(row, 10, 10);
  const KLUFrame* f = v.frame(2);
  ASSERT_EQ(f->menuRowCount, 6u);
  EXPECT_STREQ(f->menuRows[0].label, "Previous Change\tAlt+[");
  v.onMenuCommand(4);
  int kind = 0;
  const char *text = nullptr, *data = nullptr;
  ASSERT_TRUE(v.pendingShellRequest(&kind, &text, &data));
  EXPECT_EQ(kind, 7);
  EXPECT_STREQ(text, "main.name");
  v.openValueMenu(row, 10, 10);
  v.onMenuCommand(3);
  ASSERT_TRUE(v.pendingShellRequest(&kind, &text, &data));
  // The copied value is the whole text with its quotes, not a shortened one.
  EXPECT_STREQ(text, "'a long name that goes on and on'");
  v.openValueMenu(row, 10, 10);
  v.onMenuCommand(5);
  // Unlike the copies, which wait in pendingShellRequest, the request to show a line travels in
  // the next frame.
  const KLUFrame* asked = v.frame(3);
  EXPECT_NE(asked->sourceRequest, 0u);
  EXPECT_STREQ(asked->sourceModule, "main");
  EXPECT_EQ(asked->sourceLine, 4) << "line 5, 0-based";
  EXPECT_EQ(v.menuRow, -1);
}

TEST(ValuesList, LongListsChangedTextsAndFlags) {
  WalkSession walk(6,
                   "big = list(range(250))\n"
                   "flag = True\n"
                   "word = 'first word of many'\n"
                   "def update():\n"
                   "    global flag, word\n"
                   "    if time.frame == 3:\n"
                   "        flag = False\n"
                   "        word = 'second'\n");
  game::Session& s = walk.session;
  InspectorView v;
  readyPane(v, &s, 420, 4000);
  v.tab = kTabValues;
  v.toggleOpen("main.big", false);
  v.frame(0);
  const InspectorView::ValueRow* more = nullptr;
  size_t items = 0;
  for (const InspectorView::ValueRow& r : v.valueRows) {
    if (r.kind == kValueNote) more = &r;
    // rfind with position 0 tests for a prefix. The bracket keeps the row of "main.big" itself out
    // of the count.
    if (r.key.rfind("main.big[", 0) == 0) ++items;
  }
  EXPECT_EQ(items, 200u);
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->label, "and 50 more");
  // At the frame the flag and the word changed, they say what they were.
  int64_t change = s.valueHistory().findChange("main.flag", s.currentFrame(), -1);
  ASSERT_GT(change, 0);
  s.seek(uint32_t(change));
  v.frame(0);
  const InspectorView::ValueRow* flag = rowKeyed(v, "main.flag");
  const InspectorView::ValueRow* word = rowKeyed(v, "main.word");
  ASSERT_TRUE(flag && word);
  EXPECT_EQ(flag->change, "was True");
  // The old text is cut at 16 bytes with its opening quote counted: 'first word of m is 16, then
  // the ellipsis follows.
  EXPECT_EQ(word->change, "was 'first word of m\xE2\x80\xA6");
}

TEST(ValuesCut, CutsOnCharacterBoundaries) {
  EXPECT_EQ(cutToBytes("short", 16), "short");
  EXPECT_EQ(cutToBytes("abcdef", 3), "abc\xE2\x80\xA6");
  // The limit of 3 falls inside the two-byte é, so the cut moves back to 2 bytes. The ellipsis
  // isn't counted in the limit. The literal is split because "cd" would otherwise be read as more
  // hex digits.
  EXPECT_EQ(cutToBytes("ab\xC3\xA9" "cd", 3), "ab\xE2\x80\xA6");
}

}  // namespace
}  // namespace klu::test
