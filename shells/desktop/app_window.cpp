/*
 * Opens the SDL window, keeps the kit board laid out to its size in points and draws it on demand
 * with the CPU renderer. create() has to succeed before there is anything to draw. pumpEvent()
 * takes one event at a time and marks the window damaged where it needs redrawing; wantsFrame()
 * reports that mark or the kit's own wish, and renderFrame() clears it once the picture is
 * presented. Look changes and channel requests are taken up at a wake event, on the thread that
 * pumps.
 */
#include "shells/desktop/app_window.h"

#include <algorithm>
#include <cmath>

#include "shells/desktop/machine_facts.h"
#include "shells/desktop/prefs_store.h"
#include "shells/desktop/qa_channel.h"
#include "shells/desktop/scale.h"
#include "shells/platform/process_facts.h"
#include "ui/c_interface/klu_app.h"
#include "ui/kit/kit_board_view.h"

namespace klshell {

float automaticScale(float dpi) {
  // X servers report the DPI from the screen's physical size, which is seldom
  // exact: the scale is taken in the quarter steps desktops offer.
  float steps = std::round(dpi / 96.0f * 4) / 4;
  // 109 DPI gives 4.54 quarter steps, rounded to 5, hence 1.25; a DPI of 0 gives 0, which the
  // clamp raises to 1.
  return std::clamp(steps, 1.0f, 4.0f);
}

AppWindow::AppWindow(const WindowOptions& options) : options_(options) {}

// appearance_ is declared after lookChanged_, so it is destroyed first, while the flag its
// callback sets still exists.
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
  // The display's DPI is asked of the open window, so it is opened at scale 1 and resized
  // afterwards. The negated test also catches a scale that is not a number.
  if (!(options_.scale > 0)) {
    scale_ = automaticScale(window_.displayDpi());
    window_.resize(toPixels(float(options_.width), scale_), toPixels(float(options_.height), scale_));
  }
  if (options_.show) window_.show();
  startMs_ = monotonicMilliseconds();
  // The app settings (the appearance among them) and the machine's facts come
  // before the first layout.
  settings_.path = settingsJsonPath(PrefsStore(options_.prefsFolder).folder());
  settings_.load();
  noteMachineMemory();
  kit_ = std::make_unique<klu::KitBoardView>();
  kit_->attach(0, nullptr);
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

void AppWindow::renderFrame() {
  if (!hasHandle() || !kit_) return;
  int w = 0, h = 0;
  window_.pixelSize(&w, &h);
  const KLUFrame* frame = kit_->frame(double(monotonicMilliseconds() - startMs_) / 1000.0);
  // A failure here leaves damaged_ as it was, so a pending redraw is not lost and wantsFrame()
  // asks for it again.
  if (frame == nullptr || !renderer_.beginTarget(w, h, frame->background)) return;
  renderer_.drawList(frame, 0, 0, scale_);
  window_.present(renderer_.pixels(), w, h);
  damaged_ = false;
}

bool AppWindow::renderOffscreen(std::vector<uint32_t>* rgba, int* width, int* height) {
  if (!kit_) return false;
  int w = 0, h = 0;
  window_.pixelSize(&w, &h);
  const KLUFrame* frame = kit_->frame(double(monotonicMilliseconds() - startMs_) / 1000.0);
  // A renderer of its own leaves the pixels in renderer_ alone, and damaged_ is not cleared, so
  // taking a picture does not cancel a pending redraw.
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
      // The flag is cleared before the look is read: a change that comes in during applyLook()
      // sets it again and is taken up at the next wake.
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
  // The watcher is stopped before the window goes, as its callback sends wakes. Afterwards kit_ is
  // null, which is why the drawing and event code tests it.
  appearance_.stop();
  kit_.reset();
  window_.close();
}

}  // namespace klshell
