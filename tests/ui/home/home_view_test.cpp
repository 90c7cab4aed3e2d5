// The home view's behaviour as a person meets it: the setup it starts with,
// the sheets its actions open and close, the project menu by item flags and
// platform, the events it queues for the shell, and the measures its bands,
// strip and sheets are laid out by.
#include "ui/home/home_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <string>
#include <vector>

#include "project/app_settings/app_settings.h"
#include "tests/ui/test_support/draw_list_text.h"
#include "ui/home/screen_presets.h"

namespace klu::home {
namespace {

// Drives a home view as the shell would: it fills the lists, asks for frames, answers menus and
// collects events. Kind 51 is the save view and 50 the home. Platform 0 words its menus for the
// Mac, 2 is the iPad, and the default 1 is another desktop.
struct Home {
  HomeView view;
  explicit Home(bool save = false, float w = 1280, float h = 800, int platform = 1) : view(save) {
    view.attach(save ? 51 : 50, nullptr);
    view.setSize(w, h);
    view.setHomePlatform(platform);
  }
  // The model doesn't tell the view by itself, so modelChanged follows each put. Without it the
  // view wouldn't know that it needs a new layout.
  void put(uint32_t list, const char* key, const char* title, uint32_t flags = 0, const char* category = "") {
    HomeItemText t{key, title, "", category, flags, 0};
    view.model.putItem(list, t);
    view.modelChanged();
  }
  void frame() { view.frame(0); }
  // The pointer is good for the current layout; find the element again after a frame.
  const Element* element(const std::string& id) {
    int i = view.elements.indexOf(elementId(id.c_str()));
    return i < 0 ? nullptr : &view.elements[uint32_t(i)];
  }
  // Opens an item's menu and returns its rows, with "-" for a separator. The request reaches the
  // shell through a frame, so one is made here. With no request the loop doesn't run and the
  // result is empty. The key must exist, as a failed EXPECT doesn't stop the helper.
  std::vector<std::string> menu(const char* key) {
    const HomeItem* item = view.model.findItem(kProjectsList, key);
    EXPECT_NE(item, nullptr);
    view.openProjectMenu(*item, 10, 10);
    const KLUFrame* f = view.frame(0);
    std::vector<std::string> rows;
    for (uint32_t i = 0; f->menuRequest && i < f->menuRowCount; ++i)
      rows.push_back(f->menuRows[i].flags & kMenuRowSeparator ? "-" : f->menuRows[i].label);
    // Answering 0 closes the menu with nothing chosen, so the next call starts fresh.
    view.menuDone(f->menuRequest, 0);
    return rows;
  }
  // Empties the view's queue, copying the texts into strings of its own. Each call therefore gives
  // what was posted since the last one, and the tests count on that when they expect a single
  // event.
  std::vector<HomeEvent> events() {
    std::vector<HomeEvent> out;
    KLUHomeEvent e{};
    while (view.nextEvent(&e)) out.push_back({e.kind, e.value, e.text, e.text2});
    return out;
  }
};

TEST(HomeView, StartsWithTheDefaultSetupAndTheSaveViewWithItsSheet) {
  Home home;
  EXPECT_EQ(home.view.setup.name, "My Game");
  EXPECT_EQ(home.view.setup.starter, "StarterBlank");
  EXPECT_EQ(home.view.setup.width, 320);
  EXPECT_EQ(home.view.setup.height, 180);
  EXPECT_EQ(home.view.setup.palette, "kelto16");
  // The index lies past the last preset, custom included. The size of 320 x 180 would match a
  // preset, but a new setup marks none as chosen.
  EXPECT_GT(home.view.setup.screenIndex, kCustomScreenPreset) << "no preset chosen";
  EXPECT_STREQ(home.view.title(), "Kelto Home");
  Home save(true);
  EXPECT_EQ(save.view.openSheetKind, kSheetSave);
  EXPECT_STREQ(save.view.title(), "Save Project");
}

TEST(HomeView, WantsAFrameAfterTheShellChangesAListUntilTheNextLayout) {
  Home home;
  // The first layout has to be out of the way, or the view would want a frame with or without a
  // change.
  home.frame();
  EXPECT_FALSE(home.view.wantsFrame());
  home.put(kProjectsList, "/p/a.kelto", "A", kItemInLibrary);
  EXPECT_TRUE(home.view.wantsFrame());
  home.frame();
  EXPECT_FALSE(home.view.wantsFrame());
}

// The item's flags pick the rows: an unsaved project can be saved or discarded, a missing one
// located or forgotten, and one in the library gets the full set. The platform then decides on the
// Convert row and the file manager's name, and a folder project is offered the conversion the
// other way.
TEST(HomeView, TheProjectMenuFollowsTheFlagsAndThePlatform) {
  Home home;
  home.put(kProjectsList, "unsaved:1", "My Game", kItemUnsaved);
  home.put(kProjectsList, "/gone", "Gone", kItemMissing);
  home.put(kProjectsList, "/lib", "Lib", kItemInLibrary);
  home.put(kProjectsList, "/far", "Far", kItemUnreachable);
  home.put(kProjectsList, "/dir", "Dir", kItemInLibrary | kItemFolder);
  using Rows = std::vector<std::string>;
  EXPECT_EQ(home.menu("unsaved:1"), (Rows{"Open", "Save…", "Discard"}));
  EXPECT_EQ(home.menu("/gone"), (Rows{"Locate…", "Remove from Recents"}));
  EXPECT_EQ(home.menu("/lib"), (Rows{"Open", "Rename…", "Duplicate", "Show in File Manager", "-", "Delete"}));
  EXPECT_EQ(home.menu("/far"), Rows{}) << "unreachable and not recent: no menu";
  home.view.setHomePlatform(0);
  EXPECT_EQ(home.menu("/lib"),
            (Rows{"Open", "Rename…", "Duplicate", "Convert to Folder", "Show in Finder", "-", "Delete"}));
  EXPECT_EQ(home.menu("/dir"),
            (Rows{"Open", "Rename…", "Duplicate", "Convert to .kelto File", "Show in Finder", "-", "Delete"}));
}

TEST(HomeView, DuplicateNamesTheCopyAfterTheLibrarysOwnCopies) {
  Home home;
  home.put(kProjectsList, "/a", "Space Rocks", kItemInLibrary);
  home.put(kProjectsList, "/b", "Space Rocks copy", kItemInLibrary);
  // The menu isn't opened here, so the key it would have been opened for is set by hand. Command 3
  // is Duplicate.
  home.view.menuKey = "/a";
  home.view.onMenuCommand(3);
  std::vector<HomeEvent> e = home.events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].kind, kEventDuplicate);
  EXPECT_EQ(e[0].value, 3);
  // "Space Rocks copy" is already in the library, so the number goes up to 2.
  EXPECT_EQ(e[0].text2, "Space Rocks copy 2");
}

