/*
 * Drives project sessions without a window through editing, saving and reopening, and prints a
 * line for each check. The entry point copies a starter project and then a snippet, opens each as
 * a session, edits through the panes and keys, saves, and opens the saved file again as a second
 * session to compare. The navigation, home and what's-new groups run after that. All groups share
 * one text system, platform hook and failure count, and a step that the rest depends on ends the
 * run or its group early when it fails.
 */
#include "shells/desktop/selftest/self_test_app.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/selftest/self_test_navigation.h"
#include "shells/desktop/selftest/self_test_home.h"
#include "shells/desktop/selftest/self_test_whats_new.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/platform/processes/process_facts.h"
#include "shells/text/text_system.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/event.h"
#include "ui/workspace/pane_kinds.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

// Null when the file can't be read; otherwise whatever opening gives, so callers test the result
// either way. The preferences may be null too, for a session that keeps none.
std::unique_ptr<ProjectSession> openCopy(const std::string& path, const std::string& name, PrefsStore* prefs,
                                         const KLUPlatform* platform) {
  std::vector<uint8_t> bytes;
  if (!readWholeFile(path, bytes)) return nullptr;
  return ProjectSession::open(bytes, path, name, prefs, platform);
}

// Opens the saved file as a fresh session without preferences, so that what the checks find comes
// from the .kelto and not from the session that wrote it.
std::unique_ptr<ProjectSession> reopen(const std::string& path, const KLUPlatform* platform) {
  return openCopy(path, "back", nullptr, platform);
}

// The mark that the main project's checks type at the very start of main.py.
bool startsWithDollar(const std::string& text) { return !text.empty() && text[0] == '$'; }

// Eight bytes of signature; the array holds a ninth, the terminating zero, which is why the
// comparison below passes 8 and not the array's size.
const char kPngSignature[] = "\x89PNG\r\n\x1A\n";

// The first shown pane of the kind, copied so that later frames can't move it.
bool paneOf(ProjectSession& session, int viewKind, PaneInfo* out) {
  const PaneInfo* pane = shownPane(session, viewKind);
  if (pane == nullptr) return false;
  *out = *pane;
  return true;
}

// The file shown in a pane of that kind, the session ticked at `time`; false without such a pane after.
bool openInPane(ProjectSession& session, const char* path, int paneKind, double time, int viewKind, PaneInfo* out) {
  // The pane is looked up last: the request goes to the workspace, its events are polled, and a
  // tick lays the panes out before their state is copied.
  klu_chrome_open_file(session.workspace, path, paneKind);
  session.pollEvents();
  tickSession(session, time);
  return paneOf(session, viewKind, out);
}

// Checks 3 to 16: the code pane takes the keys, Run compiles, the layout is kept, the save reopens.
void mainProjectChecks(Checks& c, ProjectSession& session, const std::string& path, PrefsStore& prefs,
                       const KLUPlatform* platform, std::vector<std::string>& commands) {
  PaneInfo code;
  const bool hasCode = paneOf(session, klu::kViewCodeEditor, &code);
  c.check("a code pane shows main.py", hasCode && editorText(code.view).find("def update") != std::string::npos);
  c.check("Files is the Files view", shownPane(session, klu::kViewFilesPane) != nullptr);
  c.check("the Preview is a game view", shownPane(session, klu::kViewPreview) != nullptr);
  // Everything below types into this pane or depends on the typed character, so there is nothing
  // left to check without it.
  if (!hasCode) return;

  c.check("the code pane has the keyboard", focusPane(session, code.paneId));
  // Looked up afresh, because the copy in code was taken before the focus changed and its view
  // pointer may be out of date.
  const PaneInfo* again = session.findPane(code.paneId);
  KLUView* view = again ? again->view : nullptr;
  c.check("it takes text (the input client is active)", view && klu_view_text_state(view)->focused == 1);
  if (view) {
    // The caret goes to the start so that the character becomes the first of the file, where
    // startsWithDollar looks. Python has no $ token, so Run must then fail to compile.
    klu_view_set_selection(view, 0, 0);
    klu_view_insert_text(view, "$", 1);
  }
  // The text went straight into the view, past the session's own input handling, so the session is
  // told of the change by hand.
  session.textChanged = true;
  // Drops the ids gathered so far, so that a file.save found below comes from this key press.
  commands.clear();
  const bool handled = pressKey(session, klu::kKeyCharacter, 's', klu::kModPrimary);
  bool saveSeen = false;
  for (const std::string& id : commands) saveSeen = saveSeen || id == "file.save";
  c.check("Ctrl+S comes back as file.save", handled && saveSeen);

  // Ctrl+S was just recorded by onCommand and nothing was written. The typed character therefore
  // has to reach the session through Run, and the project still counts as edited afterwards.
  session.runWorkspaceCommand("run.run");
  c.check("the typed character reached the session at Run", startsWithDollar(session.readFileText("main.py")));
  c.check("Run compiled it (the game failed on it)", klu_game_state(session.game) == 3);
  c.check("edited", session.edited);

  session.runWorkspaceCommand("run.stop");
  // Leaving the code workspace and coming back gives the session a layout change to keep before
  // its file is looked for.
  session.runWorkspaceCommand("workspace.pixel-art");
  session.runWorkspaceCommand("workspace.code");
  // The session keeps a project's layouts under its project id.
  const std::string layoutFile = prefs.pathFor("layout." + session.projectId);
  c.check("the layout kept for this project, outside the .kelto", fileSize(layoutFile) > 0, layoutFile);

  std::string error;
  const bool saved = session.saveAs(path, &error);
  c.check("saved", saved && !session.edited, error);

  std::unique_ptr<ProjectSession> back = reopen(path, platform);
  c.check("the .kelto has the edit", back && startsWithDollar(back->readFileText("main.py")));
  // Both stay false when the file couldn't be reopened, so that case fails the check without a
  // test of its own.
  bool wav = false, settings = false;
  if (back) {
    back->readFileText("jump.wav", &wav);
    back->readFileText("settings.keltoproj", &settings);
  }
  c.check("and its other files", wav && settings);
  bool layoutInside = false;
  if (back) {
    // A search by name: any file whose name contains layout or workspace counts as a layout that
    // slipped into the project.
    for (const std::string& name : back->fileNames()) {
      layoutInside = layoutInside || name.find("layout") != std::string::npos ||
                     name.find("workspace") != std::string::npos;
    }
  }
  c.check("and no layout inside it", !layoutInside);
}

