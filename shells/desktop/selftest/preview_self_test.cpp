/*
 * Drives the Preview from run to saved cover in a hidden window and checks each step.
 * runPreviewSelfTest writes a copy of the sample project without its cover, opens it and passes a
 * PreviewChecks to previewSequence, which sends commands, presses elements by their accessibility
 * key and pumps frames on a pinned clock. Results are read back from the game, the project's
 * files, the saved package and the game window. The steps build on one another, so moving one
 * changes what the later ones find.
 */
#include "shells/desktop/selftest/preview_self_test.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/game_window.h"
#include "shells/desktop/library/library_catalogues.h"
#include "shells/desktop/library/library_rows.h"
#include "shells/desktop/base/paths.h"
#include "shells/desktop/selftest/picture_files.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/window/window_session.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/event.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

// About a millionth of a second more than 1/30 s, so that 30 steps add up to just over one second
// (1.00003).
constexpr double kFrameStep = 0.033334333333333334;

std::string sizeText(const std::vector<uint8_t>& png) {
  int w = 0, h = 0;
  pngSize(png, &w, &h);
  return std::to_string(w) + " x " + std::to_string(h);
}

// Bytes that are not a PNG measure 0 x 0, so they fail here for the sizes the checks ask for.
bool sizeIs(const std::vector<uint8_t>& png, int width, int height) {
  int w = 0, h = 0;
  pngSize(png, &w, &h);
  return w == width && h == height;
}

// The application window has no game window open (a closed one may linger until its turn).
bool noGameWindow(AppWindow& w) { return w.gameWindow() == nullptr || !w.gameWindow()->open(); }

// Empty bytes write no file. The files are for looking at; the checks judge the bytes themselves.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (!bytes.empty()) writeFileSafely(path, bytes.data(), bytes.size(), nullptr);
}

// The node of that key in the Preview, framed at the record's clock first.
bool previewNode(ProjectSession* session, double clock, const char* key, KLUAccessNode* out) {
  KLUView* view = session ? previewView(*session) : nullptr;
  if (view == nullptr) return false;
  // The view is framed before its accessibility tree is built, so that the nodes reflect commands
  // and actions that came after the last frame.
  klu_view_frame(view, clock);
  const int count = klu_view_access_build(view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(view, unsigned(i), &node) || node.idText == nullptr) continue;
    if (std::strcmp(node.idText, key) != 0) continue;
    *out = node;
    // The first node with the key decides; one whose id is 0 counts as not found, since act needs
    // an id to address.
    return node.id != 0;
  }
  return false;
}

// Returns a copy, so one screenshot can be kept and compared with later ones. The serial is 0
// without a game; callers use it to tell a new picture from the previous one.
std::vector<uint8_t> lastScreenshot(KLUGame* game, unsigned* serial) {
  unsigned length = 0, s = 0;
  const uint8_t* png = game ? klu_game_screenshot(game, &length, &s) : nullptr;
  if (serial) *serial = s;
  return png ? std::vector<uint8_t>(png, png + length) : std::vector<uint8_t>();
}

}  // namespace

// Null without a window, without a project, or when the project is not a SessionProject; the
// dynamic_cast covers the last two.
ProjectSession* PreviewChecks::session() const {
  auto* project = window ? dynamic_cast<SessionProject*>(window->project()) : nullptr;
  return project ? &project->session() : nullptr;
}

// Each round handles the waiting events, moves the clock by one step and then draws, so the frame
// sees both. It stops early once the window has lost its handle, and pump(0) just handles events.
// The window must be set.
void PreviewChecks::pump(int frames) {
  for (int i = 0; i < frames && window->hasHandle(); ++i) {
    while (window->pumpEvent(0)) {
    }
    clock += kFrameStep;
    setClockOverride(clock);
    window->requestFrame();
    window->renderFrame();
  }
  // Events raised by the last frame are handled too, before the caller's next check.
  while (window->pumpEvent(0)) {
  }
}

// Runs the command and passes its events to the session at once, but draws nothing; callers pump
// when the check needs a new frame.
void PreviewChecks::command(const char* id) {
  ProjectSession* s = session();
  if (s == nullptr) return;
  klu_chrome_run_command(s->workspace, id);
  s->pollEvents();
}