TEST(HomeView, RenamesAreMadeSafeAndEmptyOnesPostNothing) {
  Home home;
  home.put(kProjectsList, "/a", "Space Rocks", kItemInLibrary);
  struct Case {
    const char* typed;
    const char* posted;  // null: nothing
  };
  const Case cases[] = {{"  ../Game  ", "-Game"}, {"...", nullptr}, {"Space Rocks", nullptr}, {"Moon", "Moon"}};
  for (const Case& c : cases) {
    // Field 5 is the rename field. It is set again for each case along with the key, so that every
    // text arrives as a fresh edit.
    home.view.editingField = 5;
    home.view.renameKey = "/a";
    home.view.onTextInput(c.typed, 0);
    // A rename is just posted; the item keeps its title until the shell puts it again. That is why
    // "Space Rocks" still counts as unchanged after "-Game" was posted, and posts nothing.
    std::vector<HomeEvent> e = home.events();
    if (!c.posted) {
      EXPECT_TRUE(e.empty()) << c.typed;
    } else {
      ASSERT_EQ(e.size(), 1u) << c.typed;
      EXPECT_EQ(e[0].kind, kEventRename);
      EXPECT_EQ(e[0].text2, c.posted);
    }
  }
}

TEST(HomeView, TheScreenSizeFieldsTakeSixteenToFourThousandNinetySix) {
  Home home;
  const struct {
    const char* typed;
    int width;
  } cases[] = {{"15", 320}, {"4097", 320}, {"16", 16}, {"4096", 4096}, {"12px", 4096}};
  // The cases share one view, so their order matters. A refused text leaves the width as it was
  // and isn't brought into range: 15 and 4097 leave the default 320, and "12px" leaves the 4096 of
  // the case before. Both ends, 16 and 4096, are accepted.
  for (const auto& c : cases) {
    home.view.editingField = 13;
    home.view.onTextInput(c.typed, 0);
    EXPECT_EQ(home.view.setup.width, c.width) << c.typed;
  }
}

