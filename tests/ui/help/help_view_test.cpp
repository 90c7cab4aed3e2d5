// The Help pane over a small help store: its contents and search pages, page
// layout, links and history through its actions and keys, the Read Me and
// draw-list goldens (KELTO_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "support/picture/png_image.h"
#include "tests/ui/c_interface/game/game_handle.h"
#include "tests/ui/help/help_store_fixture.h"
#include "tests/ui/test_support/draw_list_text.h"
#include "ui/c_interface/workspace/klu_help_view.h"
#include "ui/c_interface/klu_views.h"
#include "ui/help/help_view.h"
#include "ui/workspace/view_factory.h"

namespace {

using klu::help::DocStore;
using klu::help::HelpView;

// Slugs here carry no docs/ or reference/ in front. The view adds it, so "first-game" has the id
// help.entry.docs/first-game. The spawn() item sits under world to give the layout tests a child
// entry.
const char* kToc = R"J({"docs":[{"title":"Getting Started","pages":[{"slug":"getting-started"},{"slug":"first-game"}]}],
"reference":[{"title":"Game Engine","items":[{"slug":"kelto/world","title":"world","children":[
{"slug":"kelto/world/spawn","title":"spawn()"}]}]}]})J";

// Fills the one shared store, which the views read without being handed it, so it is emptied
// first. The texts are tied to expected results: "spawn" stands in getting-started, first-game and
// the spawn() page, and the search test counts 3 results. Changing a text can change that count
// and the goldens.
void fillStore() {
  DocStore& s = DocStore::shared();
  s.clear();
  s.setLanguage("en");
  help_test::put(s, "help-toc.json", kToc);
  // One page with a bit of each layout: bold, a link, inline code, a list, a code block and
  // headings. The link is written relative to the page's own folder, and the headings Setup and
  // Run supply the anchors setup and run.
  help_test::put(s, "en/docs/getting-started.md",
                 "---\ntitle: Getting Started\n---\n# Getting Started\n\nMake a **first** game with "
                 "[the guide](first-game.md#run) and `kelto.world`.\n\n## Setup\n\n- one\n- two\n\n"
                 "```\nworld.spawn(\"hero\")\n```\n\n## Run\n\nPress run.\n");
  help_test::put(s, "en/docs/first-game.md", "---\ntitle: Your First Game\n---\n# Run\n\nSpawn a hero.\n");
  help_test::put(s, "en/reference/kelto/world.md", "---\ntitle: world\nsymbol: kelto.world\n---\n# world\n\nThe world.\n");
  help_test::put(s, "en/reference/kelto/world/spawn.md",
                 "---\ntitle: spawn()\nsymbol: kelto.world.spawn\n---\n# spawn()\n\nSpawns a thing.\n\n"
                 "| name | kind |\n|---|---|\n| `kind` | text |\n");
}

// Gives a view that has been through one frame, because elements, anchors and link targets are
// read from a finished layout. The contact details are set before that frame so that the footer
// has them, and dark mode is set outright so the goldens don't hang on the machine.
std::unique_ptr<HelpView> readyView(float width = 700, float height = 500, bool touch = false) {
  auto v = std::make_unique<HelpView>();
  v->contactAddress = "maker@example.org";
  v->socialHandle = "@maker.example.org";
  v->socialLink = "https://example.org/maker";
  v->attach(70, nullptr);
  v->setSystemDark(0);
  v->setTouch(touch);
  v->setSize(width, height);
  v->frame(0);
  return v;
}

// The pointer goes into the view's own element list, so look the id up again after a frame instead
// of keeping it.
const klu::Element* find(const HelpView& v, const char* id) {
  int i = v.elements.indexOf(klu::elementId(id));
  return i < 0 ? nullptr : &v.elements[uint32_t(i)];
}

// Calls the action directly, without pointer events or hit testing, then lays out again so the
// caller sees the result. A missing id ends this helper but not the test that called it.
void press(HelpView& v, const char* id) {
  const klu::Element* e = find(v, id);
  ASSERT_NE(e, nullptr) << id;
  // Handling the action may change the list that e points into, so the view is given a copy.
  klu::Element copy = *e;
  v.onAction(copy, 1);
  v.frame(0);
}

