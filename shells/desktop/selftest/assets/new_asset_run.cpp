// The New Asset self-test's set-up, its drivers, the ways to the sheet and the run's end.
#include <cstring>
#include <memory>

#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/desktop/base/scale.h"
#include "shells/desktop/input/key_codes.h"
#include "shells/desktop/selftest/assets/new_asset_self_test.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/command_routing.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/event.h"

namespace klshell {
namespace {

// The window's modifier bits: Shift, the Windows key, Alt, Ctrl.
constexpr unsigned kShift = 1, kWindowsKey = 2, kAlt = 4, kCtrl = 8;

// Builds the text in one fixed order, ctrl, shift, alt, win, whatever the order of the bits. Each
// name ends in a space, so bits 9 (8 + 1) give "ctrl shift " and 0 gives an empty string.
std::string heldText(unsigned modifiers) {
  std::string held;
  if (modifiers & kCtrl) held += "ctrl ";
  if (modifiers & kShift) held += "shift ";
  if (modifiers & kAlt) held += "alt ";
  if (modifiers & kWindowsKey) held += "win ";
  return held;
}

// Rebuilds the view's nodes on each call, so the answer reflects the view as it is now and not as
// it was before the last pump. The first node with exactly this id wins. `out` is written only
// when the result is true.
bool readNode(KLUView* view, const std::string& key, KLUAccessNode* out) {
  if (view == nullptr) return false;
  const int count = klu_view_access_build(view);
  for (int i = 0; i < count; ++i) {
    // The null test on idText must come before the comparison, because comparing a std::string
    // with a null char pointer is undefined.
    KLUAccessNode node{};
    if (!klu_view_access_node(view, unsigned(i), &node) || node.idText == nullptr || key != node.idText) continue;
    *out = node;
    return true;
  }
  return false;
}

// The last shown Tilemap pane with a view, as the session lists its panes now.
const PaneInfo* lastTilemapPane(ProjectSession& session) {
  // Each match overwrites the one before, so the last pane in the session's order is returned. The
  // pointer is into the session's own list: use it at once and ask again after a pump, as
  // newAssetWays does.
  const PaneInfo* found = nullptr;
  for (const PaneInfo& pane : session.panes())
    if (pane.viewKind == kViewTilemap && pane.shown && pane.view) found = &pane;
  return found;
}

// The Blank starter with the Pixel Platformer pack added, as a project that
// uses a pack's tiles: the starter's files, its settings naming the pack.
bool starterWithPack(const std::string& starter, std::vector<uint8_t>& out) {
  std::vector<uint8_t> bytes;
  std::vector<PackageFile> files;
  PackageResult result;
  if (!readWholeFile(starter, bytes) || !klu::game::readPackageFiles(bytes, files, result)) return false;
  // Stays false when the package has no settings.keltoproj. The function then fails, even though
  // the package is still rebuilt into `out`.
  bool named = false;
  for (PackageFile& file : files) {
    if (file.path != "settings.keltoproj") continue;
    JsonValue settings;
    if (!parseJson(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size(), settings)) return false;
    JsonValue pack = JsonValue::makeObject();
    jsonSet(pack, "id", JsonValue("pixel_platformer"));
    jsonSet(pack, "title", JsonValue("Pixel Platformer"));
    jsonSet(pack, "version", JsonValue("1.0"));
    JsonValue packs;
    packs.type = JsonValue::kArray;
    packs.items.push_back(std::move(pack));
    jsonSet(settings, "packs", std::move(packs));
    const std::string text = toJsonText(settings);
    // The new text replaces the file's bytes inside `files`, so packageOf below packs the changed
    // settings together with the other files as they were read.
    file.bytes.assign(text.begin(), text.end());
    named = true;
  }
  out = klu::game::packageOf(files);
  return named && !out.empty();
}

}  // namespace

// Key down and key up carry the same modifiers, and the override is lifted only after both. With
// ctrl and shift asked for, the bits are 8 + 1 = 9. The frames pumped at the end let the window
// react before the caller looks at it. `driver.held` is kept for the detail of a later failed
// check.
void sendWindowKey(NewAssetDriver& driver, unsigned virtualKey, bool ctrl, bool shift, int character) {
  // A clean state for the key: whatever else is held is let go of for it.
  const unsigned modifiers = (ctrl ? kCtrl : 0) | (shift ? kShift : 0);
  driver.held = heldText(modifiers);
  AppWindow& window = *driver.window;
  window.setModifierOverride(true, modifiers);
  window.onKey(true, virtualKey, character, 0, modifiers, false);
  window.onKey(false, virtualKey, character, 0, modifiers, false);
  window.setModifierOverride(false, 0);
  pumpFrames(driver.window, 3);
}

// A null view or a missing id gives false without acting, so a caller can pass sheetView's result
// straight in.
bool actOnNode(KLUView* view, const std::string& key, unsigned action) {
  KLUAccessNode node{};
  return readNode(view, key, &node) && klu_view_access_act(view, node.id, action) != 0;
}

// Bit 4 of the flags is read as checked. A missing node and an unchecked one both give false.
bool nodeChecked(KLUView* view, const std::string& key) {
  KLUAccessNode node{};
  return readNode(view, key, &node) && (node.flags & 4) != 0;
}

namespace {

// Takes an untyped handle so that the view and the chrome share one scan. `count` must come from
// an access build of the same handle made just before. Only the first match is tried: if acting on
// it fails, the result is false and later matches are not tried.
bool pressEndingWith(void* either, int count, const std::string& suffix) {
  void* view = either;
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(view, unsigned(i), &node) || node.idText == nullptr) continue;
    const size_t length = std::strlen(node.idText);
    // The length test comes first so that the pointer never moves to before the start of the id.
    // For ".kind.tilemap" (13 characters) and an id of 20, the comparison starts at offset 7.
    if (length < suffix.size() || suffix.compare(0, suffix.size(), node.idText + length - suffix.size()) != 0) continue;
    return klu_view_access_act(view, node.id, 1) != 0;
  }
  return false;
}

}  // namespace

