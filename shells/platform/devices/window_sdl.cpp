#include "shells/platform/devices/window_sdl.h"

#include "shells/platform/devices/pen_xinput.h"
#include "shells/platform/processes/program_run.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace klshell {
namespace {

// The event types of the window thread's own queue, registered with the
// first window as one block: wake-ups, then timers, then one type for each
// application message 1..kLastAppMessage, then pens.
std::atomic<uint32_t> gWakeEvent{0};
uint32_t timerEventType() { return gWakeEvent + 1; }
uint32_t messageEventType(int message) { return gWakeEvent + 1 + uint32_t(message); }
uint32_t penEventType() { return messageEventType(kLastAppMessage) + 1; }
bool isOurEvent(uint32_t type) { return gWakeEvent != 0 && type >= gWakeEvent && type <= penEventType(); }

Uint32 timerFired(Uint32 interval, void* param) {
  SDL_Event e{};
  e.type = timerEventType();
  const intptr_t packed = reinterpret_cast<intptr_t>(param);
  e.user.code = int(packed & 0xFFFF);
  SDL_PushEvent(&e);
  return (packed >> 16) != 0 ? interval : 0;
}

SDL_HitTestResult hitTestCallback(SDL_Window*, const SDL_Point* point, void* data) {
  auto* window = static_cast<const SdlWindow*>(data);
  switch (window->hitTest(point->x, point->y)) {
    case HitArea::caption: return SDL_HITTEST_DRAGGABLE;
    case HitArea::resizeTop: return SDL_HITTEST_RESIZE_TOP;
    default: return SDL_HITTEST_NORMAL;
  }
}

// Xlib's error handler carries no context of ours: the handler it had before.
XErrorHandler gEarlierXErrorHandler = nullptr;

// A request about a window that went away meanwhile (one of ours just
// closed, or another program's) fails with BadWindow or BadDrawable, which
// Xlib's own handler answers by ending the program, unsaved work and all.
// Every other error goes on to the handler before.
int forgiveGoneWindows(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow || e->error_code == BadDrawable) return 0;
  return gEarlierXErrorHandler ? gEarlierXErrorHandler(display, e) : 0;
}

bool gForgivingGoneWindows = false;

// Set before SDL's video starts, so that the handler SDL keeps and puts back
// when its video stops, before it closes its connections and reads the errors
// still pending there, is this one; and again after, over SDL's own. The
// handler before is the one found first: SDL's chains back to this one.
void forgiveErrorsAboutGoneWindows() {
  const XErrorHandler earlier = XSetErrorHandler(forgiveGoneWindows);
  if (!gForgivingGoneWindows && earlier != forgiveGoneWindows) gEarlierXErrorHandler = earlier;
  gForgivingGoneWindows = true;
}

// SDL puts back the handler it found when its video stops, while a wake-up
// from another thread may still be on its way to the window just destroyed.
void keepForgivingGoneWindows() {
  if (gForgivingGoneWindows) XSetErrorHandler(forgiveGoneWindows);
}

// What the keyboard layout makes of the right Alt key, read from the X
// server's keymap: AltGr (the third level, ISO_Level3_Shift or Mode_switch)
// on de, fr or pl, plain Alt on us. SDL reports both as right Alt. One
// keyboard serves the process, so one answer holds for all its windows.
std::atomic<bool> gRightAltIsAltGr{false};

void readRightAlt(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  // The server's keymap as it is now, not the copy Xlib kept from before a layout change.
  XkbDescPtr keymap = XkbGetMap(display, XkbKeySymsMask, XkbUseCoreKbd);
  if (keymap == nullptr) return;
  XkbStateRec state{};
  if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) state.group = 0;
  // The right Alt key of the evdev and of the older xfree86 keycodes.
  bool altGr = false;
  for (int code : {108, 113}) {
    if (code < keymap->min_key_code || code > keymap->max_key_code || XkbKeyNumGroups(keymap, code) == 0) continue;
    const int group = state.group < XkbKeyNumGroups(keymap, code) ? state.group : 0;
    const KeySym sym = XkbKeySymEntry(keymap, code, 0, group);
    if (sym != XK_ISO_Level3_Shift && sym != XK_Mode_switch && sym != XK_Alt_R) continue;
    altGr = sym != XK_Alt_R;
    break;
  }
  XkbFreeKeyboard(keymap, 0, True);
  gRightAltIsAltGr = altGr;
}

