// The application window on a real X server: what the display holds (read
// back with XGetImage) equals the renderer's offscreen capture of the same
// frame, and a still frame writes no pixels. The picture is kept as a golden
// (KELTO_UPDATE_GOLDEN=1 writes it anew).
#include <gtest/gtest.h>

#include <cstdlib>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/selftest/picture_files.h"
#include "tests/shells/test_support/picture_golden.h"
#include "tests/shells/test_support/xvfb_display.h"

namespace klshell {
namespace {

std::vector<uint8_t> toBgra(const std::vector<uint32_t>& rgba) {
  std::vector<uint8_t> out(rgba.size() * 4);
  for (size_t i = 0; i < rgba.size(); ++i) {
    out[i * 4] = uint8_t(rgba[i] >> 8);
    out[i * 4 + 1] = uint8_t(rgba[i] >> 16);
    out[i * 4 + 2] = uint8_t(rgba[i] >> 24);
    out[i * 4 + 3] = 255;
  }
  return out;
}

TEST(AppWindowOnScreen, TheDisplayShowsExactlyTheRenderersCapture) {
  test::XvfbDisplay display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  WindowOptions options;
  options.mainWindow = false;  // the kit board alone, without the home caption
  options.scale = 1;
  options.theme = 2;
  options.width = 800;
  options.height = 900;
  AppWindow window(options);
  std::string error;
  ASSERT_TRUE(window.create(&error)) << error;
  for (int i = 0; i < 20 && window.pumpEvent(20);) ++i;  // let the window map
  window.renderFrame();
  std::vector<uint8_t> shown;
  int w = 0, h = 0;
  bool captured = false;
  for (int tries = 0; tries < 50 && !captured; ++tries) {
    window.pumpEvent(20);
    window.renderFrame();
    captured = window.captureFromDisplay(&shown, &w, &h, false);
  }
  ASSERT_TRUE(captured);
  std::vector<uint32_t> offscreen;
  int ow = 0, oh = 0;
  ASSERT_TRUE(window.renderOffscreen(&offscreen, &ow, &oh));
  ASSERT_EQ(w, ow);
  ASSERT_EQ(h, oh);
  std::vector<uint8_t> expected = toBgra(offscreen);
  size_t differing = 0;
  for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != expected[i];
  EXPECT_EQ(differing, 0u) << "bytes of the display differ from the capture";
  window.renderFrame();
  EXPECT_EQ(window.pixelsWrittenLastFrame(), 0u) << "a still frame writes nothing";
  EXPECT_FALSE(window.wantsFrame());
  ASSERT_TRUE(window.renderOffscreen(&offscreen, &ow, &oh));
  EXPECT_TRUE(window.wantsFrame()) << "the capture framed the views: the screen takes a frame of them too";
  window.renderFrame();
  EXPECT_EQ(window.pixelsWrittenLastFrame(), 0u) << "and writes nothing, since nothing changed";
  EXPECT_FALSE(window.wantsFrame());
  std::vector<uint32_t> asRgba(size_t(w) * size_t(h));
  for (size_t i = 0; i < asRgba.size(); ++i) {
    asRgba[i] = (uint32_t{shown[i * 4 + 2]} << 24) | (uint32_t{shown[i * 4 + 1]} << 16) |
                (uint32_t{shown[i * 4]} << 8) | 0xFF;
  }
  test::expectPictureGolden("window/kit-board-dark-xvfb.png", asRgba, w, h);
  window.close();
  SdlWindow::shutDown();
}

}  // namespace
}  // namespace klshell
