/*
 * Walks one session on a copy of the Platformer sample through four ways of getting around, and
 * judges each by the text shown and the line the caret is on. navigationChecks opens the session
 * and fills a Navigation with the texts and line numbers that the steps compare against, so that
 * lookup has to come first. The steps then share the session, a clock that moves forward and the
 * record of served requests. The order matters: the Ctrl-click leaves follow.py showing, ctrlJ
 * goes back to main.py for its own jump, and the pane it returns is the one jumpToSymbol types
 * into.
 */
#include "shells/desktop/selftest/self_test_navigation.h"

#include <memory>
#include <vector>

#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/workspace/klu_help_view.h"
#include "ui/c_interface/game/klu_readme.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/frame_record.h"
#include "ui/workspace/pane_kinds.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

constexpr unsigned kShift = klu::kModShift, kControl = klu::kModPrimary;

// The 0-based line of the first occurrence of `needle`, and its byte column; -1 when absent.
int lineOf(const std::string& text, const char* needle, int* column = nullptr) {
  const size_t at = text.find(needle);
  if (at == std::string::npos) return -1;
  int lines = 0;
  size_t lineStart = 0;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] != '\n') continue;
    ++lines;
    lineStart = i + 1;
  }
  if (column) *column = int(at - lineStart);
  return lines;
}

// The main code pane, copied: shown and main, else the first shown code pane.
bool mainCodePane(ProjectSession& session, PaneInfo* out) {
  // On failure `out` is left untouched; ctrlJ counts on that when it fills in just the pane id and
  // leaves the view as it was.
  const PaneInfo* pane = shownPane(session, klu::kViewCodeEditor, true);
  if (!pane) pane = shownPane(session, klu::kViewCodeEditor);
  if (!pane) return false;
  *out = *pane;
  return true;
}

// One run of the group: its session, clock, served requests and the sample's texts and lines.
struct Navigation {
  Checks& c;
  ProjectSession& session;
  // Advanced by tick and, through a reference, by followGoTo, so no frame is asked for at an
  // earlier time than the one before it.
  double clock = 20.0;
  ServedRequests served;
  std::string mainText, followText;
  int callLine = -1, callColumn = 0, cameraLine = -1, slidingLine = -1;

  Navigation(Checks& checks, ProjectSession& s) : c(checks), session(s) {}

  void tick() {
    clock += 0.05;
    tickSession(session, clock);
  }

  // A Ctrl-click inside `follow` of the call opens follow.py at its top.
  void ctrlClick(const PaneInfo& code) {
    // The call was found by "follow.camera(", so column +3 lies in the middle of the module name,
    // between "fol" and "low".
    klu_view_code_go_to(code.view, callLine, callColumn + 3);
    bool followed = false;
    if (const PaneInfo* again = session.findPane(code.paneId)) {
      const PaneInfo pane = *again;
      // The caret's place is relative to the view, while the events go in through the chrome,
      // hence the pane's x and y are added. Two units right of the caret and half its height down
      // puts the pointer on the text rather than on its edge.
      const KLUTextState caret = *klu_view_text_state(pane.view);
      const float x = pane.x + caret.caretX + 2, y = pane.y + caret.caretY + caret.caretHeight * 0.5f;
      sendThroughChrome(session, pointerAt(klu::kEventPointerDown, x, y, 1, kControl));
      sendThroughChrome(session, pointerAt(klu::kEventPointerUp, x, y, 0, kControl));
      followed = followGoTo(session, pane.view, clock, served);
    }
    tick();
    PaneInfo after;
    const bool found = mainCodePane(session, &after) && after.view;
    c.check("nav: Ctrl+click on `follow` opens follow.py at its top",
            followed && found && editorText(after.view) == followText && caretLine(after.view) == 0);
  }

  // Back in main.py with the caret inside `camera`, Ctrl+J goes to its def.
  // The pane it lands in, for Jump to Symbol; its view is null when there is none.
  PaneInfo ctrlJ(int fallbackPaneId) {
    // The Ctrl-click left follow.py in the main pane, so main.py has to be open again, and the
    // tick done, before the pane is looked up.
    klu_chrome_open_file(session.workspace, "main.py", klu::kPaneCode);
    session.pollEvents();
    tick();
    PaneInfo back;
    const bool hasBack = mainCodePane(session, &back);
    focusPane(session, hasBack ? back.paneId : fallbackPaneId);
    const bool isBack = hasBack && back.view && editorText(back.view) == mainText;
    KLUView* view = hasBack ? back.view : nullptr;
    // "follow." is seven bytes, so +8 puts the caret just after the "c" of `camera`: the function
    // is asked for here, not the module.
    if (view) klu_view_code_go_to(view, callLine, callColumn + 8);
    const bool keyTaken = pressKey(session, klu::kKeyCharacter, 'j', kControl);
    const bool followed = view && followGoTo(session, view, clock, served);
    tick();
    PaneInfo jumped;
    // Without a pane the view stays null and just the id is filled in, so jumpToSymbol can still
    // focus something but skips its typing.
    if (!mainCodePane(session, &jumped)) jumped.paneId = hasBack ? back.paneId : fallbackPaneId;
    const int line = jumped.view ? caretLine(jumped.view) : -1;
    c.check("nav: Ctrl+J on `follow.camera` goes to follow.py's def camera",
            jumped.view && keyTaken && followed && isBack && editorText(jumped.view) == followText &&
                line == cameraLine,
            "line " + std::to_string(line) + ", want " + std::to_string(cameraLine) + " (back " +
                std::to_string(isBack) + ", key taken " + std::to_string(keyTaken) + ", followed " +
                std::to_string(followed) + ")");
    return jumped;
  }

