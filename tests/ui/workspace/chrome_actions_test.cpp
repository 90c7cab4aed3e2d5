// Every chrome element's action reached by a press and release on the
// element itself, and the keyboard's walk over the chrome's regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/ui/workspace/chrome_layout_fixture.h"
#include "ui/commands/command_table.h"

namespace klu {
namespace {

// Adds two helpers to the layout fixture. eventsOf takes events off the queue as it counts them,
// so asking twice for the same kind does not give the same answer.
struct ChromeActions : ChromeLayoutFixture {
  int eventsOf(int kind) { return drain(kind); }
  // The fields are written directly, so relayout has to be set before layOut for the elements to
  // follow the new state. A name too long for the array is cut to fit.
  void useAi(int32_t state, const char* name = "Claude") {
    std::snprintf(chrome.aiAppName, sizeof chrome.aiAppName, "%s", name);
    chrome.aiState = state;
    chrome.relayout = 1;
    layOut();
  }
};

// State 0 shows no chip, 1 the name alone, 2 adds "working" and the stop button, and 3 says that
// the user stopped it. An empty name hides the chip even in state 2.
TEST_F(ChromeActions, TheAiChipShowsTheAppsStateAndAStopButtonWhileItWorks) {
  useAi(2);
  const Element* chip = element("ai.show-activity");
  const Element* stop = element("ai.stop");
  ASSERT_NE(chip, nullptr);
  ASSERT_NE(stop, nullptr);
  EXPECT_STREQ(chrome.elements.text(chip->label), "Claude \xc2\xb7 working");
  EXPECT_STREQ(chrome.elements.text(chip->valueText), "Show Activity");
  // The escapes are the UTF-8 bytes of a curly apostrophe. A hex escape runs on while hex digits
  // follow, which the s after it is not.
  EXPECT_STREQ(chrome.elements.text(stop->label), "Stop Claude\xe2\x80\x99s Work");
  EXPECT_EQ(stop->rect.left, chip->rect.right + 2);
  // The group sits G (6) left of the leftmost icon button kept.
  float leftmost = element("chrome.more")->rect.left;
  // Either of these buttons may be missing from the toolbar, so the gap is measured from whichever
  // present one lies furthest left, starting with the more button.
  for (const char* id : {shareCommandId(), "file.project-settings"})
    if (const Element* e = element(id)) leftmost = std::min(leftmost, e->rect.left);
  EXPECT_EQ(leftmost - stop->rect.right, 6);
  // Elements are looked up again after each useAi, since a new layout can replace the ones found
  // before.
  useAi(3);
  EXPECT_EQ(element("ai.stop"), nullptr);
  ASSERT_NE(element("ai.show-activity"), nullptr);
  EXPECT_STREQ(chrome.elements.text(element("ai.show-activity")->label), "Claude \xc2\xb7 stopped by you");
  useAi(1);
  EXPECT_STREQ(chrome.elements.text(element("ai.show-activity")->label), "Claude");
  useAi(2, "");
  EXPECT_EQ(element("ai.show-activity"), nullptr);
  useAi(0);
  EXPECT_EQ(element("ai.show-activity"), nullptr);
}

TEST_F(ChromeActions, EachElementDoesWhatItSays) {
  // One case is a state to bring about, an element to click with modifiers held, and what must be
  // true afterwards. setUp runs after the common reset and is followed by a layout, so it calls
  // layOut itself only where it needs the new elements earlier. The callbacks receive the fixture
  // as an argument, so the table's lambdas need not capture it.
  struct Case {
    const char* name;
    std::function<void(ChromeActions&)> setUp;
    const char* element;
    uint32_t modifiers;
    std::function<void(ChromeActions&)> check;
  };
  auto none = [](ChromeActions&) {};
  // The inner lambda takes id by value because the parameter is gone by the time the check runs.
  // The text it points to has to outlive the table, as a literal does.
  auto posts = [](const char* id) { return [id](ChromeActions& t) { EXPECT_TRUE(t.commandPosted(id)) << id; }; };
  const Case cases[] = {
      {"home (1)", none, "app.home", 0, posts("app.home")},
      {"another workspace (2)", none, "workspace.pixel-art", 0,
       [](ChromeActions& t) { EXPECT_EQ(t.chrome.workspaceLayouts.workspace, 1u); }},
      {"the current workspace (2)", none, "workspace.code", 0,
       [](ChromeActions& t) {
         // The name of the workspace already shown opens the workspace menu, since there is
         // nothing to switch to. In the narrow window of the next case the chip opens that same
         // menu.
         EXPECT_TRUE(t.chrome.menu.open);
         EXPECT_EQ(t.chrome.menuKind, 2);
       }},
      {"workspace chip (3)", [](ChromeActions& t) { t.chrome.resize(560, 700); }, "chrome.workspace", 0,
       [](ChromeActions& t) { EXPECT_EQ(t.chrome.menuKind, 2); EXPECT_TRUE(t.chrome.menu.open); }},
      {"project settings (5)", none, "file.project-settings", 0, posts("file.project-settings")},
      {"share (6)", none, shareCommandId(), 0, posts(shareCommandId())},
      {"AI chip (38)", [](ChromeActions& t) { t.useAi(2); }, "ai.show-activity", 0, posts("ai.show-activity")},
      {"AI stop (39)", [](ChromeActions& t) { t.useAi(2); }, "ai.stop", 0, posts("ai.stop")},
      {"more (7)", none, "chrome.more", 0,
       [](ChromeActions& t) { EXPECT_TRUE(t.chrome.menu.open); EXPECT_EQ(t.chrome.menuKind, 0); }},
      {"run (8)", none, "run.run", 0, posts("run.run")},
      {"minimize (9)", none, "window.minimize", 0, [](ChromeActions& t) { EXPECT_EQ(t.eventsOf(KLU_CHROME_MINIMIZE), 1); }},
      {"maximize (10)", none, "window.maximize", 0, [](ChromeActions& t) { EXPECT_EQ(t.eventsOf(KLU_CHROME_MAXIMIZE), 1); }},
      {"close (11)", none, "window.close", 0, [](ChromeActions& t) { EXPECT_EQ(t.eventsOf(KLU_CHROME_CLOSE), 1); }},
      {"menu title (12)", none, "menu.View", 0,
       [](ChromeActions& t) {
         EXPECT_TRUE(t.chrome.menu.open);
         // Menu titles count from File at 0, which makes View 2. A second click on the open title
         // closes its menu.
         EXPECT_EQ(t.chrome.menu.menuBarIndex, 2);
         t.click("menu.View");
         EXPECT_FALSE(t.chrome.menu.open);
       }},
      {"kind chip (13)", none, "pane.2.kind", 0,
       [](ChromeActions& t) {
         EXPECT_TRUE(t.chrome.picker.open);
         EXPECT_EQ(t.chrome.picker.pane, 2u);
         // The chip changes the kind of its own pane, so the picker must not be in the mode that
         // adds a pane.
         EXPECT_FALSE(t.chrome.picker.splitMode);
       }},
      {"tab (14)",
       [](ChromeActions& t) {
         t.chrome.layout.addTab(1, "main");
         t.chrome.layout.addTab(1, "player");
         // Whatever addTab selected, tab 0 is selected here, so the press on tab 1 is a real
         // change and the check cannot pass without it.
         t.chrome.layout.selectTab(1, 0);
         t.chrome.layoutChanged(true);
         t.layOut();
         t.drain();
       },
       "pane.1.tab.1", 0,
       [](ChromeActions& t) {
         EXPECT_EQ(t.chrome.layout.findPane(1)->selectedTab, 1u);
         EXPECT_EQ(t.eventsOf(KLU_CHROME_FILE_SHOWN), 1);
       }},
      {"tab close (15)",
       [](ChromeActions& t) {
         t.chrome.layout.addTab(1, "main");
         t.chrome.layout.addTab(1, "player");
         t.chrome.layoutChanged(true);
         t.layOut();
       },
       "pane.1.tab.0.close", 0,
       [](ChromeActions& t) {
         // Closing tab 0 moves "player" down into its place.
         EXPECT_EQ(t.chrome.layout.findPane(1)->tabCount, 1u);
         EXPECT_STREQ(t.chrome.layout.findPane(1)->tab(0), "player");
       }},
      // The console pane's own view answers its Clear: refused while the console is empty.
      {"header action (17)", none, "pane.2.console.clear", 0,
       [](ChromeActions& t) {
         EXPECT_FALSE(t.commandPosted("console.clear"));
         EXPECT_STREQ(t.chrome.commandRefusal(commandIndex("console.clear")), "The console is empty");
       }},
      {"pane more (18)", none, "pane.3.more", 0,
       [](ChromeActions& t) {
         // The menu kinds met in this table are 0 for the more button, 1 for a pane's menu, 2 for
         // workspaces and 3 for the project title. A pane's menu also records its pane in
         // menuPane.
         EXPECT_EQ(t.chrome.menuKind, 1);
         EXPECT_EQ(t.chrome.menuPane, 3u);
         EXPECT_EQ(t.chrome.layout.focused, 3u);
       }},
      {"split (19)", none, "pane.1.split", 0,
       [](ChromeActions& t) {
         // The Code workspace starts with four panes, so a split makes five. Pane 1 then hangs
         // under the new split node, whose direction is 0 for a plain click and 1 with Alt.
         EXPECT_EQ(t.chrome.layout.paneCount(), 5);
         EXPECT_EQ(t.chrome.layout.parentOf(t.chrome.layout.findNode(1))->direction, 0);
       }},
      {"split with Alt (19)", none, "pane.1.split", kModAlt,
       [](ChromeActions& t) {
         EXPECT_EQ(t.chrome.layout.paneCount(), 5);
         EXPECT_EQ(t.chrome.layout.parentOf(t.chrome.layout.findNode(1))->direction, 1);
       }},
      {"maximize pane (20)", none, "pane.3.maximize", 0,
       [](ChromeActions& t) { EXPECT_EQ(t.chrome.layout.maximized, 3u); }},
      {"close pane (21)", none, "pane.3.close", 0,
       [](ChromeActions& t) {
         EXPECT_EQ(t.chrome.layout.paneCount(), 3);
         EXPECT_EQ(t.chrome.layout.findPane(3), nullptr);
       }},
      {"inspector lock (24)",
       [](ChromeActions& t) {
         t.chrome.setWorkspace(3);
         // The lock takes the text of the item in focus, so there has to be one before the click.
         // The second click lets it go and leaves an empty text.
         t.chrome.focus.setItem(7, "hero");
         t.layOut();
       },
       "pane.3.lock", 0,
       [](ChromeActions& t) {
         EXPECT_STREQ(t.chrome.layout.findPane(3)->lockText(), "hero");
         t.layOut();
         t.click("pane.3.lock");
         EXPECT_STREQ(t.chrome.layout.findPane(3)->lockText(), "");
       }},
      {"pane content (26)", none, "pane.3.content", 0,
       [](ChromeActions& t) {
         EXPECT_EQ(t.chrome.layout.focused, 3u);
         // The click includes the release, so the pane that captured the pointer on the press has
         // already let go, and -1 stands for none. The focus it gained stays.
         EXPECT_EQ(t.chrome.captured, -1);
       }},
      {"menu row (31)",
       [](ChromeActions& t) {
         // The rows become elements once the menu is open and laid out, so the case has to open it
         // before the loop clicks on a row.
         t.click("pane.2.more");
         t.layOut();
       },
       "menu.row.0", 0,
       [](ChromeActions& t) {
         EXPECT_FALSE(t.chrome.menu.open);
         // The first row of a pane's menu splits that pane, taking the count from four to five.
         EXPECT_EQ(t.chrome.layout.paneCount(), 5);
       }},
      {"picker row (32)",
       [](ChromeActions& t) {
         t.click("pane.2.kind");
         t.layOut();
       },
       "picker.timeline", 0,
       [](ChromeActions& t) {
         EXPECT_FALSE(t.chrome.picker.open);
         // A plain choice turns pane 2 itself into a Timeline and the count stays at four. With
         // Alt, in the next case, pane 2 stays a Console and the Timeline comes as a fifth pane.
         EXPECT_EQ(t.chrome.layout.findPane(2)->kind, kPaneTimeline);
         EXPECT_EQ(t.chrome.layout.paneCount(), 4);
       }},
      {"picker row with Alt splits (32)",
       [](ChromeActions& t) {
         t.click("pane.2.kind");
         t.layOut();
       },
       "picker.timeline", kModAlt,
       [](ChromeActions& t) {
         EXPECT_EQ(t.chrome.layout.findPane(2)->kind, kPaneConsole);
         EXPECT_EQ(t.chrome.layout.paneCount(), 5);
       }},
      {"image switch (35)",
       [](ChromeActions& t) {
         t.chrome.setWorkspace(1);
         t.layOut();
       },
       "pane.1.kind.tilemap", 0, [](ChromeActions& t) { EXPECT_EQ(t.chrome.layout.findPane(1)->kind, kPaneTilemap); }},
      {"project title (41)",
       [](ChromeActions& t) {
         t.chrome.hasLocation = 1;
         t.layOut();
       },
       "chrome.title", 0,
       [](ChromeActions& t) {
         EXPECT_TRUE(t.chrome.menu.open);
         EXPECT_EQ(t.chrome.menuKind, 3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one chrome and alter its panes, tabs, size and popups, so each starts by
    // undoing this. The reset of the layout follows setWorkspace(0), so that it is the Code
    // workspace's own four panes that come back.
    chrome.closeChromeMenu();
    chrome.closePicker();
    chrome.setWorkspace(0);
    chrome.workspaceLayouts.resetToOwn(chrome.layout);
    chrome.layoutChanged(false);
    chrome.resize(1200, 800);
    layOut();
    c.setUp(*this);
    // setUp may have changed state that the elements do not show yet, and the click needs their
    // present places.
    layOut();
    // Clears away what the reset and setUp queued, so the events counted in check come from the
    // click.
    drain(-2);
    // The queue is drained by setUp's checks only for the events they look for.
    ASSERT_TRUE(click(c.element, c.modifiers)) << c.element;
    c.check(*this);
  }
}

TEST_F(ChromeActions, F6WalksTheToolbarEachPaneHeaderAndTheDividersThenLeaves) {
  layOut();
  std::vector<int> regions;
  for (int i = 0; i < 8; ++i) {
    // The function keys are numbered in a row, so F1 plus 5 is F6.
    key(kKeyF1 + 5);
    int at = chrome.focusId ? chrome.elements.indexOf(chrome.focusId) : -1;
    // A region is known by the group of the focused element, and -1 is noted once the chrome has
    // given the keyboard up. Eight presses cover the toolbar, four headers, the dividers and the
    // way out, and the last one shows the walk starting over.
    regions.push_back(at >= 0 && chrome.popupActive ? chrome.elements[uint32_t(at)].group : -1);
  }
  // Four panes in tree order (records 0 to 3), then the dividers, then out.
  std::vector<int> expected = {kLayerToolbar, 100, 101, 102, 103, kLayerDividers, -1, kLayerToolbar};
  EXPECT_EQ(regions, expected);
  // While the chrome's own elements have the keyboard no pane is shown focused.
  key(kKeyF1 + 5);
  for (const PaneRecord& r : chrome.panes) EXPECT_FALSE(r.view->focused);
  key(kKeyEscape);
  EXPECT_EQ(chrome.popupActive, 0);
  // The layout remembers its focused pane during the walk, and Escape hands the keyboard back to
  // it.
  EXPECT_TRUE(chrome.paneView(chrome.layout.focused)->focused);
  // Shift+F6 goes backwards from the end.
  key(kKeyF1 + 5, kModShift);
  EXPECT_EQ(chrome.elements[uint32_t(chrome.elements.indexOf(chrome.focusId))].group, kLayerDividers);
}

TEST_F(ChromeActions, TabMovesFocusWithinTheChromeAndEnterActivates) {
  layOut();
  key(kKeyF1 + 5);  // the toolbar
  const Element* first = &chrome.elements[uint32_t(chrome.elements.indexOf(chrome.focusId))];
  EXPECT_EQ(first->group, kLayerToolbar);
  uint32_t before = chrome.focusId;
  key(kKeyTab);
  EXPECT_NE(chrome.focusId, before);
  // Focus the first pane's split button and press Enter.
  chrome.focusId = elementId("pane.1.split");
  // Enter acts on the focused element as a click does, so splitting gives five panes here too.
  key(kKeyReturn);
  EXPECT_EQ(chrome.layout.paneCount(), 5);
}

TEST_F(ChromeActions, AltTapFocusesTheMenuBarOnWindowsOnly) {
  layOut();
  // A tap is Alt pressed and released with no other key in between. The first tap puts the focus
  // on File and the next one takes it off the menu bar.
  EXPECT_TRUE(key(kKeyAltAlone, 0, 0, kEventKeyDown));
  EXPECT_TRUE(key(kKeyAltAlone, 0, 0, kEventKeyUp));
  EXPECT_EQ(chrome.focusId, elementId("menu.File"));
  EXPECT_TRUE(chrome.menuBarFocus);
  key(kKeyAltAlone, 0, 0, kEventKeyDown);
  key(kKeyAltAlone, 0, 0, kEventKeyUp);
  EXPECT_FALSE(chrome.menuBarFocus);
  // Alt, Tab, release: the menu bar is left alone.
  key(kKeyAltAlone, 0, 0, kEventKeyDown);
  key(kKeyTab, kModAlt);
  key(kKeyAltAlone, 0, 0, kEventKeyUp);
  EXPECT_FALSE(chrome.menuBarFocus);
  // Alt+F opens the File menu from the keyboard.
  EXPECT_TRUE(key(kKeyCharacter, kModAlt, 'f'));
  EXPECT_TRUE(chrome.menu.open);
  EXPECT_EQ(chrome.menu.menuBarIndex, 0);
  // Opened from the keyboard, the menu already has a row chosen for the arrow keys to move from.
  EXPECT_GE(chrome.menu.keyboardRow, 0);
  key(kKeyEscape);
  EXPECT_FALSE(chrome.menu.open);
  // On platform 0 both halves of the tap come back unhandled and the menu bar stays out of focus.
  chrome.setPlatformAll(0);
  layOut();
  EXPECT_FALSE(key(kKeyAltAlone, 0, 0, kEventKeyDown));
  EXPECT_FALSE(key(kKeyAltAlone, 0, 0, kEventKeyUp));
  EXPECT_FALSE(chrome.menuBarFocus);
}

TEST_F(ChromeActions, EscapeInAMaximizedLayoutRestoresThePanes) {
  chrome.layout.maximize(1);
  layOut();
  EXPECT_TRUE(key(kKeyEscape));
  // Pane ids start at 1 here, and 0 means that no pane is maximized.
  EXPECT_EQ(chrome.layout.maximized, 0u);
}

TEST_F(ChromeActions, APaneHoldsThePointerFromPressToRelease) {
  layOut();
  const PaneRecord& console = record(2);
  float x = console.contentRect[0] + 20, y = console.contentRect[1] + 20;
  send(kEventPointerDown, x, y);
  EXPECT_EQ(chrome.layout.focused, 2u);
  // captured holds the pane's index among the records, not its id, so id 2 has to be converted
  // before the two are compared.
  EXPECT_EQ(chrome.captured, chrome.paneIndex(2));
  // Outside the pane the drags still go to it, and so does the release.
  send(kEventPointerDrag, 5, 300);
  EXPECT_EQ(chrome.captured, chrome.paneIndex(2));
  send(kEventPointerUp, 5, 300);
  EXPECT_EQ(chrome.captured, -1);
}

// A pane's own menu, opened with a secondary press in it, focuses the pane,
// so the keys after a choice there (Ctrl+Z after the Files pane's Delete) go to it.
TEST_F(ChromeActions, ASecondaryPressInAPaneFocusesIt) {
  layOut();
  // The focus must start on another pane, or the check at the end would prove nothing.
  ASSERT_EQ(chrome.layout.focused, 1u);
  const PaneRecord& console = record(2);
  send(kEventSecondaryPress, console.contentRect[0] + 20, console.contentRect[1] + 20);
  EXPECT_EQ(chrome.layout.focused, 2u);
}

TEST_F(ChromeActions, ASecondaryPressOnAHeaderOpensThatPanesMenuAtThePointer) {
  layOut();
  const PaneRecord& r = record(3);
  float x = r.headerRect[0] + 120, y = r.headerRect[1] + 10;
  EXPECT_TRUE(send(kEventSecondaryPress, x, y));
  EXPECT_TRUE(chrome.menu.open);
  EXPECT_EQ(chrome.menuKind, 1);
  EXPECT_EQ(chrome.menuPane, 3u);
  // The left edge equal to the pointer's x tells this menu from one placed by the header's more
  // button.
  EXPECT_EQ(chrome.menu.main.left, x);
}

TEST_F(ChromeActions, WithThePickerOpenAPressOnAPaneOnlyClosesIt) {
  layOut();
  click("pane.1.kind");
  layOut();
  ASSERT_TRUE(chrome.picker.open);
  const PaneRecord& r = record(2);
  send(kEventPointerDown, r.contentRect[2] - 10, r.contentRect[3] - 10);
  EXPECT_FALSE(chrome.picker.open);
  // Closing the picker uses the press up: the focus stays on pane 1 and pane 2 does not capture
  // the pointer, so nothing in it is pressed by accident.
  EXPECT_EQ(chrome.layout.focused, 1u);
  EXPECT_EQ(chrome.captured, -1);
}

}  // namespace
}  // namespace klu
