// The home library's row entries: a row's subtitle and detail land where the
// home shows them, a row of a known id keeps its cover, covers of a negative
// size or an unknown id change nothing, and the keep-as choice holds only
// when offered.
#include "ui/c_interface/home/klu_home_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/picture/png_image.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_views.h"
#include "ui/home/home_view.h"

namespace {

// The cast is unchecked, so this may be used only on a handle that really holds a HomeView, such
// as the kind 51 views made here.
klu::home::HomeView& homeOf(KLUView* v) { return *static_cast<klu::home::HomeView*>(klu::capi::viewOf(v)); }

std::vector<uint8_t> bluePicture() {
  std::vector<uint32_t> pixels(64 * 36, 0x336699FFu);
  return klu::encodePng(pixels.data(), 64, 36);
}

TEST(KluHomeRows, RowsKeepTheirCoverWhenTheirTextsChange) {
  KLUView* view = klu_view_create(51, nullptr);
  ASSERT_NE(view, nullptr);
  // Both rows have the id "p1", so adding the second updates the first. Its null third field must
  // wipe "Desktop" and not leave the old text standing.
  const KLUHomeRow moon{"p1", "Moon", "Desktop", nullptr, 3}, renamed{"p1", "Moon 2", nullptr, nullptr, 2};
  const KLUHomeRow snippet{"grid", nullptr, "Moves on a grid", "input", 0};
  klu_home_add_row(view, 0, &moon);
  klu_home_add_row(view, 2, &snippet);
  const std::vector<uint8_t> png = bluePicture();
  klu_home_set_cover(view, 0, "p1", png.data(), int(png.size()));
  // Copied as a number before the row is replaced, so the later check compares with the old cover
  // and not with whatever the row holds by then.
  const int32_t cover = homeOf(view).model.items(0)[0].coverId;
  EXPECT_NE(cover, 0);
  klu_home_add_row(view, 0, &renamed);
  ASSERT_EQ(homeOf(view).model.items(0).size(), 1u);
  const klu::home::HomeItem& row = homeOf(view).model.items(0)[0];
  EXPECT_EQ(row.title, "Moon 2");
  EXPECT_EQ(row.detail, "") << "a null subtitle counts as empty";
  EXPECT_EQ(row.flags, 2u);
  EXPECT_EQ(row.coverId, cover);
  const klu::home::HomeItem& s = homeOf(view).model.items(2)[0];
  EXPECT_EQ(s.title, "grid");
  EXPECT_EQ(s.detail, "Moves on a grid");
  EXPECT_EQ(s.category, "input");

  // A size of -5 is read as no bytes, and that takes the cover away: the id returns to 0 although
  // the pointer is good.
  klu_home_set_cover(view, 0, "p1", png.data(), -5);
  EXPECT_EQ(homeOf(view).model.items(0)[0].coverId, 0) << "no bytes: no picture";
  // This entry takes an unsigned length and puts a cover back on the same row.
  klu_home_set_item_cover(view, 0, "p1", png.data(), unsigned(png.size()));
  EXPECT_NE(homeOf(view).model.items(0)[0].coverId, 0);
  // An unknown id, a null row and a list number out of range are each ignored, so list 0 still has
  // its single row afterwards.
  klu_home_set_cover(view, 0, "elsewhere", png.data(), int(png.size()));
  klu_home_add_row(view, 0, nullptr);
  klu_home_clear_rows(view, 4);
  EXPECT_EQ(homeOf(view).model.items(0).size(), 1u);
  // The items and rows entries work on the same model lists: rows added with klu_home_add_row are
  // emptied by this call as well.
  klu_home_clear_items(view, 2);
  EXPECT_TRUE(homeOf(view).model.items(2).empty());
  klu_home_clear_rows(view, 0);
  EXPECT_TRUE(homeOf(view).model.items(0).empty());
  klu_view_destroy(view);
}

TEST(KluHomeRows, TheFolderChoiceStartsChosenOnlyWhenOffered) {
  KLUView* view = klu_view_create(51, nullptr);
  klu_home_set_save_choice(view, 1, 1);
  EXPECT_TRUE(homeOf(view).folderAllowed);
  EXPECT_TRUE(homeOf(view).saveAsFolder);
  // The last argument asks for the folder, but it is not offered, so the choice falls back to
  // false even though it was true a moment ago.
  klu_home_set_save_choice(view, 0, 1);
  EXPECT_FALSE(homeOf(view).folderAllowed);
  EXPECT_FALSE(homeOf(view).saveAsFolder);
  klu_view_destroy(view);
  KLUView* code = klu_view_create(1, nullptr);
  const KLUHomeRow row{"x", "X", "", "", 0};
  // The row is valid, so only the kind of the view can stop this call from treating another type
  // as a HomeView.
  klu_home_add_row(code, 0, &row);  // another kind of view is left alone
  klu_home_add_row(nullptr, 0, &row);
  klu_home_set_save_choice(nullptr, 1, 1);
  klu_view_destroy(code);
}

}  // namespace
