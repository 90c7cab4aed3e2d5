/*
 * Tests the option rows of the New Asset sheet by pressing and typing into them, then checking the
 * request they fill and the files made from it. RowsSheet lays the sheet out once, and its helpers
 * draw a new frame after each action so that the next lookup sees the current rows. Values flow
 * from a row to sheet.request, and create() turns that request into project files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/editors/klu_font.h"
#include "ui/files/new_asset_sheet.h"
#include "ui/workspace/view_factory.h"

namespace klu {
namespace {

struct RowsSheet {
  game::Session session;
  NewAssetSheet sheet;
  // Wraps the member sheet for the C functions. The sheet belongs to this struct, so the handle
  // must not go to klu_view_destroy.
  KLUView handle{&sheet, 0};
  explicit RowsSheet(const char* spec) {
    session.putText("settings.keltoproj", "{}");
    sheet.attach(kViewNewAsset, nullptr);
    sheet.setSystemDark(0);
    sheet.setSize(420, 900);
    sheet.setProject(&session);
    sheet.reset(spec);
    sheet.frame(0);
  }
  const Element* element(const char* id) const {
    const int i = sheet.elements.indexOf(elementId(id));
    return i < 0 ? nullptr : &sheet.elements[uint32_t(i)];
  }
  // False for an id that is not laid out as well as for an action not taken, so
  // ASSERT_TRUE(press(...)) checks both. The element is not used after the frame.
  bool press(const char* id) {
    const Element* e = element(id);
    if (!e) return false;
    const bool handled = sheet.onAction(*e, 1);
    sheet.frame(1);
    return handled;
  }
  // The ASSERT leaves only this method when it fails, and the test itself goes on.
  void type(const char* id, const char* text) {
    ASSERT_TRUE(press(id));
    sheet.onTextInput(text, 0);
    sheet.frame(2);
  }
};

TEST(NewAssetRows, AnImagesSizeBackgroundAndPaletteGoIntoItsFiles) {
  RowsSheet s("image:hero");
  ASSERT_TRUE(s.press("newAsset.size.32"));
  EXPECT_EQ(s.sheet.request.width, 32);
  EXPECT_EQ(s.sheet.request.height, 32);
  EXPECT_TRUE(s.element("newAsset.size.32")->flags & kElementSelected);
  struct Case {
    const char* field;
    const char* typed;
    int32_t width, height;
  };
  // Each row starts from the size the row before left, beginning at 32 by 32. Numbers are held to
  // 1 to 1024, so 0 gives 1 and 5000 gives 1024, while "abc" leaves 1024 alone.
  const Case cases[] = {{"newAsset.width", "0", 1, 32},     {"newAsset.width", "5000", 1024, 32},
                        {"newAsset.width", "abc", 1024, 32}, {"newAsset.height", "-3", 1024, 1},
                        {"newAsset.width", "24", 24, 1},     {"newAsset.height", "8", 24, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    s.type(c.field, c.typed);
    EXPECT_EQ(s.sheet.request.width, c.width);
    EXPECT_EQ(s.sheet.request.height, c.height);
  }
  ASSERT_TRUE(s.press("newAsset.background.black"));
  EXPECT_EQ(s.sheet.request.background, 1);
  ASSERT_TRUE(s.press("newAsset.palette"));
  const KLUFrame* f = s.sheet.frame(3);
  ASSERT_EQ(f->menuRowCount, 13u);
  int checked = 0;
  for (uint32_t i = 0; i < f->menuRowCount; ++i) checked += (f->menuRows[i].flags & 2) ? 1 : 0;
  EXPECT_EQ(checked, 1);
  // The answer carries the request id of the frame that showed the menu. The choice only has to
  // differ from pico8, so that finding it in the meta file below proves the pick was used.
  s.sheet.menuDone(f->menuRequest, 3);
  s.sheet.frame(4);
  const std::string chosen = s.sheet.request.palette;
  EXPECT_NE(chosen, "pico8");
  ASSERT_TRUE(s.sheet.create());
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  const std::vector<uint8_t>* png = s.session.fileBytes("hero.png");
  ASSERT_NE(png, nullptr);
  ASSERT_TRUE(decodePng(png->data(), int(png->size()), pixels, &w, &h));
  EXPECT_EQ(w, 24);
  EXPECT_EQ(h, 8);
  // The black background reaches the pixels: colour bytes of 0 and a low byte of FF.
  EXPECT_EQ((*pixels)[0], 0x000000FFu);
  const std::vector<uint8_t>* meta = s.session.fileBytes("hero.meta.json");
  ASSERT_NE(meta, nullptr);
  EXPECT_NE(std::string(meta->begin(), meta->end()).find("\"" + chosen + "\""), std::string::npos);
}

TEST(NewAssetRows, ATilemapsCellSizeAndGrid) {
  RowsSheet s("tilemap:level");
  ASSERT_TRUE(s.press("newAsset.cell.8"));
  EXPECT_EQ(s.sheet.request.cellSize, 8);
  EXPECT_TRUE(s.element("newAsset.cell.8")->flags & kElementChecked);
  // Columns stop at 256, so 300 is cut while 12 rows pass unchanged.
  s.type("newAsset.columns", "300");
  s.type("newAsset.rows", "12");
  EXPECT_EQ(s.sheet.request.columns, 256);
  EXPECT_EQ(s.sheet.request.rows, 12);
  EXPECT_EQ(s.element("newAsset.width"), nullptr);
}

TEST(NewAssetRows, AFontFromAFileAsksForTheFileAndTakesOnlyAFont) {
  RowsSheet s("font:title");
  EXPECT_EQ(s.element("newAsset.chooseFile"), nullptr);
  ASSERT_TRUE(s.press("newAsset.font.file"));
  EXPECT_TRUE(s.sheet.fontFromFile);
  const KLUFrame* f = s.sheet.frame(3);
  EXPECT_EQ(f->shellRequestKind, 1);
  EXPECT_STREQ(f->shellRequestText, "font");
  EXPECT_EQ(s.sheet.nameMessage, "Choose a font file first.");
  ASSERT_NE(s.element("newAsset.chooseFile"), nullptr);
  const uint8_t junk[4] = {'n', 'o', 'p', 'e'};
  // The .ttf name does not help: four bytes that are no font are refused, and the message stays.
  EXPECT_EQ(klu_view_font_file(&s.handle, "/fonts/Junk.ttf", junk, 4), 0);
  EXPECT_EQ(s.sheet.nameMessage, "Choose a font file first.");
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  const std::vector<uint8_t> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (font.empty()) GTEST_FAIL() << "DejaVu Sans is not installed";
  // A TrueType file is passed under an .OTF name. The type comes out as "otf", so it follows the
  // name in lower case, and the folder is dropped from fontFileName.
  EXPECT_EQ(klu_view_font_file(&s.handle, "/fonts/Title.OTF", font.data(), int(font.size())), 1);
  EXPECT_EQ(s.sheet.fontFileName, "Title.OTF");
  EXPECT_EQ(s.sheet.request.fontSourceType, "otf");
  EXPECT_TRUE(s.sheet.nameMessage.empty());
  ASSERT_TRUE(s.sheet.create());
  EXPECT_NE(s.session.fileBytes("title.font.json"), nullptr);
  EXPECT_NE(s.session.fileBytes("title.otf"), nullptr);
  // Back to the built-in font: nothing more to choose.
  RowsSheet builtin("font:plain");
  ASSERT_TRUE(builtin.press("newAsset.font.file"));
  // Going back must also clear the "Choose a font file first." message, or the sheet would still
  // wait for a file.
  ASSERT_TRUE(builtin.press("newAsset.font.builtin"));
  EXPECT_TRUE(builtin.sheet.nameMessage.empty());
}

}  // namespace
}  // namespace klu