uint32_t straightToArgb(uint32_t rgba) { return (rgba >> 8) | (rgba << 24); }

uint32_t argbToStraight(uint32_t argb) { return (argb << 8) | (argb >> 24); }

}  // namespace

SdlWindow::SdlWindow() = default;
SdlWindow::~SdlWindow() { close(); }

bool SdlWindow::open(const WindowSetup& setup, std::string* error) {
  close();
  // The CPU renderer draws every pixel; SDL only shows them, which its software
  // renderer does without starting a GPU driver (and so starts fastest).
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  forgiveErrorsAboutGoneWindows();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  videoHeld_ = true;
  forgiveErrorsAboutGoneWindows();
  if (gWakeEvent == 0) {
    uint32_t type = SDL_RegisterEvents(3 + kLastAppMessage);
    if (type != uint32_t(-1)) gWakeEvent = type;
  }
  // A drop reaches the window as files, never as text.
  SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
  SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
  // The X server's own key events come first, so a screen reader hears each key by its X code and symbol.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, setup.activate ? "0" : "1");
  // The click that brings the window forward also places the caret where it lands.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  int x = setup.x == INT_MIN ? int(SDL_WINDOWPOS_UNDEFINED) : setup.x;
  int y = setup.y == INT_MIN ? int(SDL_WINDOWPOS_UNDEFINED) : setup.y;
  Uint32 flags = SDL_WINDOW_RESIZABLE | (setup.show ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  window_ = SDL_CreateWindow(setup.title.c_str(), x, y, setup.width, setup.height, flags);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    if (error) *error = SDL_GetError();
    close();
    return false;
  }
  readRightAlt(window_);
  if (setup.readPen) {
    pen_ = std::make_unique<PenReader>();
    if (!pen_->start(window_, penEventType())) pen_.reset();
  }
  return true;
}

void SdlWindow::setTitle(const std::string& title) {
  if (window_ == nullptr) return;
  title_ = title;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) {
    SDL_SetWindowTitle(window_, title.c_str());
    return;
  }
  // SDL 2.26 leaks libX11's text property for every title that is not plain
  // ASCII ("My Game — Kelto"), so the names are set here, in UTF-8.
  Display* display = info.info.x11.display;
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
  for (const char* name : {"_NET_WM_NAME", "WM_NAME"})
    XChangeProperty(display, info.info.x11.window, XInternAtom(display, name, False), utf8, 8, PropModeReplace, bytes,
                    int(title.size()));
  XFlush(display);
}

std::string SdlWindow::title() const {
  if (window_ == nullptr) return "";
  return title_.empty() ? SDL_GetWindowTitle(window_) : title_;
}

void SdlWindow::close() {
  pen_.reset();
  for (const Timer& t : timers_) SDL_RemoveTimer(t.sdlId);
  timers_.clear();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  textureWidth_ = textureHeight_ = 0;
  // SDL counts the users of each subsystem, so this undoes only this window's start.
  if (videoHeld_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    keepForgivingGoneWindows();
  }
  videoHeld_ = false;
}

void SdlWindow::wake() {
  uint32_t type = gWakeEvent;
  if (type == 0) return;
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

bool SdlWindow::inputWaiting() {
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_TEXTEDITING_EXT) > 0 ||
         SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEWHEEL) > 0;
}

void SdlWindow::shutDown() {
  SDL_Quit();
  keepForgivingGoneWindows();
}

bool SdlWindow::ensureTexture(int width, int height) {
  if (texture_ == nullptr || textureWidth_ != width || textureHeight_ != height) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    textureWidth_ = texture_ ? width : 0;
    textureHeight_ = texture_ ? height : 0;
  }
  return texture_ != nullptr;
}

bool SdlWindow::updateRect(int width, int height, int left, int top, int rectWidth, int rectHeight,
                           const uint8_t* bgra, int pitch) {
  if (renderer_ == nullptr || width <= 0 || height <= 0 || !bgra || rectWidth <= 0 || rectHeight <= 0) return false;
  if (left < 0 || top < 0 || left + rectWidth > width || top + rectHeight > height) return false;
  if (!ensureTexture(width, height)) return false;
  // ARGB8888 words lie in memory as blue, green, red, alpha: the rows go in as they are.
  SDL_Rect r{left, top, rectWidth, rectHeight};
  if (SDL_UpdateTexture(texture_, &r, bgra, pitch) != 0) return false;
  changed_.push_back(r);
  return true;
}

