// The window's touch keyboard watcher: asks for the screen keyboard when a
// finger taps a field that takes text and puts it away when a finger taps
// where nothing does, tells the window how many points of its bottom the
// keyboard covers so the layout shrinks above it, and scrolls the focused
// field so its caret stays clear above the keyboard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "ui/c_interface/klu_handles.h"
#include "ui/view/event.h"

namespace klshell {

// A rectangle in screen pixels; all zeros is none.
struct ScreenRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The system's screen keyboard: show and hide requests, each true when the system took it.
class InputPaneWatcher {
 public:
  virtual ~InputPaneWatcher() = default;
  virtual bool tryShow() = 0;
  virtual bool tryHide() = 0;
};

// What the window offers the modules that follow its focus.
class ShellHost {
 public:
  virtual ~ShellHost() = default;
  // The client area in screen pixels; false when the window has none.
  virtual bool clientScreenRect(ScreenRect* out) = 0;
  // The view the keyboard reaches; null when nothing has the focus.
  virtual KLUView* focusContext() = 0;
  // Pixels per point.
  virtual float hostScale() = 0;
  // A rectangle in points relative to the focus context's origin, in screen pixels.
  virtual ScreenRect toScreen(float x, float y, float width, float height) = 0;
  // The focused field changed in a way the next frame shows: a frame is asked for.
  virtual void noteTextChanged() = 0;
  virtual bool inlineEditOpen() = 0;
  // Hands the focus context an event stamped with the window's clock.
  virtual bool focusEvent(KLUView* context, KLUEvent* e) = 0;
};

// The height in points the layout gives the content above a keyboard covering
// `covered` points of a client `clientHeight` high: never below 200, unless the
// client itself is lower.
float keyboardLayoutHeight(float clientHeight, float covered);

class TouchKeyboard {
 public:
  explicit TouchKeyboard(ShellHost* host);

  // The captured pointer was released: 0 mouse, 1 touch, 2 pen.
  void notePointerUp(int pointerKind) { pendingPointerKind = pointerKind; }
  // The keyboard's rectangle in screen pixels; an empty one means it is hidden.
  void onInputPane(const ScreenRect& rect);
  // After every drawn frame: the pending release is acted on and the caret kept clear.
  void afterFrame();
  // The points of the client area's bottom the keyboard covers: only a keyboard
  // spanning the client's width and reaching its bottom edge covers any.
  float coveredHeightPoints();
  bool shown() const { return shownByUs; }
  ScreenRect rect() const { return {left, top, right, bottom}; }

  // Called when the covered height changes: the window lays itself out again.
  std::function<void()> changed;
  uint32_t shows = 0, hides = 0, scrolls = 0;
  ShellHost* host = nullptr;
  // Null where the system has no screen keyboard: requests are then skipped, the counts still move.
  std::unique_ptr<InputPaneWatcher> watcher;
  int32_t pendingPointerKind = -1;
  bool shownByUs = false;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  float coveredHeight = 0;
  // What the last caret check saw; a new keyboard rectangle forces the next.
  KLUView* lastView = nullptr;
  ScreenRect lastCaret;
  int32_t lastTop = 0;
  bool caretCheckDue = true;

 private:
  // The focus context takes text: its field is active and no inline edit box is open.
  bool textFocus(KLUView** context);
  void hide();
  void keepCaretClear(KLUView* context);
};

}  // namespace klshell
