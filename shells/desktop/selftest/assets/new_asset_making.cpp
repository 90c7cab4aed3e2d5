// The New Asset self-test's second group: one asset of each kind made
// through the window as a person makes it, then a taken name and Escape.
#include "shells/desktop/input/key_codes.h"
#include "shells/desktop/selftest/assets/new_asset_self_test.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/command_routing.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/editors/klu_tilemap.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// Matches the whole path exactly, case included; without a session the answer is false.
bool holdsFile(ProjectSession* session, const std::string& path) {
  if (session == nullptr) return false;
  for (const std::string& name : session->fileNames())
    if (name == path) return true;
  return false;
}

// The main pane's current tab, when the main pane shows one.
bool mainPaneTab(ProjectSession* session, std::string* tab) {
  KLULayout* layout = session && session->workspace ? klu_chrome_layout(session->workspace) : nullptr;
  if (layout == nullptr) return false;
  const int count = klu_layout_pane_count(layout);
  for (int i = 0; i < count; ++i) {
    KLUPaneInfo pane{};
    // The tab test also passes over an empty main pane, where index 0 is not below a count of 0.
    if (!klu_layout_pane(layout, i, &pane) || !pane.main || pane.currentTab >= pane.tabCount) continue;
    const char* text = klu_layout_tab(layout, i, pane.currentTab);
    *tab = text ? text : "";
    // A tab without text still counts as found and leaves an empty string.
    return true;
  }
  return false;
}

// Builds the sheet's access nodes anew and looks for the Create button, whose lowest flag bit is
// read as "off". A missing sheet or button gives false.
bool createOn(KLUView* sheet) {
  KLUAccessNode node{};
  const int count = sheet ? klu_view_access_build(sheet) : 0;
  for (int i = 0; i < count; ++i) {
    if (klu_view_access_node(sheet, unsigned(i), &node) && node.idText && std::string(node.idText) == "newAsset.create")
      return (node.flags & 1) == 0;
  }
  return false;
}

// Not the plain opposite of createOn: both return false when the button is absent, so a missing
// button fails a check for either state.
bool createOff(KLUView* sheet) {
  KLUAccessNode node{};
  const int count = sheet ? klu_view_access_build(sheet) : 0;
  for (int i = 0; i < count; ++i) {
    if (klu_view_access_node(sheet, unsigned(i), &node) && node.idText && std::string(node.idText) == "newAsset.create")
      return (node.flags & 1) != 0;
  }
  return false;
}

// Takes one row from the menu command to the open tab. The sheet is asked for again at each step,
// not kept, because it goes away once the asset is made. fontAsked is a reference to a count that
// changes outside this function while the steps run.
void makeOne(NewAssetDriver& driver, const NewAssetRow& row, const int& fontAsked) {
  AppWindow& window = *driver.window;
  const std::string way = std::string(row.kind) + (row.fromFile ? " (from a file)" : "");
  const std::string label = way + ": ";
  window.runCommand("file.new-asset", 0, "");
  pumpFrames(driver.window, 3);
  if (sheetView(driver) == nullptr) {
    driver.check(label + "the sheet", false);
    return;
  }
  const std::string card = std::string("newAsset.type.") + row.kind;
  if (actOnNode(sheetView(driver), card, 1)) {
    pumpFrames(driver.window, 3);
    driver.check(label + "its card", nodeChecked(sheetView(driver), card));
  } else {
    driver.check(label + "its card", false);
  }
  if (row.fromFile) {
    const bool fileChosen = actOnNode(sheetView(driver), "newAsset.font.file", 1);
    pumpFrames(driver.window, 3);
    // The count is copied before the button is pressed, so the check sees only this row's request:
    // from 0 it must reach exactly 1, and a second dialog would fail it.
    const int asked = fontAsked;
    const bool chooser = fileChosen && actOnNode(sheetView(driver), "newAsset.chooseFile", 1);
    pumpFrames(driver.window, 3);
    driver.check(label + "Choose a File... asks the window's dialog, once", chooser && fontAsked == asked + 1,
                 std::to_string(fontAsked - asked));
  }
  // Action 4 puts the focus on the name, where the buttons and cards take action 1; the window
  // then has to lay its native edit box over it.
  const bool focused = actOnNode(sheetView(driver), "newAsset.name", 4);
  pumpFrames(driver.window, 3);
  driver.check(label + "the name in the window's native field", focused && window.editBox() != nullptr);
  // Every later step types into the edit box, so without one the row ends here and the open sheet
  // goes to cancelTakesItAway.
  if (window.editBox() == nullptr) {
    cancelTakesItAway(driver, way);
    return;
  }
  window.setEditText(row.name);
  pumpFrames(driver.window, 3);
  driver.check(label + "the name is free: Create on", createOn(sheetView(driver)));
  // Return gives no result to test, so this stays true on that path and the check rests on the
  // sheet and the edit box being gone.
  bool finished = true;
  if (row.byReturn) {
    window.sendKeyToEditBox(kVirtualReturn);
  } else {
    finished = actOnNode(sheetView(driver), "newAsset.create", 1);
  }
  pumpFrames(driver.window, 3);
  driver.check(label + (row.byReturn ? "Return" : "Create") + " makes it, the sheet goes",
               finished && sheetView(driver) == nullptr && window.editBox() == nullptr);
  ProjectSession* session = windowSession(driver.window);
  bool all = true;
  for (const std::string& file : row.files) all = all && holdsFile(session, file);
  driver.check(label + "made " + joinWithComma(row.files) + " in the session", all);
  std::string tab;
  // A script's tab is named by its module; the tab shows the row's file when it resolves to it.
  const bool shown = mainPaneTab(session, &tab);
  // shown is tested first because mainPaneTab returns true only with a session, which keeps the
  // call on a null session from happening.
  driver.check(label + "open in the main pane", shown && session->resolveFilePath(tab) == row.opens, tab);
}

}  // namespace