// The key paths of a side file kept before the edit, against the one read back.
struct KeyComparison {
  // Paths are compared as sets, not values: an edit may change a value or add a key, and just the
  // paths lost are listed in missing.
  bool parsedBefore = false, parsedAfter = false;
  std::set<std::string> before, after;
  std::string missing;
};

KeyComparison compareKeys(const std::string& kept, const std::string& readBack) {
  KeyComparison k;
  jsonKeyPaths(k.before, kept, k.parsedBefore);
  jsonKeyPaths(k.after, readBack, k.parsedAfter);
  k.missing = missingKeys(k.before, k.after);
  return k;
}

// Checks 19 to 29: a stroke in each pixel editor changes its document, and the save keeps every key.
void pixelProjectChecks(Checks& c, ProjectSession& session, const std::string& pixelPath,
                        const KLUPlatform* platform) {
  // Taken before any stroke; all the later comparisons are made against these copies.
  const std::string keptMeta = session.readFileText("hero.meta.json");
  const std::string keptMap = session.readFileText("level1.tilemap");
  std::vector<uint8_t> keptPng;
  session.readFileBytes("hero.png", keptPng);

  klu_chrome_resize(session.workspace, 1280, 800);
  tickSession(session, 1.0);
  PaneInfo sprite;
  const bool hasSprite = openInPane(session, "hero.png", klu::kPaneSprite, 2.0, klu::kViewSpriteEditor, &sprite);
  c.check("hero.png opens in a Sprite pane", hasSprite);
  if (hasSprite) {
    // The view's generation changes with its document, so a different number after the stroke
    // shows that the stroke was taken as an edit.
    const int generation = klu_view_generation(sprite.view);
    strokeAcross(session, sprite, "sprite.canvas");
    tickSession(session, 3.0);
    PaneInfo after;
    c.check("a stroke through the chrome edits the sprite",
            paneOf(session, klu::kViewSpriteEditor, &after) && klu_view_generation(after.view) != generation);
    // Moves the editor's pixels into the session's file. Without it the read below could still
    // return the old PNG.
    session.flushEditors();
    std::vector<uint8_t> png;
    session.readFileBytes("hero.png", png);
    c.check("the session has the new PNG", !png.empty() && png != keptPng);
    std::string error;
    c.check("saved", session.saveAs(pixelPath, &error), error);
    std::unique_ptr<ProjectSession> back = reopen(pixelPath, platform);
    std::vector<uint8_t> readBack;
    if (back) back->readFileBytes("hero.png", readBack);
    // The size is tested first so that memcmp never reads past a short or empty result; a failed
    // reopening leaves readBack empty and ends there. Equality with the session's bytes then shows
    // that the save changed nothing.
    c.check("hero.png read back from the .kelto, a PNG, the edit in it",
            readBack.size() > 8 && std::memcmp(readBack.data(), kPngSignature, 8) == 0 && readBack == png);
    // A failed reopening is compared as empty text, which has no JSON in it, so the detail then
    // reads "not JSON" and not a list of missing keys.
    const KeyComparison meta = compareKeys(keptMeta, back ? back->readFileText("hero.meta.json") : "");
    std::string detail = meta.parsedAfter ? "missing: " + meta.missing + " (" + std::to_string(meta.before.size()) +
                                                " keys before, " + std::to_string(meta.after.size()) + " after)"
                                          : "not JSON";
    c.check("hero.meta.json read back with every key it had",
            meta.parsedBefore && meta.parsedAfter && !meta.before.empty() && meta.missing.empty(), detail);
    PaneInfo copyFrom;
    const bool canCopy = paneOf(session, klu::kViewSpriteEditor, &copyFrom);
    if (canCopy) {
      klu_view_canvas_command(copyFrom.view, 2);
      klu_view_canvas_command(copyFrom.view, 7);
    }
    // Asked without a buffer, the call just reports the size. More than 8 means that there is
    // something beyond the PNG signature.
    c.check("Copy fills the pixel clipboard as PNG (what the shell hands Windows)",
            klu_image_clipboard_png(nullptr, 0) > 8);
    if (canCopy) klu_view_canvas_command(copyFrom.view, 3);
    session.flushEditors();
  }

  PaneInfo map;
  const bool hasMap = openInPane(session, "level1.tilemap", klu::kPaneTilemap, 4.0, klu::kViewTilemapEditor, &map);
  c.check("level1.tilemap opens in a Tilemap pane", hasMap);
  if (!hasMap) return;
  const int generation = klu_view_generation(map.view);
  strokeAcross(session, map, "tilemap.canvas");
  tickSession(session, 5.0);
  PaneInfo after;
  const bool found = paneOf(session, klu::kViewTilemapEditor, &after);
  c.check("a stroke through the chrome edits the map", found && klu_view_generation(after.view) != generation);
  if (!found) return;
  if (std::getenv("KELTO_SELFTEST_TREE") != nullptr) {
    // The first call asks for the length alone. The buffer has one byte more for the terminating
    // zero, which is cut off afterwards: for a length of 10, 11 bytes are made and 10 are kept.
    const int size = klu_view_access_text(after.view, nullptr, 0);
    std::string tree(size_t(size) + 1, '\0');
    klu_view_access_text(after.view, tree.data(), size + 1);
    tree.resize(size_t(size));
    std::fprintf(c.out, "pane %.0f,%.0f %.0fx%.0f\n%s\n", after.x, after.y, after.width, after.height, tree.c_str());
  }
  std::string error;
  c.check("saved", session.saveAs(pixelPath, &error), error);
  std::unique_ptr<ProjectSession> back = reopen(pixelPath, platform);
  const std::string readBack = back ? back->readFileText("level1.tilemap") : "";
  // The text must differ from the kept map, or the stroke was lost in the save, and still hold
  // each key path it had.
  const KeyComparison k = compareKeys(keptMap, readBack);
  c.check("level1.tilemap read back, changed, with every key it had",
          k.parsedBefore && k.parsedAfter && keptMap != readBack && k.missing.empty(), k.missing);
}

}  // namespace

