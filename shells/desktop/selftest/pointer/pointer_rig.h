// The pointer self-test's rig: a hidden application window over a copy of a
// snippet project, the program's clock pinned and moved only by the rig,
// synthetic fingers, pens and mouse clicks handed to the window's own input
// entry as the desktop's events would arrive, frames advanced under the
// pinned clock, and pictures of the window.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/c_interface/klu_handles.h"

#include "shells/desktop/input/touch_keyboard.h"

namespace klshell {

class AppWindow;
struct PaneSpot;

struct PointerRig {
  std::unique_ptr<AppWindow> window;
  FILE* out = nullptr;
  std::string folder;
  int failures = 0;
  int checks = 0;
  double clock = 0;
  // The touch keyboard's show and hide requests, counted in place of the system's.
  unsigned keyboardAsked = 0;
  unsigned keyboardPutAway = 0;
  // The pane rectangle and the vertical line a two-finger drag runs on.
  float dragX = 0, dragTop = 0, dragHeight = 0;
  // The part of a picture that cropPixels cuts out, in pixels: columns x0 up to x1, rows y0 up to y1.
  int cropX0 = 0, cropY0 = 0, cropX1 = 0, cropY1 = 0;
  // The width of the last picture taken (0 before any).
  int pictureWidth = 0;

  PointerRig();
  ~PointerRig();

  void check(const std::string& name, bool ok, const std::string& detail = std::string());
  void info(const std::string& text);
  // Each frame: the window's waiting events handled, the clock 1/60 s on, one frame drawn.
  void advance(int frames);
  // One finger's frame (0 press, 1 move, 2 lift) at a point of the client area.
  void finger(int step, long id, float x, float y);
  void fingerTap(long id, float x, float y);
  // Finger 4401 presses at (x, y), moves there by (dx, dy) in six even steps and lifts.
  void fingerStroke(float x, float y, float dx, float dy);
  // Hover, press and release of the mouse's first button.
  void mouseClick(float x, float y);
  // Hover, press at 700 / 1024, release, out of range.
  void penTap(float x, float y);
  // One frame of the pen 4300 at a point, with its pressure (0..1) and its barrel button.
  enum class PenStep { hover, press, drag, release, outOfRange };
  void pen(PenStep step, float x, float y, float pressure = 0, bool barrel = false);
  // Fingers 4401 and 4402 press 40 points either side of the drag line at dragTop +
  // yFraction x dragHeight, move by travel in steps, rest holdSeconds and lift. With
  // phases, after each move and lift the phase of a SCROLL sent last is appended ("?BCE").
  // firstLifted runs between the two lifts: the glide starts at the first and the window
  // takes a frame at each lift, so a reading after the second already holds 1/120 s of glide.
  void twoFingerDrag(float yFraction, float travel, int steps, double holdSeconds, std::string* phases = nullptr,
                     const std::function<void()>& firstLifted = {});
  // The clock on by that much, pinned.
  void rest(double seconds) { tick(seconds); }
  // One wheel notch towards the person at a point.
  void wheelNotch(float x, float y);
  // A picture of the window's frame as "pointer-<name>.png", with its check line.
  bool picture(const std::string& name);
  // The same, keeping the picture's pixels (red, green, blue, alpha; rows from the top).
  bool picture(const std::string& name, std::vector<uint32_t>* pixels);
  // The crop rectangle's pixels of a picture as wide as the last one, row after row, clipped to it.
  std::vector<uint32_t> cropPixels(const std::vector<uint32_t>& picture) const;
  // The first shown pane of that view kind with a width; false when none.
  bool pane(int viewKind, PaneSpot* out) const;
  // The smallest top of the shown panes.
  float panesTop() const;
  // The largest bottom of the shown panes (0 without any).
  float panesBottom() const;

 private:
  void tick(double seconds);
};

// The touch keyboard's requests counted, the system never asked.
class CountingKeyboardPane final : public InputPaneWatcher {
 public:
  CountingKeyboardPane(unsigned* asked, unsigned* putAway) : asked_(asked), putAway_(putAway) {}
  bool tryShow() override {
    ++*asked_;
    return true;
  }
  bool tryHide() override {
    ++*putAway_;
    return true;
  }

 private:
  unsigned* asked_;
  unsigned* putAway_;
};

// "%.3f".
std::string formatFixed3(float value);

// The PNG of the picture a view edits; empty when it edits none.
std::vector<uint8_t> editedImagePng(KLUView* view);

}  // namespace klshell
