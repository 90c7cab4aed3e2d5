/*
 * Shows a running game session in its own window and feeds that window's events back to the
 * session. Each call of frame updates the session, composites the current picture into a float
 * buffer, converts the changed part to bytes and presents it. compose records where the scene lies
 * in scene_, which handleEvent later passes on with each event. Picture serials and kept copies of
 * the last content let unchanged work be skipped, so whatever invalidates the window must reset
 * them. create must succeed before frames or events have any effect.
 */
#include "shells/desktop/window/game_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "shells/cpu_render/scene_change.h"
#include "shells/cpu_render/screenshot_requests.h"
#include "shells/desktop/input/key_codes.h"

namespace klshell {

namespace {

// Without a picture of positive size the answer is 320 by 180, so callers may divide by the
// result.
void pictureSize(KLUGame* session, int* w, int* h) {
  const KLUGamePicture* p = session ? klu_game_picture(session) : nullptr;
  bool known = p && p->sceneWidth > 0 && p->sceneHeight > 0;
  *w = known ? p->sceneWidth : 320;
  *h = known ? p->sceneHeight : 180;
}

}  // namespace

// Small pictures get a whole multiple that keeps the unscaled width at 1000 or less, three at
// most: 320x180 becomes 960x540, 400 wide becomes 800, and 501 or more stays as it is. The display
// scale comes after that, so 320x180 at 1.5 gives 1440x810.
void gameWindowClientSize(int w, int h, float scale, int* width, int* height) {
  if (w <= 0 || h <= 0) {
    w = 320;
    h = 180;
  }
  // Written as a negation so that NaN is replaced too.
  if (!(scale > 0)) scale = 1;
  int m = w < 334 ? 3 : w < 501 ? 2 : 1;
  *width = static_cast<int>(std::lround(static_cast<float>(w * m) * scale));
  *height = static_cast<int>(std::lround(static_cast<float>(h * m) * scale));
}

// Centres the largest fitting scene, at whole multiples once it fits at full size. A 320x180
// picture in 1000x600 could grow 3.125 times, takes 3, and lands at left 20, top 30, right 980,
// bottom 570. In a smaller window the fraction stays, so the whole picture is still visible. w and
// h must not be zero.
SceneRect placeScene(int clientWidth, int clientHeight, int w, int h) {
  float s = std::min(static_cast<float>(clientWidth) / w, static_cast<float>(clientHeight) / h);
  if (s >= 1) s = std::floor(s);
  float dw = std::floor(w * s), dh = std::floor(h * s);
  float left = std::floor((clientWidth - dw) * 0.5f), top = std::floor((clientHeight - dh) * 0.5f);
  return {left, top, left + dw, top + dh};
}

bool GameWindow::create(KLUGame* session, GameRenderer* renderer, const std::string& title, float scale,
                        const GameWindowOptions& options, std::string* error) {
  if (!session || !renderer || window_.isOpen()) return false;
  session_ = session;
  renderer_ = renderer;
  int w = 0, h = 0;
  pictureSize(session, &w, &h);
  WindowSetup spec;
  spec.title = title;
  spec.x = options.x;
  spec.y = options.y;
  gameWindowClientSize(w, h, scale, &spec.width, &spec.height);
  spec.show = options.show;
  if (!window_.open(spec, error)) return false;
  // The session is told only after the window has really opened; detach makes the matching call
  // with 0.
  klu_game_set_window_open(session, 1);
  lastSerial_ = 0;
  shownContent_.kept = false;
  return true;
}

// A cheap test: in state 1 it answers true whatever the serial, otherwise it compares serials
// only. pictureChanged goes on to compare the content.
bool GameWindow::needsRedraw() const {
  if (!window_.isOpen() || !session_) return false;
  if (klu_game_state(session_) == 1) return true;
  const KLUGamePicture* p = klu_game_picture(session_);
  return !p || p->serial != lastSerial_;
}

bool GameWindow::pictureChanged() {
  if (!window_.isOpen() || !session_) return false;
  const KLUGamePicture* p = klu_game_picture(session_);
  if (!p) return true;
  if (p->serial == lastSerial_) return false;
  if (!sameContent(shownContent_, *p, gameImageLookup, session_)) return true;
  // A new serial with the same content is taken as shown, so the next call stops at the serial
  // test without comparing content again.
  lastSerial_ = p->serial;
  return false;
}

namespace {

void clearToBlack(std::vector<float>* target, int width, int height) {
  target->assign(size_t(width) * size_t(height) * 4, 0.0f);
  for (size_t i = 3; i < target->size(); i += 4) (*target)[i] = 1;
}

using Floats = float __attribute__((vector_size(16)));
using Ints = int32_t __attribute__((vector_size(16)));
using Bytes = uint8_t __attribute__((vector_size(4)));

// A pixel of red, green, blue, alpha floats as the window's blue, green, red
// bytes and alpha 255, its four channels at once.
inline void windowPixel(const float* from, uint8_t* to) {
  Floats v;
  std::memcpy(&v, from, sizeof v);
  const Floats zero = {0, 0, 0, 0}, one = {1, 1, 1, 1};
  v = __builtin_shufflevector(v, v, 2, 1, 0, 3);
  // Clamping comes before the conversion, since a value outside 0 to 1 would not fit a byte. NaN
  // fails the comparison and becomes 0.
  v = v > zero ? v : zero;
  v = v < one ? v : one;
  // Adding 0.5 makes the truncating conversion round to nearest: 0.5 gives 128.
  Bytes bytes = __builtin_convertvector(__builtin_convertvector(v * 255.0f + 0.5f, Ints), Bytes);
  bytes[3] = 255;
  std::memcpy(to, &bytes, sizeof bytes);
}

}  // namespace

void GameWindow::draw(std::vector<float>* target, int width, int height) {
  clearToBlack(target, width, height);
  compose(target, width, height, {0, 0, width, height});
}

// Draws the picture only within `clip`; the caller must have made the rest of the target right
// already.
void GameWindow::compose(std::vector<float>* target, int width, int height, const PixelRect& clip) {
  int w = 0, h = 0;
  pictureSize(session_, &w, &h);
  // Set even when there is no picture to draw, because events and the next frame's comparison use
  // it.
  scene_ = placeScene(width, height, w, h);
  const KLUGamePicture* p = session_ ? klu_game_picture(session_) : nullptr;
  if (!p || !renderer_) return;
  int left = static_cast<int>(scene_.left), top = static_cast<int>(scene_.top);
  renderer_->composite(p, gameImageLookup, session_, {target->data(), width, height}, left, top,
                       static_cast<int>(scene_.right - scene_.left), static_cast<int>(scene_.bottom - scene_.top),
                       clip);
  // Reached only after a composite, so a picture that was not drawn still counts as new.
  lastSerial_ = p->serial;
  keepContent(&shownContent_, *p, gameImageLookup, session_);
}

// Relies on scene_ from the previous compose, so frame calls it only when the place has not moved.
// The result is clipped to the window and may be empty.
PixelRect GameWindow::changedPixels(int width, int height) {
  const KLUGamePicture* p = session_ ? klu_game_picture(session_) : nullptr;
  if (!p || !renderer_ || p->sceneWidth <= 0 || p->sceneHeight <= 0) return {0, 0, width, height};
  // The scene has to be rendered first, as the comparison below reads it from the renderer.
  renderer_->renderScene(p, gameImageLookup, session_);
  const GameTarget& scene = renderer_->scene();
  const PixelRect place{static_cast<int>(scene_.left), static_cast<int>(scene_.top), static_cast<int>(scene_.right),
                        static_cast<int>(scene_.bottom)};
  const PixelRect r = reachedPixels(changedScene(shown_, *renderer_, *p), scene.width, scene.height, place);
  return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height)};
}

