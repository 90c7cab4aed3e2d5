/*
 * Exercises the assistant pane from two sides. The fixture tests write app records straight into
 * the pane, force a layout, look up elements by their id and press them with pointer events, then
 * read the action texts queued on the pane. The feed tests go through the C interface: JSON-RPC
 * messages reach an MCP context over an opened game, klu_assistant_set_apps turns that context
 * into the pane's records, and the tests read the records back. In the last of them a press comes
 * back as an action text, and the test then plays the host and carries it out.
 */
#include "ui/mcp/assistant_view.h"

#include <gtest/gtest.h>

#include "support/zip/zip_writer.h"
#include "tests/ui/test_support/test_view.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/workspace/klu_assistant.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/workspace/klu_mcp.h"
#include "ui/c_interface/klu_views.h"
#include "ui/workspace/view_factory.h"

namespace klu::test {
namespace {

// Googletest builds a new fixture for each test, so records, scroll position and queued actions
// start fresh. Inside one test they carry over and have to be cleared by hand.
struct AssistantFixture : ::testing::Test {
  AssistantView pane;
  // The time passed to frame(). show() and click() add 1 before they draw, so it moves forward
  // with each frame.
  double time = 0;
  void SetUp() override {
    pane.attach(kViewAssistant, nullptr);
    pane.setSize(420, 700);
  }
  // Tests change pane.apps directly, so the layout is asked for by hand here. Without the flag a
  // frame has no sign from the test that the records differ.
  void show() {
    pane.relayout = 1;
    pane.frame(time += 1);
  }
  // A negative index means that no such element is laid out and becomes nullptr. The pointer leads
  // into pane.elements, so look the element up again after another show() or click() instead of
  // keeping it.
  const Element* find(const std::string& id) {
    int i = pane.elements.indexOf(elementId(id.c_str()));
    return i >= 0 ? &pane.elements[uint32_t(i)] : nullptr;
  }
  std::string label(const std::string& id) {
    const Element* e = find(id);
    return e != nullptr ? pane.elements.text(e->label) : "(missing)";
  }
  // Presses the middle of the element. Its rectangle is first turned into screen coordinates with
  // the current scroll, so elements further down are hit as well. On a missing element the ASSERT
  // leaves only this function; the calling test goes on, and its own checks of pane.actions then
  // fail too.
  void click(const std::string& id) {
    const Element* e = find(id);
    ASSERT_NE(e, nullptr) << id;
    Rect r = pane.elements.screenRect(*e, pane.scrollY);
    float x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    KLUEvent down = pointerEvent(kEventPointerDown, x, y), up = pointerEvent(kEventPointerUp, x, y);
    pane.handleEvent(&down);
    pane.handleEvent(&up);
    pane.frame(time += 1);
  }
  // Hands back a reference into pane.apps, so what a test adds to it reaches the pane. Don't use
  // it after another app is added or the list is cleared.
  AssistantApp& addApp(uint32_t id, const char* client, const char* state) {
    AssistantApp app;
    app.id = id;
    app.clientId = client;
    app.state = state;
    pane.apps.push_back(app);
    return pane.apps.back();
  }
};

TEST_F(AssistantFixture, WithoutAppsSaysSo) {
  show();
  EXPECT_STREQ(pane.title(), "Assistant");
  // The single element is the sentence itself: no heading or button is laid out without an app.
  ASSERT_EQ(pane.elements.count(), 1u);
  EXPECT_EQ(label("assistant.empty"), "No AI app is working in this project.");
  EXPECT_TRUE(pane.shownProposals.empty());
}

TEST_F(AssistantFixture, NamesTheAppAndQueuesItsStop) {
  AssistantApp& app = addApp(7, "claude-code", "working");
  // One step more than the pane shows. With 41 steps the oldest drops out, which is why the first
  // line below is "step 2" and the count is 40.
  for (int i = 1; i <= 41; ++i) app.steps.push_back({"step " + std::to_string(i), 0, 0});
  show();
  // The hex bytes are UTF-8 for a middle dot, which joins the short name and the display name.
  EXPECT_EQ(label("assistant.name"), "Claude \xC2\xB7 Claude Code");
  EXPECT_EQ(label("assistant.7.stop"), "Stop Claude\xE2\x80\x99s Work");
  int steps = 0;
  std::string firstStep;
  for (uint32_t i = 0; i < pane.elements.count(); ++i) {
    // The step lines share one id, so find() can't count them; the loop walks the elements in
    // order instead.
    if (pane.elements[i].id != elementId("assistant.step")) continue;
    if (steps++ == 0) firstStep = pane.elements.text(pane.elements[i].label);
  }
  EXPECT_EQ(steps, 40);
  EXPECT_EQ(firstStep, "step 2");
  click("assistant.7.stop");
  ASSERT_EQ(pane.actions.size(), 1u);
  EXPECT_EQ(pane.actions[0], "stop:7");
  // For this id the short and the display name are equal, so the name appears once without a dot.
  // The state "gone" takes the stop button away.
  pane.apps[0].clientId = "cursor";
  pane.apps[0].state = "gone";
  show();
  EXPECT_EQ(label("assistant.name"), "cursor");
  EXPECT_EQ(find("assistant.7.stop"), nullptr);
}

TEST_F(AssistantFixture, ShowsWaitingProposalsNewestFirstWithTheirButtons) {
  AssistantApp& app = addApp(2, "cursor", "working");
  app.proposals.push_back({3, "Makes the hero faster", "waiting", 0, 0});
  // 65541 is 65536 + 5. The element ids carry the whole number, while the action text below
  // carries 5. The final 1 marks this proposal as stale.
  app.proposals.push_back({65541, "Adds a coin", "waiting", 0, 1});
  // An already rejected proposal gets a plain line under "assistant.rejected" and no card, so it
  // doesn't count among the shown proposals.
  app.proposals.push_back({4, "Old idea", "rejected", 0, 0});
  show();
  const Element* newer = find("assistant.proposal.65541");
  const Element* older = find("assistant.proposal.3");
  ASSERT_NE(newer, nullptr);
  ASSERT_NE(older, nullptr);
  // Coordinates grow downwards, so a smaller top means the newer card stands above the older one.
  EXPECT_LT(newer->rect.top, older->rect.top);
  // A stale proposal can only be rejected.
  EXPECT_EQ(find("assistant.proposal.65541.accept"), nullptr);
  EXPECT_NE(label("assistant.proposal.65541").find("it no longer applies as it is."), std::string::npos);
  EXPECT_EQ(label("assistant.proposal.3.accept"), "Accept the change");
  // Searching backwards from position 0 can match just at the start, so this is a prefix test and
  // leaves the text after the dot open.
  EXPECT_EQ(label("assistant.rejected").rfind("You rejected a change \xC2\xB7 ", 0), 0u);
  click("assistant.proposal.3.accept");
  click("assistant.proposal.65541.reject");
  ASSERT_EQ(pane.actions.size(), 2u);
  EXPECT_EQ(pane.actions[0], "accept:2:3");
  EXPECT_EQ(pane.actions[1], "reject:2:5");  // the number's low 16 bits
  // A press only queues its text. Both cards stay until the host hands over records in which the
  // proposals are decided.
  EXPECT_EQ(pane.shownProposals.size(), 2u);
}

TEST_F(AssistantFixture, ChangesCanBeRevertedOnce) {
  AssistantApp& app = addApp(1, "claude-ai", "stopped");
  // The last three fields decide the lines. Change 4 is marked as reverted, change 5 took back
  // change 2, and change 6 is the person's own revert of change 4.
  app.changes.push_back({4, "Wrote enemy.py", 0, 1, 0, 0});
  app.changes.push_back({5, "Took speed back", 0, 0, 0, 2});
  app.changes.push_back({6, "", 0, 0, 1, 4});
  show();
  EXPECT_EQ(label("assistant.change.4").rfind("Change 4, ", 0), 0u);
  // A reverted change keeps its line but loses its button, which is what limits it to one revert.
  EXPECT_EQ(find("assistant.change.4.revert"), nullptr);
  EXPECT_EQ(label("assistant.change.5").rfind("Took back change 2, ", 0), 0u);
  // Taking a change back is a change in its own right, so it can be reverted too. The button
  // quotes its line in curly quotation marks.
  EXPECT_EQ(label("assistant.change.5.revert"), "Revert \xE2\x80\x9CTook back change 2\xE2\x80\x9D");
  EXPECT_EQ(label("assistant.reverted").rfind("You reverted change 4 \xC2\xB7 ", 0), 0u);
  click("assistant.change.5.revert");
  ASSERT_EQ(pane.actions.size(), 1u);
  EXPECT_EQ(pane.actions[0], "revert:1:5");
}

TEST_F(AssistantFixture, ANewWaitingProposalScrollsIntoView) {
  AssistantApp& app = addApp(3, "cursor", "working");
  // Enough lines to overflow the 700 high pane, so a card laid out after them starts out of sight.
  for (int i = 0; i < 40; ++i) app.steps.push_back({"a step with some words in it", 0, 1});
  show();
  // Steps alone don't scroll the pane; the proposal added next does.
  EXPECT_EQ(pane.scrollY, 0);
  pane.apps[0].proposals.push_back({9, "Adds a level", "waiting", 0, 0});
  show();
  const Element* card = find("assistant.proposal.9");
  ASSERT_NE(card, nullptr);
  EXPECT_GT(pane.scrollY, 0);
  // The card must end, with 8 to spare, above the lower edge of the visible part. The half is room
  // for rounding.
  EXPECT_LE(card->rect.bottom + 8, pane.scrollY + pane.height + 0.5f);
  float scrolled = pane.scrollY;
  // Plays a person who scrolls away from a card that was already brought into view.
  pane.scrollTo(0);
  show();
  EXPECT_EQ(pane.scrollY, 0);  // already shown: it does not move the pane again
  EXPECT_GT(scrolled, 0);
}

// An app that goes on working adds lines above a waiting card; the card the
// person sees stays in its place on the screen, Accept under the pointer,
// in a pane its lines overflow and in a pane taller than all of them.
TEST_F(AssistantFixture, AShownCardStaysInPlaceWhileLinesComeInAboveIt) {
  struct Case {
    float paneHeight;
    int stepsBefore;
  };
  for (const Case& c : {Case{300, 12}, Case{900, 2}}) {
    SCOPED_TRACE(c.paneHeight);
    // Both rounds use the same pane, so the records and the scroll of the first have to go before
    // the second starts.
    pane.apps.clear();
    pane.scrollTo(0);
    AssistantApp& app = addApp(3, "cursor", "working");
    for (int i = 0; i < c.stepsBefore; ++i) app.steps.push_back({"Changed main.py", 0, 0});
    app.proposals.push_back({1, "main.py", "waiting", 0, 0});
    pane.setSize(420, c.paneHeight);
    show();
    const Element* accept = find("assistant.proposal.1.accept");
    ASSERT_NE(accept, nullptr);
    // The value to hold: the button's place in the layout less the scroll. If new lines push the
    // card down by 20, the scroll has to grow by 20 as well.
    const float onScreen = accept->rect.top - pane.scrollY;
    ASSERT_LT(accept->rect.bottom - pane.scrollY, c.paneHeight) << "the new card came into view";
    for (int i = 0; i < 12; ++i) {
      pane.apps[0].steps.push_back({"Read its changes", 0, 0});
      show();
      // The layout just made may have moved the elements, so the button is looked up again before
      // it is measured.
      accept = find("assistant.proposal.1.accept");
      ASSERT_NE(accept, nullptr);
      EXPECT_FLOAT_EQ(accept->rect.top - pane.scrollY, onScreen) << i;
    }
    // A layout with nothing new (the lines past the last 40 shown) leaves it there too.
    show();
    accept = find("assistant.proposal.1.accept");
    ASSERT_NE(accept, nullptr);
    EXPECT_FLOAT_EQ(accept->rect.top - pane.scrollY, onScreen);
    // Once the person decided, a pane taller than the lines shows them from the top again.
    pane.apps[0].proposals.clear();
    show();
    if (c.paneHeight > 800) {
      EXPECT_EQ(pane.scrollY, 0.0f);
    }
  }
}

TEST_F(AssistantFixture, TimesAreHoursAndMinutes) {
  // Checks just the form, five characters with the colon in the third place, as in 09:30, and not
  // which time is printed for 0.
  EXPECT_EQ(assistantClock(0).size(), 5u);
  EXPECT_EQ(assistantClock(0)[2], ':');
  EXPECT_TRUE(viewKindExists(kViewAssistant));
}

// An app polling list_changes, as the waiting note invites, shows one line
// with the count of its calls, not a line per call.
TEST(AssistantFeed, RepeatedLinesFoldIntoOneWithTheirCount) {
  // The game is opened from a zip built in memory that holds nothing but the settings file.
  KLUGame* game = klu_game_create();
  const std::string settings = R"({"title":"Feed","sceneSize":{"width":320,"height":180}})";
  std::vector<ZipEntry> files = {{"settings.keltoproj", {settings.begin(), settings.end()}}};
  std::vector<uint8_t> zip = writeStoredZip(files, 0);
  ASSERT_NE(klu_game_open(game, "", zip.data(), unsigned(zip.size())), 0);
  KLUMcp* mcp = klu_mcp_create(game, "Feed");
  // Counts up through the calls; 0 is used by the initialize message.
  int id = 1;
  auto call = [&](const std::string& tool, const std::string& arguments) {
    const std::string message = R"({"jsonrpc":"2.0","id":)" + std::to_string(id++) +
                                R"(,"method":"tools/call","params":{"name":")" + tool + R"(","arguments":)" + arguments + "}}";
    int length = 0;
    klu_mcp_handle(mcp, message.data(), int(message.size()), &length);
  };
  const std::string init = R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"clientInfo":{"name":"t5"}}})";
  int length = 0;
  klu_mcp_handle(mcp, init.data(), int(init.size()), &length);
  for (int i = 0; i < 19; ++i) call("list_changes", "{}");
  call("write_file", R"({"file":"a.txt","text":"x"})");
  call("write_file", R"({"file":"b.txt","text":"y"})");
  call("list_changes", "{}");
  KLUView* pane = klu_view_create(kViewAssistant, nullptr);
  klu_view_resize(pane, 420, 700);
  const KLUAssistantApp apps[] = {{1, "working", mcp}};
  klu_assistant_set_apps(pane, apps, 1);
  auto* view = dynamic_cast<AssistantView*>(capi::viewOf(pane));
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->apps.size(), 1u);
  std::vector<std::string> shown;
  for (const AssistantStep& step : view->apps[0].steps) shown.push_back(step.text);
  // Folding joins neighbours with equal text. The 19 polls become one line ending in ×19, the two
  // writes differ and stay apart, and the poll after them starts a new line instead of raising the
  // count to 20.
  EXPECT_EQ(shown, (std::vector<std::string>{"Read its changes \u00D719", "Changed a.txt", "Changed b.txt",
                                              "Read its changes"}))
      << "different lines stay apart";
  // The reverse of the order of creation: the pane was given the context, and the context was
  // created on the game.
  klu_view_destroy(pane);
  klu_mcp_destroy(mcp);
  klu_game_destroy(game);
}