TEST(HomeView, AMissingProjectOpensItsSheetAndEnterPressesLocate) {
  Home home;
  home.put(kProjectsList, "/gone", "Gone", kItemMissing | kItemRecent);
  home.view.openItem(kProjectsList, 0);
  EXPECT_EQ(home.view.openSheetKind, kSheetMissing);
  EXPECT_TRUE(home.events().empty());
  home.frame();
  KLUEvent enter{};
  enter.type = kEventKeyDown;
  enter.keyCode = kKeyReturn;
  // With nothing focused, Return goes to the sheet's main button, here Locate. Its event carries
  // the project's key, and the sheet closes.
  home.view.focusId = 0;
  EXPECT_TRUE(home.view.onInput(&enter));
  std::vector<HomeEvent> e = home.events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].kind, kEventLocate);
  EXPECT_EQ(e[0].text, "/gone");
  EXPECT_EQ(home.view.openSheetKind, kSheetNone);
}

// Creating would replace the unsaved draft, so the first press posts nothing and opens the Replace
// sheet. Confirming there releases the held request, which still names the starter and carries the
// setup as JSON. A frame comes before each pressTag so that the sheet's buttons are laid out.
TEST(HomeView, OnIPadAnUnsavedProjectHoldsTheRequestBehindTheReplaceSheet) {
  Home home(false, 1280, 800, 2);
  home.put(kProjectsList, "unsaved:1", "Draft", kItemUnsaved | kItemTestedElsewhere);
  home.put(kStartersList, "StarterBlank", "Blank");
  home.view.openNewProject();
  home.frame();
  // Tag 16 is the Create button, and tag 20 below is Replace.
  ASSERT_TRUE(home.view.pressTag(16));
  EXPECT_EQ(home.view.openSheetKind, kSheetReplace);
  EXPECT_TRUE(home.events().empty());
  home.frame();
  ASSERT_NE(home.element("home.alert.replace"), nullptr);
  ASSERT_TRUE(home.view.pressTag(20));
  std::vector<HomeEvent> e = home.events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].kind, kEventCreate);
  EXPECT_EQ(e[0].value, 0);
  EXPECT_EQ(e[0].text, "StarterBlank");
  EXPECT_NE(e[0].text2.find("\"name\":\"My Game\""), std::string::npos) << e[0].text2;
}

TEST(HomeView, TheSaveViewPostsItsCancelAndSavesOnlyANameThatStands) {
  Home save(true, 460, 400);
  save.view.openSaveSheet("  ", "/home/ann/Kelto");
  save.view.setSaveOptions(true, true);
  save.frame();
  // Tag 8 is Cancel. In the save view it posts an event and leaves the sheet up, since closing the
  // view is left to the shell.
  ASSERT_TRUE(save.view.pressTag(8));
  EXPECT_EQ(save.view.openSheetKind, kSheetSave);
  // Tag 22 is Save. The press is taken, but a name of two spaces posts nothing, so the cancel
  // stays the single event.
  ASSERT_TRUE(save.view.pressTag(22));
  std::vector<HomeEvent> e = save.events();
  ASSERT_EQ(e.size(), 1u) << "two spaces save nothing";
  EXPECT_EQ(e[0].kind, kEventCancelSave);
  save.view.saveName = "Game";
  save.frame();
  ASSERT_TRUE(save.view.pressTag(22));
  e = save.events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].kind, kEventSave);
  EXPECT_EQ(e[0].value, 4);
  EXPECT_EQ(e[0].text2, "Game");
  EXPECT_EQ(save.view.sheetRect.left, 0) << "the save view's sheet takes the whole width";
  EXPECT_EQ(save.view.sheetRect.top, 0);
  // On this desktop the note names the file manager, never File Explorer.
  const std::string drawn = test::frameText(*save.view.frame(0));
  EXPECT_NE(drawn.find("Saved projects are files you can open in the file manager."), std::string::npos);
  EXPECT_EQ(drawn.find("Explorer"), std::string::npos);
}

