// The chrome's commands: whether each can run now and why not, and running
// the pane, workspace, help, run and time-travel commands it owns; the
// others go to the shell as KLU_CHROME_COMMAND events.
#include <cstring>
#include <string>

#include "project/app_settings/app_settings.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/commands/command_table.h"
#include "ui/debugger/preview_view.h"
#include "ui/sprite/sprite_view.h"
#include "ui/workspace/chrome.h"
#include "ui/workspace/chrome_text.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

namespace {

// Compares just the prefix's own length. A text shorter than the prefix fails, because its
// terminator already differs.
bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

bool isOneOf(const char* id, std::initializer_list<const char*> ids) {
  for (const char* c : ids)
    if (std::strcmp(id, c) == 0) return true;
  return false;
}

// One line in any recorded run is enough, so output from an earlier run counts even if the latest
// run printed nothing. No session counts as an empty console.
bool consoleHasLines(const game::Session* session) {
  if (!session) return false;
  for (const game::RunRecord& r : session->runRecords())
    if (!r.lines.empty()) return true;
  return false;
}

const char* refusal(const char* english) { return chromeText(english); }

}  // namespace

// Null means the command can run. Any other result refuses it: a text gives the reason, an empty
// string refuses without one. Callers must therefore test for null, not for an empty text. The
// first matching check decides, so the order of the checks picks the reason shown.
const char* Chrome::commandRefusal(int index) {
  // The range test must come first, since the table lookup takes the index as it is. The leading
  // :: picks the free function; the member of the same name calls back into this one and would
  // recurse.
  if (index < 0 || unsigned(index) >= commandCount() || !::klu::commandAvailable(unsigned(index), unsigned(platform)))
    return "";
  const CommandInfo& c = commandAt(unsigned(index));
  const char* id = c.id;
  int count = layout.paneCount();
  const LayoutPane* f = layout.findPane(layout.focused);
  if (isOneOf(id, {"pane.close", "pane.maximize", "pane.focus-next", "pane.move-to"}) && count < 2)
    return refusal("There is only one pane");
  if (isOneOf(id, {"pane.split-right", "pane.split-below", "pane.split-right-with"}) && count >= int(kLayoutMaxPanes))
    return refusal("No room for another pane");
  // The focused pane can be null when the layout has no pane with that id, so each test checks f
  // before reading its kind.
  if (std::strcmp(id, "pane.make-main") == 0) {
    if (f && isEditorPaneKind(f->kind) && f->main) return refusal("This pane is the main one");
    if (!f || !isEditorPaneKind(f->kind)) return refusal("Only an editor pane can be the main one");
  }
  if (std::strcmp(id, "pane.close-tab") == 0 && (!f || f->tabCount == 0)) return refusal("No tab to close");
  if (isOneOf(id, {"workspace.update", "workspace.reset"}) && !workspaceLayouts.differsFromOwn(layout))
    return refusal("The layout is the workspace's own");
  if (isOneOf(id, {"run.stop", "run.pause", "run.restart"}) && runState == 0) return refusal("The game isn't running");
  // These reasons need a session to ask. Without one the time commands are not refused here, and
  // runSessionCommand then does nothing with them.
  if (session) {
    if (isOneOf(id, {"time.previous-change", "time.next-change"}) && session->followedValue().empty())
      return refusal("Pick a value in the Inspector's Values tab");
    if (std::strcmp(id, "time.live") == 0 && !(session->runFlags() & 2)) return refusal("The game is live");
  }
  // The bounds 10 and 32 are the same ones runCommand clamps to, so keep the two places in step.
  if (std::strcmp(id, "view.text-bigger") == 0 && settings::codeFontSize(touch) >= 32)
    return refusal("The code is as large as it gets");
  if (std::strcmp(id, "view.text-smaller") == 0 && settings::codeFontSize(touch) <= 10)
    return refusal("The code is as small as it gets");
  if (std::strcmp(id, "file.show-in-finder") == 0 && folderState == 0) return refusal("Not saved yet");
  if (std::strcmp(id, "app.check-updates") == 0 && !canCheckUpdates) return "";
  if (std::strcmp(id, "app.install") == 0 && !canInstall) return "";
  // Indexing an empty std::string at 0 yields the null character, so this tests for an empty path
  // without a separate length check.
  if (std::strcmp(id, "help.read-me") == 0 && !readMePath()[0]) return refusal("This project has no Read Me");
  if (std::strcmp(id, "file.export-sprite") == 0) {
    // Only a Sprite view (view kind 7) of the focused pane exports.
    for (const PaneRecord& r : panes) {
      if (!r.laidOut || r.paneId != layout.focused || r.viewKind != 7) continue;
      const char* reason = refusal("Not here");
      // The view may replace the reason through the pointer; "Not here" stays when it leaves it
      // alone.
      return r.view->commandState(id, &reason) == 0 ? reason : nullptr;
    }
    return refusal("Open an image to export it");
  }
  if (c.target == kTargetPaneFirst) {
    // The view that would run it answers through its command state.
    View* view = nullptr;
    // 255 stands for "the focused pane, whatever its kind". Console and Preview commands instead
    // look for a laid-out pane of their kind, so they work while the focus is elsewhere.
    unsigned wanted = startsWith(id, "console.") ? kPaneConsole : startsWith(id, "preview.") ? kPanePreview : 255;
    for (const PaneRecord& r : panes) {
      if (!r.laidOut) continue;
      if (wanted == 255 ? r.paneId == layout.focused : r.kind == wanted) view = r.view;
    }
    if (view) {
      const char* reason = refusal("Not here");
      if (view->commandState(id, &reason) == 0) return reason;
      return nullptr;
    }
    // No view was found to ask. Preview commands need one and are refused; console commands can
    // still act on the session if a run left lines; the rest stay available and reach the shell as
    // events.
    if (wanted == kPanePreview) return refusal("Not here");
    if (wanted == kPaneConsole && !consoleHasLines(session)) return refusal("The console is empty");
  }
  return nullptr;
}