// Returns 1 at once, without the summary line, when the text system, a copy or an opening fails.
// The text system, the platform and the preferences are declared before the session, so they
// outlive it on every way out.
int runAppSelfTest(const std::string& pathArgument, FILE* out) {
  Checks c{out};
  TextSystem text;
  if (!text.init(makeSystemFontLookup())) {
    c.check("DirectWrite", false);
    return 1;
  }
  const klu::TextMeasure hook = text.measureHook();
  const KLUPlatform platform{hook.user, hook.measure};
  const std::string path = absolutePath(pathArgument);
  const std::string folder = folderOfPath(path);
  PrefsStore prefs(folder + "/selftest-prefs");
  const std::string resources = resourcesFolder();

  // Copied over whatever an earlier run left there, so the checks start from the untouched starter
  // and not from one that already begins with a $.
  const bool copied = copyFileOver(resources + "/StarterPlatformer.kelto", path);
  c.check("the Platformer starter copied", copied, path);
  if (!copied) return 1;
  std::unique_ptr<ProjectSession> session = openCopy(path, "Platformer", &prefs, &platform);
  c.check("opened", session != nullptr);
  if (!session) return 1;
  std::vector<std::string> commands;
  // Holds a reference to commands, which is declared after the session; the reset below destroys
  // the session while the list still exists.
  session->onCommand = [&commands](const std::string& id, int) { commands.push_back(id); };
  klu_chrome_resize(session->workspace, 1280, 800);
  tickSession(*session, 1.0);
  mainProjectChecks(c, *session, path, prefs, &platform, commands);
  session.reset();

  // A file of its own, so that the pixel edits are saved apart from the first project.
  const std::string pixelPath = siblingPath(path, "-pixel.kelto");
  const bool snippet = copyFileOver(resources + "/Snippets/gridbody_move.kelto", pixelPath);
  c.check("the snippet gridbody_move copied", snippet, pixelPath);
  if (!snippet) return 1;
  // No preferences here: these checks look at the saved files alone, not at a kept layout.
  session = openCopy(pixelPath, "gridbody_move", nullptr, &platform);
  c.check("opened", session != nullptr);
  if (!session) return 1;
  pixelProjectChecks(c, *session, pixelPath, &platform);
  session.reset();
  navigationChecks(c, siblingPath(path, "-nav.kelto"), platform);
  homeSelfTest(c, folder, platform);
  whatsNewChecks(c, folder, resources, platform);

  std::fprintf(out, "%s: %d failure%s\n", c.failures == 0 ? "PASS" : "FAIL", c.failures,
               c.failures == 1 ? "" : "s");
  return c.exitCode();
}

int runAppSelfTestEntry(const ModeCall& call) { return runAppSelfTest(call.argv[2], call.out); }

}  // namespace klshell
