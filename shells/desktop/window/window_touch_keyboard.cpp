// The window's side of the touch keyboard: its client area and focus as the
// keyboard sees them, and the layout done again when the keyboard's height
// over the window changes. Linux desktops offer no system screen keyboard
// the window could ask for, so the keyboard has no watcher of its own.
#include "shells/desktop/base/scale.h"
#include "shells/desktop/window/app_window.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {

class AppWindow::KeyboardHost final : public ShellHost {
 public:
  explicit KeyboardHost(AppWindow& window) : w_(window) {}

  bool clientScreenRect(ScreenRect* out) override {
    if (!w_.hasHandle()) return false;
    int x = 0, y = 0, width = 0, height = 0;
    w_.window_.screenPosition(&x, &y);
    w_.window_.pixelSize(&width, &height);
    *out = ScreenRect{x, y, x + width, y + height};
    return true;
  }
  KLUView* focusContext() override { return w_.keyTarget(); }
  float hostScale() override { return w_.scale_; }
  ScreenRect toScreen(float x, float y, float width, float height) override {
    float ox = 0, oy = 0;
    w_.focusOrigin(&ox, &oy);
    int sx = 0, sy = 0;
    w_.window_.screenPosition(&sx, &sy);
    const float s = w_.scale_;
    const int left = sx + toPixels(ox + x, s), top = sy + toPixels(oy + y, s);
    return ScreenRect{left, top, left + toPixels(width, s), top + toPixels(height, s)};
  }
  void noteTextChanged() override { w_.wantFrame(); }
  bool inlineEditOpen() override { return w_.inlineEditOpen(); }
  bool focusEvent(KLUView* context, KLUEvent* e) override {
    e->time = w_.windowSeconds();
    const bool taken = klu_view_event(context, e) != 0;
    w_.wantFrame();
    return taken;
  }

 private:
  AppWindow& w_;
};

void AppWindow::makeTouchKeyboard() {
  keyboardHost_ = std::make_unique<KeyboardHost>(*this);
  touchKeyboard_ = std::make_unique<TouchKeyboard>(keyboardHost_.get());
  touchKeyboard_->changed = [this] { layoutToWindow(); };
}

}  // namespace klshell