// Sends the key through handleEvent, the whole event path, unlike press(). A printable key is
// kKeyCharacter with its character beside it; named keys leave character at 0.
void key(HelpView& v, int code, int character = 0, uint32_t modifiers = 0) {
  KLUEvent e{};
  e.type = klu::kEventKeyDown;
  e.keyCode = code;
  e.character = character;
  e.modifiers = modifiers;
  v.handleEvent(&e);
  v.frame(0);
}

// The store is shared by the whole process, so each test starts from the same pages and leaves
// none behind for other tests.
class HelpViewTest : public ::testing::Test {
 protected:
  void SetUp() override { fillStore(); }
  void TearDown() override { DocStore::shared().clear(); }
};

TEST_F(HelpViewTest, FactoryMakesTheHelpPaneForKind70) {
  std::unique_ptr<klu::View> v = klu::makeView(klu::kViewHelp);
  // A null view would give a null cast here, so the test stops before title() is called on it.
  ASSERT_NE(dynamic_cast<HelpView*>(v.get()), nullptr);
  EXPECT_TRUE(klu::viewKindExists(70));
  EXPECT_STREQ(v->title(), "Help");
}

TEST_F(HelpViewTest, CInterfaceOpensPathsInHelpViewsOnly) {
  KLUView* help = klu_view_create(70, nullptr);
  KLUView* other = klu_view_create(6, nullptr);
  ASSERT_NE(help, nullptr);
  klu_view_help_open(help, "docs/first-game#run");
  EXPECT_STREQ(klu_view_help_page(help), "docs/first-game#run");
  // A null path opens the contents, whose page is the empty string.
  klu_view_help_open(help, nullptr);
  EXPECT_STREQ(klu_view_help_page(help), "");
  klu_view_help_open(help, "search:spawn");
  EXPECT_STREQ(klu_view_help_page(help), "search:spawn");
  // A view of another kind ignores the call. Asking it, or a null view, for its page gives "" and
  // not null, so the result can be compared at once.
  klu_view_help_open(other, "docs/first-game");
  EXPECT_STREQ(klu_view_help_page(other), "");
  EXPECT_STREQ(klu_view_help_page(nullptr), "");
  klu_view_destroy(help);
  klu_view_destroy(other);
}

TEST_F(HelpViewTest, ContentsListEveryEntryAndGoToTwoColumnsFrom620) {
  auto v = readyView(700);
  ASSERT_NE(find(*v, "help.entry.docs/getting-started"), nullptr);
  ASSERT_NE(find(*v, "help.entry.reference/kelto/world/spawn"), nullptr);
  ASSERT_NE(find(*v, "help.foot.contact"), nullptr);
  const klu::Element* guide = find(*v, "help.section.Getting Started");
  const klu::Element* reference = find(*v, "help.section.Game Engine");
  // 700 wide: column 668, two columns of 322.
  EXPECT_EQ(guide->rect.left, 16);
  // The gap between columns is 24: (668 - 24) / 2 = 322, which puts the second column at 16 + 322
  // + 24 = 362.
  EXPECT_EQ(reference->rect.left, 16 + 322 + 24);
  EXPECT_EQ(guide->rect.top, reference->rect.top);
  // 600 is below the two-column width, so the second section keeps the left edge of 16 and goes
  // under the first. The test takes one width on each side of 620, not the edge itself.
  auto narrow = readyView(600);
  EXPECT_EQ(find(*narrow, "help.section.Game Engine")->rect.left, 16);
  EXPECT_GT(find(*narrow, "help.section.Game Engine")->rect.top, find(*narrow, "help.section.Getting Started")->rect.top);
  // A child entry is indented and at least 24 high, an entry 28.
  const klu::Element* child = find(*v, "help.entry.reference/kelto/world/spawn");
  EXPECT_EQ(child->rect.bottom - child->rect.top, 24);
  EXPECT_EQ(find(*v, "help.entry.docs/first-game")->rect.bottom - find(*v, "help.entry.docs/first-game")->rect.top, 28);
}

