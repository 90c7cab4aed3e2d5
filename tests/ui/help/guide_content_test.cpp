// The guides shipped in the help folder, played through as a person would:
// each step's example becomes the project's main.py and runs, the person
// does what the step asks, and the step ticks itself off.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/markdown.h"
#include "tests/ui/c_interface/game_handle.h"
#include "ui/c_interface/klu_game_run.h"
#include "ui/help/guide_view.h"
#include "ui/workspace/chrome.h"

namespace {

std::string readSource(const std::string& relative) {
  std::ifstream in(std::string(KELTO_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The step's last Python example, empty when it has none.
std::string exampleOf(const klu::GuideStep& step) {
  std::string code;
  for (const klu::MarkdownBlock& block : step.blocks)
    if (block.kind == klu::MarkdownBlock::Code && block.language == "python") code = block.code;
  return code;
}

void runFrames(capi_test::Game& game, klu::FocusContext& context, unsigned frames) {
  klu_game_run(game.handle);
  context.setRunState(1);
  double now = 10;
  klu_game_update(game.handle, now);
  while (klu_game_frame_count(game.handle) < frames) klu_game_update(game.handle, now += 1.0 / 30 + 1e-6);
}

void stopGame(capi_test::Game& game, klu::FocusContext& context) {
  klu_game_stop(game.handle);
  context.setRunState(0);
}

TEST(GuideContent, CatchTheCoinsPlaysThroughFromAnEmptyProject) {
  const std::string doc = readSource("resources/help/en/guides/catch-the-coins.json");
  ASSERT_FALSE(doc.empty());
  capi_test::Game game;
  game.put("guide.json", doc);
  klu::FocusContext context;
  klu::GuideView view;
  view.attach(72, nullptr);
  view.focusContext = &context;
  view.setSize(420, 700);
  view.setProject(&game.session());
  view.frame(0);
  ASSERT_EQ(view.title_, "Catch the Coins");
  ASSERT_EQ(view.steps.size(), 8u);
  view.frame(0);  // the baselines, on the empty project

  for (unsigned i = 0; i < view.steps.size(); ++i) {
    const klu::GuideStep& step = view.steps[i];
    SCOPED_TRACE(step.title);
    view.current = i;
    const std::string example = exampleOf(step);
    if (!example.empty()) {
      game.put("main.py", example);
      view.frame(0);
    }
    const std::string& condition = step.done;
    if (condition.rfind("open:", 0) == 0) {
      game.put("main.py", "");
      context.setFile("main.py");
      view.frame(0);
    } else if (condition == "pause") {
      runFrames(game, context, 5);
      klu_game_set_paused(game.handle, 1);
      context.setRunState(2);
      view.frame(0);
      stopGame(game, context);
    } else if (!condition.empty()) {
      // Run, set and value conditions: the example runs, and the check
      // happens while the game is running.
      runFrames(game, context, 40);
      EXPECT_EQ(klu_game_state(game.handle), 1) << "the example stopped with an error";
      view.frame(0);
      stopGame(game, context);
    } else {
      view.frame(0);
    }
    EXPECT_TRUE(view.done[i]) << "step " << i + 1 << " (" << condition << ") not ticked off";
    for (unsigned later = i + 1; later < view.steps.size(); ++later)
      EXPECT_FALSE(view.done[later]) << "step " << later + 1 << " ticked off too early";
  }
  EXPECT_EQ(view.summaryText(),
            "You did all 8 steps. Next, give the player three lives, or make the coins fall faster as the score grows.");
}

}  // namespace
