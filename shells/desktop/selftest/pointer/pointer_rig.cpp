/*
 * Feeds made-up input straight into the window's handleEvent and steps a pinned clock, so that
 * speeds and glides don't depend on how fast the machine runs. The input helpers take points,
 * convert them to pixels with the window's scale and, except for the wheel, move the clock 1/120 s
 * before each event. They draw nothing themselves: advance handles waiting events and renders, at
 * 1/60 s a frame. The window and the output file must be set before these are used.
 */
#include "shells/desktop/selftest/pointer/pointer_rig.h"

#include <algorithm>
#include <cfloat>
#include <vector>

#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/base/scale.h"
#include "shells/desktop/selftest/picture_files.h"
#include "shells/desktop/window/app_window.h"
#include "ui/c_interface/editors/klu_sprite.h"

namespace klshell {
namespace {

constexpr double kFrame = 1.0 / 60, kPointerFrame = 1.0 / 120;
constexpr long kPen = 4300;

}  // namespace

// Defined here, where AppWindow is a complete type: the header only declares it, and destroying
// the unique_ptr needs the full definition.
PointerRig::PointerRig() = default;
PointerRig::~PointerRig() = default;

std::string formatFixed3(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", double(value));
  return text;
}

void PointerRig::check(const std::string& name, bool ok, const std::string& detail) {
  ++checks;
  if (!ok) ++failures;
  std::fprintf(out, "%s %s%s%s\n", ok ? "ok  " : "FAIL", name.c_str(), detail.empty() ? "" : ": ", detail.c_str());
  std::fflush(out);
}

void PointerRig::info(const std::string& text) {
  std::fprintf(out, "info %s\n", text.c_str());
  std::fflush(out);
}

void PointerRig::tick(double seconds) {
  clock += seconds;
  setClockOverride(clock);
}

// Waiting events are handled before the clock moves, so they still see the old time; the last loop
// takes what the final frame left behind. The handle is tested again each time because an event
// may close the window, which ends the run early.
void PointerRig::advance(int frames) {
  for (int i = 0; i < frames && window->hasHandle(); ++i) {
    while (window->pumpEvent(0)) {
    }
    tick(kFrame);
    window->renderFrame();
  }
  while (window->hasHandle() && window->pumpEvent(0)) {
  }
}

void PointerRig::finger(int step, long id, float x, float y) {
  tick(kPointerFrame);
  WindowEvent e;
  e.kind = step == 0 ? WindowEventKind::fingerDown : step == 1 ? WindowEventKind::fingerMove : WindowEventKind::fingerUp;
  e.x = toPixels(x, window->scale());
  e.y = toPixels(y, window->scale());
  e.fingerId = id;
  e.pressure = 0.5f;
  window->handleEvent(e);
}

void PointerRig::fingerTap(long id, float x, float y) {
  finger(0, id, x, y);
  finger(2, id, x, y);
}

void PointerRig::fingerStroke(float x, float y, float dx, float dy) {
  constexpr long kFirst = 4401;
  finger(0, kFirst, x, y);
  for (int k = 1; k <= 6; ++k) finger(1, kFirst, x + float(k) * dx / 6, y + float(k) * dy / 6);
  finger(2, kFirst, x + dx, y + dy);
}

// Each step moves both fingers, and each move takes 1/120 s, so a step lasts 1/60 s: -120 points
// in 6 steps is 20 points a step, or 1200 points a second. Without a hold the fingers lift at that
// speed.
void PointerRig::twoFingerDrag(float yFraction, float travel, int steps, double holdSeconds, std::string* phases,
                               const std::function<void()>& firstLifted) {
  constexpr long kFirst = 4401, kSecond = 4402;
  const float y0 = dragTop + yFraction * dragHeight;
  uint32_t seen = window->eventsSent;
  // Compares the count of sent events with the one last seen, so a move that sent nothing adds no
  // letter, and several events from one move add one letter at most. Phases 1, 2 and 3 give B, C
  // and E; any other gives a question mark.
  auto look = [&] {
    if (!phases) return;
    const KLUEvent& e = window->lastEvent;
    if (window->eventsSent != seen && e.type == klu::kEventScroll)
      phases->push_back(e.scrollPhase >= 0 && e.scrollPhase <= 3 ? "?BCE"[e.scrollPhase] : '?');
    seen = window->eventsSent;
  };
  finger(0, kFirst, dragX - 40, y0);
  finger(0, kSecond, dragX + 40, y0);
  seen = window->eventsSent;
  for (int i = 1; i <= steps; ++i) {
    const float y = y0 + float(i) * travel / float(steps);
    finger(1, kFirst, dragX - 40, y);
    look();
    finger(1, kSecond, dragX + 40, y);
    look();
  }
  if (holdSeconds > 0) tick(holdSeconds);
  finger(2, kFirst, dragX - 40, y0 + travel);
  look();
  if (firstLifted) firstLifted();
  finger(2, kSecond, dragX + 40, y0 + travel);
  look();
}

void PointerRig::mouseClick(float x, float y) {
  const WindowEventKind kinds[] = {WindowEventKind::pointerMove, WindowEventKind::pointerDown,
                                   WindowEventKind::pointerUp};
  for (WindowEventKind kind : kinds) {
    tick(kPointerFrame);
    WindowEvent e;
    e.kind = kind;
    e.x = toPixels(x, window->scale());
    e.y = toPixels(y, window->scale());
    e.button = kind == WindowEventKind::pointerMove ? 0 : 1;
    window->handleEvent(e);
  }
}

void PointerRig::penTap(float x, float y) {
  pen(PenStep::hover, x, y);
  pen(PenStep::press, x, y, 700.0f / 1024);
  pen(PenStep::release, x, y);
  pen(PenStep::outOfRange, x, y);
}

// Hover and drag both go out as penMove, and inContact tells them apart. Going out of range
// carries no position, id or pressure.
void PointerRig::pen(PenStep step, float x, float y, float pressure, bool barrel) {
  tick(kPointerFrame);
  WindowEvent e;
  // Out of range: the pointer leaves the window.
  e.kind = step == PenStep::outOfRange ? WindowEventKind::pointerLeft
           : step == PenStep::press    ? WindowEventKind::penDown
           : step == PenStep::release  ? WindowEventKind::penUp
                                       : WindowEventKind::penMove;
  if (step != PenStep::outOfRange) {
    e.x = toPixels(x, window->scale());
    e.y = toPixels(y, window->scale());
    e.fingerId = kPen;
    e.inContact = step == PenStep::press || step == PenStep::drag;
    e.pressure = pressure;
    e.barrel = barrel;
  }
  window->handleEvent(e);
}

// Unlike the other input helpers this leaves the clock alone, so a reading straight after the
// notch contains no glide time.
void PointerRig::wheelNotch(float x, float y) {
  WindowEvent e;
  e.kind = WindowEventKind::wheel;
  e.x = toPixels(x, window->scale());
  e.y = toPixels(y, window->scale());
  e.deltaY = -1;
  window->handleEvent(e);
}

bool PointerRig::picture(const std::string& name) {
  std::vector<uint32_t> pixels;
  return picture(name, &pixels);
}

// Runs four frames first, which moves the clock by 4/60 s, so anything animated goes on meanwhile.
// A failed render sets pictureWidth to 0, and cropPixels then returns nothing.
bool PointerRig::picture(const std::string& name, std::vector<uint32_t>* pixels) {
  advance(4);
  pixels->clear();
  int width = 0, height = 0;
  const std::string path = folder + "/pointer-" + name + ".png";
  const bool rendered = window->renderOffscreen(pixels, &width, &height);
  pictureWidth = rendered ? width : 0;
  const bool ok = rendered && writeRgbaPng(path, *pixels, width, height);
  check("picture " + name, ok, path);
  return ok;
}

std::vector<uint32_t> PointerRig::cropPixels(const std::vector<uint32_t>& picture) const {
  std::vector<uint32_t> out;
  if (pictureWidth <= 0) return out;
  const int height = int(picture.size() / size_t(pictureWidth));
  const int x0 = std::max(cropX0, 0), x1 = std::min(cropX1, pictureWidth);
  const int y0 = std::max(cropY0, 0), y1 = std::min(cropY1, height);
  // The two column bounds are clamped separately, so a crop wholly outside the picture can leave
  // x0 past x1; the test keeps such a reversed range out of insert.
  for (int y = y0; y < y1 && x0 < x1; ++y) {
    const auto row = picture.begin() + long(y) * pictureWidth;
    out.insert(out.end(), row + x0, row + x1);
  }
  return out;
}

// The first call, without a buffer, gives the size and the second fills it. If the second reports
// another size the result is emptied, so a caller never gets a partial PNG.
std::vector<uint8_t> editedImagePng(KLUView* view) {
  std::vector<uint8_t> png(view ? klu_view_image_png(view, nullptr, 0) : 0);
  if (!png.empty() && klu_view_image_png(view, reinterpret_cast<char*>(png.data()), unsigned(png.size())) != png.size())
    png.clear();
  return png;
}

bool PointerRig::pane(int viewKind, PaneSpot* out) const {
  WindowProject* project = window->project();
  PaneSpot spot;
  for (int i = 0; project && project->paneAt(i, &spot); ++i) {
    if (spot.viewKind == viewKind && spot.shown && spot.width > 0) {
      *out = spot;
      return true;
    }
  }
  return false;
}

// Gives FLT_MAX when no pane is shown, unlike panesBottom, which gives 0.
float PointerRig::panesTop() const {
  WindowProject* project = window->project();
  float top = FLT_MAX;
  PaneSpot spot;
  for (int i = 0; project && project->paneAt(i, &spot); ++i)
    if (spot.shown && spot.y < top) top = spot.y;
  return top;
}

float PointerRig::panesBottom() const {
  WindowProject* project = window->project();
  float bottom = 0;
  PaneSpot spot;
  for (int i = 0; project && project->paneAt(i, &spot); ++i)
    if (spot.shown && spot.y + spot.height > bottom) bottom = spot.y + spot.height;
  return bottom;
}

}  // namespace klshell
