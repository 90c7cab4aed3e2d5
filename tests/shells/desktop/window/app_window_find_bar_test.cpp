// The code editor's find bar in the window: each of its two fields edits in
// the window's box, and what is typed into one reaches that field alone, as
// the person types it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/code/code_view.h"
#include "ui/view/event.h"

namespace klshell {
namespace {

constexpr int kSearchedCodePane = 1;

struct FindBarWindow : ::testing::Test {
  klu::testing::TempDir prefs;
  std::unique_ptr<AppWindow> window;
  KLUView* code = nullptr;

  void SetUp() override {
    window = test::hiddenWindow(true, prefs.path(), 600, 400);
    ASSERT_TRUE(window);
    auto p = std::make_unique<test::CoreViewProject>();
    code = p->add(kSearchedCodePane, kViewCode, 0);
    ASSERT_NE(code, nullptr);
    window->adoptProject(std::move(p));
    const std::string text = "hero = 1\nglobal hero\nhero += 2\n";
    klu_view_code_set_text(code, text.data(), unsigned(text.size()));
    test::frameAndPump(*window);
  }
  void TearDown() override {
    if (window) window->close();
  }
  klu::code::CodeView& view() { return *static_cast<klu::code::CodeView*>(klu::capi::viewOf(code)); }
  // A click at the centre of the code view's element, in window pixels (the pane lies at the top left).
  bool click(const char* id) {
    test::frameAndPump(*window);
    const int at = view().elements.indexOf(klu::elementId(id));
    if (at < 0) return false;
    const klu::Rect r = view().elements.screenRect(view().elements[uint32_t(at)], view().scrollY);
    test::clickAt(*window, int((r.left + r.right) / 2), int((r.top + r.bottom) / 2));
    test::frameAndPump(*window);
    return true;
  }
};

TEST_F(FindBarWindow, TypingInTheReplaceFieldLeavesTheFindQueryAlone) {
  view().find.open(view().buffer, true);
  ASSERT_TRUE(click("code.find.query"));
  ASSERT_TRUE(window->inlineEditOpen());
  window->onText("hero");
  EXPECT_EQ(view().find.query, "hero") << "the search follows every keystroke";
  window->onKey(true, 0x0D, 0, 0, 0, false);
  test::frameAndPump(*window);
  ASSERT_EQ(view().find.matches.size(), 3u);
  ASSERT_TRUE(click("code.find.replacement"));
  ASSERT_TRUE(window->inlineEditOpen()) << "the Replace field edits in the box";
  window->onText("z");
  window->onText("z");
  EXPECT_EQ(view().find.query, "hero");
  EXPECT_EQ(view().find.replacement, "zz");
  EXPECT_EQ(view().find.matches.size(), 3u) << "the matches are still there to replace";
  window->onKey(true, 0x08, 0, 0, 0, false);  // Backspace, a change made by a key
  EXPECT_EQ(view().find.query, "hero");
  EXPECT_EQ(view().find.replacement, "z");
}

}  // namespace
}  // namespace klshell