TEST_F(HelpViewTest, EntriesOpenPagesAndBackAndForwardReturn) {
  auto v = readyView();
  EXPECT_TRUE(find(*v, "help.back")->flags & klu::kElementDisabled);
  press(*v, "help.entry.docs/getting-started");
  EXPECT_EQ(v->currentPath(), "docs/getting-started");
  EXPECT_FALSE(find(*v, "help.back")->flags & klu::kElementDisabled);
  ASSERT_NE(find(*v, "help.heading.1"), nullptr);
  // Anchors are keyed by the heading's text in lower case, here from "## Setup".
  EXPECT_TRUE(v->anchors.count("setup"));
  // The page's link resolves relative to the page, with its anchor.
  bool sawLink = false;
  for (const std::string& t : v->linkTargets) sawLink |= t == "docs/first-game#run";
  EXPECT_TRUE(sawLink);
  key(*v, klu::kKeyCharacter, '[', klu::kModPrimary);
  EXPECT_EQ(v->currentPath(), "");
  key(*v, klu::kKeyRight, 0, klu::kModAlt);
  EXPECT_EQ(v->currentPath(), "docs/getting-started");
  // Another anchor on the same page only scrolls.
  size_t back = v->history.backStack.size();
  v->openLink("#run");
  v->frame(0);
  EXPECT_EQ(v->history.backStack.size(), back);
  EXPECT_EQ(v->currentPath(), "docs/getting-started#run");
}

TEST_F(HelpViewTest, TypingASearchRefinesInPlaceAndClearingReturns) {
  auto v = readyView();
  press(*v, "help.entry.docs/first-game");
  // No field was pressed in this test, so the editing state is set by hand before text is sent.
  v->history.textInputActive = 1;
  // Each text is the whole content of the field, not what was added. Opening the page made one
  // back entry and "sp" makes the second; "spa" and "spawn" rewrite the search in place, so the
  // stack stays at 2 and clearing takes it back to 1.
  for (const char* t : {"sp", "spa", "spawn"}) {
    v->onText(t, unsigned(std::strlen(t)));
    v->frame(0);
  }
  EXPECT_EQ(v->currentPath(), "search:spawn");
  EXPECT_EQ(v->history.backStack.size(), 2u);
  const klu::Element* count = find(*v, "help.search.count");
  ASSERT_NE(count, nullptr);
  EXPECT_STREQ(v->elements.text(count->label), "3 results for \xE2\x80\x9Cspawn\xE2\x80\x9D");
  ASSERT_NE(find(*v, "help.hit.0"), nullptr);
  // The page about spawn() ranks ahead of the pages that just mention the word. The first link
  // target belongs to the first hit.
  EXPECT_EQ(v->linkTargets[0], "reference/kelto/world/spawn");
  v->onTextInput("spawn", 0);
  v->frame(0);
  ASSERT_NE(find(*v, "help.search.clear"), nullptr);
  press(*v, "help.search.clear");
  EXPECT_EQ(v->currentPath(), "docs/first-game");
  EXPECT_EQ(v->history.backStack.size(), 1u);
  v->setSearchText("zzzz");
  v->frame(0);
  EXPECT_STREQ(v->elements.text(find(*v, "help.search.count")->label), "No results for \xE2\x80\x9Czzzz\xE2\x80\x9D");
}

TEST_F(HelpViewTest, NarrowToolbarTurnsTheFieldIntoAButtonThatExpands) {
  auto v = readyView(200);
  // The button and the field share one id, so the test tells them apart by kind. Once expanded,
  // the field takes the toolbar's room and Back is gone until Escape folds it up again.
  const klu::Element* search = find(*v, "help.search");
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->kind, klu::kRoleButton);
  press(*v, "help.search");
  EXPECT_TRUE(v->history.searchExpanded);
  EXPECT_EQ(find(*v, "help.back"), nullptr);
  ASSERT_NE(find(*v, "help.search.cancel"), nullptr);
  EXPECT_EQ(find(*v, "help.search")->kind, klu::kRoleTextField);
  key(*v, klu::kKeyEscape);
  EXPECT_FALSE(v->history.searchExpanded);
  EXPECT_NE(find(*v, "help.back"), nullptr);
}

