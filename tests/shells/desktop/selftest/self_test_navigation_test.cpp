// The navigation group's helpers: the caret's line counted over UTF-16
// units, and go-to requests of a code view carried out once each.
#include "shells/desktop/selftest/self_test_navigation.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_project.h"
#include "tests/shells/desktop/session/shipped_session.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/view.h"

namespace klshell {
namespace {

TEST(SelfTestNavigation, CaretLineCountsFourByteCharactersAsTwoUnits) {
  const struct {
    const char* text;
    unsigned caret;  // UTF-16 units
    int line;
  } cases[] = {
      {"a\nb\nc", 0, 0},
      {"a\nb\nc", 1, 0},
      {"a\nb\nc", 2, 1},
      {"a\nb\nc", 4, 2},
      {"\xF0\x9F\x98\x80\nx", 2, 0},  // an emoji is two units, the line feed after it not yet passed
      {"\xF0\x9F\x98\x80\nx", 3, 1},
      {"\xC3\xA9\nx", 1, 0},          // a two-byte character is one unit
      {"\xC3\xA9\nx", 2, 1},
      {"\xE2\x80\xA6\n\nx", 3, 2},    // so is a three-byte one
  };
  KLUView* view = klu_view_create(1, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.caret));
    klu_view_code_set_text(view, c.text, unsigned(std::strlen(c.text)));
    klu_view_set_selection(view, c.caret, c.caret);
    ASSERT_EQ(klu_view_text_state(view)->selectionStart, int(c.caret));
    EXPECT_EQ(caretLine(view), c.line);
  }
  klu_view_destroy(view);
  EXPECT_EQ(caretLine(nullptr), 0);
}

TEST(SelfTestNavigation, AGoToRequestIsCarriedOutOnceAndWithoutAFileOpensMain) {
  std::unique_ptr<ProjectSession> session = test::shippedSession("Platformer.kelto");
  ASSERT_NE(session, nullptr);
  tickSession(*session, 1.0);
  const PaneInfo* pane = shownPane(*session, 1, true);
  ASSERT_NE(pane, nullptr);
  KLUView* view = pane->view;
  const int paneId = pane->paneId;
  double clock = 20.0;
  ServedRequests served;
  EXPECT_FALSE(followGoTo(*session, view, clock, served)) << "nothing asked yet";
  EXPECT_DOUBLE_EQ(clock, 20.05);

  klu::capi::viewOf(view)->postSourceRequest(4, "follow", 5, 0);
  EXPECT_TRUE(followGoTo(*session, view, clock, served));
  EXPECT_EQ(served[view], 4u);
  const PaneInfo* shown = session->findPane(paneId);
  ASSERT_NE(shown, nullptr);
  KLUView* follow = shown->view;
  EXPECT_EQ(editorText(follow), session->readFileText("follow.py"));
  EXPECT_EQ(caretLine(follow), 5);

  // A request of the view now shown, then its frames repeating it: carried out once.
  klu::capi::viewOf(follow)->postSourceRequest(1, "follow", 2, 0);
  EXPECT_TRUE(followGoTo(*session, follow, clock, served));
  shown = session->findPane(paneId);
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->view, follow) << "the same script keeps its view";
  EXPECT_EQ(caretLine(follow), 2);
  klu_view_code_go_to(follow, 0, 0);
  EXPECT_FALSE(followGoTo(*session, follow, clock, served));
  EXPECT_EQ(caretLine(follow), 0);

  klu::capi::viewOf(follow)->postSourceRequest(2, "", 3, 0);
  EXPECT_TRUE(followGoTo(*session, follow, clock, served));
  shown = session->findPane(paneId);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(editorText(shown->view), session->readFileText("main.py"));
  EXPECT_EQ(caretLine(shown->view), 3);
  EXPECT_DOUBLE_EQ(clock, 20.0 + 5 * 0.05);
}

}  // namespace
}  // namespace klshell