TEST(HomeView, EscapeInTheNewProjectSheetActsLikeItsCloseButton) {
  Home home;
  home.view.openNewProject();
  home.frame();
  ASSERT_NE(home.element("home.sheet.close"), nullptr);
  KLUEvent escape{};
  escape.type = kEventKeyDown;
  escape.keyCode = kKeyEscape;
  EXPECT_TRUE(home.view.onInput(&escape));
  EXPECT_EQ(home.view.openSheetKind, kSheetNone);
}

TEST(HomeView, NewProjectStartsFromTheRememberedStarterElseBlankElseTheFirst) {
  Home home;
  // Forgets the starter remembered in the settings, which another test may have left there.
  settings::resetAll();
  home.put(kStartersList, "StarterJump", "Jump");
  home.put(kStartersList, "StarterMaze", "Maze");
  home.view.openNewProject();
  EXPECT_EQ(home.view.setup.starter, "StarterJump") << "no Blank: the list's first";
  home.view.closeSheet();
  home.put(kStartersList, "StarterBlank", "Blank");
  // Blank was put last and is still picked over the first in the list. Nothing has been remembered
  // at this point, or that starter would win.
  home.view.openNewProject();
  EXPECT_EQ(home.view.setup.starter, "StarterBlank");
}

TEST(HomeView, UnderASheetThePageTakesNoInput) {
  Home home;
  home.put(kProjectsList, "/a", "A", kItemInLibrary);
  home.frame();
  ASSERT_NE(home.element("home.continue./a"), nullptr);
  EXPECT_NE(home.element("home.continue./a")->actions, 0);
  home.view.openNewProject();
  home.frame();
  // The page's elements stay in the list under a sheet, so they can still be found, but they offer
  // no actions.
  EXPECT_EQ(home.element("home.continue./a")->actions, 0);
  EXPECT_EQ(home.element("home.new")->actions, 0);
}

TEST(HomeView, BandsFitFiveColumnsAt1280AndTheLinkOpensTheBrowser) {
  Home home;
  for (int i = 0; i < 9; ++i) {
    std::string key = "/p/" + std::to_string(i);
    home.put(kProjectsList, key.c_str(), key.c_str(), kItemInLibrary);
  }
  home.frame();
  int cards = 0;
  // Tag 5 marks an item card. Five of the nine projects fit the band at 1280; the rest are reached
  // through the link.
  for (const Element& e : home.view.elements) cards += e.tag == 5 ? 1 : 0;
  EXPECT_EQ(cards, 5);
  const Element* more = home.element("home.more.0");
  ASSERT_NE(more, nullptr);
  EXPECT_TRUE(home.view.onAction(*more, 0));
  EXPECT_EQ(home.view.openSheetKind, kSheetBrowser);
  EXPECT_EQ(home.view.browserList, 0);
  home.frame();
  cards = 0;
  // The page's five cards are still in the element list behind the sheet. Counting by layer as
  // well keeps them out; without it the count would be 14.
  for (const Element& e : home.view.elements) cards += e.group == kLayerBrowserList && e.tag == 5 ? 1 : 0;
  EXPECT_EQ(cards, 9) << "the browser lists them all";
}

TEST(HomeView, TitleButtonsStayInTheRowAt1280AndWrapWhenNarrow) {
  Home wide;
  wide.frame();
  EXPECT_EQ(wide.element("home.new")->rect.top, 26);
  EXPECT_EQ(wide.element("home.open")->rect.top, 26);
  Home narrow(false, 240, 800);
  narrow.frame();
  // A second row starts at 74 or lower, well under the 26 of the first. The button must also end
  // before the right margin of 24.
  EXPECT_GE(narrow.element("home.open")->rect.top, 74);
  EXPECT_LE(narrow.element("home.open")->rect.right, 240 - 24);
}