TEST_F(HelpViewTest, MissingPageAndEmptyStoreShowTheirCards) {
  auto v = readyView();
  v->openLink("docs/nowhere");
  std::string text = klu::test::frameText(*v->frame(0));
  EXPECT_NE(text.find("Page Not Found"), std::string::npos);
  EXPECT_NE(text.find("This page isn't in the help."), std::string::npos);
  DocStore::shared().clear();
  // The frame before this had settled the view, so it is the emptied store that makes it ask for
  // another.
  EXPECT_TRUE(v->wantsFrame());
  v->openLink("contents");
  text = klu::test::frameText(*v->frame(0));
  EXPECT_NE(text.find("No Help"), std::string::npos);
  // Net topics are not opened.
  v->openLink("reference/kelto/net");
  EXPECT_EQ(v->currentPath(), "");
}

TEST_F(HelpViewTest, OutsideLinksGoToTheShell) {
  auto v = readyView();
  press(*v, "help.foot.contact");
  int kind = 0;
  const char *text = nullptr, *data = nullptr;
  ASSERT_TRUE(v->pendingShellRequest(&kind, &text, &data));
  EXPECT_EQ(kind, 5);
  // rfind from position 0 looks at the start alone, so this is a prefix test. The request is left
  // for the shell to collect and the page stays where it was.
  EXPECT_EQ(std::string(text).rfind("mailto:", 0), 0u);
  EXPECT_EQ(v->currentPath(), "");
}

TEST_F(HelpViewTest, PressInTheToolbarOverScrolledContentIsTaken) {
  auto v = readyView(400, 120);
  // An entry scrolled under the toolbar.
  const klu::Element* entry = find(*v, "help.entry.docs/getting-started");
  // Element rects are in content coordinates; subtracting scrollY gives the place in the view.
  // This scroll aims to put the entry's top at 20, behind the toolbar, and the assert below checks
  // that it got there.
  v->scrollTo(entry->rect.top - 20);
  v->frame(0);
  entry = find(*v, "help.entry.docs/getting-started");
  ASSERT_LT(entry->rect.top - v->scrollY, 40);
  KLUEvent e{};
  e.type = klu::kEventPointerDown;
  e.x = 100;
  e.y = std::max(entry->rect.top - v->scrollY + 2, 1.0f);
  // The press counts as handled, yet no element is pressed: the toolbar keeps it from reaching the
  // entry beneath.
  EXPECT_TRUE(v->onInput(&e));
  EXPECT_EQ(v->pressedId, 0u);
}

// With no text to show, neither the readme: link nor an empty Read Me leaves the contents. The
// title comes from the front matter or the heading, and is "Read Me" when the text has neither.
// New text for a Read Me already on show replaces it without a new back entry.
TEST_F(HelpViewTest, ReadMeIsShownByItsTitleAndRebuiltInPlace) {
  auto v = readyView();
  v->openLink("readme:");
  EXPECT_EQ(v->currentPath(), "");
  v->showReadme("", nullptr);
  EXPECT_EQ(v->currentPath(), "");
  v->showReadme("# My Game\n\nJump over things.\n", nullptr);
  v->frame(0);
  EXPECT_EQ(v->currentPath(), "readme:");
  EXPECT_EQ(v->readMe.title, "My Game");
  size_t back = v->history.backStack.size();
  v->showReadme("---\ntitle: Better\n---\nText only.\n", nullptr);
  v->frame(0);
  EXPECT_EQ(v->readMe.title, "Better");
  EXPECT_EQ(v->history.backStack.size(), back);
  v->showReadme("Text only.\n", nullptr);
  EXPECT_EQ(v->readMe.title, "Read Me");
  // Matches the four showReadme calls so far, counting the empty one.
  EXPECT_EQ(v->readMeRevision, 4);
}

