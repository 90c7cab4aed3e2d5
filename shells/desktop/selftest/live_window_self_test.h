// The window option "--selftest": a visible Kit Board window driven as a
// person would, step by step from the window's loop: clicks, taps, a pen,
// a held finger, keys, the wheel, two fingers, the inline field, a context
// menu and the look, each checked on what reached the UI core. Input goes in
// through the window's own entry points (pointer records, key and wheel
// events), since the desktop has no synthetic touch or pen devices.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "ui/view/access_node.h"

namespace klshell {

class AppWindow;

class LiveWindowSelfTest {
 public:
  LiveWindowSelfTest(AppWindow& window, const std::string& captureFolder, const std::string& tag, FILE* report);
  ~LiveWindowSelfTest();

  // Runs the next step when its time has come; false once the test ended or the window is gone.
  bool step();
  int failureCount() const { return failureCount_; }
  int checkCount() const { return checkCount_; }

  struct ElementInfo {
    bool found = false;
    KLUAccessNode node{};
    std::string label, value;
  };

 private:
  void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void check(bool ok, const char* name, const std::string& detail);
  // A check this desktop can't make: said so, never counted as passed.
  void skip(const char* name, const char* reason);
  ElementInfo findElement(const char* id);
  // The element's centre in window pixels.
  bool elementCentre(const char* id, int* x, int* y);
  void click(int x, int y);
  bool touch(int x, int y, bool down, bool up, int holdMs);
  bool twoFingerPan(int x, int y);
  bool penTap(int x, int y);
  void pressKey(unsigned virtualKey, int character, int digit);
  void wheel(float notches);
  void savePicture(const std::string& name);
  void saveWindowCaptures(const std::string& name);
  // The "timers" the menu hook armed, run from the loop.
  void runMenuTimers();
  static void beforeMenu(void* self);
  void runStep(int index, double* delay);

  AppWindow& window_;
  std::string captureFolder_, tag_;
  FILE* report_;
  int stepIndex_ = 0;
  double nextTime_ = 0;
  int failureCount_ = 0, checkCount_ = 0;
  std::string savedLabel_;
  uint32_t savedState_ = 0;
  float savedY_ = 0;
  uint32_t savedCount_ = 0, savedLongPresses_ = 0;
  float penPressure_ = 0;  // what the pen's press carried to the core
  double menuArmedAt_ = 0;
};

}  // namespace klshell
