/*
 * Checks keyboard focus: the order elements are visited in, how Tab, Shift+Tab, Escape, Return and
 * Space use it, and the state key of a group. Most tests describe a layout as a list of specs, lay
 * it out at once and then send key events. Focus is kept as an element id, with 0 for none. The
 * order itself still holds elements that can't take focus; Tab skips those while walking it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fnv1a.h"
#include "tests/ui/test_support/test_view.h"

namespace klu::test {
namespace {

// One element to add. The parent is an index into the same list, or -1 for the top level, so a
// parent must come before its children.
struct Spec {
  const char* id;
  int parent;
  float left, top, right, bottom;
  int actions;
  uint32_t flags;
  int group;
  uint8_t focusFirst;
};

// Turns the element indexes from focusOrder into id texts, so that a failed comparison can be read
// directly.
std::vector<std::string> orderOf(TestView& v) {
  Growable<uint32_t> order;
  v.focusOrder(&order);
  std::vector<std::string> ids;
  for (uint32_t i : order) ids.push_back(v.elements.text(v.elements[i].idText));
  return ids;
}

void layOut(TestView& v, std::vector<Spec> specs) {
  // The specs are captured by copy because the view keeps this function and may run it again after
  // layOut has returned.
  v.customLayout = [specs](ElementList& list) {
    for (const Spec& s : specs) {
      int i = list.add(s.parent, 4, s.id, s.id, s.left, s.top, s.right, s.bottom, s.actions);
      list[i].flags = s.flags;
      list[i].group = s.group;
      list[i].focusFirst = s.focusFirst;
    }
  };
  // Marks the layout as out of date so that refresh runs the new function now, before the caller
  // looks at the elements.
  v.relayout = 1;
  v.refresh();
}

struct OrderCase {
  const char* what;
  bool spatial;
  std::vector<Spec> specs;
  std::vector<std::string> order;
};

TEST(FocusOrder, Table) {
  // In the spatial case the two upper elements have centres at y 10 and 15. That is close enough
  // for one row, so the left edge decides and left-top goes first. In the group case g2-high lies
  // above g1-low but stays behind it, as sorting never crosses from one run to the next. In the
  // modal case "behind" drops out because its group is 1, not 5, and the sheet stays listed
  // although it has no actions.
  const OrderCase cases[] = {
      {"list order, children after their parent",
       false,
       {{"a", -1, 0, 0, 10, 10, 1, 0, 0, 0},
        {"b", -1, 0, 20, 10, 30, 1, 0, 0, 0},
        {"a1", 0, 0, 0, 5, 5, 1, 0, 0, 0},
        {"b1", 1, 0, 0, 5, 5, 1, 0, 0, 0},
        {"a2", 0, 0, 0, 5, 5, 1, 0, 0, 0}},
       {"a", "a1", "a2", "b", "b1"}},
      {"focus-first moves ahead of its siblings",
       false,
       {{"a", -1, 0, 0, 10, 10, 1, 0, 0, 0}, {"b", -1, 0, 0, 10, 10, 1, 0, 0, 1}, {"c", -1, 0, 0, 10, 10, 1, 0, 0, 0}},
       {"b", "a", "c"}},
      {"spatial: rows by centre, then left edge",
       true,
       {{"right-top", -1, 100, 0, 120, 20, 1, 0, 0, 0},
        {"bottom", -1, 0, 100, 20, 120, 1, 0, 0, 0},
        {"left-top", -1, 0, 5, 20, 25, 1, 0, 0, 0}},
       {"left-top", "right-top", "bottom"}},
      {"spatial sorts only within a run of one group",
       true,
       {{"g1-low", -1, 0, 100, 10, 110, 1, 0, 1, 0},
        {"g1-high", -1, 0, 0, 10, 10, 1, 0, 1, 0},
        {"g2-high", -1, 0, 0, 10, 10, 1, 0, 2, 0}},
       {"g1-high", "g1-low", "g2-high"}},
      {"a modal element keeps only its group at the top level",
       false,
       {{"behind", -1, 0, 0, 10, 10, 1, 0, 1, 0},
        {"sheet", -1, 0, 0, 100, 100, 0, kElementModal, 5, 0},
        {"ok", 1, 0, 0, 10, 10, 1, 0, 5, 0},
        {"also", -1, 0, 0, 10, 10, 1, 0, 5, 0}},
       {"sheet", "ok", "also"}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestView v;
    v.attach(0, nullptr);
    v.setSize(400, 300);
    v.spatialFocusOrder = c.spatial;
    layOut(v, c.specs);
    EXPECT_EQ(orderOf(v), c.order);
  }
}

TEST(FocusOrder, TabSkipsDisabledAndInertElementsAndWraps) {
  TestView v;
  v.attach(0, nullptr);
  v.setSize(400, 300);
  layOut(v, {{"a", -1, 0, 0, 10, 10, 1, 0, 0, 0},
             {"off", -1, 0, 0, 10, 10, 1, kElementDisabled, 0, 0},
             {"text", -1, 0, 0, 10, 10, 0, 0, 0, 0},
             {"b", -1, 0, 0, 10, 10, 1, 0, 0, 0}});
  KLUEvent tab = keyEvent(kKeyTab), back = keyEvent(kKeyTab, kModShift);
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    // The third Tab wraps from b back to a, passing over the disabled element and the one without
    // actions.
    EXPECT_TRUE(v.handleEvent(&tab));
    seen.push_back(v.elements.text(v.elements[v.elements.indexOf(v.focusId)].idText));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a"}));
  v.handleEvent(&back);
  EXPECT_EQ(v.focusId, elementId("b"));
  KLUEvent escape = keyEvent(kKeyEscape);
  EXPECT_TRUE(v.handleEvent(&escape));
  EXPECT_EQ(v.focusId, 0u);
  // With no focus left to clear, Escape is not consumed and others can use it.
  EXPECT_FALSE(v.handleEvent(&escape));
}

TEST(FocusOrder, TabWithNothingFocusableIsHandledAndChangesNothing) {
  TestView v;
  v.attach(0, nullptr);
  layOut(v, {{"text", -1, 0, 0, 10, 10, 0, 0, 0, 0}});
  KLUEvent tab = keyEvent(kKeyTab);
  EXPECT_TRUE(v.handleEvent(&tab));
  EXPECT_EQ(v.focusId, 0u);
}

TEST(FocusOrder, TabScrollsTheFocusedElementIntoView) {
  TestView v;
  v.attach(0, nullptr);
  // Without header buttons row 0 is the first element in the order and row 19 the last.
  v.headerButtons = 0;
  v.setSize(400, 300);
  v.frame(0);
  KLUEvent back = keyEvent(kKeyTab, kModShift);
  // With nothing focused, going backwards starts at the end of the order. The margin would ask for
  // 638 + 8 = 646, beyond the content's 640, hence the clamp.
  v.handleEvent(&back);  // the last row: 40 + 19 * 30 = 610 .. 638
  EXPECT_EQ(v.focusId, elementId("row.19"));
  EXPECT_FLOAT_EQ(v.scrollY, 640 - 300);  // clamped to the content's end
  KLUEvent tab = keyEvent(kKeyTab);
  // Wraps from the last row to the first and scrolls back up: 40 - 8 = 32.
  v.handleEvent(&tab);
  EXPECT_FLOAT_EQ(v.scrollY, 32);  // row 0 at 40, 8 points of margin
}

TEST(FocusActivation, ReturnAndSpaceActOnTheFocusedElement) {
  TestView v;
  v.attach(0, nullptr);
  layOut(v, {{"a", -1, 0, 0, 10, 10, 1, 0, 0, 0}, {"off", -1, 0, 0, 10, 10, 1, kElementDisabled, 0, 0}});
  KLUEvent enter = keyEvent(kKeyReturn), space = keyEvent(kKeySpace);
  EXPECT_FALSE(v.handleEvent(&enter));  // nothing focused
  v.focusId = elementId("a");
  EXPECT_TRUE(v.handleEvent(&space));
  ASSERT_EQ(v.actions.size(), 1u);
  EXPECT_EQ(v.actions[0].idText, "a");
  EXPECT_EQ(v.actions[0].how, 1);
  v.focusId = elementId("off");
  // The key is consumed although the disabled element does nothing, so the action count stays at
  // 1.
  EXPECT_TRUE(v.handleEvent(&enter));
  EXPECT_EQ(v.actions.size(), 1u);
}

// A key equal to the offset basis means that nothing was hashed. Hovering header.1 changes the key
// of group 1 but not that of group 2, and adding focus to the hovered element changes it once
// more.
TEST(StateKey, HashesOnlyHoveredPressedAndFocusedElementsOfTheGroup) {
  TestView v;
  readyView(v);
  EXPECT_EQ(v.stateKey(1), kFnv1aOffsetBasis);
  EXPECT_EQ(v.stateKey(99), kFnv1aOffsetBasis);
  v.hoverId = elementId("header.1");
  uint64_t hovered = v.stateKey(1);
  EXPECT_NE(hovered, kFnv1aOffsetBasis);
  EXPECT_EQ(v.stateKey(2), kFnv1aOffsetBasis);
  v.focusId = elementId("header.1");
  EXPECT_NE(v.stateKey(1), hovered);
}

}  // namespace
}  // namespace klu::test
