// The desktop window on SDL2: opening and closing it, showing a picture the
// CPU renderer drew (through a streaming texture), reading back what it
// shows, waiting for its events without spinning, its own caption through
// the hit test, timers, posted application messages, dropped files, text
// input and links.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shells/platform/devices/desktop_key.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace klshell {
class PenReader;
}

namespace klshell {

struct WindowSetup {
  std::string title;
  int x = INT32_MIN, y = INT32_MIN;  // pixels; INT32_MIN lets the desktop place the window
  int width = 0, height = 0;         // pixels
  bool show = true;
  bool activate = true;  // take the keyboard focus when shown
  bool readPen = false;  // pens over the window arrive as pen events (X11 with a pen only)
};

enum class WindowEventKind : uint8_t {
  none,
  closeRequested,  // the person closed the window, or the program was asked to quit
  resized,         // the size in pixels changed
  exposed,         // the desktop lost what the window showed
  wheel,
  pointerMove,
  pointerDown,
  pointerUp,
  keyDown,
  keyUp,
  wake,  // another thread asked the window thread to look at its work
  other,
  pointerLeft,   // the pointer left the window
  textInput,     // text typed or committed by the input method
  textEditing,   // the input method's composition so far; x its cursor, y the selected length (code points)
  fingerDown,    // touch; x, y in pixels, fingerId
  fingerMove,
  fingerUp,
  dropFile,      // text holds the dropped file's path
  timer,         // timerId fired
  appMessage,    // message (1..40) and wParam posted with postMessage
  focusGained,
  focusLost,
  penDown,  // a pen's tip touched; x, y in pixels, fingerId the pen, inContact, barrel, eraser, pressure
  penMove,
  penUp,
  displayChanged,  // the window moved to another display; x is that display's DPI
};

struct WindowEvent {
  WindowEventKind kind = WindowEventKind::none;
  int x = 0, y = 0;          // pointer position in pixels
  float deltaX = 0, deltaY = 0;  // wheel steps
  int button = 0;
  // Keys: the Windows virtual-key number the key stands for (0 for none), the
  // character it types in the layout with Shift and Caps Lock applied (0 for
  // none), the top-row digit its place gives ('0' to '9', else 0) and the
  // modifiers held (Shift 1, Windows 2, Alt 4, Ctrl 8; AltGr leaves only Shift and Windows).
  unsigned virtualKey = 0;
  int character = 0;
  int digit = 0;
  unsigned modifiers = 0;
  bool repeat = false;  // a key held down
  DesktopKey desktopKey;  // keyDown, keyUp: the key as the X server told it
  std::string text;     // textInput, textEditing, dropFile
  int64_t fingerId = 0;  // the finger, or the pen's device
  float pressure = 0;    // 0..1
  bool inContact = false, barrel = false, eraser = false;  // pens
  int timerId = 0;
  int message = 0;
  int64_t wParam = 0;
  uint32_t windowId = 0;  // the window the event is for; 0 for the thread's own events
};

// What a point of the window is to the desktop: the window's own caption bar
// lets the person drag the window there and resize it at its top edge.
enum class HitArea : uint8_t { client, caption, resizeTop };

// The highest application message number postMessage takes.
inline constexpr int kLastAppMessage = 40;

// The modifier bits of a key or pointer event (AltGr counts as neither Ctrl nor Alt).
unsigned modifierBits(bool shift, bool ctrl, bool alt, bool windows, bool altGr);
// The modifier bits of the keys held now, as the keyboard events so far left them.
unsigned heldModifiers();

// Opens a link or a file:// address with the desktop's handler (xdg-open); false when it could not start.
bool openUrl(const std::string& url);

class SdlWindow {
 public:
  SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  // False with the error text when the video system, the window or its renderer cannot be made.
  bool open(const WindowSetup& setup, std::string* error);
  void close();
  // Wakes the window thread's wait with a wake event; any thread may call it
  // once the first window opened.
  static void wake();
  // Shuts SDL down at the end of the process, once every window is closed.
  static void shutDown();
  bool isOpen() const { return window_ != nullptr; }
  // The desktop shows the window (it was shown and is not hidden).
  bool isShown() const;
  // The desktop's number for the window, which its events carry; 0 when closed.
  uint32_t id() const;

