// The desktop window on SDL2: opening and closing it, showing a picture the
// CPU renderer drew (through a streaming texture), reading back what it
// shows, and waiting for its events without spinning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace klshell {

struct WindowSetup {
  std::string title;
  int x = INT32_MIN, y = INT32_MIN;  // pixels; INT32_MIN lets the desktop place the window
  int width = 0, height = 0;         // pixels
  bool show = true;
  bool activate = true;  // take the keyboard focus when shown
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
};

// The modifier bits of a key or pointer event (AltGr counts as neither Ctrl nor Alt).
unsigned modifierBits(bool shift, bool ctrl, bool alt, bool windows, bool altGr);

// A message box with the caption and an error icon, owned by no window; false when none could be shown.
bool showErrorBox(const char* caption, const char* text);

class SdlWindow {
 public:
  SdlWindow() = default;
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

  // Sets the size in pixels.
  void resize(int width, int height);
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
  void pixelSize(int* width, int* height) const;
  // Horizontal dots per inch of the window's display; 96 when unknown.
  float displayDpi() const;
  // The renderer's description, such as "CPU renderer into an SDL texture (software, x11)".
  std::string rendererName() const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool ensureTexture(int width, int height);
  bool videoHeld_ = false;
  int textureWidth_ = 0, textureHeight_ = 0;
  std::vector<uint32_t> upload_;
};

}  // namespace klshell
