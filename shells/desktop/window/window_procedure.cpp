// The window procedure: every event of the desktop's queue handled in one
// place, by kind (pointer, finger, wheel, keys, text, drops, timers, the
// window's own messages, wake-ups from other threads), and the hit test of
// the window's own caption.
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/access/access_module.h"
#include "shells/desktop/window/game_window.h"
#include "shells/desktop/base/shell_clock.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

constexpr int kMouseId = 1;

PointerRecord mouseRecord(const WindowEvent& e, bool inContact) {
  PointerRecord p;
  p.id = kMouseId;
  p.kind = kRecordMouse;
  p.x = e.x;
  p.y = e.y;
  p.inContact = inContact ? 1 : 0;
  p.secondary = e.button == 3 ? 1 : 0;
  return p;
}

}  // namespace

HitArea AppWindow::hitTest(int x, int y) const {
  const float px = float(x) / scale_, py = float(y) / scale_;
  if (homeShowing()) {
    if (!ownCaption_) return HitArea::client;
    switch (titleBar_.hitTest(px, py)) {
      case TitleBar::kCaption: return HitArea::caption;
      case TitleBar::kResizeTop: return HitArea::resizeTop;
      default: return HitArea::client;
    }
  }
  KLUChrome* chrome = project_->workspace();
  const int hit = chrome ? klu_chrome_hit_test(chrome, px, py) : 0;
  if (hit == 1) return py < titleBar_.resizeBand && !window_.isMaximized() ? HitArea::resizeTop : HitArea::caption;
  return HitArea::client;
}

bool AppWindow::pumpEvent(int timeoutMs) {
  WindowEvent e;
  if (!window_.isOpen() || !window_.waitEvent(timeoutMs, &e)) return false;
  handleEvent(e);
  return true;
}

void AppWindow::handleEvent(const WindowEvent& e) {
  // The windows of one thread share its queue: each event goes to the window it is for.
  if (e.windowId != 0 && e.windowId != window_.id()) {
    if (gameWindow_ && gameWindow_->open() && e.windowId == gameWindow_->windowId()) {
      gameWindow_->handleWindowEvent(e);
    } else if (settingsWindow_ && settingsWindow_->hasHandle() && e.windowId == settingsWindow_->window_.id()) {
      settingsWindow_->handleEvent(e);
      takeSettingsEvents();
    } else if (helpWindow_ && helpWindow_->hasHandle() && e.windowId == helpWindow_->window_.id()) {
      helpWindow_->handleEvent(e);
    }
    return;
  }
  switch (e.kind) {
    case WindowEventKind::closeRequested:
      requestClose();
      break;
    case WindowEventKind::resized:
      layoutToWindow();
      break;
    case WindowEventKind::displayChanged:
      followDisplayDpi(float(e.x));
      break;
    case WindowEventKind::exposed:
      damaged_ = true;
      break;
    case WindowEventKind::wheel:
      if (e.deltaY != 0) onWheel(e.deltaY, false, e.x, e.y, e.modifiers);
      if (e.deltaX != 0) onWheel(e.deltaX, true, e.x, e.y, e.modifiers);
      break;
    case WindowEventKind::pointerMove:
      onPointer(PointerMessage::update, mouseRecord(e, capture_.active && capture_.id == kMouseId));
      break;
    case WindowEventKind::pointerDown:
      if (e.button == 1 || e.button == 3) onPointer(PointerMessage::down, mouseRecord(e, true));
      break;
    case WindowEventKind::pointerUp:
      if (e.button == 1) onPointer(PointerMessage::up, mouseRecord(e, false));
      answerInputNow();
      break;
    case WindowEventKind::pointerLeft:
      onPointer(PointerMessage::leave, mouseRecord(e, false));
      break;
    case WindowEventKind::fingerDown:
      onPointer(PointerMessage::down, pointerFromTouchInfo(e));
      break;
    case WindowEventKind::fingerMove:
      onPointer(PointerMessage::update, pointerFromTouchInfo(e));
      break;
    case WindowEventKind::fingerUp:
      onPointer(PointerMessage::up, pointerFromTouchInfo(e));
      answerInputNow();
      break;
    case WindowEventKind::penDown:
      onPointer(PointerMessage::down, pointerFromPenInfo(e));
      break;
    case WindowEventKind::penMove:
      onPointer(PointerMessage::update, pointerFromPenInfo(e));
      break;
    case WindowEventKind::penUp:
      onPointer(PointerMessage::up, pointerFromPenInfo(e));
      answerInputNow();
      break;
    case WindowEventKind::keyDown:
    case WindowEventKind::keyUp:
      // A screen reader hears the key before the window acts on it, as it hears the caret move after.
      if (access_) access_->key(e.desktopKey, e.kind == WindowEventKind::keyDown);
      onKey(e.kind == WindowEventKind::keyDown, e.virtualKey, e.character, e.digit, e.modifiers, e.repeat);
      if (e.kind == WindowEventKind::keyDown) answerInputNow();
      break;
    case WindowEventKind::textInput:
      onText(e.text);
      answerInputNow();
      break;
    case WindowEventKind::textEditing:
      onComposition(e.text, e.x, e.y);
      break;
    case WindowEventKind::dropFile:
      // The files of one drop are imported together, after the drop.
      droppedPaths_.push_back(e.text);
      SdlWindow::postMessage(kMessageDeferredWork, 0);
      break;
    case WindowEventKind::timer:
      if (e.timerId == kTimerLongPress) fireLongPress();
      if (e.timerId == kTimerTick) {
        if (project_) project_->autosaveTick(nowSeconds());
        if (updates_) updates_->tick();
        applyPreferences();
        // A call that waited too long for the person's leave answers that it is still asked.
        if (liveHost_) liveHost_->resumeParkedJobs(true);
        pollAccount();
        // A screen reader's picture follows the content between frames too.
        if (access_) access_->afterFrame();
      }
      break;
    case WindowEventKind::appMessage:
      if (e.message == kMessageShowMenu) {
        showPendingMenu();
        // The windows of the thread share its messages: a child's menu is shown from here too.
        for (AppWindow* child : {settingsWindow_.get(), helpWindow_.get()})
          if (child && child->hasHandle() && child->menuPending()) child->showPendingMenu();
      }
      if (e.message == kMessageDeferredWork) {
        runDeferredWork();
        if (e.wParam == 1) requestClose();
      }
      if (e.message == kMessageRunFunction) runPostedFunctions();
      if (e.message == kMessagePackDownloads) takePackDownloads();
      if (e.message == kMessageUpdates && e.wParam == 1 && updates_) updates_->onLaunch();
      if (e.message == kMessageAccount) pollAccount();
      if (e.message == kMessageShare && exportController_ && exportController_->pollShare()) damaged_ = true;
      break;
    case WindowEventKind::focusGained:
    case WindowEventKind::focusLost: {
      const bool focused = e.kind == WindowEventKind::focusGained || focusOverride_;
      // The box keeps what was typed when the person turns to another window.
      if (!focused && editBox_) closeEditBox(kEditLeave);
      if (view_) klu_view_set_focused(view_, focused ? 1 : 0);
      // Input methods serve the window only while it has the keyboard; a composition ends with the focus.
      windowFocused_ = e.kind == WindowEventKind::focusGained;
      followTextInput();
      titleBar_.active = focused ? 1 : 0;
      if (e.kind == WindowEventKind::focusGained && activatedHook) activatedHook();
      if (options_.mainWindow) klu_set_app_active(e.kind == WindowEventKind::focusGained ? 1 : 0);
      if (e.kind == WindowEventKind::focusLost && project_) project_->saveNow();
      damaged_ = true;
      break;
    }
    case WindowEventKind::wake:
      if (lookChanged_.exchange(false)) applyLook();
      if (liveHost_) {
        // An answer costs no frame of its own: what a call changed asks for one itself (the editors,
        // the files, the assistant pane), and the frames keep their pace however many calls come.
        liveHost_->runQueuedJobs();
        if (assistantDirty_) feedAssistant();
      }
      if (channel_) channel_->serve();
      if (qa_ && qaAnswer_) {
        // A QA request is answered after the input sent before it: what the desktop
        // holds for the window is taken in and the request waits behind it (for a
        // while at most, if the input never stops).
        if (qaDeferrals_ < 50 && SdlWindow::inputWaiting()) {
          ++qaDeferrals_;
          SdlWindow::wake();
        } else {
          qaDeferrals_ = 0;
          qa_->serve(qaAnswer_);
        }
      }
      break;
    default:
      break;
  }
}