// Drawing and writing the picture is itself a check: it fails when either step does.
void PreviewChecks::picture(const char* name) {
  std::vector<uint32_t> rgba;
  int w = 0, h = 0;
  const std::string path = folder + "/" + name;
  const bool ok = window->renderOffscreen(&rgba, &w, &h) && writeRgbaPng(path, rgba, w, h);
  checks.check((std::string("picture ") + name).c_str(), ok, path);
}

// Asks for a screenshot and gives it two frames to arrive. Comparing serials keeps an old picture
// from passing as the new one: with serial 3 before and still 3 after, the result is empty.
std::vector<uint8_t> PreviewChecks::screenshot() {
  ProjectSession* s = session();
  KLUGame* game = s ? s->game : nullptr;
  unsigned before = 0, after = 0;
  lastScreenshot(game, &before);
  if (game) klu_game_request_screenshot(game);
  pump(2);
  std::vector<uint8_t> png = lastScreenshot(game, &after);
  return after != before ? png : std::vector<uint8_t>();
}

bool PreviewChecks::hasElement(const char* key) {
  KLUAccessNode node{};
  return previewNode(session(), clock, key, &node);
}

// Finds the element afresh, performs the action on it, then lets the session take the events and
// draws one frame, so that the effect can be checked straight after. False when the element is
// missing or did not answer with 1.
bool PreviewChecks::act(const char* key, unsigned action) {
  ProjectSession* s = session();
  KLUAccessNode node{};
  bool answered = false;
  if (previewNode(s, clock, key, &node)) answered = klu_view_access_act(previewView(*s), int(node.id), action) == 1;
  if (s) s->pollEvents();
  pump(1);
  return answered;
}

// Gives the first Preview pane that is shown, or null. The loop runs on a copy of the pane list,
// so changes to the session's list cannot disturb it.
KLUView* previewView(ProjectSession& session) {
  for (const PaneInfo& pane : std::vector<PaneInfo>(session.panes())) {
    if (pane.viewKind == klu::kViewPreview && pane.shown) return pane.view;
  }
  return nullptr;
}

// Reads the file from disk into a separate game, so it tells what was really saved and not what
// the open session holds. Empty when the file cannot be read or opened, or has no cover.
std::vector<uint8_t> coverInPackage(const std::string& path) {
  std::vector<uint8_t> bytes, cover;
  if (!readWholeFile(path, bytes) || bytes.empty()) return cover;
  KLUGame* game = klu_game_create();
  if (klu_game_open(game, "", bytes.data(), unsigned(bytes.size())) > 0) {
    int length = 0;
    const uint8_t* png = klu_game_file(game, "cover.png", &length);
    // Copied out before the game that supplied the bytes is destroyed.
    if (png && length > 0) cover.assign(png, png + length);
  }
  klu_game_destroy(game);
  return cover;
}

void pngSize(const std::vector<uint8_t>& png, int* width, int* height) {
  *width = *height = 0;
  // A PNG's width is in bytes 16 to 19 and its height in 20 to 23, so 24 bytes are the least that
  // can be read. Anything shorter or without the signature letters stays 0 x 0.
  if (png.size() < 24 || png[1] != 'P' || png[2] != 'N' || png[3] != 'G') return;
  auto be = [&png](size_t at) {
    // Most significant byte first: 0, 0, 1, 64 gives 256 + 64 = 320. The cast comes before the
    // shift because a byte of 128 or more shifted by 24 would overflow a signed int.
    return int((uint32_t(png[at]) << 24) | (uint32_t(png[at + 1]) << 16) | (uint32_t(png[at + 2]) << 8) | png[at + 3]);
  };
  *width = be(16);
  *height = be(20);
}