bool pressNodeEndingWith(KLUView* view, const std::string& suffix) {
  return view != nullptr && pressEndingWith(view, klu_view_access_build(view), suffix);
}

bool pressNodeEndingWith(KLUChrome* chrome, const std::string& suffix) {
  return chrome != nullptr && pressEndingWith(chrome, klu_chrome_access_build(chrome), suffix);
}

KLUView* sheetView(NewAssetDriver& driver) {
  return driver.window->newAssetSheet() ? driver.window->newAssetView() : nullptr;
}

// Pumps first, so a sheet asked for just before has frames to appear in. Without a sheet the check
// on the kind is skipped, so one failure is not counted twice. The detail names the modifiers of
// the last key sent, which may belong to an earlier way.
void sheetOverWindow(NewAssetDriver& driver, const std::string& way, const char* kind) {
  pumpFrames(driver.window, 3);
  KLUView* sheet = sheetView(driver);
  driver.check(way + ": the sheet is over the window", sheet != nullptr,
               sheet ? std::string() : "the keyboard state held: " + driver.held);
  if (sheet) driver.check(way + ": on " + kind, nodeChecked(sheet, std::string("newAsset.type.") + kind));
}

void cancelTakesItAway(NewAssetDriver& driver, const std::string& way) {
  ProjectSession* session = windowSession(driver.window);
  const size_t before = session ? session->fileNames().size() : 0;
  const bool done = actOnNode(sheetView(driver), "newAsset.cancel", 1);
  pumpFrames(driver.window, 3);
  // The session is asked for again because frames have run since the first look. The check
  // compares the number of files before and after, not their names.
  session = windowSession(driver.window);
  const bool ok = done && sheetView(driver) == nullptr && session && session->fileNames().size() == before;
  driver.check(way + ": Cancel takes it away, nothing made", ok);
}

// Needs an open session, which runNewAssetSelfTest makes sure of before the call. Each way must
// leave the sheet closed, or the next one would find the old sheet and pass wrongly. Cancel is
// pressed only when a sheet is there, so a way that failed to open it does not fail again.
void newAssetWays(NewAssetDriver& driver) {
  AppWindow& window = *driver.window;
  ProjectSession& session = *windowSession(driver.window);
  window.runCommand("file.new-asset", 0, "");
  sheetOverWindow(driver, "File > New Asset...", "script");
  sendWindowKey(driver, kVirtualEscape, false, false);
  driver.check("Escape takes it away", sheetView(driver) == nullptr);

  sendWindowKey(driver, 'N', true, true);
  sheetOverWindow(driver, "Ctrl+Shift+N", "script");
  if (sheetView(driver)) cancelTakesItAway(driver, "Ctrl+Shift+N");

  // Alt and the Windows key held in the session: the key still sees Ctrl and Shift alone.
  const std::string heldWay = "Ctrl+Shift+N, Alt and Win held in the session";
  // The bits held here are 4 + 2 = 6. sendWindowKey replaces them with 9 for its key.
  window.setModifierOverride(true, kAlt | kWindowsKey);
  sendWindowKey(driver, 'N', true, true);
  window.setModifierOverride(false, 0);
  sheetOverWindow(driver, heldWay, "script");
  if (sheetView(driver)) cancelTakesItAway(driver, heldWay);

  session.runWorkspaceCommand("view.show-files");
  pumpFrames(driver.window, 3);
  driver.check("Files' + pressed", pressNodeEndingWith(session.workspace, ".file.new-asset"));
  session.pollEvents();
  sheetOverWindow(driver, "Files' +", "script");
  if (sheetView(driver)) cancelTakesItAway(driver, "Files' +");

  session.runWorkspaceCommand("workspace.pixel-art");
  bool turned = false;
  // The pane's kind button may not exist right after the workspace changes, so it is tried up to
  // 20 times with 3 frames each, 60 frames at most.
  for (int attempt = 0; attempt < 20 && !turned; ++attempt) {
    pumpFrames(driver.window, 3);
    turned = pressNodeEndingWith(session.workspace, ".kind.tilemap");
  }
  driver.check("Pixel Art's pane turned to Tilemap", turned);
  bool found = false, pressed = false;
  // The pane is looked up anew on each turn, since its view may arrive some frames after the kind
  // changed. `found` tells a missing pane from a pane whose button could not be pressed.
  for (int attempt = 0; attempt < 20 && !pressed; ++attempt) {
    session.pollEvents();
    pumpFrames(driver.window, 3);
    const PaneInfo* pane = lastTilemapPane(session);
    found = pane != nullptr;
    if (pane) pressed = actOnNode(pane->view, "tilemap.new", 1);
  }
  driver.check("a Tilemap pane, empty", found);
  if (!found) return;
  driver.check("its empty state's New Tilemap... pressed", pressed);
  sheetOverWindow(driver, "a Tilemap pane's empty state", "tilemap");
  if (sheetView(driver)) cancelTakesItAway(driver, "the empty state");
}

