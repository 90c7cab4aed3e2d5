// The application window as far as it is built: an SDL window sized from the
// options in points, the look applied, and the UI kit board drawn by the CPU
// renderer frame by frame on demand. The home view, the project session and
// the window's input follow in later steps.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/desktop/instance_channel.h"
#include "shells/desktop/look.h"
#include "shells/desktop/settings_file.h"
#include "shells/desktop/window_options.h"
#include "shells/platform/appearance_dbus.h"
#include "shells/platform/window_sdl.h"

namespace klu {
class KitBoardView;
}

namespace klshell {

// Pixels per point for a display of that DPI when the options fix none.
float automaticScale(float dpi);

class AppWindow {
 public:
  explicit AppWindow(const WindowOptions& options);
  ~AppWindow();
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;

  // Opens the window and its renderer; false with the reason when either cannot be made.
  bool create(std::string* error);
  bool hasHandle() const { return window_.isOpen(); }
  bool wantsFrame();
  void renderFrame();
  // The shown frame drawn again into a picture of its own.
  bool renderOffscreen(std::vector<uint32_t>* rgba, int* width, int* height);
  // What the window shows on the screen.
  bool captureWindow(std::vector<uint32_t>* rgba, int* width, int* height);
  // Waits up to timeoutMs (negative: until one comes) for an event and handles it; false when none came.
  bool pumpEvent(int timeoutMs);
  // The window closes and the loop that runs it ends.
  void close();
  // What the window answers the single-instance channel. Until the window opens
  // projects it shows none and has no library to open one with, so it takes none.
  InstanceChannel::Handler instanceHandler();
  // The channel whose requests the window answers when it is woken.
  void setInstanceChannel(InstanceChannel* channel) { channel_ = channel; }
  // The QA channel whose commands the window runs when it is woken.
  void setQaChannel(ChannelServer* qa) { qa_ = qa; }
  void requestFrame() { damaged_ = true; }
  // The window counts as focused whatever the desktop says.
  void setFocusOverride(bool on);
  bool focusOverride() const { return focusOverride_; }

  // "home", "app" or "kit": what the window shows.
  const char* showing() const { return "kit"; }
  unsigned paneCount() const { return 0; }
  std::string rendererName() const { return window_.rendererName(); }
  float scale() const { return scale_; }
  const Look& look() const { return look_; }
  void applyLook();

 private:
  void layoutToWindow();

  WindowOptions options_;
  InstanceChannel* channel_ = nullptr;
  ChannelServer* qa_ = nullptr;
  bool focusOverride_ = false;
  SdlWindow window_;
  std::unique_ptr<klu::KitBoardView> kit_;
  CpuRenderer renderer_;
  Look look_;
  SettingsFile settings_;
  // The desktop's word that its look changed, taken in on the window thread.
  std::atomic<bool> lookChanged_{false};
  AppearanceWatcher appearance_;
  bool dark_ = false;
  float scale_ = 1;
  bool damaged_ = true;
  uint64_t startMs_ = 0;
};

}  // namespace klshell