  // The title the desktop shows for the window (task bar, window list).
  void setTitle(const std::string& title);
  std::string title() const;
  // Sets the size in pixels.
  void resize(int width, int height);
  // The smallest size in pixels the person can drag the window to.
  void setMinimumSize(int width, int height);
  // That smallest size as the window holds it; zero without a window.
  void minimumSize(int* width, int* height) const;
  void show();
  // Shows straight 0xRRGGBBAA pixels, row by row, of the window's pixel size.
  bool present(const std::vector<uint32_t>& rgba, int width, int height);
  // Replaces one rectangle of the streaming texture (of the window's pixel size)
  // with blue, green, red, alpha rows `pitch` bytes apart; presentTexture() puts it on screen.
  bool updateRect(int width, int height, int left, int top, int rectWidth, int rectHeight, const uint8_t* bgra,
                  int pitch);
  // Shows the texture as it now stands.
  bool presentTexture();
  // The X11 window behind this one; 0 on other video drivers.
  unsigned long x11Window() const;
  // What the window shows now, as straight 0xRRGGBBAA pixels.
  bool capture(std::vector<uint32_t>* rgba, int* width, int* height);
  // Waits up to timeoutMs (negative: until an event) for one event; false when none came.
  bool waitEvent(int timeoutMs, WindowEvent* out);
  // On the window thread: takes in what the desktop holds for the windows;
  // whether a key, text or pointer event waits in the queue.
  static bool inputWaiting();
  // Posts application message `message` (1..kLastAppMessage) to the window
  // thread's queue; any thread may call it. False when it could not be queued.
  static bool postMessage(int message, int64_t wParam);
  // A timer that posts a timer event with `id` after `ms` milliseconds (and
  // every `ms` when repeating); starting an id again restarts it.
  bool startTimer(int id, int ms, bool repeat);
  void stopTimer(int id);
  bool timerRunning(int id) const;
  // The window draws its own caption: no desktop frame, and `test` says where
  // the person may drag the window (points in pixels of the client area).
  void setOwnCaption(std::function<HitArea(int x, int y)> test);
  HitArea hitTest(int x, int y) const { return hitTest_ ? hitTest_(x, y) : HitArea::client; }
  void minimize();
  void maximize();
  void restore();
  bool isMaximized() const;
  void raise();
  // Text input (and the input method) on, with the caret's rectangle in pixels.
  void startTextInput(int x, int y, int width, int height);
  void stopTextInput();
  // The pointer's shape over the window: 1 and 5 the hand, 2 the text beam,
  // 3 left-right, 4 up-down, 6 four ways, 7 the cross, anything else the arrow.
  void setCursor(int shape);
  void pixelSize(int* width, int* height) const;
  // The top-left of the window's content on the screen.
  void screenPosition(int* x, int* y) const;
  // Horizontal dots per inch of the window's display; 96 when unknown.
  float displayDpi() const;
  // The refresh rate of the window's display in hertz; 0 when unknown.
  double refreshRate() const;
  // The renderer's description, such as "CPU renderer into an SDL texture (software, x11)".
  std::string rendererName() const;

 private:
  SDL_Window* window_ = nullptr;
  std::string title_;  // set by setTitle; SDL's own until then
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool ensureTexture(int width, int height);
  // Shows only the places updateRect changed since the last present; false
  // when the renderer cannot (it keeps no window pixels of its own).
  bool presentChanged();
  bool videoHeld_ = false;
  int textureWidth_ = 0, textureHeight_ = 0;
  std::vector<uint32_t> upload_;
  std::vector<SDL_Rect> changed_;  // updated since the last present
  std::function<HitArea(int, int)> hitTest_;
  int cursorShape_ = 0;
  struct Timer {
    int id;
    int sdlId;
    int ms;
    bool repeat;
  };
  std::vector<Timer> timers_;
  std::unique_ptr<PenReader> pen_;
  uint32_t lastPenMs_ = 0;  // when the last pen event was queued
  DesktopKey lastDesktopKey_;  // the X server's last key, told just before SDL's own event of it
};

}  // namespace klshell
