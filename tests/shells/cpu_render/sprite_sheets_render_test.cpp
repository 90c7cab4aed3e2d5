// The sprite pane's Resize Image and Export Sprite sheets drawn by the CPU
// renderer over the pane, kept as PNG goldens: each export kind, a narrow
// pane, the touch look, the dark look and the resize sheet in both modes.
#include <gtest/gtest.h>

#include <string>

#include "shells/platform/services/font_lookup.h"
#include "shells/text/text_system.h"
#include "tests/shells/cpu_render/sprite_pane_render.h"
#include "tests/shells/test_support/picture_golden.h"
#include "ui/view/text_measure.h"

namespace klshell {
namespace {

using test::dressSpritePane;
using test::SpritePane;

TEST(SpriteSheetsRender, ExportSheetOfEachKind) {
  struct Look {
    const char* name;
    uint8_t kind;
    bool dark, touch;
    float width, height;
  };
  // Kinds 0 to 3 are the frame, sheet, strip and GIF exports. Kind 0 comes twice, the second time
  // in a touch pane 420 wide, where the cards have much less room.
  for (const Look& look : {Look{"sprite_export_frame.png", 0, false, false, 760, 560},
                           Look{"sprite_export_sheet.png", 1, false, false, 760, 560},
                           Look{"sprite_export_strip_dark.png", 2, true, false, 760, 560},
                           Look{"sprite_export_gif.png", 3, false, false, 760, 560},
                           Look{"sprite_export_narrow_touch.png", 0, false, true, 420, 720}}) {
    SCOPED_TRACE(look.name);
    SpritePane pane(look.width, look.height, look.dark, look.touch);
    dressSpritePane(pane);
    pane.view.badge.set("hero");
    pane.view.openExportSheet(look.kind, 0);
    pane.render(int(look.width), int(look.height));
    test::expectPictureGolden(look.name, pane.render(int(look.width), int(look.height)), int(look.width),
                              int(look.height));
  }
}

TEST(SpriteSheetsRender, ExportSheetWithoutAnimations) {
  SpritePane pane(760, 560, false, false);
  // The picture is loaded without dressSpritePane, so the document gets no animation, grid setting
  // or selection from the test.
  pane.load(24, 24, std::vector<uint32_t>(24 * 24, 0x3060C0FFu));
  // 255 is none of the kinds 0 to 3 opened above, so no particular kind is asked for.
  pane.view.openExportSheet(255, -1);
  pane.render(760, 560);
  test::expectPictureGolden("sprite_export_no_animations.png", pane.render(760, 560), 760, 560);
}

// Measured with the system's fonts, the names and the two lines of a kind's
// description lie inside their card, clear of its edge.
TEST(SpriteSheetsRender, TheKindCardsKeepTheirTextsInsideWithTheSystemsFonts) {
  TextSystem text;
  // Without fonts there is nothing to measure, so the test fails at once rather than passing on no
  // evidence.
  if (!text.init(makeSystemFontLookup())) GTEST_FAIL() << "no system fonts";
  SpritePane pane(760, 560, false, false);
  // The hook is set before the sheet is laid out, so the view places its texts with the same
  // measure the checks below use. text is declared before the pane and so outlives the hook.
  pane.view.measure = text.measureHook();
  dressSpritePane(pane);
  pane.view.openExportSheet(3, 0);
  // The assignment moves the pane's clock on and passes the new time in one step. No other frame
  // is asked for while f is being read.
  const KLUFrame* f = pane.view.frame(pane.clock += 1.0 / 60);
  int cards = 0;
  for (const char* id : {"sprite.export.frame", "sprite.export.sheet", "sprite.export.strip", "sprite.export.gif"}) {
    const int index = pane.view.elements.indexOf(klu::elementId(id));
    ASSERT_GE(index, 0) << id;
    const klu::Rect card = pane.view.elements[uint32_t(index)].rect;
    ++cards;
    int texts = 0;
    for (uint32_t l = 0; l < f->layerCount; ++l) {
      const KLULayerEntry& layer = f->layers[l];
      if (layer.id != 40) continue;  // the sheet's layer, over the pane's
      for (uint32_t c = 0; c < layer.commandCount; ++c) {
        const KLUDrawCommand& d = layer.commands[c];
        if (d.kind != klu::kDrawText) continue;
        // Commands are placed relative to their layer, so its offset is added to compare them with
        // the card. For text, y0 is the baseline, not the top.
        const float x = d.x0 + layer.offsetX, baseline = d.y0 + layer.offsetY;
        // A text belongs to the card its anchor lies in. The right edge is left out, so a text
        // anchored on the border of two touching cards is not counted for both.
        if (x < card.left || x >= card.right || baseline < card.top || baseline > card.bottom) continue;
        const std::string words(layer.textPool + d.textOffset, d.textLength);
        // A text command carries its font size in radius.
        const klu::TextMetrics m =
            klu::measureText(pane.view.measure, klu::makeFont(d.radius, d.style), words.data(), d.textLength);
        // A centred text is anchored at its middle: 60 wide at x 100, it covers 70 to 130.
        const float left = (d.flags & klu::kDrawCentreX) ? x - m.width / 2 : x;
        EXPECT_LE(baseline + m.descent, card.bottom - 4) << id << ": " << words;
        EXPECT_GE(left, card.left + 2) << id << ": " << words;
        EXPECT_LE(left + m.width, card.right - 2) << id << ": " << words;
        ++texts;
      }
    }
    // If no text were found in the card, the checks above would never run and the test would pass
    // for nothing; this count prevents that.
    EXPECT_GE(texts, 2) << id << ": its name and description";
  }
  EXPECT_EQ(cards, 4);
}

TEST(SpriteSheetsRender, ResizeSheetInBothModes) {
  struct Look {
    const char* name;
    uint8_t mode;
    bool dark, touch;
  };
  for (const Look& look : {Look{"sprite_resize_canvas.png", 0, false, false},
                           Look{"sprite_resize_scale_dark.png", 1, true, false},
                           Look{"sprite_resize_canvas_touch.png", 0, false, true}}) {
    SCOPED_TRACE(look.name);
    SpritePane pane(760, 560, look.dark, look.touch);
    dressSpritePane(pane);
    pane.view.canvasCommand(22);
    // The fields are set after the command, so that handling it cannot overwrite them. The width
    // of 64 is twice the dressed sheet's 32.
    pane.view.resizeSheet.scaleMode = look.mode;
    pane.view.resizeSheet.width = 64;
    // The sheet's fields were changed behind the view's back, so it is asked to lay itself out
    // again.
    pane.view.relayout = 1;
    pane.render(760, 560);
    test::expectPictureGolden(look.name, pane.render(760, 560), 760, 560);
  }
}

}  // namespace
}  // namespace klshell