void AppWindow::answerInputNow() {
  // What a key or click asked for (a box, a sheet, a command) is done before the
  // next input is taken, so what the person typed right after it lands there.
  if (drawing_ || !hasHandle() || !wantsFrame()) return;
  if (project_) project_->pollEvents();
  gatherFrames();
  runDeferredWork();
  // A command may have shown a sheet whose field already asks for its box.
  gatherFrames();
  // A click may have put the focus in a field: text entry follows it now, so
  // the keys typed behind the click, still waiting, come with their text.
  followTextInput();
  takeSignInSignal();
  frameWanted_ = true;
}

void AppWindow::requestClose() {
  // A project that could not be saved stays open unless the person drops its changes.
  if (project_ && !project_->mayClose(true)) {
    // The quit was cancelled: a proven installer waits for another try, in its folder.
    if (updates_) updates_->dropPending();
    return;
  }
  // An installer that changed since it was proven, or did not start, keeps the window open.
  if (updates_ && !updates_->installPending()) return;
  close();
}

void AppWindow::runPostedFunctions() {
  std::vector<std::function<void()>> jobs;
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    jobs.swap(posted_);
  }
  for (std::function<void()>& job : jobs) {
    if (job) job();
  }
  damaged_ = true;
}

void AppWindow::importDroppedFiles() {
  std::vector<std::string> paths;
  paths.swap(droppedPaths_);
  if (paths.empty()) return;
  importFiles(readFiles(paths));
  refresh();
}

bool AppWindow::sendQaKey(unsigned virtualKey, unsigned modifiers) {
  setModifierOverride(true, modifiers);
  int digit = virtualKey >= '0' && virtualKey <= '9' ? int(virtualKey) : 0;
  onKey(true, virtualKey, 0, digit, modifiers, false);
  onKey(false, virtualKey, 0, digit, modifiers, false);
  setModifierOverride(false, 0);
  return true;
}

}  // namespace klshell
