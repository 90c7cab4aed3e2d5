// The Help pane beside the code: the reference from the Help menu, the
// completion's Reference link followed inside the app, the page read by a
// screen reader, Search Help typed into and Back.
#include <memory>

#include "shells/desktop/selftest/panes/panes_driving.h"
#include "shells/desktop/selftest/panes/panes_self_test.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_project.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_help_view.h"
#include "ui/c_interface/klu_views.h"
#include "ui/workspace/view_factory.h"

namespace klshell {
namespace {

// A missing pane and a null page both give an empty string. It equals none of the pages the checks
// expect, so they can pass a pane that has gone without testing it first.
std::string pageOf(const PaneInfo* pane) {
  const char* page = pane ? klu_view_help_page(pane->view) : nullptr;
  return page ? page : "";
}

// UTF-16 units of the UTF-8 text: one a character, two above the first plane.
unsigned utf16Length(const std::string& text) {
  unsigned units = 0;
  // Continuation bytes (10xxxxxx) add nothing, so each character counts once at its lead byte. A
  // lead of F0 or above counts a second time for its surrogate pair: C3 A9 gives 1, F0 9F 98 80
  // gives 2.
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++units;
    if (c >= 0xF0) ++units;
  }
  return units;
}

// "world.sp" on a new last line of main.py; the Reference link of the completion that offers.
unsigned typeCompletion(ProjectSession& session, KLUView* code, std::string* name) {
  // The selection is placed in the units utf16Length counts, not bytes. A byte length would land
  // past the end as soon as main.py held a character outside ASCII.
  const unsigned end = utf16Length(editorText(code));
  klu_view_set_selection(code, end, end);
  // The 9 is the byte length: the newline and the eight characters of "world.sp". It must change
  // with the text.
  klu_view_insert_text(code, "\nworld.sp", 9);
  session.textChanged = true;
  nextViewFrame(code);
  // When typing alone has brought up no link, an edit action and one more frame come before the
  // second search. A 0 from that search reaches the caller as "no link".
  unsigned node = findNode(code, "code.completion.reference", name);
  if (node != 0) return node;
  klu_view_edit_action(code, 11);
  nextViewFrame(code);
  return findNode(code, "code.completion.reference", name);
}

// Asks twice: a null buffer first, to learn the length, then a buffer one byte longer that leaves
// room for the terminator, which the resize cuts off again. A length of zero or less gives an
// empty string.
std::string accessText(KLUView* view) {
  const int length = klu_view_access_text(view, nullptr, 0);
  if (length <= 0) return std::string();
  std::string text(size_t(length) + 1, '\0');
  klu_view_access_text(view, text.data(), length + 1);
  text.resize(size_t(length));
  return text;
}

// One continuous walk in which each step starts from the state the last one left: the reference
// open, the link followed, a search typed, then Back. It returns early where the next step would
// have no pane or link to work on.
void helpChecks(Checks& c, ProjectSession& session) {
  pumpPanes(session);
  c.check("help: Help \xE2\x80\xBA Script Reference performed", session.runWorkspaceCommand("help.reference"));
  pumpPanes(session);
  const PaneInfo* help = findPaneOfKind(session, klu::kViewHelp, false);
  c.check("help: a Help pane opens on the reference, focused",
          help && pageOf(help) == "reference/kelto" && help->focused, help ? pageOf(help) : "no Help pane");
  if (!help) return;
  // The id is kept, not the pointer: the pane is looked up again by id after the steps that pump
  // or type, since the session may have changed its panes by then.
  const int helpId = help->paneId;
  const PaneInfo* codePane = findPaneOfKind(session, klu::kViewCodeEditor, true);
  c.check("help: main.py is in the main code pane", codePane != nullptr);
  if (!codePane) return;
  const int codeId = codePane->paneId;
  c.check("help: the keyboard back to the code", focusPaneById(session, codeId));
  codePane = session.findPane(codeId);
  KLUView* code = codePane ? codePane->view : nullptr;
  std::string linkName;
  const unsigned link = code ? typeCompletion(session, code, &linkName) : 0;
  c.check("help: completion offers spawn with a Reference link", link != 0, link ? linkName : "none");
  if (link == 0) return;
  c.check("help: the link pressed (as a click or a reader)", klu_view_access_act(code, int(link), 1) == 1);
  const KLUFrame* frame = nextViewFrame(code);
  // Passes when a frame came and openFrameLink returned false for it, so following a Reference
  // link has to leave the browser out of it.
  c.check("help: it is the chrome's request, not the browser's", frame != nullptr && !openFrameLink(frame));
  pumpPanes(session);
  help = session.findPane(helpId);
  c.check("help: the Help pane is on world.spawn", pageOf(help) == "reference/kelto/world/spawn",
          help ? pageOf(help) : "gone");
  const PaneInfo* focused = session.focusedPane();
  c.check("help: the keyboard stays in the code", focused && focused->paneId == codeId);
  if (!help) return;
  KLUView* helpView = help->view;
  klu_view_access_build(helpView);
  const std::string dump = accessText(helpView);
  // The visible label is compared in English alone, as another language would show other words.
  // The field's id, "help.search", is required in every language.
  const bool english = std::string(klu_language()) == "en";
  c.check("help: the page is in its accessibility tree (what a screen reader reads)",
          dump.find("spawn") != std::string::npos && findNode(helpView, "help.search", nullptr) != 0 &&
              (!english || dump.find("Search Help") != std::string::npos),
          std::to_string(klu_view_access_count(helpView)) + " elements");
  const bool typed = typeIntoField(session, helpView, "help.search", "spawn");
  // Looked up afresh because typing into the field moves the pane to another page; pageOf copes if
  // the pane has gone.
  help = session.findPane(helpId);
  c.check("help: Search Help is a native field; its words open a search", typed && pageOf(help) == "search:spawn",
          pageOf(help));
  const bool back = help && pressElement(help->view, "help.back");
  pumpPanes(session);
  help = session.findPane(helpId);
  // Back has to undo the search alone and land on the page the link opened, not on the reference's
  // first page.
  c.check("help: Back returns to world.spawn", back && pageOf(help) == "reference/kelto/world/spawn", pageOf(help));
}

}  // namespace

void panesHelpGroup(PanesRun& run) {
  const std::string copy = run.folder + "/panes-help.kelto";
  // The group works on a copy in the scratch folder, so what it types never reaches the starter in
  // the resources. Without the copy there is nothing to open, and the group ends with one failed
  // check.
  if (!copyFileOver(run.resources + "/StarterPlatformer.kelto", copy)) {
    run.checks.check("help: the Platformer starter copied", false);
    return;
  }
  std::unique_ptr<ProjectSession> session = openPanesProject(copy, "Platformer", nullptr, run.platform);
  run.checks.check("help: opened", session != nullptr);
  if (session) helpChecks(run.checks, *session);
}

}  // namespace klshell
