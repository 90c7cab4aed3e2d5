// The Export Sprite sheet: the options it opens on, the disabled kinds and
// the hint, the animation picker's menu, the scale setting, Save and Copy
// as requests whose bytes PIL reads back as the frames laid out, the GIF
// preview's timing and the summary's decimal mark.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "project/app_settings/app_settings.h"
#include "support/l10n/l10n.h"
#include "tests/support/outside_oracle.h"
#include "tests/ui/sprite/sprite_test_support.h"
#include "tests/ui/sprite/sprite_view_fixture.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/sprite/sprite_view.h"

namespace klu::sprite {
namespace {

using testing::elementNamed;
using testing::flagged;
using testing::PaneDriver;
using testing::texts;

// A 32 x 16 picture of two 16 x 16 cells, each its own colour, with an
// animation "walk" of cells 1, 0, 1 at the given speed.
void dress(PaneDriver& p, int fps = 12) {
  std::vector<uint32_t> pixels(32 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) pixels[size_t(y * 32 + x)] = x < 16 ? 0xE04040FFu : uint32_t(0x2040A000u + x * 4) | 0xFF;
  const std::string meta =
      R"({"gridSize":16,"animations":[{"name":"walk","fps":)" + std::to_string(fps) + R"(,"tiles":[1,0,1]}]})";
  p.load(32, 16, pixels, meta);
}

// Returns 0 and leaves text untouched when no request is pending. The tests below see 15 for Save
// and 16 for Copy.
int lastRequest(const View& v, std::string* text) {
  int kind = 0;
  const char* t = "";
  const char* d = "";
  if (!v.pendingShellRequest(&kind, &t, &d)) return 0;
  *text = t;
  return kind;
}

TEST(SpriteExportSheet, APictureWithoutAnimationsOffersTheSheetOnly) {
  // The scale is an application setting that outlives a single view, so it is set here rather than
  // taken from whichever test ran before.
  settings::set(settings::kSpriteExportScale, 1);
  PaneDriver p;
  p.load(16, 16);
  ASSERT_TRUE(p.view.runCommand("file.export-sprite"));
  p.frame();
  EXPECT_EQ(p.view.exportSheet.options.kind, kExportSheet);
  EXPECT_TRUE(flagged(p.view, "sprite.export.sheet", kElementSelected));
  for (const char* id : {"sprite.export.frame", "sprite.export.strip", "sprite.export.gif"}) {
    EXPECT_TRUE(flagged(p.view, id, kElementDisabled)) << id;
  }
  EXPECT_FALSE(flagged(p.view, "sprite.export.sheet", kElementDisabled));
  ASSERT_NE(elementNamed(p.view, "sprite.export.animation"), nullptr);
  EXPECT_TRUE(flagged(p.view, "sprite.export.animation", kElementDisabled));
  EXPECT_STREQ(p.view.elements.text(elementNamed(p.view, "sprite.export.animation")->valueText), "None");
  // Without an animation the row of frames is absent, whereas the animation picker stays visible
  // but disabled.
  EXPECT_EQ(elementNamed(p.view, "sprite.export.frames"), nullptr);
  EXPECT_FALSE(p.view.exportSheet.hint.empty());
  // Choosing a disabled card changes nothing.
  ASSERT_TRUE(p.click("sprite.export.gif"));
  EXPECT_EQ(p.view.exportSheet.options.kind, kExportSheet);
  // The editor's own save command is refused while the sheet is up.
  EXPECT_FALSE(p.view.runCommand("file.save"));
}

TEST(SpriteExportSheet, OpensOnTheGifOfAnAnimationWithFrames) {
  PaneDriver p;
  dress(p);
  // 255 leaves the choice of kind to the sheet and -1 the choice of animation. With nothing
  // exported yet and an animation that has frames, that gives the GIF of animation 0.
  p.view.openExportSheet(255, -1);
  EXPECT_EQ(p.view.exportSheet.options.kind, kExportGif);
  EXPECT_EQ(p.view.exportSheet.options.animation, 0);
  p.view.closeExportSheet();
  // From the animation menu: that animation, its current frame when it is the current one.
  p.view.document.selectAnimation(0);
  p.view.document.selectFrame(2);
  // The menu command works on the animation in menuTarget. It is also the current one here, so the
  // sheet takes over current frame 2.
  p.view.menuTarget = 0;
  p.view.onMenuCommand(602);
  EXPECT_TRUE(p.view.exportSheet.open);
  EXPECT_EQ(p.view.exportSheet.options.kind, kExportGif);
  EXPECT_EQ(p.view.exportSheet.options.frame, 2);
}

TEST(SpriteExportSheet, TheScaleSettingAndTheLastKindCarryOver) {
  settings::set(settings::kSpriteExportScale, 3);
  PaneDriver p;
  dress(p);
  p.view.openExportSheet(255, -1);
  p.frame();
  // A stored scale of 3 is not taken over, and the sheet falls back to 1.
  EXPECT_EQ(p.view.exportSheet.options.scale, 1);
  ASSERT_TRUE(p.click("sprite.export.strip"));
  ASSERT_TRUE(p.click("sprite.export.scale.4"));
  EXPECT_EQ(p.view.exportSheet.options.scale, 4);
  ASSERT_TRUE(p.click("sprite.export.save"));
  EXPECT_FALSE(p.view.exportSheet.open);
  // Saving is what stores the chosen scale, and it also closes the sheet.
  EXPECT_EQ(settings::value(settings::kSpriteExportScale), 4);
  std::string name;
  EXPECT_EQ(lastRequest(p.view, &name), 15);
  // The name is built from the document name, here the default "sprite", then the animation, the
  // kind and the scale.
  EXPECT_EQ(name, "sprite-walk-strip@4x.png");
  p.view.openExportSheet(255, -1);
  EXPECT_EQ(p.view.exportSheet.options.kind, kExportStrip);
  EXPECT_EQ(p.view.exportSheet.options.scale, 4);
  // Puts the shared setting back to 1 so that the 4 does not leak into later tests.
  settings::set(settings::kSpriteExportScale, 1);
}

TEST(SpriteExportSheet, ThePickersMenuResetsTheFrame) {
  PaneDriver p;
  dress(p);
  // The new animation gets index 1, and the frame added next gives it something to show.
  p.view.document.addAnimation("jump");
  p.view.document.addFrame();
  p.view.openExportSheet(kExportFrame, 0);
  p.frame();
  // Element names count frames from 1 and options count from 0, so "frame.3" selects frame 2.
  ASSERT_TRUE(p.click("sprite.export.frame.3"));
  EXPECT_EQ(p.view.exportSheet.options.frame, 2);
  ASSERT_TRUE(p.click("sprite.export.animation"));
  const KLUFrame* f = p.frame();
  ASSERT_EQ(f->menuRowCount, 2u);
  // A row's value is 1000 plus the animation's index, and the same number comes back through
  // onMenuCommand.
  EXPECT_EQ(f->menuRows[0].value, 1000);
  EXPECT_TRUE(f->menuRows[0].flags & kMenuRowChecked);
  EXPECT_EQ(f->menuRows[1].value, 1001);
  // A marker that the clock would not produce. It shows whether a choice restarts the preview:
  // picking the animation already chosen must leave it, and picking another sets it to the view's
  // time.
  p.view.exportSheet.openedAt = -5;
  p.view.onMenuCommand(1000);  // already chosen: nothing moves
  EXPECT_EQ(p.view.exportSheet.options.frame, 2);
  EXPECT_EQ(p.view.exportSheet.openedAt, -5);
  p.view.onMenuCommand(1001);
  EXPECT_EQ(p.view.exportSheet.options.animation, 1);
  EXPECT_EQ(p.view.exportSheet.options.frame, 0);
  EXPECT_EQ(p.view.exportSheet.openedAt, p.view.time);
}

TEST(SpriteExportSheet, CopyAndSaveAndKeys) {
  PaneDriver p;
  dress(p);
  p.view.openExportSheet(kExportGif, 0);
  p.frame();
  EXPECT_TRUE(flagged(p.view, "sprite.export.copy", kElementDisabled));
  // Goes past the disabled button. Even when called directly, copying a GIF must not leave a
  // request.
  p.view.deliverExport(16);
  std::string name;
  EXPECT_EQ(lastRequest(p.view, &name), 0);
  ASSERT_TRUE(p.click("sprite.export.sheet"));
  // Copying works for the sheet kind and, unlike saving, leaves the sheet open.
  ASSERT_TRUE(p.click("sprite.export.copy"));
  EXPECT_EQ(lastRequest(p.view, &name), 16);
  EXPECT_TRUE(p.view.exportSheet.open);
  // Return with Cancel focused cancels; with nothing focused it saves.
  p.view.focusId = elementNamed(p.view, "sprite.export.cancel")->id;
  p.key(kKeyReturn);
  EXPECT_FALSE(p.view.exportSheet.open);
  // A request stays pending until it is cleared. Without this, the checks that follow could read
  // the earlier copy request instead of the result of the next key.
  p.view.clearShellRequest();
  p.view.openExportSheet(kExportSheet, -1);
  p.frame();
  p.key(kKeyReturn);
  EXPECT_EQ(lastRequest(p.view, &name), 15);
  EXPECT_FALSE(p.view.exportSheet.open);
  p.view.clearShellRequest();
  p.view.openExportSheet(kExportSheet, -1);
  // Escape closes the sheet without leaving a request.
  p.key(kKeyEscape);
  EXPECT_FALSE(p.view.exportSheet.open);
  EXPECT_EQ(lastRequest(p.view, &name), 0);
}

TEST(SpriteExportSheet, ExportsOncePerChange) {
  PaneDriver p;
  dress(p);
  p.view.openExportSheet(kExportSheet, -1);
  p.frame();
  const uint64_t key = p.view.exportSheet.outputKey;
  // The address is kept along with the key. After a forced relayout and two frames both must be
  // the same, which shows that the output buffer was not replaced.
  const uint8_t* bytes = p.view.exportSheet.output.data();
  ASSERT_FALSE(p.view.exportSheet.output.empty());
  p.view.relayout = 1;
  p.frame();
  p.frame();
  EXPECT_EQ(p.view.exportSheet.outputKey, key);
  EXPECT_EQ(p.view.exportSheet.output.data(), bytes);
  p.view.document.beginChange();
  p.view.document.putPixel(0, 0, 0xFFFFFFFFu);
  p.view.document.endChange();
  // The pixel was written straight to the document, so the view has to be told before the next
  // frame can notice the change.
  p.view.changed();
  p.frame();
  EXPECT_NE(p.view.exportSheet.outputKey, key);
}

TEST(SpriteExportSheet, ThePressOnTheDimmedPaneDoesNothing) {
  PaneDriver p;
  dress(p);
  p.view.openExportSheet(kExportSheet, -1);
  p.frame();
  KLUEvent e{};
  e.type = kEventPointerDown;
  e.x = 2;
  e.y = 2;
  e.clickCount = 1;
  // The sheet takes the event even though the point is outside it, so the press neither closes the
  // sheet nor draws on the picture below. The empty undo stack at the end confirms the latter.
  EXPECT_TRUE(p.view.handleEvent(&e));
  e.type = kEventPointerUp;
  p.view.handleEvent(&e);
  p.frame();
  EXPECT_TRUE(p.view.exportSheet.open);
  EXPECT_EQ(p.view.document.history.undoStack.size(), 0u);
}

TEST(SpriteExportSheet, TheGifPreviewStepsByTheGifsDelay) {
  PaneDriver p;
  dress(p, 12);
  p.view.openExportSheet(kExportGif, 0);
  const double opened = p.view.exportSheet.openedAt;
  struct Case {
    double after;
    int frame;
  };
  // At 12 frames a second the delay is 100 / 12 = 8.33 hundredths, stored as 8. Frames therefore
  // change at 0.08 and 0.16 s, and the three of them start over at 0.24 s, which is why 0.25 shows
  // frame 0 again.
  for (const Case c : {Case{0, 0}, Case{0.079, 0}, Case{0.081, 1}, Case{0.17, 2}, Case{0.25, 0}}) {
    p.view.time = opened + c.after;
    EXPECT_EQ(p.view.exportPreviewFrame(), c.frame) << c.after;
  }
  p.view.closeExportSheet();
  p.view.document.setAnimationFps(100);
  p.view.document.selectAnimation(0);
  p.view.document.setAnimationFps(100);
  p.view.openExportSheet(kExportGif, 0);
  // At one hundredth a frame, 0.021 s would already show frame 2, so expecting frame 1 tells the
  // two delays apart.
  p.view.time = p.view.exportSheet.openedAt + 0.021;  // two hundredths a frame, not one
  EXPECT_EQ(p.view.exportPreviewFrame(), 1);
}

TEST(SpriteExportSheet, TheSummaryWritesTheDecimalMarkOfTheLanguage) {
  // The language is shared by the whole process, so the index is kept here and set again after the
  // loop. The checks in the loop are EXPECT rather than ASSERT, so a failure still reaches that
  // reset.
  const int english = l10n_find_language("en");
  for (const char* code : {"en", "de", "fr"}) {
    SCOPED_TRACE(code);
    l10n_set_language(unsigned(l10n_find_language(code)));
    PaneDriver p;
    dress(p, 12);
    p.view.openExportSheet(kExportGif, 0);
    const std::vector<std::string> drawn = texts(p.frame(), 40);
    // 0.08 s is the delay of one frame at 12 frames a second.
    const std::string mark = std::string(code) == "en" ? "0.08 s" : "0,08 s";
    bool found = false;
    for (const std::string& t : drawn) found = found || t.find(mark) != std::string::npos;
    EXPECT_TRUE(found);
  }
  l10n_set_language(unsigned(english));
}

using sprite::testing::hexOf;

// The expected picture: cells of the flattened picture side by side, each pixel scale x scale.
std::vector<uint32_t> laidOut(SpriteDocument& d, const std::vector<int32_t>& cells, int scale) {
  // Cell numbers count row by row through the flattened picture and must lie inside it, since they
  // are not checked here.
  const std::vector<uint32_t> flat = d.flattened();
  const int g = d.cellSize(), w = g * int(cells.size()) * scale, h = g * scale;
  std::vector<uint32_t> out(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Dividing by the scale gives the unscaled column, and dividing by the cell size then gives
      // the place in the list. With scale 2 and 16-pixel cells, x = 40 becomes column 20, which is
      // column 4 of the second cell. The output is one row of cells, so y needs no such step.
      const int cell = cells[size_t(x / scale / g)];
      const int cx = (cell % (d.width / g)) * g + (x / scale) % g, cy = (cell / (d.width / g)) * g + y / scale;
      out[size_t(y) * size_t(w) + size_t(x)] = flat[size_t(cy) * size_t(d.width) + size_t(cx)];
    }
  return out;
}

TEST(SpriteExportSheet, SavedFilesReadByPilAreTheFramesLaidOut) {
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 is missing";
  PaneDriver p;
  dress(p);
  KLUView handle{&p.view, 0};
  // Replaces the default name at the start of the file names checked below.
  klu_view_set_document_name(&handle, "hero");
  struct Case {
    uint8_t kind;
    int frame, scale;
    const char* name;
    const char* format;
    std::vector<int32_t> cells;
  };
  // Frame 0 of "walk" is cell 1, so the frame case expects the right half of the picture, and its
  // file name counts from 1. The sheet takes the cells in picture order and leaves the animation
  // out of its name. A scale of 1 adds no suffix.
  const std::vector<Case> cases = {
      {kExportFrame, 0, 2, "hero-walk-1@2x.png", "PNG", {1}},
      {kExportSheet, 0, 1, "hero.png", "PNG", {0, 1}},
      {kExportStrip, 0, 4, "hero-walk-strip@4x.png", "PNG", {1, 0, 1}},
      {kExportGif, 0, 1, "hero-walk.gif", "GIF", {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.view.openExportSheet(c.kind, 0);
    SpriteExportOptions o = p.view.exportSheet.options;
    o.frame = c.frame;
    o.scale = c.scale;
    p.view.setExportOptions(o);
    p.frame();
    ASSERT_TRUE(p.click("sprite.export.save"));
    // Called with no buffer, the function returns the size needed. The second call fills a buffer
    // of exactly that size and must report the same number.
    const unsigned size = klu_view_image_export_bytes(&handle, nullptr, 0);
    ASSERT_GT(size, 0u);
    std::vector<uint8_t> bytes(size);
    ASSERT_EQ(klu_view_image_export_bytes(&handle, reinterpret_cast<char*>(bytes.data()), size), size);
    char name[64] = {};
    // The returned length does not count the closing zero.
    ASSERT_EQ(klu_view_image_export_name(&handle, name, sizeof name), std::string(c.name).size());
    EXPECT_STREQ(name, c.name);
    const std::string read = testing::pilReadBack(bytes);
    const int g = 16 * c.scale;
    std::string expected;
    if (c.kind == kExportGif) {
      // The text read back starts with the format, width, height and number of frames, followed by
      // a line of hex pixels for each frame. The GIF has three frames of one cell, where the strip
      // is one wide picture.
      expected = std::string("GIF 16 16 3\n");
      for (int32_t cell : {1, 0, 1}) expected += hexOf(laidOut(p.view.document, {cell}, 1)) + "\n";
    } else {
      expected = std::string(c.format) + " " + std::to_string(g * int(c.cells.size())) + " " + std::to_string(g) +
                 " 1\n" + hexOf(laidOut(p.view.document, c.cells, c.scale)) + "\n";
    }
    EXPECT_EQ(read, expected);
  }
  // A handle without a view and a null handle must both give 0 rather than crash.
  KLUView other{nullptr, 0};
  EXPECT_EQ(klu_view_image_export_bytes(&other, nullptr, 0), 0u);
  EXPECT_EQ(klu_view_image_export_name(nullptr, nullptr, 0), 0u);
}

}  // namespace
}  // namespace klu::sprite