void GameWindow::frame(double now) {
  if (!window_.isOpen() || !session_) return;
  // Comes before the size check, so the session is still updated while the window has no area.
  klu_game_update(session_, now);
  int width = 0, height = 0;
  window_.pixelSize(&width, &height);
  if (width <= 0 || height <= 0) return;  // minimised: the old picture stays
  // The composite covers the picture's place whole, so the black round it
  // stays from frame to frame: cleared only when the size or the place
  // changed or an overlay drew over it.
  int w = 0, h = 0;
  pictureSize(session_, &w, &h);
  const bool kept = target_.size() == size_t(width) * size_t(height) * 4 && !overlaid_ &&
                    placeScene(width, height, w, h) == scene_;
  if (!kept) {
    clearToBlack(&target_, width, height);
    // The kept scene described pixels that have just been cleared.
    shown_.kept = false;
  }
  // Only the window pixels the scene's changed pixels reach are composited,
  // converted and shown again; the rest of the target holds them already.
  const PixelRect r = kept ? changedPixels(width, height) : PixelRect{0, 0, width, height};
  compose(&target_, width, height, r);
  const KLUGamePicture* p = klu_game_picture(session_);
  // Has to follow changedPixels, which compares against the scene shown before this one.
  if (p && renderer_) keepShownScene(&shown_, *renderer_, *p);
  overlaid_ = bool(overlay);
  if (overlay) overlay(target_, width, height);
  // An overlay may draw anywhere, so with one set the whole window is converted and sent.
  const PixelRect changed = overlay ? PixelRect{0, 0, width, height} : r;
  if (changed.right <= changed.left || changed.bottom <= changed.top) return;  // the window shows it already
  upload_.resize(size_t(width) * size_t(height) * 4);
  for (int y = changed.top; y < changed.bottom; ++y) {
    const float* __restrict from = &target_[(size_t(y) * width + changed.left) * 4];
    uint8_t* __restrict to = &upload_[(size_t(y) * width + changed.left) * 4];
    for (int i = 0, n = changed.right - changed.left; i < n; ++i) windowPixel(from + i * 4, to + i * 4);
  }
  // The upload starts at the first changed pixel but steps by whole window rows, hence the stride
  // of width * 4.
  const size_t first = (size_t(changed.top) * width + changed.left) * 4;
  window_.updateRect(width, height, changed.left, changed.top, changed.right - changed.left,
                     changed.bottom - changed.top, upload_.data() + first, width * 4);
  window_.presentTexture();
  ++presents;
}