bool SdlWindow::presentChanged() {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || std::strcmp(info.name, "software") != 0) return false;
  // As the whole texture would show, cleared to black and blended over it, in each changed place alone.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  for (const SDL_Rect& r : changed_) {
    SDL_RenderFillRect(renderer_, &r);
    SDL_RenderCopy(renderer_, texture_, &r, &r);
  }
  return SDL_RenderFlush(renderer_) == 0 &&
         SDL_UpdateWindowSurfaceRects(window_, changed_.data(), int(changed_.size())) == 0;
}

bool SdlWindow::presentTexture() {
  if (renderer_ == nullptr || texture_ == nullptr) return false;
  // The software renderer draws into the window's own pixels, which keep what
  // they showed: only the places that changed go to the X server.
  const bool partial = !changed_.empty() && presentChanged();
  changed_.clear();
  if (partial) return true;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect whole{0, 0, textureWidth_, textureHeight_};
  SDL_RenderCopy(renderer_, texture_, nullptr, &whole);
  SDL_RenderPresent(renderer_);
  return true;
}

unsigned long SdlWindow::x11Window() const {
  if (window_ == nullptr) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}

bool SdlWindow::present(const std::vector<uint32_t>& rgba, int width, int height) {
  if (renderer_ == nullptr || width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height)) return false;
  if (!ensureTexture(width, height)) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return false;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch));
    const uint32_t* from = rgba.data() + size_t(y) * size_t(width);
    for (int x = 0; x < width; ++x) row[x] = straightToArgb(from[x]);
  }
  SDL_UnlockTexture(texture_);
  SDL_RenderClear(renderer_);
  SDL_Rect whole{0, 0, width, height};
  SDL_RenderCopy(renderer_, texture_, nullptr, &whole);
  SDL_RenderPresent(renderer_);
  return true;
}

void SdlWindow::resize(int width, int height) {
  if (window_ != nullptr) SDL_SetWindowSize(window_, width, height);
}

void SdlWindow::show() {
  if (window_ != nullptr) SDL_ShowWindow(window_);
}

bool SdlWindow::capture(std::vector<uint32_t>* rgba, int* width, int* height) {
  if (renderer_ == nullptr || texture_ == nullptr) return false;
  // The texture is drawn again into the back buffer and read from there, so the
  // capture is what the renderer puts on the screen, not the picture handed in.
  SDL_RenderClear(renderer_);
  SDL_Rect whole{0, 0, textureWidth_, textureHeight_};
  SDL_RenderCopy(renderer_, texture_, nullptr, &whole);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  upload_.assign(size_t(w) * size_t(h), 0);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, upload_.data(), w * 4) != 0) return false;
  rgba->resize(upload_.size());
  for (size_t i = 0; i < upload_.size(); ++i) (*rgba)[i] = argbToStraight(upload_[i]) | 0xFF;
  *width = w;
  *height = h;
  SDL_RenderPresent(renderer_);
  return true;
}

namespace {

// AltGr is the mode key, or (as X reports it on some layouts) the right Alt with the left Ctrl.
unsigned modifiersOf(unsigned mod) {
  // AltGr: the layout's own AltGr key, or right Alt with left Ctrl as Windows sends it.
  const bool rightAltAlone = (mod & KMOD_RALT) != 0 && (mod & KMOD_LALT) == 0 && (mod & KMOD_CTRL) == 0;
  const bool altGr = (mod & KMOD_MODE) != 0 || ((mod & KMOD_RALT) != 0 && (mod & KMOD_LCTRL) != 0) ||
                     (rightAltAlone && gRightAltIsAltGr);
  return modifierBits((mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_GUI) != 0,
                      altGr);
}

unsigned modifierState() { return modifiersOf(SDL_GetModState()); }

}  // namespace

unsigned heldModifiers() { return modifierState(); }

unsigned modifierBits(bool shift, bool ctrl, bool alt, bool windows, bool altGr) {
  unsigned bits = (shift ? 1u : 0u) | (windows ? 2u : 0u);
  if (!altGr) bits |= (alt ? 4u : 0u) | (ctrl ? 8u : 0u);
  return bits;
}