// The one list behind the window's run, the core's run and the read-back of the written package.
// Each row holds the kind, the typed name, the files expected, the file that opens, whether a font
// file is chosen and whether Return replaces the Create button. Other checks name enemy.py,
// notes.md, title.otf and level.tilemap directly, so a renamed row must be followed there.
const std::vector<NewAssetRow>& newAssetRows() {
  static const std::vector<NewAssetRow> rows = {
      {"script", "enemy", {"enemy.py"}, "enemy.py", false, true},
      {"page", "notes", {"notes.md"}, "notes.md", false, false},
      {"font", "score", {"score.font.json", "score.font.png"}, "score.font.json", false, true},
      {"font", "title", {"title.font.json", "title.font.png", "title.otf"}, "title.font.json", true, false},
      {"image", "coin", {"coin.png", "coin.meta.json"}, "coin.png", false, true},
      {"soundBank", "sfx", {"sfx.soundbank"}, "sfx.soundbank", false, false},
      {"tilemap", "level", {"level.tilemap"}, "level.tilemap", false, true},
  };
  return rows;
}

// The steps build on each other: the tilemap is the last row, so its tab should still be in front
// for the pane check, and its name is then the taken one.
void newAssetThroughWindow(NewAssetDriver& driver, const int& fontAsked) {
  for (const NewAssetRow& row : newAssetRows()) makeOne(driver, row, fontAsked);
  AppWindow& window = *driver.window;

  pumpFrames(driver.window, 3);
  ProjectSession* session = windowSession(driver.window);
  const PaneInfo* tilemap = nullptr;
  if (session)
    for (const PaneInfo& pane : session->panes())
      if (pane.viewKind == kViewTilemap && pane.shown && pane.view) tilemap = &pane;
  std::string image;
  bool tiles = false;
  if (tilemap) {
    const char* name = klu_view_tilemap_image(tilemap->view);
    image = name ? name : "";
    KLUAccessNode node{};
    const int count = klu_view_access_build(tilemap->view);
    // Stops at the first node with the tileset's id; a pane that names its image but has no such
    // node still fails.
    for (int i = 0; i < count && !tiles; ++i)
      tiles = klu_view_access_node(tilemap->view, unsigned(i), &node) && node.idText &&
              std::string(node.idText) == "tilemap.tiles";
  }
  driver.check("the Tilemap pane shows level.tilemap, its tileset loaded",
               image == "pixel_platformer/tiles" && tiles, image);

  window.runCommand("file.new-asset", 0, "");
  pumpFrames(driver.window, 3);
  if (sheetView(driver) == nullptr) {
    driver.check("the sheet again", false);
    return;
  }
  actOnNode(sheetView(driver), "newAsset.type.tilemap", 1);
  pumpFrames(driver.window, 3);
  actOnNode(sheetView(driver), "newAsset.name", 4);
  pumpFrames(driver.window, 3);
  const bool field = window.editBox() != nullptr;
  // The last row made level.tilemap, so "Level" differs from a taken name only in its capital, and
  // the check also covers names compared without regard to case.
  if (field) window.setEditText("Level");
  pumpFrames(driver.window, 3);
  // Tested in two ways: the button must be present and off, and a direct create call must return
  // 0, so the refusal does not rest on the button alone.
  driver.check("a taken name (Level) keeps Create off",
               createOff(sheetView(driver)) && klu_view_new_asset_create(sheetView(driver)) == 0);
  // The first Escape goes to the native edit box and the second to the window; the check looks
  // only after both, so it does not tell which of them closed the sheet.
  if (field) window.sendKeyToEditBox(kVirtualEscape);
  pumpFrames(driver.window, 3);
  sendWindowKey(driver, kVirtualEscape, false, false);
  driver.check("Escape: gone", sheetView(driver) == nullptr);
}

}  // namespace klshell
