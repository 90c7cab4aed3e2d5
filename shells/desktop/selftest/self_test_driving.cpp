/*
 * Drives views, a project's chrome and a whole application window by synthetic events, and finds
 * its targets in the accessibility nodes. A typical action runs a frame, builds the nodes, looks
 * an id up, sends pointer events to the centre of the node and runs another frame. View and chrome
 * lookups share selfTestClock, so frame times keep growing across both. The window part instead
 * pumps the window's own frames and answers popup menus through a hook that reads the WindowDriver
 * record.
 */
#include "shells/desktop/selftest/self_test_driving.h"

#include <cstring>

#include "shells/desktop/base/environment.h"
#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/command_routing.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/event.h"
#include "ui/view/frame_record.h"

namespace klshell {

double selfTestClock = 1.0;

namespace {

// The clock moves before it is returned, so two frames timed through this never carry the same
// time: the first gets 1.05, the next 1.10.
double nextFrameTime() {
  selfTestClock += 0.05;
  return selfTestClock;
}

// Takes an untyped handle because the callers pass either a view or the workspace. A node without
// an id is refused, since lookups go by id. The pointers inside out->node are copied as they are;
// only key, label and value own their text.
bool copyNode(void* either, unsigned index, FoundNode* out) {
  KLUAccessNode node{};
  if (!klu_view_access_node(either, index, &node) || node.idText == nullptr) return false;
  out->node = node;
  out->key = node.idText;
  out->label = node.label ? node.label : "";
  out->value = node.value ? node.value : "";
  return true;
}

}  // namespace

KLUEvent pointerAt(int type, float x, float y, int clicks, unsigned modifiers) {
  KLUEvent e{};
  e.type = type;
  e.x = x;
  e.y = y;
  e.clickCount = clicks;
  e.modifiers = modifiers;
  return e;
}

bool sendThroughChrome(ProjectSession& session, const KLUEvent& e) {
  // The flush and the poll run even when there is no workspace; the event then counts as not
  // handled.
  session.flushEditors();
  const bool handled = session.workspace && klu_chrome_event(session.workspace, &e) != 0;
  session.pollEvents();
  return handled;
}

bool findElementNode(KLUView* view, const std::string& id, FoundNode* out, bool prefix) {
  if (view == nullptr) return false;
  klu_view_frame(view, nextFrameTime());
  const int count = klu_view_access_build(view);
  for (int i = 0; i < count; ++i) {
    FoundNode found;
    if (!copyNode(view, unsigned(i), &found)) continue;
    bool wins = false;
    if (!prefix) {
      wins = found.key == id;
    } else {
      // An id shorter than the prefix compares unequal, so it can't match. The two exclusions
      // matter for the prefix "home.browser.", which would otherwise be able to pick the search
      // field or the list itself instead of an entry.
      wins = found.key.compare(0, id.size(), id) == 0 && found.key != "home.browser.search" &&
             found.key != "home.browser.list" && found.node.actions != 0;
    }
    if (!wins) continue;
    // A null out asks only whether the element is there; the frame has been run all the same.
    if (out) *out = std::move(found);
    return true;
  }
  return false;
}

bool clickElement(KLUView* view, const std::string& id, bool prefix) {
  FoundNode found;
  if (!findElementNode(view, id, &found, prefix)) return false;
  const float x = found.node.x + found.node.width * 0.5f, y = found.node.y + found.node.height * 0.5f;
  // One event record serves all three steps: the hover carries a click count of 0, the press and
  // the release 1. The time is that of the frame findElementNode has just run, so the events don't
  // run ahead of the view's clock.
  KLUEvent e = pointerAt(klu::kEventHover, x, y, 0);
  e.time = selfTestClock;
  klu_view_event(view, &e);
  e.type = klu::kEventPointerDown;
  e.clickCount = 1;
  klu_view_event(view, &e);
  e.type = klu::kEventPointerUp;
  klu_view_event(view, &e);
  klu_view_frame(view, nextFrameTime());
  return true;
}

int chooseCardCommand(KLUView* view, const std::string& rowId, int command) {
  FoundNode card;
  if (!findElementNode(view, "home.continue." + rowId, &card, false)) return 0;
  const KLUEvent press = pointerAt(klu::kEventSecondaryPress, card.node.x + card.node.width * 0.5f,
                                   card.node.y + card.node.height * 0.5f, 0);
  klu_view_event(view, &press);
  const KLUFrame* frame = klu_view_frame(view, nextFrameTime());
  if (frame == nullptr || frame->menuRequest == 0) return 0;
  const int request = int(frame->menuRequest);
  bool offered = false;
  for (uint32_t i = 0; i < frame->menuRowCount && frame->menuRows; ++i) {
    if (frame->menuRows[i].value == command) offered = true;
  }
  // The request is answered even when the command isn't among the rows, with 0 for no choice, so
  // the view isn't left with an open menu request.
  klu_view_menu_done(view, request, offered ? command : 0);
  if (!offered) return 0;
  frame = klu_view_frame(view, nextFrameTime());
  if (frame == nullptr) return 1;
  // 1 stands for a command that opened no text field, so a caller that needs the field must ask
  // for a result above 1.
  return frame->textInputRequest != 0 ? int(frame->textInputRequest) : 1;
}

void recordLink(void* list, const char* url) {
  static_cast<std::vector<std::string>*>(list)->push_back(url ? url : "");
}

bool isSafeTestFolder(const std::string& folder) {
  // The person's real projects: the library folder the window would use.
  const std::string projects = libraryFolder(processEnvironment());
  if (projects.empty() || folder.empty()) return false;
  const std::string a = normalPath(folder), b = normalPath(projects);
  // Both directions count because removeTree empties what passes here: with projects in
  // /home/u/Documents/Kelto, the folder /home/u/Documents is refused too, as emptying it would
  // take the projects along.
  return !samePath(a, b) && !isInsideFolder(a, b) && !isInsideFolder(b, a);
}

void removeTree(const std::string& folder) {
  for (const FolderEntry& e : listFolder(folder)) {
    const std::string path = folder + "/" + e.name;
    // Unlinking first takes a link to a folder away without entering it.
    if (removeFile(path) || !e.isFolder) continue;
    // The inner call ends by making sure its folder exists, so the emptied folder is still there
    // for the next line to remove.
    removeTree(path);
    removeEmptyFolder(path);
  }
  ensureFolder(folder);
}

void tickSession(ProjectSession& session, double time) { session.tick(time); }

bool focusPane(ProjectSession& session, int paneId) {
  session.panes();
  for (int commands = 0;; ++commands) {
    const PaneInfo* focused = session.focusedPane();
    if (focused && focused->paneId == paneId) return true;
    // Focus is looked at before the limit, so the eighth command's effect still counts: at most
    // eight commands and nine looks. A pane that already has the keyboard gets no command.
    if (commands == 8) return false;
    session.runWorkspaceCommand("pane.focus-next");
    session.panes();
  }
}

void strokeAcross(ProjectSession& session, const PaneInfo& pane, const char* elementId) {
  // The start point is worked out in full before the first event goes in, so the pane record isn't
  // read again once events may have changed the layout.
  float x = pane.x + pane.width * 0.5f, y = pane.y + pane.height * 0.5f;
  const int count = pane.view ? klu_view_access_build(pane.view) : 0;
  for (int i = 0; i < count; ++i) {
    FoundNode n;
    if (!copyNode(pane.view, unsigned(i), &n) || n.key != elementId) continue;
    // Node positions are relative to the pane's view, while the events go to the chrome, so the
    // pane's own corner is added.
    x = pane.x + n.node.x + n.node.width * 0.5f;
    y = pane.y + n.node.y + n.node.height * 0.5f;
    break;
  }
  sendThroughChrome(session, pointerAt(klu::kEventHover, x, y, 0));
  sendThroughChrome(session, pointerAt(klu::kEventPointerDown, x, y, 1));
  // The sixth drag lands at x + 36, y + 18, the same point as the release, so the release adds no
  // movement to the stroke.
  for (int step = 1; step <= 6; ++step) {
    sendThroughChrome(session, pointerAt(klu::kEventPointerDrag, x + 6.0f * step, y + 3.0f * step, 0));
  }
  sendThroughChrome(session, pointerAt(klu::kEventPointerUp, x + 36, y + 18, 0));
}

bool pressKey(ProjectSession& session, int keyCode, int character, unsigned modifiers) {
  KLUEvent e{};
  e.type = klu::kEventKeyDown;
  e.keyCode = keyCode;
  e.character = character;
  e.modifiers = modifiers;
  return sendThroughChrome(session, e);
}

bool findChromeElement(ProjectSession& session, const std::string& id, FoundNode* out) {
  tickSession(session, nextFrameTime());
  const int count = klu_chrome_access_build(session.workspace);
  for (int i = 0; i < count; ++i) {
    FoundNode n;
    if (!copyNode(session.workspace, unsigned(i), &n) || n.key != id) continue;
    if (out) *out = std::move(n);
    return true;
  }
  return false;
}

bool chromeHasElement(ProjectSession& session, const std::string& id) { return findChromeElement(session, id, nullptr); }

const PaneInfo* shownPane(ProjectSession& session, int viewKind, bool mainOnly) {
  for (const PaneInfo& pane : session.panes()) {
    if (pane.viewKind == viewKind && pane.shown && (!mainOnly || pane.main)) return &pane;
  }
  return nullptr;
}

std::string editorText(KLUView* view) {
  if (view == nullptr) return std::string();
  // The first call, without a buffer, only asks for the length. The second needs one byte more for
  // the closing zero, which the resize then drops; an empty text passes through with a one-byte
  // buffer.
  const unsigned size = klu_view_code_text(view, nullptr, 0);
  std::string text(size + 1, '\0');
  klu_view_code_text(view, text.data(), size + 1);
  text.resize(size);
  return text;
}

}  // namespace klshell