  // Ctrl+Shift+O, "slidi" typed into the panel, Enter on its first row.
  void jumpToSymbol(const PaneInfo& pane) {
    focusPane(session, pane.paneId);
    const bool shortcut = pressKey(session, klu::kKeyCharacter, 'O', kControl | kShift);
    bool panel = false, row = false;
    if (pane.view) {
      // The panel is looked for before typing and its first row after, since the row has to come
      // from the filtered list. The later comparison with followText also shows that the typed
      // letters did not end up in the file.
      panel = findElementNode(pane.view, "code.symbols", nullptr, false);
      klu_view_insert_text(pane.view, "slidi", 5);
      row = findElementNode(pane.view, "code.symbols.0", nullptr, false);
    }
    pressKey(session, klu::kKeyReturn, 0, 0);
    tick();
    PaneInfo chosen;
    const bool hasChosen = mainCodePane(session, &chosen) && chosen.view;
    const bool closed = hasChosen && !findElementNode(chosen.view, "code.symbols", nullptr, false);
    const int line = hasChosen ? caretLine(chosen.view) : -1;
    c.check("nav: Ctrl+Shift+O opens Jump to Symbol, typing filters, Enter goes to sliding",
            shortcut && panel && hasChosen && row && closed && line == slidingLine &&
                editorText(chosen.view) == followText,
            "line " + std::to_string(line) + ", want " + std::to_string(slidingLine));
  }

  // Help's Read Me in French, the language given back after.
  void readMeInFrench() {
    // Kept as a string of its own, because the language is changed before this value is used
    // again. The language belongs to the whole app, so the checks that run later depend on it
    // being put back.
    const std::string kept = klu_language();
    klu_set_language("fr");
    char readme[64] = "";
    klu_game_readme(session.game, readme, sizeof readme);
    const bool ran = session.runWorkspaceCommand("help.read-me");
    tick();
    const PaneInfo* help = shownPane(session, klu::kViewHelp);
    const std::string page = help && help->view ? klu_view_help_page(help->view) : "";
    c.check("nav: Help \xE2\x80\xBA Read Me shows README.fr.md in a Help pane",
            ran && help && std::string(readme) == "README.fr.md" && page == "readme:",
            std::string(readme) + " " + page);
    klu_set_language(kept.c_str());
  }
};

}  // namespace

bool followGoTo(ProjectSession& session, KLUView* view, double& clock, ServedRequests& served) {
  clock += 0.05;
  const KLUFrame* frame = klu_view_frame(view, clock);
  if (!frame || frame->sourceRequest == 0) return false;
  auto known = served.find(view);
  // A view's frame can still carry a request that was already answered. With 4 recorded, a frame
  // showing 4 is ignored, while 5 is carried out and recorded.
  if (known != served.end() && known->second == frame->sourceRequest) return false;
  served[view] = frame->sourceRequest;
  // The module, line and column are taken out of the frame before the session is told to move. A
  // request that names no module means main.
  const std::string module = frame->sourceModule && *frame->sourceModule ? frame->sourceModule : "main";
  const int line = frame->sourceLine, column = frame->sourceColumn;
  session.showSourceLocation(session.resolveFilePath(module), line, column);
  session.pollEvents();
  return true;
}

int caretLine(KLUView* view) {
  const int caret = klu_view_text_state(view)->selectionStart;
  if (caret <= 0) return 0;
  const std::string text = editorText(view);
  int units = 0, lines = 0;
  for (size_t i = 0; i < text.size() && units < caret; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;
    units += byte >= 0xF0 ? 2 : 1;
    if (byte == '\n') ++lines;
  }
  return lines;
}

void navigationChecks(Checks& c, const std::string& target, const KLUPlatform& platform) {
  const bool copied = copyFileOver(resourcesFolder() + "/Platformer.kelto", target);
  c.check("nav: the Platformer sample copied (main.py calls its mechanics, follow.py\xE2\x80\xA6; seven READMEs)",
          copied, target);
  if (!copied) return;
  std::vector<uint8_t> bytes;
  std::unique_ptr<ProjectSession> session;
  if (readWholeFile(target, bytes)) session = ProjectSession::open(bytes, target, "Platformer", nullptr, &platform);
  c.check("nav: opened", session != nullptr);
  if (!session) return;

  Navigation nav(c, *session);
  // The workspace gets its size before the first tick, so the panes and the caret positions used
  // for clicking come from this layout.
  klu_chrome_resize(session->workspace, 1280, 800);
  nav.tick();
  PaneInfo code;
  const bool hasCode = mainCodePane(*session, &code) && code.view;
  nav.mainText = hasCode ? editorText(code.view) : std::string();
  c.check("nav: main.py in the main code pane", hasCode && nav.mainText.find("follow.camera(") != std::string::npos);
  if (!hasCode) return;
  c.check("nav: the code pane has the keyboard", focusPane(*session, code.paneId));

  nav.followText = session->readFileText("follow.py");
  nav.callLine = lineOf(nav.mainText, "follow.camera(", &nav.callColumn);
  nav.cameraLine = lineOf(nav.followText, "def camera(");
  nav.slidingLine = lineOf(nav.followText, "def sliding(");
  c.check("nav: the sample's lines found", nav.callLine >= 1 && nav.cameraLine >= 1 && nav.slidingLine >= 1);

  nav.ctrlClick(code);
  nav.jumpToSymbol(nav.ctrlJ(code.paneId));
  nav.readMeInFrench();
}

}  // namespace klshell
