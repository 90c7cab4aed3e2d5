// The code view's scrolling geometry: a focused view made shorter (a docked
// touch keyboard, a pane dragged smaller) keeps its caret in sight.
#include <gtest/gtest.h>

#include <string>

#include "code_view_support.h"
#include "ui/view/text_state.h"

namespace klu::code {
namespace {

TEST(CodeViewGeometry, AFocusedViewMadeShorterKeepsItsCaretInSight) {
  struct Case {
    const char* what;
    bool focused;
    float newHeight;
    bool caretShown;
  };
  const Case cases[] = {
      {"focused, 480 -> 200", true, 200, true},
      {"focused, 480 -> 300", true, 300, true},
      {"not focused, 480 -> 200: nothing scrolls", false, 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ViewFixture f;
    std::string text;
    for (int n = 1; n <= 60; ++n) text += "# line " + std::to_string(n) + "\n";
    f.view.setText(text);
    // The caret on a line near the bottom of the 480 points the view has.
    f.view.buffer.select(TextPos{18, 0}, TextPos{18, 0});
    f.view.frame(0);
    const KLUTextState before = *f.view.textInputState();
    ASSERT_LT(before.caretY + before.caretHeight, 480);
    ASSERT_GT(before.caretY, 300) << "the caret starts below the shorter height";
    f.view.setFocused(c.focused);
    f.view.setSize(640, c.newHeight);
    f.view.frame(0.1);
    const KLUTextState after = *f.view.textInputState();
    EXPECT_EQ(after.caretY >= 0 && after.caretY + after.caretHeight <= c.newHeight, c.caretShown)
        << "caret " << after.caretY << " + " << after.caretHeight;
  }
}

}  // namespace
}  // namespace klu::code