namespace {

struct VirtualKey {
  SDL_Keycode sym;
  unsigned vk;
};
// The keys the shell names, by the Windows virtual-key numbers its tables use.
constexpr VirtualKey kVirtualKeys[] = {
    {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09},     {SDLK_RETURN, 0x0D},   {SDLK_KP_ENTER, 0x0D},
    {SDLK_ESCAPE, 0x1B},    {SDLK_SPACE, 0x20},   {SDLK_PAGEUP, 0x21},   {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23},       {SDLK_HOME, 0x24},    {SDLK_LEFT, 0x25},     {SDLK_UP, 0x26},
    {SDLK_RIGHT, 0x27},     {SDLK_DOWN, 0x28},    {SDLK_DELETE, 0x2E},   {SDLK_CAPSLOCK, 0x14},
    {SDLK_LGUI, 0x5B},      {SDLK_RGUI, 0x5C},    {SDLK_LSHIFT, 0xA0},   {SDLK_RSHIFT, 0xA1},
    {SDLK_LCTRL, 0xA2},     {SDLK_RCTRL, 0xA3},   {SDLK_LALT, 0xA4},     {SDLK_RALT, 0xA5},
    {SDLK_MODE, 0xA5},
};

void translateKey(const SDL_KeyboardEvent& key, WindowEvent* out) {
  const SDL_Keycode sym = key.keysym.sym;
  for (const VirtualKey& k : kVirtualKeys) {
    if (k.sym == sym) out->virtualKey = k.vk;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) out->virtualKey = 0x70 + unsigned(sym - SDLK_F1);
  const Uint16 mod = key.keysym.mod;
  if (out->virtualKey == 0 && sym >= 32 && sym < 127) {
    int c = sym;
    const bool upper = ((mod & KMOD_SHIFT) != 0) != ((mod & KMOD_CAPS) != 0);
    if (c >= 'a' && c <= 'z') {
      out->virtualKey = 0x41 + unsigned(c - 'a');
      if (upper) c -= 'a' - 'A';
    } else if (c >= '0' && c <= '9') {
      out->virtualKey = 0x30 + unsigned(c - '0');
    }
    out->character = c;
  }
  const SDL_Scancode sc = key.keysym.scancode;
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) out->digit = '1' + (sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) out->digit = '0';
  out->modifiers = modifiersOf(mod);
}

// An X key press or release as a screen reader hears it: code, symbol, modifiers, and what it types or its name.
void readDesktopKey(const SDL_Event& e, DesktopKey* out) {
  if (e.syswm.msg == nullptr || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  XEvent x = e.syswm.msg->msg.x11.event;
  if (x.type != KeyPress && x.type != KeyRelease) return;
  char typed[16] = {};
  KeySym symbol = NoSymbol;
  const int length = XLookupString(&x.xkey, typed, int(sizeof typed) - 1, &symbol, nullptr);
  *out = DesktopKey{};
  out->code = x.xkey.keycode;
  out->symbol = uint32_t(symbol);
  out->modifiers = x.xkey.state;
  out->time = uint32_t(x.xkey.time);
  const unsigned char first = length > 0 ? static_cast<unsigned char>(typed[0]) : 0;
  // XLookupString types Latin-1: only ASCII is told as typed; other keys go by their symbol's name.
  out->typesText = length == 1 && first >= 0x20 && first < 0x7F;
  if (out->typesText) {
    out->text.assign(typed, size_t(length));
  } else if (const char* name = XKeysymToString(symbol)) {
    out->text = name;
  }
}

}  // namespace