// Returns 0 only when no check failed. A set-up step that fails prints its own FAIL line and
// returns 1 before the summary.
int runNewAssetSelfTest(const std::string& given, bool warp, FILE* out) {
  const std::string folder = normalPath(given);
  ensureFolder(folder);
  const std::string project = folder + "/new-asset.kelto", reference = folder + "/reference.kelto";
  std::vector<uint8_t> starter;
  // Both projects are written from the same buffer, so the window's copy and the core's copy start
  // out byte for byte alike.
  if (!starterWithPack(resourcesFolder() + "/StarterBlank.kelto", starter) ||
      !writeFileSafely(project, starter.data(), starter.size(), nullptr) ||
      !writeFileSafely(reference, starter.data(), starter.size(), nullptr)) {
    std::fprintf(out, "FAIL the Blank starter copied to %s\n", folder.c_str());
    return 1;
  }
  // Preferences left by an earlier run in the same folder would change how the window starts.
  removeTree(folder + "/prefs");
  ensureFolder(folder + "/library");
  // An OpenType font the system carries (TrueType outlines), kept under an .otf name.
  const std::string fontPath = folder + "/DejaVuSans.otf";
  std::vector<uint8_t> font;
  // Without this font on the system, `font` stays empty and the run goes on.
  if (copyFileOver("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", fontPath)) readWholeFile(fontPath, font);

  // Hidden: the window never reaches a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o = hiddenSelfTestWindow(2, warp, folder + "/prefs", folder + "/library");
  o.projectPath = project;
  auto made = std::make_unique<AppWindow>(o);
  std::string error;
  if (!made->create(&error)) {
    std::fprintf(out, "FAIL the window made (hidden)\n");
    return 1;
  }
  NewAssetDriver driver;
  driver.window = made.get();
  driver.out = out;
  made->quitPromptHook = [](bool) { return true; };
  int fontAsked = 0;
  // The hook stands in for the file dialog and counts its calls. newAssetThroughWindow takes the
  // count by reference, so it sees the picks made while it runs.
  made->pickFontFileHook = [&fontAsked, &fontPath](std::string* path) {
    ++fontAsked;
    *path = fontPath;
    return true;
  };
  answerMenusFromDriver(driver);

  driver.check("the window is never shown", !made->shownOnScreen());
  int least[2] = {0, 0};
  made->minimumPixelSize(&least[0], &least[1]);
  // The expected size is converted to pixels at the window's own scale, so the check does not
  // depend on the display scale.
  driver.check("the window's least size is the core's 720 x 520",
               least[0] == toPixels(720, made->scale()) && least[1] == toPixels(520, made->scale()),
               std::to_string(least[0]) + " x " + std::to_string(least[1]));
  pumpFrames(driver.window, 3);
  // The checks that follow dereference the session, so the run stops here without one.
  if (windowSession(driver.window) == nullptr) {
    std::fprintf(out, "FAIL the copy is open\n");
    return 1;
  }
  newAssetWays(driver);
  newAssetThroughWindow(driver, fontAsked);
  std::unique_ptr<ProjectSession> referenceSession;
  newAssetCoreAlone(driver, folder, font, referenceSession);
  newAssetEnd(driver, folder);

  std::fprintf(out, "info %u files in the project at the end\n",
               unsigned(windowSession(driver.window) ? windowSession(driver.window)->fileNames().size() : 0));
  // The driver holds a plain pointer, so it is cleared before the window it points to is
  // destroyed.
  driver.window = nullptr;
  made.reset();
  std::fprintf(out, "%s %d checks, %d failed\n", driver.failed == 0 ? "PASS" : "FAIL", driver.checks, driver.failed);
  // The verdict is flushed before the reference session is torn down, so it is already out if that
  // step goes wrong.
  std::fflush(out);
  referenceSession.reset();
  return driver.failed == 0 ? 0 : 1;
}

// argv[2] is the folder, so options are looked for from index 3. The caller must have at least
// three arguments.
int runNewAssetSelfTestEntry(const ModeCall& call) {
  bool warp = false;
  for (int i = 3; i < call.argc; ++i)
    if (std::strcmp(call.argv[i], "--warp") == 0) warp = true;
  return runNewAssetSelfTest(call.argv[2], warp, call.out);
}

}  // namespace klshell
