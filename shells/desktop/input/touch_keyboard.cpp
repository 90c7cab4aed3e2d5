/*
 * Follows the screen keyboard in two steps. onInputPane records its rectangle, reports a changed
 * covered height and asks for a frame; afterFrame then acts on the last pointer release and
 * scrolls a covered caret into view. shownByUs holds whether the keyboard was asked for here, and
 * is cleared when the system reports it hidden, so the next tap asks again.
 */
#include "shells/desktop/input/touch_keyboard.h"

#include <algorithm>
#include <cmath>

#include "ui/c_interface/klu_views.h"
#include "ui/view/text_state.h"

namespace klshell {
namespace {

constexpr float kLeastContentHeight = 200;
constexpr int kTouchKind = 1;
// A keyboard within this many pixels of the client's edges counts as reaching them.
constexpr int kEdgeTolerance = 1;

}  // namespace

// A client of 600 with 250 covered gets 350; with 450 covered it gets 200, and a client of 180
// keeps 180.
float keyboardLayoutHeight(float clientHeight, float covered) {
  const float left = clientHeight - covered;
  if (left > kLeastContentHeight) return left;
  return std::min(clientHeight, kLeastContentHeight);
}

TouchKeyboard::TouchKeyboard(ShellHost* h) : host(h) {}

void TouchKeyboard::onInputPane(const ScreenRect& rect) {
  if (rect.empty()) {
    left = top = right = bottom = 0;
    shownByUs = false;
  } else {
    left = rect.left;
    top = rect.top;
    right = rect.right;
    bottom = rect.bottom;
  }
  caretCheckDue = true;
  const float covered = coveredHeightPoints();
  if (!(covered == coveredHeight)) {
    // Stored before the callback, so a layout run from it reads the new height.
    coveredHeight = covered;
    if (changed) changed();
  }
  if (host) host->noteTextChanged();
}

float TouchKeyboard::coveredHeightPoints() {
  ScreenRect client;
  if (rect().empty() || !host || !host->clientScreenRect(&client)) return 0;
  if (left > client.left + kEdgeTolerance || right < client.right - kEdgeTolerance ||
      bottom < client.bottom - kEdgeTolerance || top >= client.bottom) {
    return 0;
  }
  const float scale = host->hostScale() > 0 ? host->hostScale() : 1;
  // With the client's bottom at 900, the keyboard's top at 600 and scale 2, 150 points are
  // covered. The max limits this to the client's height.
  return float(client.bottom - std::max(client.top, top)) / scale;
}

bool TouchKeyboard::textFocus(KLUView** context) {
  *context = host ? host->focusContext() : nullptr;
  if (*context == nullptr || host->inlineEditOpen()) return false;
  const KLUTextState* state = klu_view_text_state(*context);
  return state && state->focused != 0;
}

void TouchKeyboard::hide() {
  shownByUs = false;
  ++hides;
  if (watcher) watcher->tryHide();
}

void TouchKeyboard::afterFrame() {
  KLUView* context = nullptr;
  const bool takesText = textFocus(&context);
  const int released = pendingPointerKind;
  // Consumed at once, so one tap leads to at most one request.
  pendingPointerKind = -1;
  if (released == kTouchKind && takesText && !shownByUs) {
    shownByUs = true;
    ++shows;
    if (watcher) watcher->tryShow();
  } else if (released == kTouchKind && !takesText && shownByUs) {
    hide();
  }
  if (takesText) {
    keepCaretClear(context);
  } else if (shownByUs && context == nullptr) {
    hide();
  }
}

void TouchKeyboard::keepCaretClear(KLUView* context) {
  if (rect().empty()) return;
  const KLUTextState* state = klu_view_text_state(context);
  if (state == nullptr) return;
  const float scale = host->hostScale() > 0 ? host->hostScale() : 1;
  const float height = std::max(state->caretHeight, 1.0f);
  const ScreenRect caret = host->toScreen(state->caretX, state->caretY, std::max(state->caretWidth, 1.0f), height);
  // The same caret over the same keyboard was seen already: nothing moved since.
  if (!caretCheckDue && context == lastView && caret == lastCaret && top == lastTop) return;
  // Noted before scrolling: if the field cannot scroll further, the next frame finds the same
  // caret and sends no second event.
  caretCheckDue = false;
  lastView = context;
  lastCaret = caret;
  lastTop = top;
  // One caret height of room is left under the caret.
  const int lower = caret.bottom + int(std::lround(height * scale));
  // A caret ending at 700, 20 points high at scale 2, needs room down to 740; a keyboard top at
  // 650 gives 90 pixels, a scroll of -45 points.
  const int difference = lower - top;
  if (!(left < caret.right && caret.left < right) || difference <= 0 || caret.top >= bottom) return;
  KLUEvent e{};
  e.type = klu::kEventScroll;
  e.x = state->caretX;
  e.y = state->caretY;
  e.dy = -float(difference) / scale;
  e.pointerKind = kTouchKind;
  host->focusEvent(context, &e);
  ++scrolls;
  host->noteTextChanged();
}

}  // namespace klshell
