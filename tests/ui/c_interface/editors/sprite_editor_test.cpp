// The sprite editor's C functions as a shell calls them: loading, the saved
// files with their cache, the editing flag, canvas actions, the pixel
// clipboard between two panes and handles of another kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/picture/png_image.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/c_interface/klu_views.h"
#include "ui/sprite/sprite_view.h"

namespace {

using klu::sprite::SpriteView;

// Puts a sprite view behind a C handle, then loads PNGs into it, runs canvas commands by number
// and reads the picture back. The saved PNG is the main probe: equal bytes mean an unchanged
// picture, different bytes an edit. Two panes share one process-wide pixel clipboard, which is how
// pixels pass between them. The handle points at the view inside the same pane, so a copied pane
// would still refer to the original's view. The constructor attaches, sizes and draws the view
// once before a test uses it.
struct SpritePane {
  SpriteView view;
  KLUView handle{&view, 0};
  SpritePane() {
    view.attach(7, nullptr);
    view.setSize(600, 500);
    view.frame(0);
  }
};

std::vector<uint8_t> png(const std::vector<uint32_t>& pixels, int w, int h) { return klu::encodePng(pixels.data(), w, h); }

// Asks for the length with a null buffer, then fills a buffer of exactly that size. The picture
// must not change between the two calls, because a buffer that is too small gets nothing.
std::vector<uint8_t> savedPng(KLUView* handle) {
  std::vector<uint8_t> out(klu_view_image_png(handle, nullptr, 0));
  klu_view_image_png(handle, reinterpret_cast<char*>(out.data()), unsigned(out.size()));
  return out;
}

TEST(CInterfaceSprite, LoadAndSaveBack) {
  SpritePane pane;
  // Pixels are written as RRGGBBAA: 0xFF0000FF is opaque red and 0 is fully transparent.
  const std::vector<uint8_t> picture = png({0xFF0000FFu, 0, 0, 0x00FF00FFu}, 2, 2);
  const std::string meta = R"({"grid":{"size":1}})";
  EXPECT_EQ(klu_view_image_load(&pane.handle, picture.data(), unsigned(picture.size()), meta.data(),
                                unsigned(meta.size())),
            1);
  EXPECT_EQ(pane.view.document.width, 2);
  const std::vector<uint8_t> first = savedPng(&pane.handle);
  const std::vector<uint8_t> second = savedPng(&pane.handle);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(klu::decodePng(first.data(), int(first.size()), pixels, &w, &h));
  EXPECT_EQ(*pixels, (std::vector<uint32_t>{0xFF0000FFu, 0, 0, 0x00FF00FFu}));
  // A buffer too small gets nothing, and the full length.
  char small[4] = {1, 2, 3, 4};
  EXPECT_EQ(klu_view_image_png(&pane.handle, small, 4), unsigned(first.size()));
  EXPECT_EQ(small[0], 1);
  const unsigned metaSize = klu_view_image_meta(&pane.handle, nullptr, 0);
  std::string text(metaSize, '\0');
  klu_view_image_meta(&pane.handle, text.data(), metaSize);
  EXPECT_NE(text.find("\"grid\""), std::string::npos);

  // Bytes that are not a PNG give the blank picture and 0.
  const uint8_t junk[] = {1, 2, 3};
  // A failed load does not keep the earlier 2 x 2 picture: the document is replaced by a blank one
  // 16 pixels wide.
  EXPECT_EQ(klu_view_image_load(&pane.handle, junk, 3, nullptr, 0), 0);
  EXPECT_EQ(pane.view.document.width, 16);
}

TEST(CInterfaceSprite, AnEditMovesTheGenerationAndTheSavedPicture) {
  SpritePane pane;
  const std::vector<uint8_t> picture = png(std::vector<uint32_t>(16, 0), 4, 4);
  klu_view_image_load(&pane.handle, picture.data(), unsigned(picture.size()), nullptr, 0);
  const std::vector<uint8_t> before = savedPng(&pane.handle);
  const int generation = klu_view_generation(&pane.handle);
  EXPECT_EQ(klu_view_canvas_command(&pane.handle, 2), 1);  // select all
  EXPECT_EQ(klu_view_canvas_command(&pane.handle, 6), 1);  // fill with the colour
  EXPECT_NE(klu_view_generation(&pane.handle), generation);
  EXPECT_NE(savedPng(&pane.handle), before);
  // Command 0 undoes the fill, and the saved bytes are again equal to those from before the edit.
  EXPECT_EQ(klu_view_canvas_command(&pane.handle, 0), 1);
  EXPECT_EQ(savedPng(&pane.handle), before);
  // The 1 tells that a sprite view took the call, not that the command did something: the unknown
  // number 999 gets it too. A null handle or another kind of view gives 0.
  EXPECT_EQ(klu_view_canvas_command(&pane.handle, 999), 1);
}

TEST(CInterfaceSprite, ClipboardCarriesPixelsBetweenPanes) {
  // The clipboard outlives a test, so it is emptied here; otherwise Paste could already be enabled
  // by an earlier copy.
  klu::sprite::pixelClipboard() = {};
  EXPECT_EQ(klu_image_clipboard_png(nullptr, 0), 0u);
  SpritePane a, b;
  b.view.openCanvasMenu(10, 10);
  // The menu rows are read from a frame drawn after the menu was opened. Bit 0 of a row's flags
  // marks it as enabled.
  const KLUFrame* menu = b.view.frame(1);
  ASSERT_GT(menu->menuRowCount, 6u);
  EXPECT_EQ(menu->menuRows[6].value, 305);
  EXPECT_FALSE(menu->menuRows[6].flags & 1);  // Paste, with nothing to paste
  const std::vector<uint32_t> source = {0x123456FFu, 0xABCDEFFFu, 0, 0x00FF00FFu};
  const std::vector<uint8_t> picture = png(source, 2, 2);
  klu_view_image_load(&a.handle, picture.data(), unsigned(picture.size()), nullptr, 0);
  // The 4 x 4 target fixes where the paste lands: a 2 x 2 picture is inset by (4 - 2) / 2 = 1, so
  // source[0] goes to row 1, column 1, index 5, and source[3] to row 2, column 2, index 10.
  const std::vector<uint8_t> blank = png(std::vector<uint32_t>(16, 0), 4, 4);
  klu_view_image_load(&b.handle, blank.data(), unsigned(blank.size()), nullptr, 0);
  klu_view_canvas_command(&a.handle, 2);
  // Command 7 copies the selection, so command 2 has to select the picture first.
  klu_view_canvas_command(&a.handle, 7);
  const unsigned size = klu_image_clipboard_png(nullptr, 0);
  ASSERT_GT(size, 0u);
  std::vector<uint8_t> clip(size);
  ASSERT_EQ(klu_image_clipboard_png(reinterpret_cast<char*>(clip.data()), size), size);
  // Not a PNG: the clipboard keeps what it has.
  const uint8_t junk[] = {'n', 'o', 'p', 'e'};
  klu_image_clipboard_set_png(junk, 4);
  // The null pointer comes with a length of 10, so the length alone must not lead to a read.
  klu_image_clipboard_set_png(nullptr, 10);
  EXPECT_EQ(klu_image_clipboard_png(nullptr, 0), size);
  // Command 9 pastes, and the layer's pixels are read only after command 17 has put the paste
  // down.
  klu_view_canvas_command(&b.handle, 9);
  klu_view_canvas_command(&b.handle, 17);  // drop the pasted pixels
  const std::vector<uint32_t>& pasted = *b.view.document.layers[0].pixels;
  // Pasted in the middle of the 4 x 4 picture.
  EXPECT_EQ(pasted[1 * 4 + 1], source[0]);
  EXPECT_EQ(pasted[1 * 4 + 2], source[1]);
  // source[2] is transparent like the blank target, so a check of its place would prove nothing.
  EXPECT_EQ(pasted[2 * 4 + 2], source[3]);
  EXPECT_EQ(pasted[0], 0u);
  EXPECT_EQ(b.view.tool, klu::sprite::kToolSelect);
  // The shell's picture replaces the clipboard.
  const std::vector<uint8_t> red = png({0xFF0000FFu}, 1, 1);
  klu_image_clipboard_set_png(red.data(), int(red.size()));
  EXPECT_EQ(klu::sprite::pixelClipboard().width, 1);
}

TEST(CInterfaceSprite, OtherKindsAndNullHandlesGiveNothing) {
  // This view comes from klu_view_create and has to be destroyed below, unlike the pane handles,
  // which live inside their pane.
  KLUView* kit = klu_view_create(0, nullptr);
  ASSERT_NE(kit, nullptr);
  const uint8_t byte = 0;
  for (KLUView* h : {kit, static_cast<KLUView*>(nullptr)}) {
    EXPECT_EQ(klu_view_image_load(h, &byte, 1, nullptr, 0), 0);
    EXPECT_EQ(klu_view_image_png(h, nullptr, 0), 0u);
    EXPECT_EQ(klu_view_image_meta(h, nullptr, 0), 0u);
    EXPECT_EQ(klu_view_generation(h), 0);
    EXPECT_EQ(klu_view_editing(h), 0);
    EXPECT_EQ(klu_view_canvas_command(h, 0), 0);
  }
  klu_view_destroy(kit);
}

}  // namespace