bool SdlWindow::waitEvent(int timeoutMs, WindowEvent* out) {
  SDL_Event e;
  int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
  // The X server's own events were the pen reader's, read as they came; its keys are kept for SDL's next key event.
  while (got != 0 && e.type == SDL_SYSWMEVENT) {
    readDesktopKey(e, &lastDesktopKey_);
    got = SDL_PollEvent(&e);
  }
  if (got == 0) return false;
  *out = WindowEvent{};
  switch (e.type) {
    case SDL_WINDOWEVENT: out->windowId = e.window.windowID; break;
    case SDL_MOUSEWHEEL: out->windowId = e.wheel.windowID; break;
    case SDL_MOUSEMOTION: out->windowId = e.motion.windowID; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: out->windowId = e.button.windowID; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: out->windowId = e.key.windowID; break;
    case SDL_TEXTINPUT: out->windowId = e.text.windowID; break;
    case SDL_TEXTEDITING: out->windowId = e.edit.windowID; break;
    case SDL_TEXTEDITING_EXT: out->windowId = e.editExt.windowID; break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: out->windowId = e.tfinger.windowID; break;
    case SDL_DROPFILE: out->windowId = e.drop.windowID; break;
    default: break;
  }
  switch (e.type) {
    case SDL_QUIT:
      out->kind = WindowEventKind::closeRequested;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        out->kind = WindowEventKind::closeRequested;
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        out->kind = WindowEventKind::resized;
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        out->kind = WindowEventKind::exposed;
      } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        out->kind = WindowEventKind::pointerLeft;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        out->kind = WindowEventKind::focusGained;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        out->kind = WindowEventKind::focusLost;
      } else if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
        float dpi = 0;
        out->kind = WindowEventKind::displayChanged;
        out->x = SDL_GetDisplayDPI(int(e.window.data1), nullptr, &dpi, nullptr) == 0 && dpi > 0 ? int(dpi + 0.5f) : 96;
      } else {
        out->kind = WindowEventKind::other;
      }
      break;
    case SDL_MOUSEWHEEL:
      out->kind = WindowEventKind::wheel;
      out->deltaX = e.wheel.preciseX;
      out->deltaY = e.wheel.preciseY;
      out->x = e.wheel.mouseX;
      out->y = e.wheel.mouseY;
      out->modifiers = modifierState();
      break;
    case SDL_MOUSEMOTION:
      // Touch arrives as fingers and pens as pens; SDL's mouse copies of them are dropped.
      if (e.motion.which == SDL_TOUCH_MOUSEID || penShadowsMouse(lastPenMs_, e.motion.timestamp)) {
        out->kind = WindowEventKind::other;
        break;
      }
      out->kind = WindowEventKind::pointerMove;
      out->modifiers = modifierState();
      out->x = e.motion.x;
      out->y = e.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || penShadowsMouse(lastPenMs_, e.button.timestamp)) {
        out->kind = WindowEventKind::other;
        break;
      }
      out->kind = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::pointerDown : WindowEventKind::pointerUp;
      out->modifiers = modifierState();
      out->x = e.button.x;
      out->y = e.button.y;
      out->button = e.button.button;
      break;
    case SDL_KEYMAPCHANGED:
      // Another layout (setxkbmap de): right Alt may have become AltGr, or stopped being it.
      readRightAlt(window_);
      out->kind = WindowEventKind::other;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // The layout may have changed since it was read: right Alt is read again as it goes down.
      if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_RALT && !e.key.repeat) readRightAlt(window_);
      out->kind = e.type == SDL_KEYDOWN ? WindowEventKind::keyDown : WindowEventKind::keyUp;
      translateKey(e.key, out);
      out->repeat = e.key.repeat != 0;
      out->desktopKey = std::move(lastDesktopKey_);
      lastDesktopKey_ = DesktopKey{};
      break;
    case SDL_TEXTINPUT:
      out->kind = WindowEventKind::textInput;
      out->text = e.text.text;
      break;
    case SDL_TEXTEDITING:
      out->kind = WindowEventKind::textEditing;
      out->text = e.edit.text;
      out->x = e.edit.start;
      out->y = e.edit.length;
      break;
    case SDL_TEXTEDITING_EXT:
      // A composition too long for the event's own buffer; the text is the receiver's to free.
      out->kind = WindowEventKind::textEditing;
      if (e.editExt.text != nullptr) {
        out->text = e.editExt.text;
        SDL_free(e.editExt.text);
      }
      out->x = e.editExt.start;
      out->y = e.editExt.length;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      out->kind = e.type == SDL_FINGERDOWN   ? WindowEventKind::fingerDown
                  : e.type == SDL_FINGERUP ? WindowEventKind::fingerUp
                                           : WindowEventKind::fingerMove;
      int w = 0, h = 0;
      pixelSize(&w, &h);
      out->x = int(e.tfinger.x * float(w));
      out->y = int(e.tfinger.y * float(h));
      out->fingerId = int64_t(e.tfinger.fingerId);
      out->pressure = e.tfinger.pressure;
      out->modifiers = modifierState();
      break;
    }
    case SDL_DROPFILE:
      out->kind = WindowEventKind::dropFile;
      if (e.drop.file != nullptr) {
        out->text = e.drop.file;
        SDL_free(e.drop.file);
      }
      break;
    default:
      if (!isOurEvent(e.type)) {
        out->kind = WindowEventKind::other;
      } else if (e.type == gWakeEvent) {
        out->kind = WindowEventKind::wake;
      } else if (e.type == penEventType()) {
        const PenSample pen = unpackPenSample(e.user);
        out->kind = pen.action == PenAction::down ? WindowEventKind::penDown
                    : pen.action == PenAction::up ? WindowEventKind::penUp
                                                  : WindowEventKind::penMove;
        out->windowId = e.user.windowID;
        out->x = pen.x;
        out->y = pen.y;
        out->fingerId = pen.device;
        out->inContact = pen.inContact;
        out->barrel = pen.barrel;
        out->eraser = pen.eraser;
        out->pressure = pen.pressure;
        out->modifiers = modifierState();
        lastPenMs_ = e.user.timestamp | 1;
      } else if (e.type == timerEventType()) {
        out->kind = WindowEventKind::timer;
        out->timerId = e.user.code;
        // A one-shot timer is gone once it fired.
        for (size_t i = 0; i < timers_.size(); ++i) {
          if (timers_[i].id == e.user.code && !timers_[i].repeat) {
            SDL_RemoveTimer(timers_[i].sdlId);
            timers_.erase(timers_.begin() + long(i));
            break;
          }
        }
      } else {
        out->kind = WindowEventKind::appMessage;
        out->message = int(e.type - messageEventType(0));
        std::memcpy(&out->wParam, &e.user.data1, sizeof(void*) < sizeof(int64_t) ? sizeof(void*) : sizeof(int64_t));
      }
      break;
  }
  return true;
}