bool GameWindow::handleEvent(const KLUEvent& event) {
  if (!session_) return false;
  return klu_game_handle_event(session_, &event, scene_.left, scene_.top, scene_.right - scene_.left,
                               scene_.bottom - scene_.top) != 0;
}

bool GameWindow::onKey(const WindowEvent& key) {
  if (isModifierKey(key.virtualKey)) return false;
  KLUEvent ev{};
  ev.type = key.kind == WindowEventKind::keyUp ? klu::kEventKeyUp : klu::kEventKeyDown;
  ev.modifiers = static_cast<int32_t>(key.modifiers);
  ev.keyCode = keyCodeFor(key.virtualKey);
  // Keys without a code of their own are sent as characters. When the event carries no character,
  // a letter key supplies its lower-case letter, so 'W' becomes 'w'; anything below 32 is dropped.
  if (ev.keyCode == 0) {
    ev.keyCode = klu::kKeyCharacter;
    int c = key.character;
    if (c == 0 && key.virtualKey >= 'A' && key.virtualKey <= 'Z') c = static_cast<int>(key.virtualKey) - 'A' + 'a';
    if (c < 32) return false;
    ev.character = c;
  }
  ev.digitKey = key.digit;
  // The primary modifier with W closes the window and never reaches the session.
  if (ev.type == klu::kEventKeyDown && (ev.character == 'w' || ev.character == 'W') &&
      (ev.modifiers & klu::kModPrimary)) {
    detach();
    if (onClosed) onClosed();
    return true;
  }
  return handleEvent(ev);
}

bool GameWindow::pumpEvent(int timeoutMs) {
  WindowEvent e;
  if (!window_.isOpen() || !window_.waitEvent(timeoutMs, &e)) return false;
  handleWindowEvent(e);
  return true;
}

void GameWindow::handleWindowEvent(const WindowEvent& e) {
  KLUEvent ev{};
  ev.x = static_cast<float>(e.x);
  ev.y = static_cast<float>(e.y);
  ev.clickCount = 1;
  switch (e.kind) {
    case WindowEventKind::closeRequested:
      // The window is closed before the callback runs, so onClosed finds it already detached.
      detach();
      if (onClosed) onClosed();
      return;
    case WindowEventKind::exposed:
    case WindowEventKind::resized:
      lastSerial_ = 0;  // the next turn draws again, the whole window
      shownContent_.kept = false;
      shown_.kept = false;
      return;
    case WindowEventKind::pointerDown:
      leftDown_ = true;
      ev.type = klu::kEventPointerDown;
      break;
    case WindowEventKind::pointerUp:
      leftDown_ = false;
      ev.type = klu::kEventPointerUp;
      break;
    case WindowEventKind::pointerMove:
      // A move carries no button state here, so leftDown_ from the last press or release decides
      // between drag and hover.
      ev.type = leftDown_ ? klu::kEventPointerDrag : klu::kEventHover;
      break;
    case WindowEventKind::keyDown:
    case WindowEventKind::keyUp:
      onKey(e);
      return;
    case WindowEventKind::wheel:
      ev.type = klu::kEventScroll;
      ev.clickCount = 0;
      ev.dy = e.deltaY * 36;
      break;
    default:
      return;
  }
  handleEvent(ev);

}

// closing_ stops a nested call, made while the session is being told or the window is closing,
// from doing the work twice.
void GameWindow::detach() {
  if (!window_.isOpen() || closing_) return;
  closing_ = true;
  if (session_) klu_game_set_window_open(session_, 0);
  window_.close();
  closing_ = false;
}

// Closes without calling onClosed, then drops the callback so that it cannot run later.
void GameWindow::close() {
  detach();
  onClosed = nullptr;
}

}  // namespace klshell
