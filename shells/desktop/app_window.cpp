#include "shells/desktop/app_window.h"

#include <algorithm>
#include <cmath>

#include "shells/desktop/machine_facts.h"
#include "shells/desktop/prefs_store.h"
#include "shells/desktop/qa_channel.h"
#include "shells/desktop/scale.h"
#include "shells/desktop/shell_clock.h"
#include "shells/platform/font_lookup.h"
#include "shells/platform/process_facts.h"
#include "shells/platform/window_capture_x11.h"
#include "ui/c_interface/klu_app.h"
#include "ui/kit/kit_board_view.h"

namespace klshell {

float automaticScale(float dpi) {
  // X servers report the DPI from the screen's physical size, which is seldom
  // exact: the scale is taken in the quarter steps desktops offer.
  float steps = std::round(dpi / 96.0f * 4) / 4;
  return std::clamp(steps, 1.0f, 4.0f);
}

AppWindow::AppWindow(const WindowOptions& options) : options_(options) {}

AppWindow::~AppWindow() = default;

bool AppWindow::create(std::string* error) {
  WindowSetup setup;
  setup.title = "Kelto";
  setup.x = options_.x;
  setup.y = options_.y;
  setup.show = false;  // shown once it has the size of its scale
  setup.activate = options_.activate;
  scale_ = options_.scale > 0 ? options_.scale : 1;
  setup.width = toPixels(float(options_.width), scale_);
  setup.height = toPixels(float(options_.height), scale_);
  if (!window_.open(setup, error)) return false;
  if (!(options_.scale > 0)) {
    scale_ = automaticScale(window_.displayDpi());
    window_.resize(toPixels(float(options_.width), scale_), toPixels(float(options_.height), scale_));
  }
  if (options_.show) window_.show();
  // The app settings (the appearance among them) and the machine's facts come
  // before the first layout.
  settings_.path = settingsJsonPath(PrefsStore(options_.prefsFolder).folder());
  settings_.load();
  noteMachineMemory();
  startSeconds_ = nowSeconds();
  // Text is shaped with the system's fonts; without any the fixed measure lays out.
  text_ = std::make_unique<TextSystem>();
  if (!text_->init(makeSystemFontLookup())) text_.reset();
  renderer_.setTextSystem(text_.get());
  damage_.setTextSystem(text_.get());
  kit_ = std::make_unique<klu::KitBoardView>();
  KLUPlatform platform{};
  if (text_) {
    klu::TextMeasure hook = text_->measureHook();
    platform = {hook.user, hook.measure};
  }
  kit_->attach(0, &platform);
  kit_->setTouch(options_.touch);
  applyLook();
  appearance_.start([this] {
    lookChanged_ = true;
    SdlWindow::wake();
  });
  layoutToWindow();
  return true;
}

void AppWindow::applyLook() {
  LookOverrides overrides = options_.look;
  overrides.theme = options_.theme;
  look_ = mergeLook(readSystemLook(), overrides);
  bool useAccent = overrides.systemAccent || overrides.accent != 0;
  dark_ = klu_settings_wants_dark(applyLookToCore(look_, useAccent) ? 1 : 0) != 0;
  if (kit_) kit_->setSystemDark(dark_);
  damaged_ = true;
}

void AppWindow::layoutToWindow() {
  int w = 0, h = 0;
  window_.pixelSize(&w, &h);
  if (kit_) kit_->setSize(toPoints(w, scale_), toPoints(h, scale_));
  damaged_ = true;
}

bool AppWindow::wantsFrame() { return hasHandle() && (damaged_ || (kit_ && kit_->needsFrame())); }

void AppWindow::paint(CpuRenderer& renderer, const KLUFrame* frame, int width, int height) {
  renderer.fill(0, 0, width, height, frame->background | 0xFFu);
  renderer.drawList(frame, 0, 0, scale_, 1);
}

void AppWindow::renderFrame() {
  if (!hasHandle() || !kit_) return;
  int w = 0, h = 0;
  window_.pixelSize(&w, &h);
  const KLUFrame* frame = kit_->frame(nowSeconds() - startSeconds_);
  if (frame == nullptr) return;
  renderer_.glyphCache().setScale(scale_);
  bool whole = damaged_ || renderer_.width() != w || renderer_.height() != h;
  if (!renderer_.keepTarget(w, h)) return;
  // Only what changed is drawn again and handed to the window's texture.
  damage_.clear();
  if (whole) damage_.all(w, h);
  damage_.note(frame, 0, 0, scale_, 1, w, h);
  uint64_t written = renderer_.counters().pixelsWritten;
  if (!damage_.empty()) {
    redrawDamaged(renderer_, damage_, [&] { paint(renderer_, frame, w, h); });
    for (const PixelRect& r : damage_.rects()) {
      int rw = r.right - r.left, rh = r.bottom - r.top;
      upload_.resize(size_t(rw) * size_t(rh) * 4);
      renderer_.copyBgra(r, upload_.data(), rw * 4);
      window_.updateRect(w, h, r.left, r.top, rw, rh, upload_.data(), rw * 4);
    }
    window_.presentTexture();
    ++framesDrawn_;
  }
  lastWritten_ = renderer_.counters().pixelsWritten - written;
  damaged_ = false;
}

bool AppWindow::renderOffscreen(std::vector<uint32_t>* rgba, int* width, int* height) {
  if (!kit_) return false;
  int w = 0, h = 0;
  window_.pixelSize(&w, &h);
  const KLUFrame* frame = kit_->frame(nowSeconds() - startSeconds_);
  CpuRenderer offscreen;
  offscreen.setTextSystem(text_.get());
  offscreen.glyphCache().setScale(scale_);
  if (frame == nullptr || !offscreen.beginTarget(w, h, frame->background)) return false;
  paint(offscreen, frame, w, h);
  *rgba = offscreen.pixels();
  *width = w;
  *height = h;
  return true;
}

bool AppWindow::captureFromDisplay(std::vector<uint8_t>* bgra, int* width, int* height, bool fromScreen) {
  return klshell::captureWindow(window_.x11Window(), bgra, width, height, fromScreen);
}

bool AppWindow::captureWindow(std::vector<uint32_t>* rgba, int* width, int* height) {
  return window_.capture(rgba, width, height);
}

bool AppWindow::pumpEvent(int timeoutMs) {
  WindowEvent e;
  if (!window_.isOpen() || !window_.waitEvent(timeoutMs, &e)) return false;
  switch (e.kind) {
    case WindowEventKind::closeRequested:
      close();
      break;
    case WindowEventKind::resized:
      layoutToWindow();
      break;
    case WindowEventKind::exposed:
      damaged_ = true;
      break;
    case WindowEventKind::wheel:
      if (kit_) kit_->scrollTo(kit_->scrollY - e.deltaY * 48);
      break;
    case WindowEventKind::wake:
      if (lookChanged_.exchange(false)) applyLook();
      if (channel_) channel_->serve();
      if (qa_) qa_->serve([this](const ChannelRequest& r) { return handleQaMessage(*this, r); });
      break;
    default:
      break;
  }
  return true;
}

void AppWindow::setFocusOverride(bool on) {
  focusOverride_ = on;
  if (kit_) kit_->setFocused(on);
  damaged_ = true;
}

InstanceChannel::Handler AppWindow::instanceHandler() {
  InstanceChannel::Handler h;
  h.isOpenHere = [](const std::string&) { return false; };
  h.openHere = [](const std::string&) { return false; };
  return h;
}

void AppWindow::close() {
  appearance_.stop();
  kit_.reset();
  window_.close();
}

}  // namespace klshell
