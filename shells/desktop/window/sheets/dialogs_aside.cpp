// The system's dialogs (message boxes, the quit question, file choosers
// through the portal or zenity) wait for the person on a thread of their
// own: the window thread keeps drawing meanwhile, so a running game keeps
// running and the window never stops redrawing. What the window would do
// with other events waits until the dialog is answered.
#include <atomic>
#include <thread>

#include "shells/desktop/window/app_window.h"

namespace klshell {
namespace {

// What the person gives the window while a dialog waits belongs to the dialog.
bool isInput(WindowEventKind k) {
  switch (k) {
    case WindowEventKind::wheel:
    case WindowEventKind::pointerMove:
    case WindowEventKind::pointerDown:
    case WindowEventKind::pointerUp:
    case WindowEventKind::pointerLeft:
    case WindowEventKind::keyDown:
    case WindowEventKind::keyUp:
    case WindowEventKind::textInput:
    case WindowEventKind::textEditing:
    case WindowEventKind::fingerDown:
    case WindowEventKind::fingerMove:
    case WindowEventKind::fingerUp:
    case WindowEventKind::penDown:
    case WindowEventKind::penMove:
    case WindowEventKind::penUp:
    case WindowEventKind::closeRequested:
      return true;
    default:
      return false;
  }
}

constexpr int kFrameMs = 16;

}  // namespace

bool AppWindow::asksThePerson() const { return options_.show && !options_.reportsByLines && hasHandle(); }

void AppWindow::runAside(const std::function<void()>& dialog, std::atomic<bool>* stopOnClose) {
  // One dialog at a time; without a window there is nothing to keep drawing.
  if (dialogAside_ || drawing_ || !hasHandle()) {
    dialog();
    return;
  }
  dialogAside_ = true;
  std::atomic<bool> answered{false};
  std::thread asker([&] {
    dialog();
    answered = true;
    SdlWindow::wake();
  });
  std::vector<WindowEvent> later;
  while (!answered.load()) {
    if (wantsFrame()) renderFrame();
    WindowEvent e;
    if (!window_.waitEvent(kFrameMs, &e)) continue;
    if (e.kind == WindowEventKind::closeRequested && stopOnClose != nullptr && (e.windowId == 0 || e.windowId == window_.id())) {
      *stopOnClose = true;
      later.push_back(e);
      continue;
    }
    if (isInput(e.kind)) continue;
    // The window's own size and exposure are followed now; the rest (timers,
    // posted work, wake-ups, other windows' events) after the answer.
    if ((e.kind == WindowEventKind::exposed || e.kind == WindowEventKind::resized) && e.windowId == window_.id()) {
      handleEvent(e);
    } else {
      later.push_back(e);
    }
  }
  asker.join();
  dialogAside_ = false;
  damaged_ = true;
  for (const WindowEvent& e : later) handleEvent(e);
}

void AppWindow::askAside(WindowSystem& s) {
  // The desktop's dialogs block their caller: each is asked aside.
  if (auto open = s.pickOpenFile) {
    s.pickOpenFile = [this, open](const std::string& title, const std::string& filter, const std::string& patterns,
                                  std::string* path) {
      bool picked = false;
      runAside([&] { picked = open(title, filter, patterns, path); });
      return picked;
    };
  }
  if (auto many = s.pickOpenFiles) {
    s.pickOpenFiles = [this, many](const std::string& title, const std::string& patterns,
                                   std::vector<std::string>* paths) {
      bool picked = false;
      runAside([&] { picked = many(title, patterns, paths); });
      return picked;
    };
  }
  if (auto save = s.pickSavePath) {
    s.pickSavePath = [this, save](const std::string& title, const std::string& name, const std::string& patterns,
                                  std::string* path) {
      bool picked = false;
      runAside([&] { picked = save(title, name, patterns, path); });
      return picked;
    };
  }
  if (auto colour = s.pickColour) {
    s.pickColour = [this, colour](uint32_t start, uint32_t* chosen) {
      bool picked = false;
      runAside([&] { picked = colour(start, chosen); });
      return picked;
    };
  }
}

}  // namespace klshell
