// `--selftest-look DIR`: a shown window, never focused, over the home, told
// that it moved between displays of 144, 96 and 144 DPI, asked what its title
// bar is to the desktop, and put into high contrast and out again; the mode
// drains the window's events itself, and writes a picture at each step.
#include <cstring>
#include <memory>

#include "shells/desktop/base/look.h"
#include "shells/desktop/selftest/look/look_renders.h"
#include "shells/desktop/selftest/picture_files.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"

namespace klshell {
namespace {

constexpr int kDpiSteps[] = {144, 96, 144};

// Every waiting event handled, then a frame when one is due.
void settle(AppWindow& window) {
  while (window.pumpEvent(0)) {
  }
  if (window.hasHandle() && window.wantsFrame()) window.renderFrame();
}

void dpiCheck(Checks& c, AppWindow& window, int dpi, const std::string& folder) {
  WindowEvent moved;
  moved.kind = WindowEventKind::displayChanged;
  moved.x = dpi;
  window.handleEvent(moved);
  settle(window);
  int clientWidth = 0, clientHeight = 0;
  window.pixelSize(&clientWidth, &clientHeight);
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  const bool rendered = window.renderOffscreen(&pixels, &width, &height);
  if (rendered) writeRgbaPng(folder + "/look-window-" + std::to_string(dpi) + "dpi.png", pixels, width, height);
  const float wanted = float(dpi) / 96.0f;
  char name[64], detail[160];
  std::snprintf(name, sizeof name, "dpi %d: the scale, the atlas and the frame follow", dpi);
  std::snprintf(detail, sizeof detail, "scale %.2f, atlas %.2f, frame %d x %d, client %d x %d (%.0f x %.0f pt)",
                double(window.scale()), double(window.glyphScale()), width, height, clientWidth, clientHeight,
                double(float(clientWidth) / wanted), double(float(clientHeight) / wanted));
  c.check(name,
          rendered && window.scale() == wanted && window.glyphScale() == wanted && width == clientWidth &&
              height == clientHeight,
          detail);
}

// Linux desktops have no snap layouts: the title bar's buttons are the window's own
// (client area to the desktop), the rest of the bar is the caption the desktop drags.
void captionCheck(Checks& c, AppWindow& window) {
  int width = 0, height = 0;
  window.pixelSize(&width, &height);
  const int y = int(window.scale() * 20);
  int caption = 0, buttons = 0, firstButton = width;
  for (int x = width - 2; x > 2; x -= 2) {
    const HitArea hit = window.desktopHitTest(x, y);
    if (hit == HitArea::caption) {
      ++caption;
    } else if (hit == HitArea::client && caption == 0) {
      ++buttons;
      firstButton = x;
    }
  }
  char detail[128];
  std::snprintf(detail, sizeof detail, "%d points the window's own buttons (from %d px left of the right edge), %d caption",
                buttons, width - firstButton, caption);
  c.check("title bar: the window's own buttons at the right, the bar the caption (no snap layouts on Linux)",
          buttons >= 1 && caption >= 1, detail);
}

// The pixel at the right edge of the middle row; 0 when nothing was rendered.
uint32_t edgeColour(AppWindow& window, const std::string& picture) {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  if (!window.renderOffscreen(&pixels, &width, &height) || width < 2 || height < 1) return 0;
  if (!picture.empty()) writeRgbaPng(picture, pixels, width, height);
  return opaqueColour(pixels[size_t((height / 2) * width + width - 2)]);
}

void contrastChecks(Checks& c, AppWindow& window, const std::string& folder) {
  LookOverrides contrast;
  contrast.highContrast = 1;
  namedPalette("night-sky", contrast.palette);
  const uint32_t windowColour = opaqueColour(contrast.palette[0]);
  window.setLookOverride(contrast);
  settle(window);
  uint32_t p = edgeColour(window, folder + "/look-window-night-sky.png");
  char detail[16];
  std::snprintf(detail, sizeof detail, "%08X", unsigned(p));
  c.check("high contrast on: the chrome redraws in the roles", p != 0 && window.look().highContrast && p == windowColour,
          detail);
  contrast.highContrast = 0;
  window.setLookOverride(contrast);
  settle(window);
  p = edgeColour(window, std::string());
  std::snprintf(detail, sizeof detail, "%08X", unsigned(p));
  c.check("high contrast off: the kit's colours again", p != 0 && !window.look().highContrast && p != windowColour,
          detail);
}

}  // namespace

int runLookSelfTest(const std::string& folderArgument, bool warp, FILE* out) {
  const std::string folder = absolutePath(folderArgument);
  ensureFolder(folder);
  WindowOptions o;
  o.warp = warp;
  o.scale = 0;  // the display's DPI decides
  o.theme = 0;
  o.look.highContrast = 0;  // off, whatever the desktop says
  o.activate = false;
  o.show = true;
  o.width = 1100;
  o.height = 860;
  o.x = 40;
  o.y = 40;
  o.audio = false;
  o.home = true;
  o.prefsFolder = folder + "/prefs";
  o.libraryFolder = folder + "/library";
  auto window = std::make_unique<AppWindow>(o);
  std::string error;
  if (!window->create(&error)) {
    std::fputs("FAIL the window could not be made\n", out);
    return 2;
  }
  settle(*window);
  Checks c{out};
  for (int dpi : kDpiSteps) dpiCheck(c, *window, dpi, folder);
  captionCheck(c, *window);
  contrastChecks(c, *window, folder);
  window->close();
  settle(*window);
  window.reset();
  std::fprintf(out, "%s: %d failures\n", c.failures == 0 ? "PASS" : "FAIL", c.failures);
  std::fflush(out);
  return c.exitCode();
}

int runLookSelfTestEntry(const ModeCall& call) {
  bool warp = false;
  for (int i = 3; i < call.argc; ++i) warp = warp || std::strcmp(call.argv[i], "--warp") == 0;
  return runLookSelfTest(call.argv[2], warp, call.out);
}

}  // namespace klshell