namespace klshell {

void WindowDriver::check(const std::string& name, bool ok, const std::string& detail) {
  ++checks;
  if (!ok) ++failed;
  if (out == nullptr) return;
  std::fprintf(out, "%s %s%s%s\n", ok ? "ok  " : "FAIL", name.c_str(), detail.empty() ? "" : ": ", detail.c_str());
  std::fflush(out);
}

void pumpFrames(AppWindow*& window, int count) {
  if (window == nullptr) return;
  for (int i = 0; i < count; ++i) {
    if (!window->hasHandle()) break;
    // The queue is emptied before the frame, so the frame shows the result of all input that was
    // waiting.
    while (window->pumpEvent(0)) {
    }
    window->requestFrame();
    window->renderFrame();
  }
  while (window->hasHandle() && window->pumpEvent(0)) {
  }
}

bool pumpUntil(AppWindow*& window, const std::function<bool()>& done, double seconds) {
  const double deadline = nowSeconds() + seconds;
  for (;;) {
    // A frame comes before the first question, so even a limit of 0 seconds gives the condition
    // one frame. On giving up, the condition is asked once more and that last answer is returned.
    pumpFrames(window, 1);
    if (done()) return true;
    if (window == nullptr || !window->hasHandle() || nowSeconds() >= deadline) return done();
    if (window->pumpEvent(20)) pumpFrames(window, 0);
  }
}

void answerMenu(void* data) {
  WindowDriver& driver = *static_cast<WindowDriver*>(data);
  AppWindow& window = *driver.window;
  driver.menuRows = window.menuRows;
  if (driver.wantedRow.empty()) return;
  for (size_t i = 0; i < driver.menuRows.size(); ++i) {
    if (driver.menuRows[i] != driver.wantedRow) continue;
    // Rows count from 1 here because 0 stands for no choice: with the labels "Open" and "Rename",
    // a wanted "Rename" is found at i = 1 and gives 2. Clearing wantedRow then tells
    // chooseFromFilesMenu that the label was found.
    window.menuOverrideRow = int32_t(i + 1);
    driver.wantedRow.clear();
    return;
  }
}

void answerMenusFromDriver(WindowDriver& driver) {
  driver.window->beforeMenuCallback = answerMenu;
  // The window keeps the driver's address, so the driver must stay where it is for as long as the
  // window can open a menu.
  driver.window->beforeMenuUserData = &driver;
  driver.window->menuOverride = true;
  driver.window->menuOverrideRow = 0;
}

ProjectSession* windowSession(AppWindow* window) {
  if (window == nullptr || window->homeShowing() || window->project() == nullptr) return nullptr;
  return window->project()->projectSession();
}

const PaneInfo* filesPane(ProjectSession* session) {
  if (session == nullptr) return nullptr;
  for (const PaneInfo& pane : session->panes()) {
    if (pane.viewKind == kViewFiles && pane.view != nullptr) return &pane;
  }
  return nullptr;
}

bool findFilesRow(ProjectSession* session, const std::string& fileName, KLUAccessNode* out) {
  const PaneInfo* pane = filesPane(session);
  if (pane == nullptr) return false;
  const std::string key = "files.row." + fileName;
  // Unlike findElementNode this runs no frame, so the nodes show the layout the window's last
  // frame left; pump frames first after a change.
  const int count = klu_view_access_build(pane->view);
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(pane->view, unsigned(i), &node) || node.idText == nullptr || key != node.idText) continue;
    if (out) *out = node;
    return true;
  }
  return false;
}

