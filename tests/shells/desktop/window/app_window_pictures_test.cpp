// The pictures a pane's view draws reach the window: drawn from the view's
// own pixels, drawn again on the screen when only those pixels change, and
// never the last view's when another view takes the pane's place.
#include <gtest/gtest.h>

#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using test::ProbeProject;
using test::ProbeView;

constexpr uint32_t kFirstPicture = 0xE02020FFu, kSecondPicture = 0x20C040FFu, kPaneFill = 0x336699FFu;

std::vector<uint8_t> solid(uint32_t rgba) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 4; ++i)
    for (int shift : {24, 16, 8, 0}) bytes.push_back(uint8_t(rgba >> shift));
  return bytes;
}

struct PicturesTest : ::testing::Test {
  klu::testing::TempDir prefs;
  std::unique_ptr<AppWindow> window;
  ProbeProject* project = nullptr;
  ProbeView* pane = nullptr;

  void SetUp() override {
    window = test::hiddenWindow(true, prefs.path());
    ASSERT_TRUE(window);
    auto p = std::make_unique<ProbeProject>();
    project = p.get();
    pane = p->addPane(4, 7, 0, 0, 300, 400);
    pane->picture = solid(kFirstPicture);
    window->adoptProject(std::move(p));
  }
  void TearDown() override {
    if (window) window->close();
  }
  // The pixel at that point of what the window put on its screen after its
  // next frame, drawn where the frames changed (nothing asked for a whole redraw).
  uint32_t shownAt(float x, float y) {
    window->renderFrame();
    std::vector<uint32_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(window->captureWindow(&rgba, &w, &h));
    const size_t at = size_t(y * window->scale()) * size_t(w) + size_t(x * window->scale());
    return at < rgba.size() ? rgba[at] : 0;
  }
};

TEST_F(PicturesTest, APicturesNewPixelsShowThoughTheLayerStaysTheSame) {
  EXPECT_EQ(shownAt(50, 50), kFirstPicture);
  EXPECT_EQ(shownAt(150, 50), kPaneFill);
  pane->picture = solid(kSecondPicture);
  ++pane->pictureGeneration;
  EXPECT_EQ(shownAt(50, 50), kSecondPicture);
  EXPECT_EQ(shownAt(50, 50), kSecondPicture) << "a still frame keeps it";
}

TEST_F(PicturesTest, AnotherViewInThePaneShowsItsOwnPictureOfTheSameGeneration) {
  EXPECT_EQ(shownAt(50, 50), kFirstPicture);
  // The same handle, a new view whose layer and picture share the last one's ids and versions.
  ProbeProject::Pane& slot = project->panes[0];
  auto next = std::make_unique<ProbeView>();
  next->attach(3, nullptr);
  next->setSize(300, 400);
  next->picture = solid(kSecondPicture);
  slot.handle->view = next.get();
  slot.view = std::move(next);
  EXPECT_EQ(shownAt(50, 50), kSecondPicture);
}

}  // namespace
}  // namespace klshell