bool Chrome::commandChecked(int index) {
  if (index < 0 || unsigned(index) >= commandCount()) return false;
  const char* id = commandAt(unsigned(index)).id;
  if (startsWith(id, "workspace.")) return workspaceFromId(id + 10) == int(workspaceLayouts.workspace);
  if (std::strcmp(id, "pane.maximize") == 0) return layout.maximized != 0;
  return false;
}

// Finishes a command that shows a pane. Comparing the pane count with the one taken beforehand
// means layoutChanged runs only when a pane was really added, not when an existing one was reused.
// An id of 0 leaves the focus alone, and while popupActive is set no pane view is told it has the
// focus.
void Chrome::afterShowCommand(int panesBefore, uint32_t id) {
  if (layout.paneCount() != panesBefore) layoutChanged(true);
  if (id) {
    layout.focus(id);
    if (compact) compactPane = id;
    for (PaneRecord& r : panes) r.view->setFocused(r.paneId == id && !popupActive);
  }
  redraw = 1;
}

// Commands that do not target the workspace are offered to the session and then always posted to
// the shell; workspace commands are carried out by the chain below. True means the command was not
// refused, even if its branch changed nothing, such as a split that found no room.
bool Chrome::runCommand(int index) {
  if (commandRefusal(index)) return false;
  const CommandInfo& c = commandAt(unsigned(index));
  const char* id = c.id;
  uint32_t f = layout.focused;
  if (c.target != kTargetWorkspace) {
    // View Settings and Screenshot are the Preview's own, wherever the focus is.
    if (c.target == kTargetPaneFirst && startsWith(id, "preview.")) {
      for (PaneRecord& r : panes) {
        // The cast is checked because a pane's kind does not guarantee its view: a Preview pane
        // may hold the placeholder. The first preview that accepts the command ends the search.
        auto* preview = r.laidOut && r.kind == kPanePreview ? dynamic_cast<PreviewView*>(r.view) : nullptr;
        if (preview && preview->runCommand(id)) {
          redraw = 1;
          break;
        }
      }
    }
    if (std::strcmp(id, "run.restart") == 0) {
      codeChanged = 0;
      redraw = 1;
    }
    if (std::strcmp(id, "file.export-sprite") == 0) {
      // View kind 7 is always a sprite view.
      for (PaneRecord& r : panes)
        if (r.laidOut && r.paneId == f && r.viewKind == 7 && r.view)
          static_cast<sprite::SpriteView*>(r.view)->runCommand(id);
    }
    // The result is ignored on purpose: ids the session does not know return false, and the shell
    // gets the event either way.
    runSessionCommand(id);
    postEvent(KLU_CHROME_COMMAND, int32_t(f), 0, id, nullptr);
    return true;
  }
  int before = layout.paneCount();
  if (startsWith(id, "workspace.")) {
    // Skips the 10 characters of "workspace.". A negative result means the rest names no
    // workspace, which leaves "update" and "reset" to the branches below.
    int ws = workspaceFromId(id + 10);
    if (ws >= 0) {
      setWorkspace(unsigned(ws));
    } else if (std::strcmp(id, "workspace.update") == 0) {
      workspaceLayouts.updateOwn(layout);
      postEvent(KLU_CHROME_WORKSPACES_CHANGED, 0, 0, nullptr, nullptr);
      redraw = 1;
    } else if (std::strcmp(id, "workspace.reset") == 0) {
      workspaceLayouts.resetToOwn(layout);
      layoutChanged(false);
    }
  } else if (std::strcmp(id, "run.run") == 0) {
    run();
  } else if (isOneOf(id, {"pane.split-right", "pane.split-below"})) {
    const LayoutPane* p = layout.findPane(f);
    // Character 11 follows "pane.split-": 'b' for below gives axis 1, 'r' for right gives 0. The
    // new pane starts with the kind of the one being split.
    if (p && layout.split(f, id[11] == 'b' ? 1 : 0, p->kind)) layoutChanged(true);
  } else if (std::strcmp(id, "pane.maximize") == 0) {
    layout.maximize(layout.maximized ? 0 : f);
    layoutChanged(true);
  } else if (std::strcmp(id, "pane.close") == 0) {
    if (layout.close(f)) layoutChanged(true);
  } else if (std::strcmp(id, "pane.focus-next") == 0) {
    int count = layout.paneCount();
    int i = layout.indexOfPane(f);
    // Wraps around: with 3 panes, index 2 goes to (2 + 1) % 3 = 0. If the focused id is not in the
    // layout, the first pane is taken.
    if (count > 0) focusPane(layout.paneAt(i < 0 ? 0 : (i + 1) % count)->id);
  } else if (std::strcmp(id, "pane.make-main") == 0) {
    if (layout.makeMain(f)) layoutChanged(true);
  } else if (std::strcmp(id, "pane.close-tab") == 0) {
    const LayoutPane* p = layout.findPane(f);
    if (p && p->tabCount && layout.closeTab(f, p->selectedTab)) layoutChanged(true);
  } else if (std::strcmp(id, "pane.change-view") == 0 || std::strcmp(id, "pane.split-right-with") == 0) {
    openPicker(f, id[5] == 's');
  } else if (std::strcmp(id, "pane.move-to") == 0) {
    int i = paneIndex(f);
    const PaneRecord* r = i >= 0 ? &panes[uint32_t(i)] : nullptr;
    openMoveToMenu(f, r ? r->headerRect[0] : 0, r ? r->headerRect[3] : 0);
  } else if (std::strcmp(id, "view.show-files") == 0) {
    afterShowCommand(before, ensurePane(kPaneFiles, 0, 0.17));
  } else if (std::strcmp(id, "edit.find-in-project") == 0) {
    // 17% of the width but at least 180: a width of 1000 gives 170 and so 180, while 1200 gives
    // 204.
    float w = 0.17f * width;
    afterShowCommand(before, ensurePaneBeside(kPaneFind, w > 180 ? w : 180));
  } else if (std::strcmp(id, "view.show-console") == 0) {
    afterShowCommand(before, ensurePane(kPaneConsole, 3, 0.3));
  } else if (isOneOf(id, {"view.text-bigger", "view.text-smaller"})) {
    int size = settings::codeFontSize(touch) + (id[10] == 'b' ? 1 : -1);
    settings::set(settings::kCodeFontSize, size < 10 ? 10 : size > 32 ? 32 : size);
    relayout = 1;
  } else if (std::strcmp(id, "help.kelto-help") == 0) {
    openHelp("", true);
  } else if (std::strcmp(id, "help.read-me") == 0) {
    openReadMe(true, nullptr);
  } else if (std::strcmp(id, "help.whats-new") == 0) {
    showWhatsNew();
  } else if (std::strcmp(id, "help.reference") == 0) {
    openHelp("reference/kelto", true);
  } else if (startsWith(id, "time.")) {
    // Unlike the session commands above, these post no event to the shell.
    runSessionCommand(id);
  } else {
    postEvent(KLU_CHROME_COMMAND, int32_t(f), 0, id, nullptr);
  }
  return true;
}