TEST_F(HelpViewTest, ReadMePicturesComeFromTheProjectIgnoringCaseAndLeadingDots) {
  capi_test::Game game;
  std::vector<uint32_t> pixels(40 * 20, 0x3080E0FFu);
  std::vector<uint8_t> png = klu::encodePng(pixels.data(), 40, 20);
  game.put("pics/x.png", std::string(png.begin(), png.end()));
  auto v = readyView();
  v->showReadme("# Game\n\n![shot](../Pics/X.png)\n\n![gone](missing.png)\n", game.handle);
  v->frame(0);
  // The key is the path as the text spells it, without its leading dots, although the project's
  // file is pics/x.png. A picture that isn't found gets no entry.
  ASSERT_EQ(v->readMePictures.count("Pics/X.png"), 1u);
  EXPECT_EQ(v->readMePictures.count("missing.png"), 0u);
  const klu::help::LaidItem* picture = nullptr;
  // The missing picture is laid out as text, so at most one item here is a picture.
  for (const klu::help::LaidItem& item : v->items)
    if (item.kind == klu::help::ItemPicture) picture = &item;
  ASSERT_NE(picture, nullptr);
  // Shown at half size.
  EXPECT_EQ(picture->x1 - picture->x0, 20);
  EXPECT_EQ(picture->y1 - picture->y0, 10);
  const KLUImage* image = v->texture(picture->picture);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 40);
  // The missing picture shows its alt text.
  EXPECT_NE(v->textPool.find("gone"), std::string::npos);
}

TEST_F(HelpViewTest, RunLayoutEdges) {
  auto v = readyView();
  v->items.clear();
  klu::help::TextStyle style{v.get(), 0, 13, klu::help::InkBody, 0, nullptr};
  std::vector<klu::MarkdownRun> runs;
  // Even with no runs the layout takes one line, 20 high at this size.
  EXPECT_EQ(klu::help::layoutRuns(style, runs, 0, 100, 0), 20);
  runs.resize(3);
  runs[0].text = "a";
  runs[1].text = "\n";
  runs[2].text = "b";
  EXPECT_EQ(klu::help::layoutRuns(style, runs, 0, 100, 0), 40);
  runs.resize(2);  // a line break at the end adds no line
  EXPECT_EQ(klu::help::layoutRuns(style, runs, 0, 100, 0), 20);
  // Without a measure hook a byte is 7 wide: 30 bytes in 70 go over three lines.
  runs.assign(1, klu::MarkdownRun{});
  // 30 bytes x 7 = 210, and 70 holds ten bytes, so three lines of 20 make 60.
  runs[0].text = std::string(30, 'x');
  EXPECT_EQ(klu::help::layoutRuns(style, runs, 0, 70, 0), 60);
  // 98 holds 14 bytes. The path has 20, so it breaks after the last slash that fits:
  // "docs/getting/" is 13 bytes, 91 wide.
  auto lines = klu::help::wrapText(*v, 0, 13, "docs/getting/started", 98);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "docs/getting/");
  // Three characters of three bytes each, 21 wide apiece by the byte measure. Two take 42 of the
  // 45, and the break falls between characters, not inside one.
  lines = klu::help::wrapText(*v, 0, 13, "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86", 45);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "\xE3\x81\x82\xE3\x81\x84");
}

TEST_F(HelpViewTest, Goldens) {
  struct Case {
    const char* name;
    const char* path;
    float width;
    bool touch;
  } cases[] = {
      {"help_contents_desktop.txt", "", 700, false},
      {"help_contents_touch.txt", "", 700, true},
      {"help_page_desktop.txt", "docs/getting-started", 520, false},
      {"help_search_desktop.txt", "search:spawn", 520, false},
  };
  // Each case has its own view, so no history or scroll carries over from the one before. The
  // whole draw list is compared, so a change to the store's texts or to the layout shows up here
  // too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = readyView(c.width, 480, c.touch);
    v->openLink(c.path);
    klu::test::expectGolden(c.name, klu::test::frameText(*v->frame(0)));
  }
}

}  // namespace