TEST(HomeView, SheetsTakeTheirWidthsFromTheView) {
  // A sheet has a widest size and is centred in a wide view: (1280 - 720) / 2 = 280 and (1400 -
  // 1040) / 2 = 180. In a view too narrow for that it keeps a margin on both sides: 700 - 2 x 16 =
  // 668, and 900 - 2 x 32 = 836 for the browser.
  const struct {
    float view;
    uint8_t sheet;
    float left, width;
  } cases[] = {{700, kSheetNewProject, 16, 668}, {1280, kSheetNewProject, 280, 720},
               {1400, kSheetBrowser, 180, 1040}, {900, kSheetBrowser, 32, 836}};
  for (const auto& c : cases) {
    Home home(false, c.view, 800);
    if (c.sheet == kSheetNewProject) home.view.openNewProject();
    else home.view.openSheet(kSheetBrowser);
    home.frame();
    EXPECT_EQ(home.view.sheetRect.left, c.left) << c.view;
    EXPECT_EQ(home.view.sheetRect.right - home.view.sheetRect.left, c.width) << c.view;
  }
}

TEST(HomeView, TheStarterStripPagesByWholeCardsAndSnapsToTheirEdges) {
  Home home(false, 900, 800);
  for (int i = 0; i < 9; ++i) {
    std::string key = "Starter" + std::to_string(i);
    home.put(kStartersList, key.c_str(), key.c_str());
  }
  home.frame();
  ASSERT_LT(home.view.stripRect.top, home.view.stripRect.bottom) << "900 px wide: a strip";
  EXPECT_EQ(home.element("home.starters.prev"), nullptr);
  ASSERT_NE(home.element("home.starters.next"), nullptr);
  // A card is 150 wide with a gap of 12, so one starts every 162.
  const float pitch = 162, stripWidth = home.view.stripRect.right - home.view.stripRect.left;
  // Counts the whole cards that fit. The last one needs no gap after it, so 12 is added before
  // dividing: a strip of 800 would give 812 / 162, so 5 cards and a step of 810.
  const float n = std::floor((pitch - 150 + stripWidth) / pitch);
  const float limit = home.view.stripMaxScroll();
  home.view.pageStrip(1);
  // The step ends at the strip's limit when fewer cards than a full page are left.
  EXPECT_EQ(home.view.stripScroll, std::min(n * pitch, limit));
  home.frame();
  EXPECT_NE(home.element("home.starters.prev"), nullptr);
  home.view.stripScroll = 100;
  // The scroll was written straight into the field, so the layout has to be asked for by hand.
  home.view.relayout = 1;
  home.frame();
  // 100 is between the card edges 0 and 162 and is taken to the nearer one, 162, before the page
  // is subtracted.
  home.view.pageStrip(-1);
  EXPECT_EQ(home.view.stripScroll, 0) << "162 - n x 162, limited to 0";
}

TEST(HomeView, SnippetGroupsCountOnlyTheirModules) {
  Home home;
  home.put(kSnippetsList, "s1", "Draw", 0, "draw");
  home.put(kSnippetsList, "s2", "Spawn", 0, "world");
  home.put(kSnippetsList, "s3", "Odd", 0, "nowhere");
  home.frame();
  std::vector<std::string> groups;
  for (const Element& e : home.view.elements)
    if (e.tag == 6) groups.push_back(home.view.elements.text(e.label));
  // The groups come in their own order and not in the order of the puts: Shapes was put first and
  // is listed second. "nowhere" belongs to no group, so its snippet adds none.
  EXPECT_EQ(groups, (std::vector<std::string>{"First steps", "Shapes & drawing"}));
}

TEST(HomeView, AnEmptyLibraryShowsTheNewProjectCardWithThePlatformsWording) {
  const struct {
    int platform;
    const char* detail;
  } cases[] = {{2, "Your projects show here, saved ones and ones you open from Files."},
               {1, "Your projects show here, saved ones and ones you open."}};
  // With no projects and no other starters, Continue holds a single card that opens the New
  // Project sheet. The view is just 200 wide, so the card must survive where not even one column
  // fits with ease.
  for (const auto& c : cases) {
    Home home(false, 200, 800, c.platform);
    home.frame();
    const Element* card = home.element("home.continue.new");
    ASSERT_NE(card, nullptr) << "no other starters: Continue shows, without a link";
    EXPECT_EQ(home.element("home.more.0"), nullptr);
    const CardRecord* record = home.view.cardOf(card->id);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->detail, c.detail);
    EXPECT_TRUE(home.view.onAction(*card, 0));
    EXPECT_EQ(home.view.openSheetKind, kSheetNewProject);
  }
}