namespace {

// Groups 2 to 7 of the run, on the window with the copy open.
void previewSequence(PreviewChecks& r, const std::string& copy, const std::string& libraryFolder) {
  Checks& c = r.checks;
  ProjectSession* s = r.session();
  KLUGame* game = s->game;

  r.pump(3);
  r.command("run.run");
  r.pump(1);
  c.check("Run runs it", klu_game_state(game) == 1);
  c.check("the run wants a cover at frame 90", klu_game_cover_frame(game) == 90);
  // With one game frame for each pumped one, the run is near frame 61 here, short of 90; the 40
  // more below bring it to about 101, past it.
  r.pump(60);
  c.check("none at frame 60", s->readFileText("cover.png").empty(),
          "frame " + std::to_string(klu_game_frame_count(game)));
  r.pump(40);
  std::vector<uint8_t> cover;
  s->readFileBytes("cover.png", cover);
  c.check("cover.png after 90 frames, drawn by the window's renderer", sizeIs(cover, 320, 180),
          sizeText(cover) + ", frame " + std::to_string(klu_game_frame_count(game)));
  c.check("the project is edited (the chrome told the shell)", s->edited);
  writeBytes(r.folder + "/cover-automatic.png", cover);
  r.picture("preview-running.png");

  std::string error;
  // The save has to come before the next two checks, because both look at the file in the library
  // folder.
  c.check("saved", s->saveAs(copy, &error), error);
  c.check("the saved .kelto carries it", sizeIs(coverInPackage(copy), 320, 180));
  CoverCache covers;
  std::map<std::string, std::string> rowPaths;
  RowSources sources;
  sources.libraryFolder = libraryFolder;
  bool listed = false;
  for (const LibraryRow& row : libraryRows(sources, covers, rowPaths))
    listed = listed || (samePath(row.path, copy) && row.cover && sizeIs(*row.cover, 320, 180));
  c.check("the home lists the project (its cover is the one it reads)", listed);

  KLURenderSettings settings{};
  klu_game_render_settings(game, &settings);
  c.check("no effect on to start with", settings.enabled && !settings.bloom && !settings.scanlines &&
                                              !settings.curvature && !settings.vignette && !settings.aberration);
  // Pausing holds the game on one frame, so differences between the three screenshots below come
  // from the effect and not from movement.
  r.command("run.pause");
  r.pump(1);
  c.check("paused", klu_game_state(game) == 2);
  const std::vector<uint8_t> off = r.screenshot();
  writeBytes(r.folder + "/screenshot-vignette-off.png", off);
  c.check("a screenshot with no effect", !off.empty());
  r.command("preview.view-settings");
  r.pump(1);
  c.check("View Settings opens over the Preview",
          r.hasElement("preview.view-settings.save") && r.hasElement("preview.effect.scanlines"));
  c.check("Vignette switched on", r.act("preview.effect.vignette", 1));
  klu_game_render_settings(game, &settings);
  c.check("the game has it, at 50 %",
          settings.vignette && settings.vignetteIntensity > 0.49f && settings.vignetteIntensity < 0.51f);
  r.picture("preview-vignette-50.png");
  const std::vector<uint8_t> half = r.screenshot();
  writeBytes(r.folder + "/screenshot-vignette-50.png", half);
  // From about 0.5, ten steps must pass 0.99, so each has to add about 0.05.
  for (int i = 0; i < 10; ++i) r.act("preview.effect.vignette.intensity", 0x20);
  klu_game_render_settings(game, &settings);
  char intensity[32];
  std::snprintf(intensity, sizeof intensity, "%f", double(settings.vignetteIntensity));
  c.check("the slider stepped to 100 %, live", settings.vignetteIntensity > 0.99f, intensity);
  // act has already drawn a frame, so this reads what the renderer was given, where the check
  // above read the setting.
  const KLUGamePicture* picture = klu_game_picture(game);
  c.check("the frame drawn with it", picture && picture->vignette > 0.99f);
  const std::vector<uint8_t> full = r.screenshot();
  writeBytes(r.folder + "/screenshot-vignette-100.png", full);
  c.check("the same frame's captures differ: off, 50 %, 100 %",
          !off.empty() && !half.empty() && !full.empty() && half != full && off != half);
  r.picture("preview-vignette-100.png");
  c.check("Scanlines too", r.act("preview.effect.scanlines", 1));
  c.check("Save as Project Default", r.act("preview.view-settings.save", 1));
  const std::string projectSettings = s->readFileText("settings.keltoproj");
  // The text is matched with its exact spacing and line breaks, so a change in how the settings
  // are laid out fails this check even if the values are right.
  c.check("settings.keltoproj has the render block",
          projectSettings.find("\"render\"") != std::string::npos &&
              projectSettings.find("\"vignette\" : {\n      \"enabled\" : true,\n      \"intensity\" : 1") !=
                  std::string::npos &&
              projectSettings.find("\"scanlines\" : {\n      \"enabled\" : true") != std::string::npos);
  r.act("preview.view-settings.close", 1);
  c.check("\xE2\x9C\x95 closes it", !r.hasElement("preview.view-settings.save"));
  r.command("run.pause");
  r.pump(1);
  c.check("resumed", klu_game_state(game) == 1);

  r.command("preview.screenshot");
  r.pump(1);
  r.pump(2);
  c.check("the screenshot's card", r.hasElement("preview.screenshot.cover") && r.hasElement("preview.screenshot.save") &&
                                       r.hasElement("preview.screenshot.copy"));
  const std::vector<uint8_t> shot = lastScreenshot(game, nullptr);
  // Three times the 320 x 180 picture is 960 x 540.
  c.check("its picture at 3x", sizeIs(shot, 960, 540), sizeText(shot));
  r.picture("preview-screenshot-card.png");
  c.check("Set as Game Cover", r.act("preview.screenshot.cover", 1));
  // Emptied first, so that the automatic cover read earlier cannot be taken for the new one.
  cover.clear();
  s->readFileBytes("cover.png", cover);
  // The longer side goes from 960 to 512, and the other follows: 540 * 512 / 960 = 288.
  c.check("cover.png is it, clamped to 512", sizeIs(cover, 512, 288), sizeText(cover));
  c.check("the card goes", !r.hasElement("preview.screenshot.cover"));

  AppWindow& w = *r.window;
  c.check("Open in Window", w.openGameWindow());
  GameWindow* gw = w.gameWindow();
  c.check("a window of its own, never shown", gw && gw->open() && !gw->shownOnScreen() && gw->windowId() != 0);
  c.check("the session is told", klu_game_window_open(game) == 1);
  r.pump(6);
  if (gw) {
    c.check("the game draws in it", gw->presents >= 3, std::to_string(gw->presents) + " frames");
  } else {
    // Recorded as a failure when there is no window, so the check still counts.
    c.check("the game draws in it", false);
  }
  c.check("the Preview shows its placeholder", r.hasElement("preview.show-here"));
  r.picture("preview-placeholder.png");
  if (gw) {
    int cw = 0, ch = 0;
    gameWindowClientSize(320, 180, w.scale(), &cw, &ch);
    const std::vector<uint8_t>& shown = gw->shown();
    // The byte count, four for each pixel, must fit the expected client size before the buffer is
    // written out with those dimensions.
    const bool written = shown.size() == size_t(cw) * size_t(ch) * 4 && writePng(r.folder + "/window-game.png", shown, cw, ch);
    const SceneRect box = gw->sceneRect();
    // The game's own area inside the window: 960 x 540 is 320 x 180 at a whole factor of 3, with
    // the rest of the client left as borders.
    const int lw = int(box.right - box.left), lh = int(box.bottom - box.top);
    c.check("its own drawing, letterboxed at integer scale", written && lw == 960 && lh == 540,
            std::to_string(cw) + " x " + std::to_string(ch) + " client, game " + std::to_string(lw) + " x " +
                std::to_string(lh));
    KLUEvent key{};
    key.type = klu::kEventKeyDown;
    key.keyCode = klu::kKeyRight;
    const bool taken = gw->handleEvent(key);
    // The matching key-up follows, so the game is not left with the key held down.
    key.type = klu::kEventKeyUp;
    gw->handleEvent(key);
    c.check("it takes the game's keys", taken);
  }
  c.check("Show Here", r.act("preview.show-here", 1));
  r.pump(2);
  c.check("closes the window, the game back in the pane",
          noGameWindow(w) && klu_game_window_open(game) == 0 && !r.hasElement("preview.show-here"));

  w.openGameWindow();
  GameWindow* closing = w.gameWindow();
  // The id is noted now because the window may be gone after the close. It stays 0 if none opened,
  // and the check below asks for a nonzero id, since noGameWindow alone would also pass then.
  const uint32_t closingId = closing ? closing->windowId() : 0;
  r.pump(2);
  if (closing) {
    // The desktop's close box, as the window's own event.
    WindowEvent close;
    close.kind = WindowEventKind::closeRequested;
    close.windowId = closingId;
    closing->handleWindowEvent(close);
  }
  r.pump(2);
  c.check("its \xE2\x9C\x95 closes it", closingId != 0 && noGameWindow(w) && klu_game_window_open(game) == 0);

  w.openGameWindow();
  // Noted while the window should be open, so that "Stop closes it" cannot pass when there was
  // nothing to close.
  const bool hadOne = w.gameWindow() != nullptr;
  r.pump(2);
  r.command("run.stop");
  r.pump(1);
  r.pump(2);
  c.check("Stop closes it", hadOne && noGameWindow(w));
  // The game was stopped just above, so state 1 here shows that opening the window started it
  // again.
  c.check("opened on a stopped game, it runs it", w.openGameWindow() && klu_game_state(game) == 1);
  r.pump(3);
  const bool again = w.gameWindow() != nullptr;
  r.command("run.stop");
  r.pump(1);
  r.pump(2);
  c.check("and closes again", again && noGameWindow(w));

  error.clear();
  // Puts the 512 x 288 cover into the package on disk, which the last check reads; the earlier
  // save held the 320 x 180 one.
  c.check("saved again", s->saveAs(copy, &error), error);
  // After this command the checks use the window and the saved file, and no longer s or game.
  r.command("app.home");
  r.pump(4);
  c.check("the home is shown", w.homeShowing());
  r.pump(4);
  r.picture("preview-home.png");
  c.check("the project on the home has its cover", sizeIs(coverInPackage(copy), 512, 288));
}

}  // namespace

