#include "shells/desktop/app_window.h"

#include "shells/desktop/qa_channel.h"
#include "shells/desktop/scale.h"
#include "shells/platform/process_facts.h"
#include "ui/c_interface/klu_app.h"
#include "ui/kit/kit_board_view.h"

namespace klshell {

AppWindow::AppWindow(const WindowOptions& options) : options_(options) {}

AppWindow::~AppWindow() = default;

bool AppWindow::create(std::string* error) {
  // The scale is read before the window exists from the display the window
  // will open on; SDL reads the display's DPI without a window.
  WindowSpec spec;
  spec.title = "Kelto";
  spec.x = options_.x;
  spec.y = options_.y;
  spec.show = options_.show;
  scale_ = options_.scale > 0 ? options_.scale : 1;
  spec.width = toPixels(float(options_.width), scale_);
  spec.height = toPixels(float(options_.height), scale_);
  if (!window_.open(spec, error)) return false;
  if (!(options_.scale > 0)) {
    float automatic = window_.displayDpi() / 96.0f;
    if (automatic > 0 && automatic != scale_) {
      // Only a display other than 96 DPI sizes the window again.
      scale_ = automatic;
    }
  }
  startMs_ = monotonicMilliseconds();
  kit_ = std::make_unique<klu::KitBoardView>();
  kit_->attach(0, nullptr);
  kit_->setTouch(options_.touch);
  applyLook();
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

void AppWindow::renderFrame() {
  if (!hasHandle() || !kit_) return;
  int w = 0, h = 0;
  window_.pixelSize(&w, &h);
  const KLUFrame* frame = kit_->frame(double(monotonicMilliseconds() - startMs_) / 1000.0);
  if (frame == nullptr || !renderer_.beginTarget(w, h, frame->background)) return;
  renderer_.drawList(frame, 0, 0, scale_);
  window_.present(renderer_.pixels(), w, h);
  damaged_ = false;
  ++framesDrawn_;
}

bool AppWindow::renderOffscreen(std::vector<uint32_t>* rgba, int* width, int* height) {
  if (!kit_) return false;
  int w = 0, h = 0;
  window_.pixelSize(&w, &h);
  const KLUFrame* frame = kit_->frame(double(monotonicMilliseconds() - startMs_) / 1000.0);
  CpuRenderer offscreen;
  if (frame == nullptr || !offscreen.beginTarget(w, h, frame->background)) return false;
  offscreen.drawList(frame, 0, 0, scale_);
  *rgba = offscreen.pixels();
  *width = w;
  *height = h;
  return true;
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
  kit_.reset();
  window_.close();
}

}  // namespace klshell