// The host's road to the pane: the records come from an app's MCP context
// (its activity lines, journal and proposals), an unchanged context leaves
// the pane as it is, and the person's presses come back as action texts.
TEST(AssistantFeed, ThePaneShowsAnAppsContextAndHandsBackThePresses) {
  KLUGame* game = klu_game_create();
  const std::string settings = R"({"title":"Feed","sceneSize":{"width":320,"height":180}})";
  std::vector<ZipEntry> files = {{"settings.keltoproj", {settings.begin(), settings.end()}}};
  std::vector<uint8_t> zip = writeStoredZip(files, 0);
  ASSERT_NE(klu_game_open(game, "", zip.data(), unsigned(zip.size())), 0);
  KLUMcp* mcp = klu_mcp_create(game, "Feed");
  auto send = [&](const std::string& message) {
    int length = 0;
    return std::string(klu_mcp_handle(mcp, message.data(), int(message.size()), &length), size_t(length));
  };
  send(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"clientInfo":{"name":"claude-code"}}})");
  send(R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"write_file","arguments":{"file":"a.txt","text":"x"}}})");
  // The project has no gone.txt, so this call is refused. It still leaves a step, a muted one, but
  // no change in the journal.
  send(R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"read_file","arguments":{"file":"gone.txt"}}})");
  KLUView* pane = klu_view_create(kViewAssistant, nullptr);
  klu_view_resize(pane, 420, 700);
  const KLUAssistantApp apps[] = {{4, "working", mcp}};
  EXPECT_EQ(klu_assistant_set_apps(pane, apps, 1), 1);
  EXPECT_EQ(klu_assistant_set_apps(pane, apps, 1), 0) << "nothing changed: no new layout";
  auto* view = dynamic_cast<AssistantView*>(capi::viewOf(pane));
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->apps.size(), 1u);
  const AssistantApp& app = view->apps[0];
  EXPECT_EQ(app.clientId, "claude-code");
  ASSERT_EQ(app.steps.size(), 2u);
  EXPECT_EQ(app.steps[0].text, "Changed a.txt");
  EXPECT_EQ(app.steps[0].marked, 1);
  EXPECT_EQ(app.steps[1].muted, 1) << "a refused call";
  ASSERT_EQ(app.changes.size(), 1u);
  EXPECT_EQ(app.changes[0].description, "a.txt");
  // Lays the elements out; before a frame there is no button to find and press.
  klu_view_frame(pane, 1);
  const Element* revert = view->findElement(2, 0 * 65536 + 1);
  ASSERT_NE(revert, nullptr);
  Rect r = view->elements.screenRect(*revert, view->scrollY);
  KLUEvent down = pointerEvent(kEventPointerDown, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  KLUEvent up = pointerEvent(kEventPointerUp, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  klu_view_event(pane, &down);
  klu_view_event(pane, &up);
  // The text names the app's id 4 and change 1. Reading takes it off the queue, so the next read
  // gives nullptr.
  EXPECT_STREQ(klu_assistant_next_action(pane), "revert:4:1");
  EXPECT_EQ(klu_assistant_next_action(pane), nullptr);
  char reason[128];
  // The press changed nothing in the game; the test does the host's part here. Change 1 had
  // created a.txt, so reverting it removes the file.
  EXPECT_EQ(klu_mcp_revert_change(mcp, 1, reason, sizeof reason), 1);
  EXPECT_EQ(klu_game_file(game, "a.txt", nullptr), nullptr);
  EXPECT_EQ(klu_mcp_revert_change(mcp, 1, reason, sizeof reason), 0);
  EXPECT_STREQ(reason, "change 1 is reverted already");
  // The revert was written to the journal as a second change, so the records differ from the last
  // ones and the pane reports it.
  EXPECT_EQ(klu_assistant_set_apps(pane, apps, 1), 1);
  ASSERT_EQ(view->apps[0].changes.size(), 2u);
  EXPECT_EQ(view->apps[0].changes[1].personsRevert, 1) << "the person's revert";
  EXPECT_EQ(view->apps[0].changes[1].takenBack, 1u);
  klu_view_destroy(pane);
  klu_mcp_destroy(mcp);
  klu_game_destroy(game);
}

}  // namespace
}  // namespace klu::test