TEST(HomeView, ANarrowViewStillShowsOneColumnAndStartersLeadWithoutProjects) {
  // At 200 wide the band still keeps one column, so the first project shows and the second is left
  // out.
  Home home(false, 200, 800);
  home.put(kProjectsList, "/a", "A", kItemInLibrary);
  home.put(kProjectsList, "/b", "B", kItemInLibrary);
  home.frame();
  EXPECT_NE(home.element("home.continue./a"), nullptr);
  EXPECT_EQ(home.element("home.continue./b"), nullptr);
  // Blank alone wouldn't count as something to start from; it is Jump that makes the Continue band
  // give way.
  Home starters;
  starters.put(kStartersList, "StarterBlank", "Blank");
  starters.put(kStartersList, "StarterJump", "Jump");
  starters.frame();
  EXPECT_EQ(starters.element("home.band.0"), nullptr) << "no projects, other starters: no Continue";
  EXPECT_NE(starters.element("home.starter.StarterJump"), nullptr);
  EXPECT_EQ(starters.element("home.starter.StarterBlank"), nullptr) << "Blank never shows in the band";
}

TEST(HomeView, HoverRedrawsOnlyThePageLayerAndScrollingRedrawsNone) {
  // 400 high makes the content taller than the view, so that there is something to scroll.
  Home home(false, 1280, 400);
  for (int i = 0; i < 3; ++i) {
    std::string key = "/p/" + std::to_string(i);
    home.put(kProjectsList, key.c_str(), key.c_str(), kItemInLibrary);
  }
  for (int i = 0; i < 3; ++i) {
    std::string key = "g" + std::to_string(i);
    home.put(kGamesList, key.c_str(), key.c_str());
  }
  home.frame();
  // The second frame lets everything drawn at the start settle, so the count below begins from a
  // quiet view.
  home.frame();
  const uint32_t before = home.view.layerRedraws;
  const Element* card = home.element("home.continue./p/1");
  ASSERT_NE(card, nullptr);
  KLUEvent hover{};
  hover.type = kEventHover;
  // The page hasn't scrolled yet, so the card's rect can be used as view coordinates.
  hover.x = (card->rect.left + card->rect.right) / 2;
  hover.y = (card->rect.top + card->rect.bottom) / 2;
  home.view.handleEvent(&hover);
  home.frame();
  EXPECT_EQ(home.view.layerRedraws, before + 1) << "the page layer alone";
  ASSERT_GT(home.view.contentHeight, 400);
  const uint32_t hovered = home.view.layerRedraws;
  home.view.scrollTo(100);
  // Scrolling moves the page under a still pointer. Keeping the hover on the same card leaves the
  // scroll as the one change, so a redraw could come from nothing else.
  home.view.hoverId = elementId("home.continue./p/1");  // the pointer stays on the card
  home.frame();
  EXPECT_EQ(home.view.layerRedraws, hovered) << "scrolling moves the layer by its offset";
}

}  // namespace
}  // namespace klu::home

namespace klu::home {
namespace {

// The New Project sheet's Art section shows only when it has a look to offer:
// an empty role list leaves the palette where a starter without art has it.
TEST(HomeView, TheArtSectionIsLeftOutWhenItHasNoLookToShow) {
  float paletteTop[2] = {0, 0};
  // The first starter has no art key and the second an empty list. Both must give the same sheet,
  // so the palette's top is noted for each and compared after the loop.
  const char* catalogues[2] = {R"([{"id":"StarterBlank","title":"Blank"}])",
                               R"([{"id":"StarterBlank","title":"Blank","art":[]}])"};
  for (int i = 0; i < 2; ++i) {
    Home home;
    std::vector<Starter> starters;
    ASSERT_TRUE(parseStarters(catalogues[i], std::strlen(catalogues[i]), starters));
    home.view.model.setStarters(starters);
    // setStarters gives the starter's details, but the list the person picks from is filled by
    // put. The id has to be the same in both.
    home.put(kStartersList, "StarterBlank", "Blank");
    home.view.openNewProject();
    home.frame();
    const Element* palette = home.element("home.setup.palette");
    ASSERT_NE(palette, nullptr);
    paletteTop[i] = palette->rect.top;
    for (const char* style : {"pixel", "generated", "1bit", "flat", "placeholders"})
      EXPECT_EQ(home.element(std::string("home.setup.art.") + style), nullptr);
  }
  EXPECT_EQ(paletteTop[1], paletteTop[0]);
}

}  // namespace
}  // namespace klu::home