// Search ids carry their query and are handled before the table lookup, so no refusal applies:
// "help.search:loop" opens the page "search:loop". A null or unknown id returns false.
bool Chrome::runCommandById(const char* id) {
  if (!id) return false;
  if (startsWith(id, "help.search:")) {
    std::string page = "search:" + std::string(id + 12);
    openHelp(page.c_str(), true);
    return true;
  }
  int index = commandIndex(id);
  return index >= 0 && runCommand(index);
}

void Chrome::run() {
  checkHintOnRun();
  bool hasPreview = false;
  for (int i = 0; i < layout.paneCount(); ++i) hasPreview |= layout.paneAt(i)->kind == kPanePreview;
  // With more than 15 panes no Preview is added, and the game runs without one.
  if (!hasPreview && layout.paneCount() <= 15) {
    // Adding the Preview may move the focus, so it is put back before layoutChanged sees the
    // layout. Running thus leaves the user in the pane they were working in.
    uint32_t kept = layout.focused;
    ensurePane(kPanePreview, 1, 0.38);
    layout.focused = kept;
    layoutChanged(true);
  }
  if (!hasRun) redraw = 1;
  hasRun = 1;
  runSessionCommand("run.run");
  postEvent(KLU_CHROME_COMMAND, int32_t(layout.focused), 0, "run.run", nullptr);
}

