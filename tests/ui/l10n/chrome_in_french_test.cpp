// The workspace's window furniture in French, Japanese, Korean and Chinese: the
// toolbar, the panes' headers and tabs tell a screen reader no English.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/session/session.h"
#include "support/l10n/l10n.h"
#include "tests/ui/l10n/text_collector.h"
#include "tests/ui/workspace/chrome_layout_fixture.h"

namespace klu {
namespace {

struct ChromeInTheLanguage : ChromeLayoutFixture {
  game::Session session;
  // The session belongs to this derived fixture and is destroyed before the base's chrome, so it
  // is detached first. The language is global to the process and would otherwise carry over into
  // later tests.
  void TearDown() override {
    chrome.setSession(nullptr);
    l10n_set_language(0);
  }
};

TEST_F(ChromeInTheLanguage, TellsNoEnglishLeft) {
  session.putText("main.py", "def update():\n    pass\n");
  chrome.setSession(&session);
  // Gathered over all four languages, so one run lists every leftover.
  std::vector<std::string> left;
  for (const char* code : {"fr", "ja", "ko", "zh-Hans"}) {
    // Set before the window is laid out, so that the elements get their texts in this language.
    l10n_set_language(unsigned(l10n_find_language(code)));
    fresh();
    use(h(0.3, {v(0.5, {pane(kPaneFiles), pane(kPaneInspector)}),
                h(0.5, {pane(kPaneCode), v(0.6, {pane(kPanePreview), pane(kPaneTimeline)})})}),
        1400, 900);
    chrome.update();
    chrome.frame(0.1);
    for (const Element& e : chrome.elements)
      for (uint32_t text : {e.label, e.valueText}) {
        const std::string shown = chrome.elements.text(text);
        if (klu::test::holdsAnEnglishWord(shown))
          left.push_back(std::string(code) + " " + chrome.elements.text(e.idText) + ": " + shown);
      }
  }
  // An empty window would hold no English and pass. The count is that of the last language laid
  // out.
  ASSERT_GT(chrome.elements.count(), 20u) << "the window was not laid out";
  std::string listed;
  for (const std::string& t : left) listed += "\n  " + t;
  EXPECT_TRUE(left.empty()) << "English left in the window:" << listed;
}

}  // namespace
}  // namespace klu
