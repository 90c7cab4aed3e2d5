// The running game in a window of its own beside the application window, at
// a whole-number magnification of the game's resolution: each frame the
// session is advanced and its picture composited by the game renderer into
// the window's picture (letterboxed in black), and the window's pointer and
// wheel reach the session in scene space, and its keys as the engine's keys.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shells/cpu_render/game_renderer.h"
#include "shells/cpu_render/scene_change.h"
#include "shells/platform/devices/window_sdl.h"
#include "ui/c_interface/game/klu_game_run.h"

namespace klshell {

struct GameWindowOptions {
  bool show = true;
  bool activate = true;
  int x = INT32_MIN, y = INT32_MIN;  // INT32_MIN: the desktop places the window
};

struct SceneRect {
  float left, top, right, bottom;
  bool operator==(const SceneRect&) const = default;
};

// The client size for a game of w x h at the display scale: 3x under 334 wide, 2x under 501, else 1x.
void gameWindowClientSize(int w, int h, float scale, int* width, int* height);
// Where a w x h scene lies in a W x H client: whole magnifications from 1 up, shrunk smoothly below, centred.
SceneRect placeScene(int clientWidth, int clientHeight, int w, int h);

class GameWindow {
 public:
  std::function<void()> onClosed;  // the person closed the window
  // Drawn over each frame's picture (red, green, blue, alpha floats,
  // premultiplied) before it is shown; may be empty.
  std::function<void(std::vector<float>& picture, int width, int height)> overlay;
  uint32_t presents = 0;

  ~GameWindow() { close(); }
  bool create(KLUGame* session, GameRenderer* renderer, const std::string& title, float scale,
              const GameWindowOptions& options, std::string* error = nullptr);
  bool needsRedraw() const;
  // A new frame would show something new: the session's picture is another
  // than the one shown and shows something else, or the window was uncovered
  // or resized since. A new picture that shows what is shown counts as shown.
  bool pictureChanged();
  // Advances the session to `now` and draws and shows a frame.
  void frame(double now);
  // Composites the picture into a picture of `width` x `height`, letterboxed in black.
  void draw(std::vector<float>* target, int width, int height);
  // Hands an event to the session in scene space; true when the game took it.
  bool handleEvent(const KLUEvent& event);
  // A key pressed or released in the window: Ctrl+W closes it, modifier keys
  // alone are not sent, every other key goes to the session; true when handled.
  bool onKey(const WindowEvent& key);
  // Answers the window's pending events; false when none came.
  bool pumpEvent(int timeoutMs);
  // One event of this window, taken from the queue by whichever window read it.
  void handleWindowEvent(const WindowEvent& e);
  uint32_t windowId() const { return window_.id(); }
  void detach();
  void close();
  bool open() const { return window_.isOpen(); }
  bool shownOnScreen() const { return window_.isShown(); }
  const SceneRect& sceneRect() const { return scene_; }
  unsigned long x11Window() const { return window_.x11Window(); }
  // The last frame's picture as blue, green, red, alpha bytes.
  const std::vector<uint8_t>& shown() const { return upload_; }

 private:
  // The picture composited over what the target holds inside `clip` (its letterbox is left as it is).
  void compose(std::vector<float>* target, int width, int height, const PixelRect& clip);
  // The window pixels the session's picture changes against the one composited last.
  PixelRect changedPixels(int width, int height);

  KLUGame* session_ = nullptr;
  GameRenderer* renderer_ = nullptr;
  SdlWindow window_;
  std::vector<float> target_;
  std::vector<uint8_t> upload_;
  SceneRect scene_{0, 0, 0, 0};
  uint32_t lastSerial_ = 0;
  PictureContent shownContent_;
  ShownScene shown_;
  bool closing_ = false, leftDown_ = false;
  bool overlaid_ = false;  // the last frame's overlay drew into the target
};

}  // namespace klshell
