// The New Asset sheet's layout by its numbers, with the fixed measure of 7
// points a byte: the card in a large view and the whole view in a narrow
// one, the header's Cancel and Create, the kinds as a grid of tiles, the
// label column with the Name row under them and what Create will make, the
// size presets that show their number, segments that move under their
// label, the tileset grid's columns; and Return in the Name field creates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/session/session.h"
#include "ui/files/new_asset_sheet.h"
#include "ui/view/event.h"
#include "ui/workspace/view_factory.h"

namespace klu {
namespace {

struct LaidOut {
  game::Session session;
  NewAssetSheet sheet;
  LaidOut(float width, float height, const char* spec) {
    session.putText("settings.keltoproj", "{}");
    sheet.attach(kViewNewAsset, nullptr);
    sheet.setSystemDark(0);
    sheet.setSize(width, height);
    sheet.setProject(&session);
    sheet.reset(spec);
    sheet.frame(0);
  }
  Rect rect(const char* id) const {
    const int i = sheet.elements.indexOf(elementId(id));
    return i < 0 ? Rect{-1, -1, -1, -1} : sheet.elements[uint32_t(i)].rect;
  }
  const Element* element(const char* id) const {
    const int i = sheet.elements.indexOf(elementId(id));
    return i < 0 ? nullptr : &sheet.elements[uint32_t(i)];
  }
  const NewAssetText* text(const std::string& words) const {
    for (const NewAssetText& t : sheet.texts)
      if (t.text == words) return &t;
    return nullptr;
  }
};

void expectRect(const Rect& r, float left, float top, float right, float bottom, const char* what) {
  EXPECT_FLOAT_EQ(r.left, left) << what;
  EXPECT_FLOAT_EQ(r.top, top) << what;
  EXPECT_FLOAT_EQ(r.right, right) << what;
  EXPECT_FLOAT_EQ(r.bottom, bottom) << what;
}

TEST(NewAssetLayout, ACardOf480By536InAViewOf560By600) {
  LaidOut s(560, 600, "script");
  EXPECT_TRUE(s.sheet.asCard);
  expectRect(s.sheet.sheetRect, 40, 32, 520, 568, "the card");
  expectRect(s.rect("newAsset.sheet"), 40, 32, 520, 568, "the sheet element");
  EXPECT_NE(s.element("newAsset.sheet")->flags & kElementModal, 0u);
  // The header, 52 high: Create 20 in from the card's right, Cancel 8 left of it, both 28 high.
  const Rect create = s.rect("newAsset.create"), cancel = s.rect("newAsset.cancel");
  EXPECT_FLOAT_EQ(create.right, 500);
  EXPECT_FLOAT_EQ(create.top, 44);
  EXPECT_FLOAT_EQ(create.bottom, 72);
  EXPECT_FLOAT_EQ(cancel.right, create.left - 8);
  EXPECT_FLOAT_EQ(cancel.top, 44);
  EXPECT_FLOAT_EQ(s.sheet.contentRect.top, 84);
  // Three kinds a row, 140 wide and 96 high, 10 apart, from 16 under the header.
  const char* kinds[6] = {"script", "page", "font", "image", "soundBank", "tilemap"};
  for (int k = 0; k < 6; ++k) {
    const std::string id = std::string("newAsset.type.") + kinds[k];
    const float x = 60 + float(k % 3) * 150, y = 100 + float(k / 3) * 106;
    expectRect(s.rect(id.c_str()), x, y, x + 140, y + 96, id.c_str());
    EXPECT_EQ(s.element(id.c_str())->kind, 9) << "a radio";
  }
  EXPECT_NE(s.element("newAsset.type.script")->flags & kElementSelected, 0u);
  EXPECT_EQ(s.element("newAsset.type.page")->flags & kElementSelected, 0u);
  // The label column: the longest label, "Background", 70 + 12, at least 100.
  const NewAssetText* name = s.text("Name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->kind, 0);
  EXPECT_FLOAT_EQ(name->x, 60);
  expectRect(s.rect("newAsset.name"), 160, 322, 500, 350, "the Name field");
  const NewAssetText* file = s.text("script.py");
  ASSERT_NE(file, nullptr) << "the file Create makes, under the field";
  EXPECT_EQ(file->kind, 1);
  EXPECT_FLOAT_EQ(file->x, 160);
  EXPECT_FLOAT_EQ(file->baseline, 350 + 4 + 8);
}

TEST(NewAssetLayout, ANarrowViewIsFilledByTheSheet) {
  LaidOut s(543, 600, "script");
  EXPECT_FALSE(s.sheet.asCard);
  expectRect(s.sheet.sheetRect, 0, 0, 543, 600, "the sheet");
  EXPECT_FLOAT_EQ(s.rect("newAsset.create").right, 523);
  EXPECT_FLOAT_EQ(s.rect("newAsset.type.script").left, 20);
}

TEST(NewAssetLayout, AnImagesSizeRowAndItsPresets) {
  LaidOut s(560, 700, "image");
  const Rect width = s.rect("newAsset.width"), height = s.rect("newAsset.height");
  EXPECT_FLOAT_EQ(width.left, 160);
  EXPECT_FLOAT_EQ(width.right, 224);
  EXPECT_FLOAT_EQ(height.left, 248);
  ASSERT_NE(s.text("px"), nullptr);
  EXPECT_FLOAT_EQ(s.text("px")->x, 160 + 128 + 30);
  const NewAssetText* times = s.text("\xC3\x97");
  ASSERT_NE(times, nullptr);
  EXPECT_EQ(times->kind, 3);
  EXPECT_FLOAT_EQ(times->x, 230);
  // Presets 40 by 22 from the control column, 6 apart; labelled "8 × 8" for the person's reader.
  const int sizes[6] = {8, 16, 32, 64, 128, 256};
  for (int i = 0; i < 6; ++i) {
    const std::string id = "newAsset.size." + std::to_string(sizes[i]);
    const Element* e = s.element(id.c_str());
    ASSERT_NE(e, nullptr) << id;
    EXPECT_FLOAT_EQ(e->rect.left, 160 + float(i) * 46) << id;
    EXPECT_FLOAT_EQ(e->rect.right - e->rect.left, 40) << id;
    EXPECT_FLOAT_EQ(e->rect.bottom - e->rect.top, 22) << id;
    EXPECT_EQ(std::string(s.sheet.elements.text(e->label)),
              std::to_string(sizes[i]) + " \xC3\x97 " + std::to_string(sizes[i]));
  }
  EXPECT_NE(s.element("newAsset.size.16")->flags & kElementSelected, 0u) << "16 by 16 at first";
  EXPECT_EQ(std::string(s.sheet.elements.text(s.element("newAsset.background.black")->label)), "Background: Black");
  EXPECT_EQ(s.element("newAsset.palette")->kind, kRoleButton);
}

TEST(NewAssetLayout, SegmentsTooWideForTheirColumnGoUnderTheirLabel) {
  // "Transparent", "Black", "White" side by side take more than 120 points here.
  LaidOut narrow(300, 700, "image");
  const NewAssetText* label = narrow.text("Background");
  const Rect first = narrow.rect("newAsset.background.transparent");
  ASSERT_NE(label, nullptr);
  // The control from the sheet's left edge, its first segment 2 inside its border.
  EXPECT_FLOAT_EQ(first.left, 20 + 2) << "from the sheet's left edge";
  EXPECT_GT(first.top, label->baseline) << "under the label";
  LaidOut wide(560, 700, "image");
  EXPECT_FLOAT_EQ(wide.rect("newAsset.background.transparent").left, 160 + 2) << "beside the label, in the column";
}

TEST(NewAssetLayout, TheTilesetGridHasFiveColumnsOf81InA440Row) {
  LaidOut s(560, 900, "tilemap");
  const Rect kelto = s.rect("newAsset.tileset.kelto");
  ASSERT_GE(kelto.left, 0);
  EXPECT_FLOAT_EQ(kelto.left, 60);
  EXPECT_FLOAT_EQ(kelto.right - kelto.left, 2 * 81 + 8) << "Kelto's Tiles spans two cards";
  EXPECT_EQ(s.element("newAsset.tileset")->kind, 12);
  ASSERT_NE(s.text("From Kelto"), nullptr);
  EXPECT_EQ(s.text("From Kelto")->kind, 5);
  // The card grows with its content, up to the view's height less 64.
  EXPECT_LE(s.sheet.sheetRect.bottom - s.sheet.sheetRect.top, 900 - 64);
}

TEST(NewAssetLayout, ReturnInTheNameFieldCreatesAndATakenNameOnlySaysSo) {
  LaidOut s(560, 600, "script");
  s.session.putText("enemy.py", "");
  ASSERT_TRUE(s.sheet.onAction(*s.element("newAsset.name"), 1));
  EXPECT_EQ(s.sheet.activeField, 0);
  s.sheet.onTextInput("enemy", 0);
  std::pair<int, std::string> r;
  EXPECT_FALSE(s.sheet.nextRequest(r)) << "a taken name makes nothing";
  EXPECT_EQ(s.sheet.nameMessage, "The project already has a file with that name.");
  ASSERT_TRUE(s.sheet.onAction(*s.element("newAsset.name"), 1));
  s.sheet.onTextInput("hero", 0);
  ASSERT_TRUE(s.sheet.nextRequest(r));
  EXPECT_EQ(r.first, 1);
  EXPECT_EQ(r.second, "hero.py");
  EXPECT_NE(s.session.fileBytes("hero.py"), nullptr);
  // A field left by Tab takes the name and makes nothing yet.
  LaidOut t(560, 600, "script");
  ASSERT_TRUE(t.sheet.onAction(*t.element("newAsset.name"), 1));
  t.sheet.onTextInput("coin", 1);
  EXPECT_EQ(t.sheet.request.name, "coin");
  EXPECT_FALSE(t.sheet.nextRequest(r));
  // Return with nothing focused creates; Escape closes.
  KLUEvent key{};
  key.type = kEventKeyDown;
  key.keyCode = kKeyReturn;
  t.sheet.focusId = 0;
  EXPECT_TRUE(t.sheet.handleEvent(&key));
  ASSERT_TRUE(t.sheet.nextRequest(r));
  EXPECT_EQ(r.second, "coin.py");
  key.keyCode = kKeyEscape;
  EXPECT_TRUE(t.sheet.handleEvent(&key));
  ASSERT_TRUE(t.sheet.nextRequest(r));
  EXPECT_EQ(r.first, 2);
}

}  // namespace
}  // namespace klu