bool chooseFromFilesMenu(WindowDriver& driver, float x, float y, const std::string& row) {
  ProjectSession* session = windowSession(driver.window);
  const PaneInfo* pane = filesPane(session);
  if (pane == nullptr) return false;
  driver.wantedRow = row;
  driver.menuRows.clear();
  // The press goes in through the chrome, at the pane's place in it, as the person's does.
  sendThroughChrome(*session, pointerAt(klu::kEventSecondaryPress, pane->x + x, pane->y + y, 0));
  // The count is read after the press, so the menu must open during the three frames that follow.
  // A risen count shows that a menu opened, and an emptied wantedRow that it held the label.
  const int32_t before = driver.window->menusShown;
  pumpFrames(driver.window, 3);
  const bool chosen = driver.window->menusShown > before && driver.wantedRow.empty();
  // A label that wasn't found is dropped, or it would be chosen in some later menu.
  driver.wantedRow.clear();
  return chosen;
}

bool chooseFromRowMenu(WindowDriver& driver, const std::string& fileName, const std::string& row) {
  ProjectSession* session = windowSession(driver.window);
  KLUAccessNode node{};
  if (!findFilesRow(session, fileName, &node)) return false;
  const PaneInfo* pane = filesPane(session);
  klu_view_access_act(pane->view, node.id, 0x80);
  pumpFrames(driver.window, 3);
  // The action moves the row and the frames may change the panes, so the session, the pane and the
  // node are all looked up again; the first node's position would be out of date.
  session = windowSession(driver.window);
  if (!findFilesRow(session, fileName, &node)) return false;
  return chooseFromFilesMenu(driver, node.x + node.width / 2, node.y + node.height / 2, row);
}

std::string joinWithComma(const std::string* first, const std::string* last) {
  std::string joined;
  for (const std::string* s = first; s != last; ++s) {
    if (!joined.empty()) joined += ',';
    joined += *s;
  }
  return joined;
}

std::string joinWithComma(const std::vector<std::string>& texts) {
  // An empty list gives two equal pointers, so the loop doesn't run and nothing is read.
  return joinWithComma(texts.data(), texts.data() + texts.size());
}

WindowOptions hiddenSelfTestWindow(int theme, bool warp, const std::string& prefsFolder,
                                   const std::string& libraryFolder) {
  WindowOptions o;
  o.warp = warp;
  o.scale = 1;
  o.theme = theme;
  o.show = false;
  o.activate = false;
  o.width = 1280;
  o.height = 800;
  o.audio = false;
  o.prefsFolder = prefsFolder;
  o.libraryFolder = libraryFolder;
  return o;
}

}  // namespace klshell
