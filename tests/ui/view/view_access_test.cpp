/*
 * Checks the accessibility side of a view: the node list, its text dump, the actions a client may
 * ask for and the change counter. Nodes are built from the laid-out elements by buildAccessNodes,
 * with the view itself as node 0, so an element's node index is one above its list index here.
 * Actions name an element by id and go through the same handling as input, which the test view
 * records in its actions.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/test_support/draw_list_text.h"
#include "tests/ui/test_support/test_view.h"

namespace klu::test {
namespace {

// The first call, without a buffer, returns the length without the terminating zero. The second
// needs one byte more for that zero, which resize then drops.
std::string dump(View& v) {
  uint32_t n = v.accessText(nullptr, 0);
  std::string s(n + 1, '\0');
  EXPECT_EQ(v.accessText(s.data(), n + 1), n);
  s.resize(n);
  return s;
}

class FormView : public TestView {
 public:
  // The order of the add calls matters: the group comes first so that its index can serve as
  // parent, and a later test reaches Save as list[1].
  FormView() {
    customLayout = [](ElementList& list) {
      int group = list.add(-1, kRoleGroup, "form", "Settings", 0, 0, 400, 300, 0);
      int save = list.add(group, kRoleButton, "save", "Save", 10, 10, 80, 38, kActionPress);
      (void)save;
      int off = list.add(group, kRoleButton, "delete", "Delete", 90, 10, 160, 38, kActionPress);
      list[off].flags = kElementDisabled;
      int check = list.add(group, 8, "snap", "Snap to grid", 10, 50, 200, 78, kActionPress);
      list[check].flags = kElementToggle | kElementChecked;
      int field = list.add(group, kRoleTextField, "name", "Name", 10, 90, 300, 118, kActionFocus);
      list.setText(field, "Ada");
      int tab = list.add(group, 11, "tab", "Tab", 310, 90, 500, 118, kActionPress);
      // The tab spans 310 to 500 but shows only up to 400, which is what sets the clipped flag.
      list.setClip(tab, 300, 400);
      list[tab].scrolls = 0;
      list.add(group, kRoleButton, "far", "Far Away", 10, 600, 80, 628, kActionPress);
    };
  }
};

struct AccessFixture : ::testing::Test {
  FormView view;
  void SetUp() override {
    view.attach(0, nullptr);
    view.setSize(400, 300);
    // With 700 points of content in a 300-point view the offset can go up to 400, enough for the
    // 336 needed to show "far".
    view.contentHeight = 700;
    view.frame(0);
    view.contentHeight = 700;
  }
};

TEST_F(AccessFixture, DumpNamesRolesLabelsValuesAndStates) {
  view.focusId = elementId("name");
  view.buildAccessNodes();
  expectGolden("access_form.txt", dump(view));
  KLUAccessNode root = view.accessNode(0);
  EXPECT_EQ(root.id, elementId("view"));
  EXPECT_EQ(root.parent, -1);
  EXPECT_EQ(root.role, 14);
  EXPECT_STREQ(root.idText, "view");
  KLUAccessNode snap = view.accessNode(view.accessIndexOf(elementId("snap")));
  // A toggle offers the toggle action on top of the press it was added with.
  EXPECT_EQ(snap.actions, kActionPress | kActionToggle);
  // Parent 1 is the form group, which is element 0; the root has depth 0, the group 1 and its
  // children 2.
  EXPECT_EQ(snap.parent, 1);
  EXPECT_EQ(snap.depth, 2);
  KLUAccessNode tab = view.accessNode(view.accessIndexOf(elementId("tab")));
  EXPECT_TRUE(tab.flags & kAccessClipped);
  KLUAccessNode far = view.accessNode(view.accessIndexOf(elementId("far")));
  EXPECT_TRUE(far.flags & kAccessOffscreen);
  EXPECT_TRUE(far.actions & kActionScrollIntoView);
  EXPECT_EQ(view.accessFocusId(), elementId("name"));
}

TEST_F(AccessFixture, ScrollIntoViewBringsTheElementEightPointsInside) {
  EXPECT_TRUE(view.accessAction(elementId("far"), kActionScrollIntoView));
  // The bottom edge at 628 plus a margin of 8 must land on the view's lower edge at 300, so the
  // offset is 336.
  EXPECT_FLOAT_EQ(view.scrollY, 628 + 8 - 300);
  view.buildAccessNodes();
  KLUAccessNode far = view.accessNode(view.accessIndexOf(elementId("far")));
  EXPECT_FALSE(far.flags & kAccessOffscreen);
  EXPECT_FLOAT_EQ(far.y + far.height, 300 - 8);
}

// A refused action must leave no trace: of the seven requests only the three accepted ones show up
// in the recorded actions.
TEST_F(AccessFixture, ActionsOnDisabledAndMissingElementsAreRefused) {
  EXPECT_FALSE(view.accessAction(elementId("delete"), kActionPress));
  EXPECT_FALSE(view.accessAction(elementId("delete"), kActionFocus));
  EXPECT_FALSE(view.accessAction(elementId("nothing"), kActionPress));
  EXPECT_FALSE(view.accessAction(elementId("save"), kActionToggle));  // not a toggle
  EXPECT_TRUE(view.accessAction(elementId("save"), kActionPress));
  EXPECT_TRUE(view.accessAction(elementId("snap"), kActionToggle));
  EXPECT_TRUE(view.accessAction(elementId("name"), kActionFocus));
  EXPECT_EQ(view.focusId, elementId("name"));
  ASSERT_EQ(view.actions.size(), 3u);
  EXPECT_EQ(view.actions[0].how, kActionPress);
  EXPECT_EQ(view.actions[1].how, 1);  // a toggle acts as a press
  EXPECT_EQ(view.actions[2].how, kActionFocus);
}

TEST_F(AccessFixture, TheChangeCounterMovesOnlyWhenTheListChanges) {
  view.buildAccessNodes();
  uint32_t changes = view.accessChangeCount();
  view.buildAccessNodes();
  EXPECT_EQ(view.accessChangeCount(), changes);
  FormView& v = view;
  // The capture copies the old layout before the assignment replaces it, so the wrapper can call
  // it without calling itself.
  v.customLayout = [old = v.customLayout](ElementList& list) {
    old(list);
    list[1].label = 0;  // the Save button loses its label
  };
  // Without this flag the changed layout function would not be run again, and the list would stay
  // the same.
  v.relayout = 1;
  v.buildAccessNodes();
  EXPECT_EQ(v.accessChangeCount(), changes + 1);
}

// The return value is the full length even when little or nothing fits, so a caller can allocate
// and retry. Ten bytes can't hold the first line, which leaves an empty string, not a partial
// line.
TEST_F(AccessFixture, ASmallBufferGetsWholeLinesOnlyAndTheFullLength) {
  std::string full = dump(view);
  char small[10];
  std::memset(small, 'x', sizeof small);
  EXPECT_EQ(view.accessText(small, sizeof small), full.size());
  EXPECT_STREQ(small, "");
  size_t firstLine = full.find('\n') + 1;
  // Room for the first line, its zero and four spare bytes, too few for the second line.
  std::string buffer(firstLine + 5, 'x');
  view.accessText(buffer.data(), static_cast<uint32_t>(buffer.size()));
  EXPECT_STREQ(buffer.c_str(), full.substr(0, firstLine).c_str());
}

TEST(AccessEmpty, AViewWithNoElementsHasOnlyItsRoot) {
  TestView v;
  v.customLayout = [](ElementList&) {};
  v.attach(0, nullptr);
  v.setSize(100, 50);
  EXPECT_EQ(v.buildAccessNodes(), 1u);
  EXPECT_EQ(dump(v), "document \"Test View\" [0 0 100 50]\n");
  v.setFocused(true);
  v.buildAccessNodes();
  // Compares the whole flag value, so the root may carry nothing besides the focused flag.
  EXPECT_EQ(v.accessNode(0).flags, kAccessFocused);
}

}  // namespace
}  // namespace klu::test
