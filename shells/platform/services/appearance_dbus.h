// What the desktop says about its look, read from the freedesktop settings
// portal over the session bus: the colour scheme and the accent colour.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

struct DBusConnection;

namespace klshell {

struct DesktopAppearance {
  bool answered = false;  // a settings portal answered
  bool dark = false;      // color-scheme 1 (prefer dark)
  bool hasAccent = false;
  uint32_t accent = 0;  // 0xRRGGBBFF
};

// Asks the portal, waiting at most timeoutMs for each answer.
DesktopAppearance readDesktopAppearance(int timeoutMs);

// Listens on the session bus for the portal's word that the appearance
// changed, and calls `changed` from its own thread when it comes.
class AppearanceWatcher {
 public:
  AppearanceWatcher() = default;
  AppearanceWatcher(const AppearanceWatcher&) = delete;
  AppearanceWatcher& operator=(const AppearanceWatcher&) = delete;
  ~AppearanceWatcher() { stop(); }
  // False when there is no session bus.
  bool start(std::function<void()> changed);
  void stop();

 private:
  DBusConnection* bus_ = nullptr;
  std::function<void()> changed_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace klshell