namespace klu::home {
namespace {

// A starter with art, its sheet open as a person finds it.
struct ArtHome : Home {
  // The order counts: the catalogue, the list entry and the remembered starter must all be there
  // before openNewProject, which reads them to choose the starter. The setting outlives this
  // object, so a test that needs none remembered has to reset the settings first.
  ArtHome() {
    const char* catalogue =
        R"([{"id":"StarterPlatformer","title":"Platformer","art":[{"role":"hero"},{"role":"coin"}]}])";
    std::vector<Starter> starters;
    EXPECT_TRUE(parseStarters(catalogue, std::strlen(catalogue), starters));
    view.model.setStarters(starters);
    put(kStartersList, "StarterPlatformer", "Platformer");
    settings::setFromText(settings::kNewProjectStarter, "StarterPlatformer");
    view.openNewProject();
    frame();
  }
  // The id is looked up on each press because the frame after the last one made a new layout.
  void press(const std::string& id) {
    const Element* e = element(id);
    ASSERT_NE(e, nullptr) << id;
    view.onAction(*e, 0);
    frame();
  }
  // Presses Create and gives the setup text of the last event. With no event it gives an empty
  // string, so the caller's search fails plainly instead of reading past the end.
  std::string created() {
    press("home.sheet.create");
    std::vector<HomeEvent> all = events();
    return all.empty() ? std::string() : all.back().text2;
  }
};

// The tile shown as chosen is the look the project is made in, whether the
// person left it as it was or pressed it.
TEST(HomeView, TheArtStyleShownAsChosenIsTheStyleMade) {
  struct Case {
    const char* pressed;
    const char* art;
  };
  // Untouched and pixel pressed by hand must give the same text, since pixel is the look a new
  // setup starts with. Each text stops after the seed because more of the art object follows it.
  const Case cases[] = {
      {nullptr, R"("art":{"style":"pixel","seed":4,)"},
      {"home.setup.art.pixel", R"("art":{"style":"pixel","seed":4,)"},
      {"home.setup.art.flat", R"("art":{"style":"flat","seed":4,)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressed ? c.pressed : "untouched");
    ArtHome home;
    if (c.pressed) home.press(c.pressed);
    const std::string chosen = c.pressed ? c.pressed : "home.setup.art.pixel";
    const Element* tile = home.element(chosen);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->flags & kElementSelected);
    EXPECT_NE(home.created().find(c.art), std::string::npos);
  }
}

// The Generated look shows its seed with Another, which walks the suggested seeds.
TEST(HomeView, AnotherOnTheGeneratedLookWalksTheSuggestedSeeds) {
  ArtHome home;
  EXPECT_EQ(home.element("home.setup.art.another"), nullptr) << "only the Generated look has a seed";
  home.press("home.setup.art.generated");
  const Element* another = home.element("home.setup.art.another");
  ASSERT_NE(another, nullptr);
  EXPECT_EQ(std::string(home.view.elements.text(another->label)), "Another");
  const Element* tile = home.element("home.setup.art.generated");
  EXPECT_GT(another->rect.top, tile->rect.top) << "under the looks";
  EXPECT_LT(another->rect.top, home.element("home.setup.palette")->rect.top) << "above the palette";
  // The seed line is looked for among the painted texts, and shows the starting seed of 4.
  EXPECT_TRUE(std::any_of(home.view.paintList.begin(), home.view.paintList.end(),
                          [](const PaintItem& item) { return item.text == "Generated · seed 4"; }));
  // Starting from 4, each press moves on to the next suggestion: 10, 15, then 17. The project made
  // afterwards must carry the last one shown.
  for (uint32_t expected : {10u, 15u, 17u}) {
    home.press("home.setup.art.another");
    EXPECT_EQ(home.view.setup.seed, expected);
  }
  EXPECT_NE(home.created().find(R"("art":{"style":"generated","seed":17,)"), std::string::npos);
}

}  // namespace
}  // namespace klu::home
