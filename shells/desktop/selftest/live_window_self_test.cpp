/*
 * Drives a window through its own pointer, key, wheel and text entries and checks the result
 * through the view's accessibility nodes. Repeated calls of step() run the numbered cases of
 * runStep() one at a time, with a delay between them for the window to react. A case usually acts
 * last, and the following case checks the effect, so the order of the cases matters. The saved
 * members carry the earlier values across and are reused for different quantities. When a context
 * menu is about to open, a callback notes the time, and later calls of step() choose its first
 * item.
 */
#include "shells/desktop/selftest/live_window_self_test.h"

#include <cstdarg>
#include <cstdlib>
#include <vector>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/input/input_helpers.h"
#include "shells/desktop/selftest/picture_files.h"
#include "shells/desktop/base/scale.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/event.h"

namespace klshell {
namespace {

// One id for all mouse records, so that the hover, press and release of a click belong to the same
// pointer.
constexpr int32_t kClickPointer = 4242;
// About 0.684, inside the 0.5 to 0.8 that the pen check accepts.
constexpr float kPenPressure = 700.0f / 1024.0f;
// Windows virtual keys, as the window's key entry takes them.
constexpr unsigned kVkTab = 0x09, kVkReturn = 0x0D, kVkEscape = 0x1B, kVkDown = 0x28, kVk1 = 0x31, kVkA = 0x41;

std::string arrow(const std::string& a, const std::string& b) { return a + " -> " + b; }
std::string fmt(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%f", v);
  return b;
}

// The pointer is in range in every record made here; only contact tells a hover or a release from
// a press.
PointerRecord record(int kind, int32_t id, int x, int y, bool contact, float pressure = 0) {
  PointerRecord p;
  p.kind = kind;
  p.id = id;
  p.x = x;
  p.y = y;
  p.inRange = 1;
  p.inContact = contact ? 1 : 0;
  p.pressure = pressure;
  return p;
}

}  // namespace

// Registers a static function, with this object as its user data, in the window's single callback
// slot. The window must outlive this object, whose destructor writes to it again.
LiveWindowSelfTest::LiveWindowSelfTest(AppWindow& window, const std::string& captureFolder, const std::string& tag,
                                       FILE* report)
    : window_(window), captureFolder_(captureFolder), tag_(tag.empty() ? "shell" : tag), report_(report) {
  window_.beforeMenuCallback = &LiveWindowSelfTest::beforeMenu;
  window_.beforeMenuUserData = this;
}

// Empties the slot, so the window cannot call into a destroyed object.
LiveWindowSelfTest::~LiveWindowSelfTest() {
  window_.beforeMenuCallback = nullptr;
  window_.beforeMenuUserData = nullptr;
}

// Without a report nothing is printed, though check() still counts. A line is cut at 1023
// characters and flushed at once, so it is kept even if the run dies in the next step.
void LiveWindowSelfTest::print(const char* format, ...) {
  if (report_ == nullptr) return;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::fprintf(report_, "%s\n", buffer);
  std::fflush(report_);
}

void LiveWindowSelfTest::check(bool ok, const char* name, const std::string& detail) {
  ++checkCount_;
  if (!ok) ++failureCount_;
  print("%s  %s%s%s", ok ? "ok  " : "FAIL", name, detail.empty() ? "" : "  -- ", detail.c_str());
}

// Leaves both counters alone, so a skipped check is neither passed nor failed in the totals.
void LiveWindowSelfTest::skip(const char* name, const char* reason) { print("skip  %s  -- %s", name, reason); }

// Rebuilds the accessibility nodes on every call, so position and flags are current even after a
// scroll. The first node with the id wins. Label and value are copied into strings, with null as
// empty, and can be kept from one step to the next.
LiveWindowSelfTest::ElementInfo LiveWindowSelfTest::findElement(const char* id) {
  ElementInfo info;
  KLUView* view = window_.view();
  const int count = view ? klu_view_access_build(view) : 0;
  for (int i = 0; i < count; ++i) {
    KLUAccessNode node{};
    if (!klu_view_access_node(view, unsigned(i), &node) || node.idText == nullptr) continue;
    if (std::string(node.idText) != id) continue;
    info.found = true;
    info.node = node;
    info.label = node.label ? node.label : "";
    info.value = node.value ? node.value : "";
    break;
  }
  return info;
}

// The centre in window pixels, which the pointer entries take; x and y are left untouched when the
// element is missing.
bool LiveWindowSelfTest::elementCentre(const char* id, int* x, int* y) {
  const ElementInfo e = findElement(id);
  if (!e.found) return false;
  // Nodes are in unscaled units, so the window's scale is applied before halving. A left edge of
  // 100 and a width of 80 give (100 + 100 + 80) / 2 = 140.
  const PixelRect32 r = toPixelRect(e.node.x, e.node.y, e.node.width, e.node.height, window_.scale());
  *x = (r.x + r.x + r.width) / 2;
  *y = (r.y + r.y + r.height) / 2;
  return true;
}

// The pointer first hovers at the spot without contact, as a real mouse would before its button
// goes down.
void LiveWindowSelfTest::click(int x, int y) {
  window_.onPointer(PointerMessage::update, record(kRecordMouse, kClickPointer, x, y, false));
  window_.onPointer(PointerMessage::down, record(kRecordMouse, kClickPointer, x, y, true));
  window_.onPointer(PointerMessage::up, record(kRecordMouse, kClickPointer, x, y, false));
}

// Presses, holds and lifts one finger as asked, and returns true in every case. The long presses
// seen during the hold are added to savedLongPresses_, which the caller must reset first.
bool LiveWindowSelfTest::touch(int x, int y, bool down, bool up, int holdMs) {
  if (down) window_.onPointer(PointerMessage::down, record(kRecordTouch, 0, x, y, true));
  if (holdMs > 0) {
    // The finger stays while the window's own loop runs its timers.
    const double end = nowSeconds() + holdMs / 1000.0;
    // The dispatch count tells a new event from the one already seen.
    uint32_t seen = window_.eventsDispatched;
    while (nowSeconds() < end) {
      // The contact is repeated about every 50 ms, so a hold of 650 ms sends roughly thirteen
      // updates at an unchanged position.
      window_.onPointer(PointerMessage::update, record(kRecordTouch, 0, x, y, true));
      const double slice = nowSeconds() + 0.05;
      while (nowSeconds() < slice) {
        while (window_.pumpEvent(5)) {
        }
        // lastEvent stays a long press until another event arrives, so it is counted only when the
        // dispatch count has moved; otherwise one press would be counted again on each pass.
        if (window_.eventsDispatched != seen && window_.lastEvent.type == klu::kEventLongPress) ++savedLongPresses_;
        seen = window_.eventsDispatched;
      }
    }
  }
  if (up) window_.onPointer(PointerMessage::up, record(kRecordTouch, 0, x, y, false));
  return true;
}

// Puts down two fingers 60 pixels apart and moves both up in six steps of 10 pixels. Pending
// window events are drained after the first finger lands and after each pair of moves, so the
// gesture arrives in stages.
bool LiveWindowSelfTest::twoFingerPan(int x, int y) {
  window_.onPointer(PointerMessage::down, record(kRecordTouch, 0, x, y, true));
  while (window_.pumpEvent(0)) {
  }
  window_.onPointer(PointerMessage::update, record(kRecordTouch, 0, x, y, true));
  window_.onPointer(PointerMessage::down, record(kRecordTouch, 1, x + 60, y, true));
  for (int i = 1; i <= 6; ++i) {
    window_.onPointer(PointerMessage::update, record(kRecordTouch, 0, x, y - 10 * i, true));
    window_.onPointer(PointerMessage::update, record(kRecordTouch, 1, x + 60, y - 10 * i, true));
    while (window_.pumpEvent(0)) {
    }
  }
  // Both fingers lift where the sixth move left them, 60 pixels above the start, so the release
  // adds no movement.
  window_.onPointer(PointerMessage::up, record(kRecordTouch, 0, x, y - 60, false));
  window_.onPointer(PointerMessage::up, record(kRecordTouch, 1, x + 60, y - 60, false));
  return true;
}

bool LiveWindowSelfTest::penTap(int x, int y) {
  window_.onPointer(PointerMessage::update, record(kRecordPen, 7, x, y, false, kPenPressure));
  window_.onPointer(PointerMessage::down, record(kRecordPen, 7, x, y, true, kPenPressure));
  // Read while the pen is down, because the release that follows may replace the last event.
  penPressure_ = window_.lastEvent.pressure;
  window_.onPointer(PointerMessage::up, record(kRecordPen, 7, x, y, false, kPenPressure));
  window_.onPointer(PointerMessage::leave, record(kRecordPen, 7, x, y, false, kPenPressure));
  return true;
}

// Sends a key's press and release, with its text between them when it has a character. Key down
// and key up share one event record, so they carry the same key, character and digit.
void LiveWindowSelfTest::pressKey(unsigned virtualKey, int character, int digit) {
  WindowEvent e;
  e.kind = WindowEventKind::keyDown;
  e.virtualKey = virtualKey;
  e.character = character;
  e.digit = digit;
  window_.handleEvent(e);
  // The desktop sends a typed key's character as text of its own, between the key's down and up.
  if (character != 0) {
    WindowEvent text;
    text.kind = WindowEventKind::textInput;
    // One byte only, so the character must be plain ASCII.
    text.text = std::string(1, char(character));
    window_.handleEvent(text);
  }
  e.kind = WindowEventKind::keyUp;
  window_.handleEvent(e);
}

// Turns the wheel over a fixed point of the board, 200 by 300 in unscaled units. Negative notches
// scroll down.
void LiveWindowSelfTest::wheel(float notches) {
  window_.onWheel(notches, false, toPixels(200, window_.scale()), toPixels(300, window_.scale()), 0);
}

// Renders the window offscreen to a file such as "shell-dark.png" when no tag was given. Without a
// capture folder it does nothing and counts no check.
void LiveWindowSelfTest::savePicture(const std::string& name) {
  if (captureFolder_.empty()) return;
  std::vector<uint32_t> rgba;
  int w = 0, h = 0;
  const bool rendered = window_.renderOffscreen(&rgba, &w, &h);
  const std::string path = captureFolder_ + "/" + tag_ + "-" + name + ".png";
  const bool written = rendered && writeRgbaPng(path, rgba, w, h);
  check(written, ("picture " + name).c_str(), path + " " + std::to_string(w) + "x" + std::to_string(h));
}

// Takes two pictures by different routes. A refusal of the first is only reported; the second,
// from the display, is a check and fails if the copy or the writing fails.
void LiveWindowSelfTest::saveWindowCaptures(const std::string& name) {
  if (captureFolder_.empty()) return;
  std::vector<uint32_t> rgba;
  int w = 0, h = 0;
  const bool taken = window_.captureWindow(&rgba, &w, &h);
  if (taken) writeRgbaPng(captureFolder_ + "/" + tag_ + "-" + name + "-printwindow.png", rgba, w, h);
  print("info  the window's own picture: %s", taken ? "taken" : "refused");
  std::vector<uint8_t> bgra;
  const bool copied = window_.captureFromDisplay(&bgra, &w, &h, true);
  const std::string path = captureFolder_ + "/" + tag_ + "-" + name + "-screen.png";
  check(copied && writePng(path, bgra, w, h), ("screen picture " + name).c_str(), path);
}

// Only notes the time, since the menu is not open yet when this runs; the choice is made from
// step().
void LiveWindowSelfTest::beforeMenu(void* self) {
  static_cast<LiveWindowSelfTest*>(self)->menuArmedAt_ = nowSeconds();
}

// A time of 0 means no menu is awaited. Once 0.25 s have passed and a menu is drawn, Down and
// Return choose its first item; if none has appeared by 2.5 s, the wait is dropped.
void LiveWindowSelfTest::runMenuTimers() {
  if (menuArmedAt_ <= 0) return;
  const double since = nowSeconds() - menuArmedAt_;
  if (since >= 0.25 && window_.drawnMenuOpen()) {
    // The first item, chosen from the keyboard as a person would.
    window_.onKey(true, kVkDown, 0, 0, 0, false);
    window_.onKey(true, kVkReturn, 0, 0, 0, false);
    menuArmedAt_ = 0;
  } else if (since >= 2.5) {
    if (window_.drawnMenuOpen()) window_.onKey(true, kVkEscape, 0, 0, 0, false);
    menuArmedAt_ = 0;
  }
}

// Runs at most one case per call; false means the window is gone or the test is over, and the
// caller should stop calling.
bool LiveWindowSelfTest::step() {
  if (!window_.hasHandle()) return false;
  // Comes before the delay is tested, so that a menu is answered while the next case is still
  // waiting.
  runMenuTimers();
  if (nextTime_ > nowSeconds()) return true;
  double delay = 0.2;
  const int index = stepIndex_++;
  // Indices 0 to 18 are run; the call after them prints the totals and closes the window.
  if (index > 18) {
    print("done  %d checks, %d failed", checkCount_, failureCount_);
    window_.close();
    return false;
  }
  runStep(index, &delay);
  // Counted from the end of the case, so the time a long touch takes does not shorten the wait
  // after it.
  nextTime_ = nowSeconds() + delay;
  return true;
}

// Carries out one case. A case that leaves the delay alone is followed after the 0.2 s set by
// step().
void LiveWindowSelfTest::runStep(int index, double* delay) {
  const bool dark = window_.dark();
  int x = 0, y = 0;
  switch (index) {
    case 0:
      print("info  renderer: %s%s, scale %.2f, %s", window_.rendererName().c_str(), " (WARP)", window_.scale(),
            dark ? "dark" : "light");
      *delay = 0.6;
      break;
    case 1: {
      KLUView* view = window_.view();
      const int nodes = view ? klu_view_access_build(view) : 0;
      check(nodes > 20, "the kit board's tree is there", std::to_string(nodes) + " elements");
      const ElementInfo run = findElement("kit.button.run");
      check(run.found, "the Run button is found", "");
      // Kept for the next case, which compares it with the label after the click.
      savedLabel_ = run.label;
      savedY_ = run.node.y;
      savePicture(dark ? "dark" : "light");
      saveWindowCaptures("window");
      // The click comes after the pictures, so they show the board untouched.
      if (elementCentre("kit.button.run", &x, &y)) click(x, y);
      *delay = 0.3;
      break;
    }
    case 2: {
      const ElementInfo run = findElement("kit.button.run");
      check(run.label != savedLabel_ && run.label == "Stop", "mouse: a click on Run makes it Stop",
            arrow(savedLabel_, run.label));
      check(window_.lastEvent.pointerKind == 0 && window_.lastEvent.type == klu::kEventPointerUp,
            "mouse: the last event a mouse's up", "");
      savedCount_ = window_.eventsDispatched;
      const bool found = elementCentre("kit.button.run", &x, &y);
      // The touch itself reports true, so this fails only when the button is missing; whether the
      // tap worked is checked in the next case.
      check(found && touch(x, y, true, true, 0), "touch: a contact through the window's touch entry", "");
      *delay = 0.4;
      break;
    }
    case 3: {
      const ElementInfo run = findElement("kit.button.run");
      check(run.label == "Run", "touch: a tap on Stop makes it Run (acts on release)", run.label);
      check(window_.eventsDispatched > savedCount_, "touch: events reached the view",
            std::to_string(window_.eventsDispatched - savedCount_));
      // The flags before the pen's tap; any change in them counts as the toggle.
      savedState_ = findElement("kit.button.grid").node.flags;
      const bool found = elementCentre("kit.button.grid", &x, &y);
      check(found && penTap(x, y), "pen: a tap through the window's pen entry", "");
      *delay = 0.4;
      break;
    }
    case 4: {
      const uint32_t state = findElement("kit.button.grid").node.flags;
      check(state != savedState_, "pen: a tap on Grid toggles it",
            arrow(std::to_string(savedState_), std::to_string(state)));
      check(window_.lastEvent.pointerKind == 2, "pen: events are PENCIL", std::to_string(window_.lastEvent.pointerKind));
      check(penPressure_ > 0.5f && penPressure_ < 0.8f, "pen: pressure 700/1024 reaches the core", fmt(penPressure_));
      savedCount_ = window_.eventsDispatched;
      // Reset before the hold, which adds to it. The check follows in this same case because the
      // hold pumps the window's events itself.
      savedLongPresses_ = 0;
      if (elementCentre("kit.button.share", &x, &y)) touch(x, y, true, true, 650);
      print("info  long press: %u events, the last type %d source %d", window_.eventsDispatched - savedCount_,
            window_.lastEvent.type, window_.lastEvent.pointerKind);
      check(savedLongPresses_ == 1, "touch: a held finger sends LONG_PRESS", std::to_string(savedLongPresses_));
      *delay = 0.3;
      break;
    }
    case 5:
      // Holds the focused element here, not a count of events.
      savedCount_ = uint32_t(klu_view_access_focus(window_.view()));
      pressKey(kVkTab, 0, 0);
      break;
    case 6: {
      const uint32_t focus = uint32_t(klu_view_access_focus(window_.view()));
      check(focus != savedCount_ && focus != 0, "keys: Tab moves the keyboard focus",
            arrow(std::to_string(savedCount_), std::to_string(focus)));
      pressKey(kVk1, '1', '1');
      break;
    }
    case 7: {
      // The press of "1" ends with its key up, so that is the event expected to be last.
      const KLUEvent& e = window_.lastEvent;
      check(e.type == klu::kEventKeyUp && e.digitKey == '1', "keys: the digit row's first key is digit_row '1'",
            "character " + std::to_string(e.character) + ", digit_row " + std::to_string(e.digitKey));
      pressKey(kVkEscape, 0, 0);
      // Measured before the wheel turns; a smaller value in the next case means the board moved
      // up.
      savedY_ = findElement("kit.button.run").node.y;
      wheel(-3);
      *delay = 0.3;
      break;
    }
    case 8: {
      const float now = findElement("kit.button.run").node.y;
      check(savedY_ > now, "wheel: down scrolls the board up", arrow(fmt(savedY_), fmt(now)));
      // Ten notches back against three down, to undo the scroll before the pan is measured.
      wheel(10);
      *delay = 0.3;
      break;
    }
    case 9:
      savedY_ = findElement("kit.button.run").node.y;
      check(twoFingerPan(toPixels(300, window_.scale()), toPixels(400, window_.scale())),
            "touch: two fingers through the window's touch entry", "");
      *delay = 0.3;
      break;
    case 10: {
      const float now = findElement("kit.button.run").node.y;
      // Any change passes; the direction of the pan is not checked.
      check(now != savedY_, "touch: two fingers pan the board", arrow(fmt(savedY_), fmt(now)));
      wheel(10);
      *delay = 0.3;
      break;
    }
    case 11: {
      const ElementInfo field = findElement("kit.field.name");
      if (field.found) klu_view_access_act(window_.view(), int(field.node.id), 0x80);
      // The centre is looked up after the act above, so the click lands where the field lies by
      // then.
      if (elementCentre("kit.field.name", &x, &y)) click(x, y);
      *delay = 0.3;
      break;
    }
    case 12: {
      check(window_.inlineEditOpen(), "field: a click opens the native EDIT", "");
      // Leaves the case early, since the comparison below needs an open edit box.
      if (!window_.inlineEditOpen()) break;
      const ElementInfo field = findElement("kit.field.name");
      const InlineEditBox* box = window_.editBox();
      // Left, top, right and bottom of the field, then of the edit box; each edge of the box may
      // touch the field's edge but not pass it.
      const float fl = field.node.x, ft = field.node.y, fr = fl + field.node.width, fb = ft + field.node.height;
      const float el = box->x(), et = box->y(), er = el + box->width(), eb = et + box->height();
      char detail[160];
      std::snprintf(detail, sizeof detail, "edit %.0f,%.0f-%.0f,%.0f in box %.0f,%.0f-%.0f,%.0f", el, et, er, eb, fl, ft,
                    fr, fb);
      check(el >= fl && er <= fr && et >= ft && eb <= fb, "field: the EDIT sits inside the core's field rect", detail);
      // Selects the old words first, so the new text replaces them; the later check expects the
      // new text and nothing else.
      window_.onKey(true, kVkA, 'a', 0, klu::kModPrimary, false);
      // Mixes ASCII with two-byte and three-byte UTF-8 characters, so a loss in conversion shows
      // in the value read back.
      window_.onText("Kelto \xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC");
      *delay = 0.4;
      break;
    }
    case 13:
      saveWindowCaptures("field-open");
      // Sent only while the edit box is open, so that Return does not reach another part of the
      // window.
      if (window_.inlineEditOpen()) window_.onKey(true, kVkReturn, 0, 0, 0, false);
      *delay = 0.3;
      break;
    case 14: {
      check(!window_.inlineEditOpen(), "field: Return closes the EDIT", "");
      const ElementInfo field = findElement("kit.field.name");
      check(field.value == "Kelto \xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC", "field: Return gives the core the words",
            field.value);
      // The grid's flags before the menu opens, to compare once Show Grid has been chosen.
      savedState_ = findElement("kit.button.grid").node.flags;
      const ElementInfo more = findElement("kit.button.more");
      if (more.found) klu_view_access_act(window_.view(), int(more.node.id), 0x80);
      *delay = 0.3;
      break;
    }
    case 15:
      savedCount_ = uint32_t(window_.menusShown);
      // The one-second wait leaves room for the 0.25 s after which the menu's first item is
      // chosen.
      if (elementCentre("kit.button.more", &x, &y)) click(x, y);
      *delay = 1.0;
      break;
    case 16: {
      check(window_.menusShown != 0, "menu: More opens a context menu", std::to_string(window_.menusShown));
      check(window_.lastMenuRow == 1, "menu: its first item (Show Grid) is chosen", std::to_string(window_.lastMenuRow));
      const uint32_t state = findElement("kit.button.grid").node.flags;
      check(state != savedState_, "menu: Show Grid toggles the grid",
            arrow(std::to_string(savedState_), std::to_string(state)));
      // Switches to the opposite theme, so the next case takes its pictures in the one not yet
      // shown.
      window_.setThemeOverride(dark ? 1 : 2);
      wheel(20);
      *delay = 0.4;
      break;
    }
    case 17:
      // The theme is read afresh for each case, so this name differs from the first picture's and
      // does not overwrite it.
      savePicture(dark ? "dark" : "light");
      saveWindowCaptures(dark ? "window-dark" : "window-light");
      // Drops the override once the pictures are taken.
      window_.setThemeOverride(0);
      skip("title bar: WM_NCHITTEST maps caption, maximize (HTMAXBUTTON), close, minimize, view",
           "the Kit Board window keeps the desktop's own title bar on Linux");
      // Only the variable's presence counts, not its value.
      if (std::getenv("KELTO_SHELL_SELFTEST_DPI") != nullptr)
        skip("dpi: WM_DPICHANGED moves the scale", "the desktop sends no DPI-change message to a window on Linux");
      break;
    // Index 18 ends up here and does nothing, which gives the window one more short wait before
    // the totals.
    default:
      break;
  }
}

}  // namespace klshell