// Prepares the folders and the coverless copy, makes the hidden window on it and runs the
// sequence. A failed set-up step returns 1 at once; otherwise the exit code comes from the checks.
int runPreviewSelfTest(const std::string& folderArgument, bool warp, FILE* out) {
  const std::string folder = absolutePath(folderArgument);
  const std::string library = folder + "/library", prefs = folder + "/prefs", copy = library + "/Platformer.kelto";
  ensureFolder(folder);
  // A copy from an earlier run is removed first, so what is opened later was written by this one.
  removeFile(copy);
  ensureFolder(library);
  ensureFolder(prefs);
  std::vector<uint8_t> sample;
  if (!readWholeFile(resourcesFolder() + "/Platformer.kelto", sample)) {
    std::fprintf(out, "FAIL the Platformer sample read from %s\n", resourcesFolder().c_str());
    return 1;
  }
  // The copy starts without a cover, so that the run makes one.
  KLUGame* game = klu_game_create();
  std::vector<uint8_t> package;
  if (klu_game_open(game, "", sample.data(), unsigned(sample.size())) > 0) {
    // Null bytes with length 0 take the cover out; the check before the sequence confirms it on
    // the written file.
    klu_game_set_file(game, "cover.png", nullptr, 0);
    int length = 0;
    const uint8_t* bytes = klu_game_archive(game, &length);
    if (bytes && length > 0) package.assign(bytes, bytes + length);
  }
  klu_game_destroy(game);
  // An empty package means that the sample did not open or could not be archived, so both cases
  // end here along with a failed write.
  if (package.empty() || !writeFileSafely(copy, package.data(), package.size(), nullptr)) {
    std::fprintf(out, "FAIL the copy written: %s\n", copy.c_str());
    return 1;
  }

  // Hidden: the window never reaches a display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o = hiddenSelfTestWindow(2, warp, prefs, library);
  o.projectPath = copy;
  o.reportsByLines = true;
  PreviewChecks r;
  r.checks.out = out;
  r.folder = folder;
  // Pinned before the window is made, so the window starts on the test's clock. The returns below
  // set the override back to 0.
  r.clock = nowSeconds();
  setClockOverride(r.clock);
  auto window = std::make_unique<AppWindow>(o);
  std::string error;
  if (!window->create(&error)) {
    std::fputs("FAIL the window made (hidden)\n", out);
    setClockOverride(0);
    return 1;
  }
  // r only borrows the window. The unique_ptr is declared after r, so the window is destroyed
  // first and r must not be used for it beyond this function.
  r.window = window.get();
  r.checks.check("the window is never shown", !window->shownOnScreen());
  const bool opened = r.session() != nullptr;
  r.checks.check("the project opened in it", opened);
  if (!opened) {
    setClockOverride(0);
    return 1;
  }
  // Shows that a cover found later was made by the run and did not come with the sample.
  r.checks.check("the copy has no cover", coverInPackage(copy).empty());
  previewSequence(r, copy, library);
  std::fprintf(out, "%s: %d checks, %d failed (%s, %s)\n", r.checks.failures == 0 ? "PASS" : "FAIL", r.checks.count,
               r.checks.failures, window->rendererName().c_str(), "WARP");
  setClockOverride(0);
  return r.checks.exitCode();
}

// Takes the folder from argv[2], which the caller must supply, and looks for --warp from index 3
// on.
int runPreviewSelfTestEntry(const ModeCall& call) {
  bool warp = false;
  for (int i = 3; i < call.argc; ++i) warp = warp || std::strcmp(call.argv[i], "--warp") == 0;
  return runPreviewSelfTest(call.argv[2], warp, call.out);
}

}  // namespace klshell
