/*
 * Checks the requests a view hands out through its frame record: a menu, a text field or a general
 * shell request. Making one returns an id, and the next frame carries that id together with the
 * view's own copy of the texts. A menu or text field is answered by calling back with the same id,
 * which counts once and only while that request is pending, so late or repeated answers are
 * dropped.
 */
#include <gtest/gtest.h>

#include "tests/ui/test_support/test_view.h"

namespace klu::test {
namespace {

struct RequestFixture : ::testing::Test {
  TestView view;
  void SetUp() override {
    readyView(view);
  }
};

TEST_F(RequestFixture, ANewerMenuReplacesThePendingOneAndTheOldIdIsStale) {
  const MenuRow rows[] = {{1, 0, kMenuRowEnabled, "Cut"}, {0, 0, kMenuRowSeparator, nullptr}, {2, 0, 1, "Paste"}};
  uint32_t first = view.openMenu(rows, 3, 10, 20);
  // rows + 2 passes over Cut and the separator, leaving Paste as the one row.
  uint32_t second = view.openMenu(rows + 2, 1, 30, 40);
  EXPECT_EQ(second, first + 1);
  const KLUFrame* f = view.frame(1);
  EXPECT_EQ(f->menuRequest, second);
  ASSERT_EQ(f->menuRowCount, 1u);
  EXPECT_STREQ(f->menuRows[0].label, "Paste");
  EXPECT_EQ(f->menuX, 30);
  view.menuDone(first, 1);
  // A frame without a pending menu carries id 0, so 0 must not pass as an answer either.
  view.menuDone(0, 1);
  EXPECT_TRUE(view.menuValues.empty());
  view.menuDone(second, 0);  // dismissed
  EXPECT_EQ(view.menuValues, std::vector<int>{0});
  EXPECT_EQ(view.frame(2)->menuRequest, 0u);
  view.menuDone(second, 2);
  EXPECT_EQ(view.menuValues.size(), 1u);
}

TEST_F(RequestFixture, MenuRowTextsAreCopied) {
  char label[] = "Rename";
  MenuRow row{5, 1, kMenuRowEnabled | kMenuRowChecked, label};
  view.openMenu(&row, 1, 0, 0);
  // Changed before the frame is taken: a kept pointer would now read "Xename".
  label[0] = 'X';
  const MenuRow& r = view.frame(1)->menuRows[0];
  EXPECT_STREQ(r.label, "Rename");
  EXPECT_EQ(r.depth, 1);
  EXPECT_EQ(r.flags, kMenuRowEnabled | kMenuRowChecked);
  const MenuRow blank{1, 0, 1, nullptr};
  view.openMenu(&blank, 1, 0, 0);
  EXPECT_STREQ(view.frame(2)->menuRows[0].label, "");
}

TEST_F(RequestFixture, ATextFieldThatScrollsFollowsTheContent) {
  Rect r{10, 100, 210, 130};
  uint32_t id = view.beginTextInput(&r, "hello", "Name", 3, true);
  view.scrollTo(50);
  const KLUFrame* f = view.frame(1);
  EXPECT_EQ(f->textInputRequest, id);
  EXPECT_EQ(f->textInputRect[0], 10);
  // The top of 100 less the scroll of 50. The frame gives width and height, so 10 to 210 becomes
  // 200 and 100 to 130 becomes 30.
  EXPECT_EQ(f->textInputRect[1], 50);
  EXPECT_EQ(f->textInputRect[2], 200);
  EXPECT_EQ(f->textInputRect[3], 30);
  EXPECT_STREQ(f->textInputText, "hello");
  EXPECT_STREQ(f->textInputLabel, "Name");
  EXPECT_EQ(f->textInputOption, 3);
  view.textInputDone(id, nullptr, 2);  // cancelled
  ASSERT_EQ(view.textInputs.size(), 1u);
  EXPECT_EQ(view.textInputs[0].first, "");
  EXPECT_EQ(view.textInputs[0].second, 2);
  view.textInputDone(id, "late", 0);
  EXPECT_EQ(view.textInputs.size(), 1u);
}

TEST_F(RequestFixture, AFixedTextFieldStaysPut) {
  Rect r{10, 100, 210, 130};
  view.scrollTo(50);
  view.beginTextInput(&r, nullptr, nullptr, 0, false);
  // Scrolled both before and after the field is opened, to show that neither offset is applied to
  // its top of 100.
  view.scrollTo(80);
  const KLUFrame* f = view.frame(1);
  EXPECT_EQ(f->textInputRect[1], 100);
  EXPECT_STREQ(f->textInputText, "");
}

TEST_F(RequestFixture, ShellRequestsStoreEmptyTextsForNullAndShareTheIdCounter) {
  Rect r{};
  uint32_t a = view.beginTextInput(&r, "", "", 0, false);
  uint32_t b = view.postRequest(5, nullptr, nullptr);
  // Text fields and shell requests draw their ids from one counter, so an id cannot be mistaken
  // for one of the other sort.
  EXPECT_EQ(b, a + 1);
  const KLUFrame* f = view.frame(1);
  EXPECT_EQ(f->shellRequest, b);
  EXPECT_EQ(f->shellRequestKind, 5);
  EXPECT_STREQ(f->shellRequestText, "");
  EXPECT_STREQ(f->shellRequestData, "");
  view.postRequest(7, "copied text", "x");
  f = view.frame(2);
  EXPECT_STREQ(f->shellRequestText, "copied text");
  EXPECT_STREQ(f->shellRequestData, "x");
  view.clearShellRequest();
  EXPECT_EQ(view.frame(3)->shellRequest, 0u);
}

}  // namespace
}  // namespace klu::test