// Returns false without a session or for an id not listed here, which tells the caller nothing was
// done. Each handled command ends in update(), so the chrome catches up with the session at once.
bool Chrome::runSessionCommand(const char* id) {
  if (!session || !id) return false;
  KLUGame* game = capi::handle(session);
  if (isOneOf(id, {"run.run", "run.restart"})) {
    klu_game_run(game);
  } else if (std::strcmp(id, "run.stop") == 0) {
    klu_game_stop(game);
  } else if (std::strcmp(id, "run.pause") == 0) {
    // State 2 is the paused one, so the same command pauses and resumes.
    klu_game_set_paused(game, klu_game_state(game) == 2 ? 0 : 1);
  } else if (std::strcmp(id, "run.reload") == 0) {
    session->reload();
  } else if (std::strcmp(id, "time.live") == 0) {
    klu_game_seek(game, -1);
  } else if (isOneOf(id, {"time.previous", "time.next"})) {
    uint32_t first = 0, last = 0;
    session->keptRange(&first, &last);
    // While live there is no shown frame to step from, so stepping starts at the last kept one.
    // With frames 100 to 160 kept, "previous" from live seeks to 159, and "next" from live to 160.
    // At either end the frame stays put rather than leaving the range.
    uint32_t s = session->shownFrame() != game::kLiveFrame ? session->shownFrame() : last;
    if (id[5] == 'p')
      s = first < s ? s - 1 : s;
    else
      s = s < last ? s + 1 : s;
    klu_game_seek(game, int(s));
  } else if (isOneOf(id, {"time.previous-change", "time.next-change"})) {
    session->jumpToChange(id[5] == 'p' ? -1 : 1);
  } else if (std::strcmp(id, "console.clear") == 0) {
    session->clearConsole();
  } else {
    return false;
  }
  update();
  return true;
}

}  // namespace klu
