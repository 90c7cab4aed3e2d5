/*
 * Drives the permission sheet without a window: the fixture attaches it once, show() fills in the
 * client and project and runs a frame, and the tests then look elements up by id to read labels,
 * flags and positions. Clicks and keys go in through handleEvent, and the outcome is read from the
 * sheet's answer and sessionOnly fields. An empty project name gives the question about working in
 * Kelto, a given one the question about opening that project. The clock is shared by the helpers
 * and moves on by one with each frame.
 */
#include "ui/mcp/mcp_ask_sheet.h"

#include <gtest/gtest.h>

#include "tests/ui/test_support/test_view.h"
#include "ui/workspace/view_factory.h"

namespace klu::test {
namespace {

struct AskFixture : ::testing::Test {
  McpAskSheet sheet;
  double time = 0;
  void SetUp() override { sheet.attach(kViewMcpAsk, nullptr); }
  // The fields are written directly, so relayout is set by hand before the frame; the elements
  // looked up afterwards come from that frame.
  void show(const char* client, const char* project, float width = 800, float height = 600) {
    sheet.clientId = client;
    sheet.projectName = project;
    sheet.setSize(width, height);
    sheet.relayout = 1;
    sheet.frame(time += 1);
  }
  // The pointer leads into the sheet's own element list, so the tests look an id up again after a
  // click rather than keep the old pointer.
  const Element* find(const char* id) {
    int i = sheet.elements.indexOf(elementId(id));
    return i >= 0 ? &sheet.elements[uint32_t(i)] : nullptr;
  }
  // A missing element gives a readable text, so a comparison fails with a message instead of
  // following a null pointer.
  std::string label(const char* id) {
    const Element* e = find(id);
    return e != nullptr ? sheet.elements.text(e->label) : "(missing)";
  }
  // Presses and releases at the middle of the element, then runs a frame so that changed flags can
  // be read. The ASSERT leaves only this helper when the element is missing; the calling test goes
  // on.
  void click(const char* id) {
    const Element* e = find(id);
    ASSERT_NE(e, nullptr) << id;
    float x = (e->rect.left + e->rect.right) / 2, y = (e->rect.top + e->rect.bottom) / 2;
    KLUEvent down = pointerEvent(kEventPointerDown, x, y), up = pointerEvent(kEventPointerUp, x, y);
    sheet.handleEvent(&down);
    sheet.handleEvent(&up);
    sheet.frame(time += 1);
  }
};

TEST_F(AskFixture, AsksToWorkInKeltoAndSaysWhatTheAppMayDo) {
  show("claude-code", "");
  EXPECT_STREQ(sheet.title(), "Allow an AI App");
  EXPECT_EQ(label("mcp-ask.sheet"), "Claude wants to work in Kelto");
  EXPECT_EQ(label("mcp-ask.app"), "Claude Code, on this computer");
  EXPECT_EQ(label("mcp-ask.read"), "Read the projects you have open, and the ones in Recents.");
  EXPECT_EQ(label("mcp-ask.where"), "Change this in Settings \xE2\x80\xBA AI.");
  EXPECT_EQ(label("mcp-ask.allow"), "Allow");
  EXPECT_EQ(label("mcp-ask.deny"), "Don\xE2\x80\x99t Allow");
  EXPECT_EQ(find("mcp-ask.session"), nullptr);
  // Allow is the rightmost button, Don't Allow left of it, both on one row.
  EXPECT_EQ(find("mcp-ask.allow")->rect.right, sheet.cardRect.right - 24);
  EXPECT_LT(find("mcp-ask.deny")->rect.right, find("mcp-ask.allow")->rect.left);
  EXPECT_EQ(find("mcp-ask.deny")->rect.top, find("mcp-ask.allow")->rect.top);
  EXPECT_TRUE(find("mcp-ask.sheet")->flags & kElementModal);
}

TEST_F(AskFixture, AsksToOpenAProjectWithTheSessionToggle) {
  show("claude-ai", "Jumper");
  EXPECT_STREQ(sheet.title(), "Open a Project for an AI App");
  EXPECT_EQ(label("mcp-ask.title"), "Claude wants to open Jumper");
  EXPECT_EQ(label("mcp-ask.opens"),
            "It opens in its own window, behind this one; you keep typing where you are. Claude can then read it, run "
            "it and change it.");
  EXPECT_EQ(label("mcp-ask.allow"), "Open");
  EXPECT_EQ(label("mcp-ask.deny"), "Don\xE2\x80\x99t Open");
  EXPECT_EQ(find("mcp-ask.read"), nullptr);
  click("mcp-ask.session");
  EXPECT_EQ(sheet.sessionOnly, 1);
  EXPECT_TRUE(find("mcp-ask.session")->flags & kElementChecked);
  // Ticking the session toggle is not an answer: the sheet still waits for one of its buttons.
  EXPECT_EQ(sheet.answer, McpAskSheet::kNoAnswer);
  click("mcp-ask.session");
  EXPECT_EQ(sheet.sessionOnly, 0);
}

TEST_F(AskFixture, EscapeRefusesAndAButtonAnswersAgain) {
  show("", "");
  EXPECT_EQ(label("mcp-ask.sheet"), "An AI app wants to work in Kelto");
  EXPECT_EQ(label("mcp-ask.app"), "An AI app, on this computer");
  // The same sheet takes three answers in a row, and the latest one stands.
  KLUEvent escape{};
  escape.type = kEventKeyDown;
  escape.keyCode = kKeyEscape;
  sheet.handleEvent(&escape);
  EXPECT_EQ(sheet.answer, McpAskSheet::kRefused);
  click("mcp-ask.allow");
  EXPECT_EQ(sheet.answer, McpAskSheet::kAllowed);
  click("mcp-ask.deny");
  EXPECT_EQ(sheet.answer, McpAskSheet::kRefused);
}

TEST_F(AskFixture, PlacesItsCardByTheViewsSize) {
  struct Case {
    float width;
    float left, cardWidth;
  };
  // The card is the view's width less 16 on each side, held between 200 and 460, and centred. 300
  // gives 268 at 16; 1000 is capped at 460, at (1000 - 460) / 2 = 270; 150 would give 118, so 200
  // is used and left becomes (150 - 200) / 2 = -25.
  for (Case c : {Case{300, 16, 268}, Case{1000, 270, 460}, Case{150, -25, 200}}) {
    SCOPED_TRACE(c.width);
    show("x", "", c.width, 2000);
    EXPECT_EQ(sheet.cardRect.left, c.left);
    EXPECT_EQ(sheet.cardRect.right - sheet.cardRect.left, c.cardWidth);
    EXPECT_GE(sheet.cardRect.top, 16);
    EXPECT_NEAR(sheet.cardRect.top, (2000 - sheet.sheetHeight()) / 2, 1);
  }
  // In a view this low a centred card would start above 16, so its top is held there.
  show("x", "", 400, 100);
  EXPECT_EQ(sheet.cardRect.top, 16);
  // As a sheet the card has no margins: it spans the full 400 from the top left corner, so its
  // bottom edge equals its height.
  sheet.setSheet(true);
  sheet.frame(time += 1);
  EXPECT_EQ(sheet.cardRect.left, 0);
  EXPECT_EQ(sheet.cardRect.right, 400);
  EXPECT_EQ(sheet.cardRect.top, 0);
  EXPECT_EQ(sheet.sheetHeight(), sheet.cardRect.bottom);
}

TEST_F(AskFixture, TheViewFactoryMakesIt) {
  EXPECT_TRUE(viewKindExists(kViewMcpAsk));
  EXPECT_NE(dynamic_cast<McpAskSheet*>(makeView(kViewMcpAsk).get()), nullptr);
}

}  // namespace
}  // namespace klu::test
