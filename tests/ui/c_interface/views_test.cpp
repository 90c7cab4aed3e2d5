// The view functions through the C interface on the kit board, the one
// view kind made so far: creation by kind, owning and borrowed handles,
// frames, the shell's measure hook, accessibility nodes and their text dump.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/view.h"

namespace {

struct Measured {
  int calls = 0;
};

void measureTenPerByte(KLUTextMetrics* out, void* user, uint64_t, float, const char*, uint32_t length) {
  ++static_cast<Measured*>(user)->calls;
  out->width = 10.0f * float(length);
  out->ascent = 9;
  out->descent = 3;
}

TEST(CInterfaceViews, OnlyKindsWithAViewAreMade) {
  for (int kind : {10, 192, 193, -1, 1000}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(klu_view_create(kind, nullptr), nullptr);
  }
  // The debugger panes, the pixel editors, the sound panes and the app settings sheet.
  for (int kind : {2, 3, 4, 5, 6, 7, 8, 9, 20, 21, 22, 80}) {
    SCOPED_TRACE(kind);
    KLUView* view = klu_view_create(kind, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(klu::capi::viewOf(view)->kind, kind);
    klu_view_destroy(view);
  }
  KLUView* code = klu_view_create(1, nullptr);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(klu::capi::viewOf(code)->kind, 1);
  klu_view_destroy(code);
  KLUView* a = klu_view_create(0, nullptr);
  KLUView* b = klu_view_create(0, nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_GT(klu_view_id(b), klu_view_id(a));
  EXPECT_EQ(klu::capi::viewOf(a)->kind, 0);
  klu_view_destroy(a);
  klu_view_destroy(b);
}

TEST(CInterfaceViews, AFrameComesAtTheViewsSizeAndMeasuresThroughTheShellsHook) {
  Measured measured;
  const KLUPlatform platform{&measured, &measureTenPerByte};
  KLUView* view = klu_view_create(0, &platform);
  ASSERT_NE(view, nullptr);
  klu_view_resize(view, 800, 600);
  klu_view_set_platform(view, 1);
  klu_view_set_focused(view, 1);
  EXPECT_EQ(klu_view_needs_frame(view), 1);
  const KLUFrame* frame = klu_view_frame(view, 1.0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->width, 800);
  EXPECT_EQ(frame->height, 600);
  EXPECT_GT(frame->layerCount, 0u);
  EXPECT_GT(measured.calls, 0);
  EXPECT_EQ(klu_view_needs_frame(view), 0);
  klu_view_set_touch(view, 1);
  EXPECT_EQ(klu_view_needs_frame(view), 1);

  // Not a sheet, and the kit board asks no sheet height.
  EXPECT_EQ(klu_view_sheet_height(view), 0);
  klu_view_set_sheet(view, 1);
  EXPECT_EQ(klu_view_sheet_height(view), 0);
  // The kit board has no focused text field and no edit actions.
  const KLUTextState* state = klu_view_text_state(view);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->focused, 0);
  EXPECT_EQ(state->changeCount, 0);
  EXPECT_EQ(klu_view_edit_action(view, 0), 0);
  EXPECT_EQ(klu_view_edit_state(view), 0);
  char buffer[4] = "abc";
  EXPECT_EQ(klu_view_text_range(view, 0, -1, buffer, sizeof buffer), 0u);
  klu_view_destroy(view);
}

TEST(CInterfaceViews, AccessibilityNodesAreBuiltCopiedAndFound) {
  KLUView* view = klu_view_create(0, nullptr);
  klu_view_resize(view, 800, 600);
  klu_view_frame(view, 0);
  EXPECT_EQ(klu_view_access_count(view), 0);
  EXPECT_EQ(klu_view_access_find(view, 1), -1);  // no nodes yet
  const int count = klu_view_access_build(view);
  ASSERT_GT(count, 1);
  EXPECT_EQ(klu_view_access_count(view), count);

  KLUAccessNode root{};
  ASSERT_EQ(klu_view_access_node(view, 0, &root), 1);
  EXPECT_EQ(root.parent, -1);
  EXPECT_EQ(root.role, 14);
  EXPECT_EQ(klu_view_access_node(view, 0, nullptr), 0);
  EXPECT_EQ(klu_view_access_node(view, unsigned(count), &root), 0);
  KLUAccessNode second{};
  ASSERT_EQ(klu_view_access_node(view, 1, &second), 1);
  EXPECT_EQ(klu_view_access_find(view, int(second.id)), 1);
  EXPECT_EQ(klu_view_access_find(view, 12345), -1);

  // A record that begins with the view pointer, as the chrome's does, is taken where either handle is.
  struct ChromeBox {
    klu::View* view;
  } box{klu::capi::viewOf(view)};
  EXPECT_EQ(klu_view_access_count(&box), count);
  KLUAccessNode viaBox{};
  EXPECT_EQ(klu_view_access_node(&box, 1, &viaBox), 1);
  EXPECT_EQ(viaBox.id, second.id);
  klu_view_destroy(view);
}

TEST(CInterfaceViews, TheAccessTextCopiesWholeLinesAndAlwaysTerminates) {
  KLUView* view = klu_view_create(0, nullptr);
  klu_view_resize(view, 800, 600);
  klu_view_frame(view, 0);
  const int full = klu_view_access_text(view, nullptr, 0);
  ASSERT_GT(full, 0);
  std::string whole(size_t(full) + 1, '#');
  EXPECT_EQ(klu_view_access_text(view, whole.data(), full + 1), full);
  EXPECT_EQ(whole[size_t(full)], '\0');
  whole.resize(size_t(full));
  const size_t firstLine = whole.find('\n') + 1;

  // Room for the first line and half the second: only the first is copied.
  std::string part(firstLine + 10, '#');
  EXPECT_EQ(klu_view_access_text(view, part.data(), int(part.size())), full);
  EXPECT_EQ(std::string(part.c_str()), whole.substr(0, firstLine));

  char untouched = '#';
  EXPECT_EQ(klu_view_access_text(view, &untouched, -4), full);  // a negative size counts as 0
  EXPECT_EQ(untouched, '#');
  char one = '#';
  EXPECT_EQ(klu_view_access_text(view, &one, 1), full);
  EXPECT_EQ(one, '\0');
  klu_view_destroy(view);
}

TEST(CInterfaceViews, DestroyingABorrowedHandleLeavesViewAndHandleAlive) {
  KLUView* owner = klu_view_create(0, nullptr);
  // The chrome makes pane handles like this one, with the owned byte 0.
  KLUView borrowed{klu::capi::viewOf(owner), 0};
  klu_view_destroy(&borrowed);
  EXPECT_EQ(borrowed.view, klu::capi::viewOf(owner));
  klu_view_resize(&borrowed, 300, 200);
  const KLUFrame* frame = klu_view_frame(&borrowed, 0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->width, 300);
  klu_view_destroy(owner);
}

}  // namespace
