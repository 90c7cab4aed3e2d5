/*
 * Checks how the element list turns id texts into ids, finds the element under a point, widens
 * small elements and stores texts. Elements are added in order and known by the index that add
 * returns, which is also what hitTest answers, with -1 for no hit. Hit testing combines the scroll
 * offset, the scroll area, clip ranges, padding and slop, so the tests use small fixed layouts
 * whose edges can be worked out by hand.
 */
#include "ui/view/element_list.h"

#include <gtest/gtest.h>

#include "support/fnv1a.h"

namespace klu {
namespace {

// Folds the 64-bit hash by xoring its halves and turns a result of 0 into 1, because 0 stands for
// no element in fields such as focusId. The caller must include the terminating zero in the view:
// "menu.row.3" has 10 characters, so its length is 11.
uint32_t foldedFnv(std::string_view textWithZero) {
  uint64_t h = fnv1a64(textWithZero);
  uint32_t f = uint32_t(h >> 32) ^ uint32_t(h);
  return f ? f : 1;
}

TEST(ElementId, IsTheFoldedHashOfTheTextWithItsZero) {
  EXPECT_EQ(elementId(""), 694291091u);
  EXPECT_EQ(elementId(nullptr), 694291091u);
  EXPECT_EQ(elementId("menu.row.3"), foldedFnv(std::string_view("menu.row.3\0", 11)));
  EXPECT_NE(elementId("menu.row.3"), elementId("menu.row.4"));
}

struct HitCase {
  const char* what;
  float x, y, scroll, slop;
  int expected;
};

// Points are in view coordinates and the scroll offset is added for scrolling elements: y 40 with
// scroll 70 is content y 110, inside big's 100 to 140. Elements scroll unless told otherwise, so
// "gone" at y 10 to 20 can't be hit above scrollTop 30, while "fixed" can.
TEST(ElementList, HitTestTable) {
  ElementList list;
  list.init(nullptr);
  list.width = 400;
  list.height = 300;
  list.scrollTop = 30;
  list.scrollBottom = 300;
  int big = list.add(-1, 4, "big", "Big", 10, 100, 110, 140, 1);        // 0: scrolls
  int over = list.add(-1, 4, "over", "Over", 50, 110, 90, 130, 1);      // 1: on top of big
  int fixed = list.add(-1, 4, "fixed", "Fixed", 300, 0, 360, 24, 1);    // 2: fixed
  list[fixed].scrolls = 0;
  // Ten points wide, it gets 7 more on each side and is hit from 193 to 217. So x 198 hits, x 192
  // misses by one point, and a slop of 6 reaches it again.
  int small = list.add(-1, 4, "small", "Small", 200, 200, 210, 210, 1);  // 3: grows to 24
  int clipped = list.add(-1, 4, "clip", "Clip", 0, 250, 100, 280, 1);   // 4
  list.setClip(clipped, 40, 60);
  int dead = list.add(-1, 16, "label", "Label", 0, 290, 100, 299, 0);   // 5: no actions
  int disabledLike = list.add(-1, 4, "gone", "Gone", 130, 10, 150, 20, 1);  // 6: scrolls, above the area
  (void)big;
  (void)dead;
  const HitCase cases[] = {
      {"later element wins", 60, 120, 0, 0, over},
      {"earlier element outside the later", 20, 120, 0, 0, 0},
      {"scrolled content", 20, 40, 70, 0, 0},
      {"fixed element ignores scroll", 310, 10, 500, 0, fixed},
      {"small element's padded area", 198, 198, 0, 0, small},
      {"just outside the padding", 192, 205, 0, 0, -1},
      {"inside the clip range", 50, 260, 0, 0, clipped},
      {"cut away by the clip range", 20, 260, 0, 0, -1},
      {"no actions", 50, 295, 0, 0, -1},
      {"scrolling element above the scroll area", 140, 15, 0, 0, -1},
      {"slop reaches the nearest", 115, 120, 0, 6, 0},
      {"touch slop near a small button", 192, 205, 0, 6, small},
      {"nothing near", 380, 200, 0, 6, -1},
  };
  (void)disabledLike;
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(list.hitTest(c.x, c.y, c.scroll, c.slop), c.expected);
  }
}

// Growth that one side can't take moves to the other, so the target still gets its 24 points.
// Button a gets 2 on the right and 12 on the left, giving 88 to 112. The two areas meet at 112
// without overlapping.
TEST(ElementList, PaddingSharesTheGapBetweenNeighbours) {
  ElementList list;
  list.init(nullptr);
  list.width = 400;
  list.height = 300;
  // Two 10-point buttons 4 points apart: each may grow 2 points towards the other.
  int a = list.add(-1, 4, "a", "", 100, 100, 110, 110, 1);
  int b = list.add(-1, 4, "b", "", 114, 100, 124, 110, 1);
  int edge = list.add(-1, 4, "edge", "", 0, 200, 10, 210, 1);
  list[edge].scrolls = 0;
  // Already larger than 24 points both ways, so its hit area stays as drawn.
  int big = list.add(-1, 4, "big", "", 200, 200, 260, 240, 1);
  Rect r;
  bool clipped;
  list.hitRect(list[a], 0, &r, &clipped);
  EXPECT_FLOAT_EQ(r.right, 112);  // half of the 4-point gap
  EXPECT_FLOAT_EQ(r.left, 100 - 12);  // 7 wanted, plus the 5 the right side could not take
  list.hitRect(list[b], 0, &r, &clipped);
  EXPECT_FLOAT_EQ(r.left, 112);
  list.hitRect(list[edge], 0, &r, &clipped);
  EXPECT_FLOAT_EQ(r.left, 0);    // no room beyond the view's edge
  EXPECT_FLOAT_EQ(r.right, 24);  // the leftover goes to the other side
  list.hitRect(list[big], 0, &r, &clipped);
  EXPECT_FLOAT_EQ(r.width(), 60);
  EXPECT_FALSE(clipped);
}

TEST(ElementList, ClearForgetsElementsAndTexts) {
  ElementList list;
  list.init(nullptr);
  int i = list.add(-1, 4, "x", "Label", 0, 0, 1, 1, 1);
  list.setText(i, "value");
  EXPECT_STREQ(list.text(list[i].label), "Label");
  EXPECT_STREQ(list.text(list[i].valueText), "value");
  // An empty text is stored as offset 0, the same as having no value.
  list.setText(i, "");
  EXPECT_EQ(list[i].valueText, 0u);
  // A maximum below the minimum is raised to it, which gives an empty range instead of a reversed
  // one.
  list.setClip(i, 10, 5);
  EXPECT_EQ(list[i].clipMax, 10);
  list.clear();
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(list.indexOf(elementId("x")), -1);
  EXPECT_EQ(list.hitTest(0, 0, 0, 6), -1);
}

}  // namespace
}  // namespace klu