void SdlWindow::pixelSize(int* width, int* height) const {
  *width = *height = 0;
  if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, width, height);
}

void SdlWindow::screenPosition(int* x, int* y) const {
  *x = *y = 0;
  if (window_ != nullptr) SDL_GetWindowPosition(window_, x, y);
}

float SdlWindow::displayDpi() const {
  float h = 0;
  int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (SDL_GetDisplayDPI(display < 0 ? 0 : display, nullptr, &h, nullptr) != 0 || !(h > 0)) return 96;
  return h;
}

double SdlWindow::refreshRate() const {
  SDL_DisplayMode mode{};
  if (window_ == nullptr || SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

std::string SdlWindow::rendererName() const {
  SDL_RendererInfo info{};
  std::string name = "CPU renderer into an SDL texture";
  if (renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0) {
    const char* driver = SDL_GetCurrentVideoDriver();
    name += std::string(" (") + info.name + ", " + (driver ? driver : "no video") + ")";
  }
  return name;
}

}  // namespace klshell

namespace klshell {

bool openUrl(const std::string& url) {
  if (url.empty()) return false;
  // SDL_OpenURL forks this process, which has threads, and runs code in the
  // child before its exec. A shell started with posix_spawn puts xdg-open in
  // the background and ends at once: the handler may run on after Kelto.
  ProgramOptions o;
  o.readOutput = false;
  return runProgram({"sh", "-c", "xdg-open \"$1\" >/dev/null 2>&1 &", "sh", url}, o).exitCode == 0;
}

uint32_t SdlWindow::id() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }

bool SdlWindow::postMessage(int message, int64_t wParam) {
  if (gWakeEvent == 0 || message < 1 || message > kLastAppMessage) return false;
  SDL_Event e{};
  e.type = messageEventType(message);
  std::memcpy(&e.user.data1, &wParam, sizeof(void*) < sizeof(int64_t) ? sizeof(void*) : sizeof(int64_t));
  return SDL_PushEvent(&e) == 1;
}

bool SdlWindow::startTimer(int id, int ms, bool repeat) {
  stopTimer(id);
  if (id < 0 || id > 0xFFFF || ms <= 0) return false;
  intptr_t param = intptr_t(id) | (repeat ? intptr_t(1) << 16 : 0);
  SDL_TimerID sdlId = SDL_AddTimer(Uint32(ms), timerFired, reinterpret_cast<void*>(param));
  if (sdlId == 0) return false;
  timers_.push_back(Timer{id, sdlId, ms, repeat});
  return true;
}

void SdlWindow::stopTimer(int id) {
  for (size_t i = 0; i < timers_.size(); ++i) {
    if (timers_[i].id == id) {
      SDL_RemoveTimer(timers_[i].sdlId);
      timers_.erase(timers_.begin() + long(i));
      return;
    }
  }
}

bool SdlWindow::timerRunning(int id) const {
  for (const Timer& t : timers_) {
    if (t.id == id) return true;
  }
  return false;
}

void SdlWindow::setOwnCaption(std::function<HitArea(int, int)> test) {
  hitTest_ = std::move(test);
  if (window_ == nullptr) return;
  SDL_SetWindowBordered(window_, hitTest_ ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowHitTest(window_, hitTest_ ? hitTestCallback : nullptr, this);
}

void SdlWindow::minimize() {
  if (window_ != nullptr) SDL_MinimizeWindow(window_);
}

void SdlWindow::maximize() {
  if (window_ != nullptr) SDL_MaximizeWindow(window_);
}

void SdlWindow::restore() {
  if (window_ != nullptr) SDL_RestoreWindow(window_);
}

bool SdlWindow::isMaximized() const {
  return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
}

bool SdlWindow::isShown() const {
  if (window_ == nullptr) return false;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  return (flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_HIDDEN) == 0;
}

void SdlWindow::raise() {
  if (window_ != nullptr) SDL_RaiseWindow(window_);
}

void SdlWindow::setMinimumSize(int width, int height) {
  if (window_ != nullptr) SDL_SetWindowMinimumSize(window_, width, height);
}

void SdlWindow::minimumSize(int* width, int* height) const {
  *width = 0;
  *height = 0;
  if (window_ != nullptr) SDL_GetWindowMinimumSize(window_, width, height);
}

namespace {

// The text a key typed, for a key read while text entry was off (empty for none).
std::string textOfKey(const SDL_KeyboardEvent& key) {
  if (key.type != SDL_KEYDOWN || (key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return "";
  if (key.keysym.sym == SDLK_SPACE) return " ";
  WindowEvent e;
  translateKey(key, &e);
  return e.character > 0 ? std::string(1, char(e.character)) : "";
}

// Keys already waiting when text entry begins were read without their text:
// each gets it now, right behind it, so what was typed ahead is not lost.
void giveWaitingKeysTheirText() {
  const int waiting = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  if (waiting <= 0) return;
  std::vector<SDL_Event> events(static_cast<size_t>(waiting));
  const int taken = SDL_PeepEvents(events.data(), waiting, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (int i = 0; i < taken; ++i) {
    SDL_PeepEvents(&events[size_t(i)], 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (events[size_t(i)].type != SDL_KEYDOWN) continue;
    const std::string text = textOfKey(events[size_t(i)].key);
    if (text.empty()) continue;
    SDL_Event typed{};
    typed.text.type = SDL_TEXTINPUT;
    typed.text.timestamp = events[size_t(i)].key.timestamp;
    typed.text.windowID = events[size_t(i)].key.windowID;
    std::memcpy(typed.text.text, text.data(), text.size());
    SDL_PeepEvents(&typed, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
}

}  // namespace

void SdlWindow::startTextInput(int x, int y, int width, int height) {
  SDL_Rect r{x, y, width, height};
  SDL_SetTextInputRect(&r);
  const bool wasOn = SDL_IsTextInputActive() == SDL_TRUE;
  SDL_StartTextInput();
  if (!wasOn) giveWaitingKeysTheirText();
}

void SdlWindow::stopTextInput() { SDL_StopTextInput(); }

void SdlWindow::setCursor(int shape) {
  if (window_ == nullptr || shape == cursorShape_) return;
  cursorShape_ = shape;
  static const SDL_SystemCursor kCursors[] = {SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_HAND,
                                              SDL_SYSTEM_CURSOR_IBEAM,    SDL_SYSTEM_CURSOR_SIZEWE,
                                              SDL_SYSTEM_CURSOR_SIZENS,   SDL_SYSTEM_CURSOR_HAND,
                                              SDL_SYSTEM_CURSOR_SIZEALL,  SDL_SYSTEM_CURSOR_CROSSHAIR};
  // The system's cursors are made once and kept for the process.
  static SDL_Cursor* made[8] = {};
  const int i = shape >= 0 && shape < 8 ? shape : 0;
  if (made[i] == nullptr) made[i] = SDL_CreateSystemCursor(kCursors[i]);
  if (made[i] != nullptr) SDL_SetCursor(made[i]);
}

}  // namespace klshell
