// The guides the starters ship, played through as a person would: the
// project begins as the starter's own, each step's example goes into
// main.py as the step says, the person does what the step asks, and the
// step ticks itself off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/markdown/markdown.h"
#include "support/markdown/markdown_text.h"
#include "tests/ui/c_interface/game/game_handle.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/help/guide_view.h"
#include "ui/home/starters.h"
#include "ui/workspace/chrome.h"

namespace {

const std::string kProjects = std::string(KELTO_SOURCE_DIR) + "/resources/projects/";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<klu::home::Starter> shippedStarters() {
  const std::string text = readFile(std::string(KELTO_SOURCE_DIR) + "/resources/Starters.json");
  std::vector<klu::home::Starter> starters;
  klu::home::parseStarters(text.data(), text.size(), starters);
  return starters;
}

// The step's last Python example, empty when it has none.
std::string exampleOf(const klu::GuideStep& step) {
  std::string code;
  for (const klu::MarkdownBlock& block : step.blocks)
    if (block.kind == klu::MarkdownBlock::Code && block.language == "python") code = block.code;
  return code;
}

// The top-level statements of a script, each with the lines it spans
// (a bracket left open carries the statement on).
std::vector<std::string> topStatements(const std::string& source) {
  std::vector<std::string> out;
  std::istringstream in(source);
  std::string line;
  int depth = 0;
  while (std::getline(in, line)) {
    if (depth == 0 && (line.empty() || line[0] == ' ' || line[0] == '#')) continue;
    if (depth == 0) out.emplace_back();
    out.back() += line + "\n";
    for (char c : line) depth += (c == '[' || c == '(' || c == '{') - (c == ']' || c == ')' || c == '}');
  }
  return out;
}

std::string assignedName(const std::string& statement) {
  size_t n = 0;
  while (n < statement.size() && (std::isalnum(static_cast<unsigned char>(statement[n])) || statement[n] == '_')) ++n;
  return statement.substr(0, n);
}

// What the person types for a step: an example with functions is the whole
// of main.py; one of assignments replaces those assignments where they stand.
// False when an assignment names a global main.py does not have.
bool applyExample(std::string& main, const std::string& example) {
  if (example.find("def ") != std::string::npos) {
    main = example;
    return true;
  }
  for (const std::string& wanted : topStatements(example)) {
    bool replaced = false;
    for (const std::string& present : topStatements(main)) {
      if (assignedName(present) != assignedName(wanted)) continue;
      main.replace(main.find(present), present.size(), wanted);
      replaced = true;
      break;
    }
    if (!replaced) return false;
  }
  return true;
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

std::vector<std::string> stepTitles(const klu::GuideView& view) {
  std::vector<std::string> titles;
  for (const klu::GuideStep& step : view.steps) titles.push_back(step.title);
  return titles;
}

// A starter that names a guide carries it as its guide.json, titled so that
// its progress record names that guide; one that names none shows the
// built-in guide. Either way the New Project sheet lists the steps the
// project's Guide pane then shows.
TEST(GuideContent, EveryStartersSheetListsTheStepsOfTheGuideItsProjectShows) {
  const std::vector<klu::home::Starter> starters = shippedStarters();
  ASSERT_FALSE(starters.empty());
  int guided = 0;
  for (const klu::home::Starter& s : starters) {
    SCOPED_TRACE(s.id);
    const std::string doc = readFile(kProjects + s.id + "/guide.json");
    klu::GuideView view;
    if (s.guide.empty()) {
      EXPECT_TRUE(doc.empty()) << "a guide the catalogue does not name";
      EXPECT_EQ(view.title_, "First Steps");
    } else {
      ++guided;
      ASSERT_FALSE(doc.empty()) << "the starter names the guide " << s.guide << " but does not carry it";
      ASSERT_TRUE(view.readGuide(doc.data(), int(doc.size())));
      EXPECT_EQ(klu::markdownSlug(view.title_), s.guide);
    }
    EXPECT_EQ(stepTitles(view), s.guideSteps);
  }
  EXPECT_GE(guided, 2);
}

struct Expected {
  const char* starter;
  const char* summary;
};

// Every guided starter, from its own project to the end card.
TEST(GuideContent, EveryGuidePlaysThroughFromItsStartersProject) {
  const Expected kGuides[] = {
      {"StarterCoins",
       "You did all 8 steps. Next, give the player three lives, or make the coins fall faster as the score grows."},
      {"StarterPlatformer",
       "You did all 3 steps. Next, add a coin of your own to `COINS`, or make `GRAVITY` lighter for a moon level."},
      {"StarterRunner", "You did all 3 steps. Next, make the hero jump twice in the air, or put a coin above some crates."},
      {"StarterShooter",
       "You did all 3 steps. Next, give the bugs a second colour that takes two hits, or let the ship fire two shots at "
       "once."},
      {"StarterTopDown",
       "You did all 3 steps. Next, add a second garden behind a gate, or make the flowers grow back one by one."},
  };
  for (const Expected& expected : kGuides) {
    SCOPED_TRACE(expected.starter);
    capi_test::Game game;
    std::string main;
    for (const auto& entry : std::filesystem::directory_iterator(kProjects + expected.starter)) {
      const std::string name = entry.path().filename().string();
      const std::string bytes = readFile(entry.path().string());
      game.put(name.c_str(), bytes);
      if (name == "main.py") main = bytes;
    }
    ASSERT_FALSE(main.empty());
    klu::FocusContext context;
    klu::GuideView view;
    view.attach(72, nullptr);
    view.focusContext = &context;
    view.setSize(420, 700);
    view.setProject(&game.session());
    view.frame(0);
    ASSERT_GE(view.steps.size(), 2u) << "the project's guide.json is shown";
    view.frame(0);  // the baselines, on the starter as it comes

    for (unsigned i = 0; i < view.steps.size(); ++i) {
      const klu::GuideStep& step = view.steps[i];
      SCOPED_TRACE(step.title);
      view.current = i;
      const std::string example = exampleOf(step);
      if (!example.empty()) {
        ASSERT_TRUE(applyExample(main, example)) << example;
        game.put("main.py", main);
        view.frame(0);
      }
      const std::string& condition = step.done;
      if (condition.rfind("open:", 0) == 0) {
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
      } else if (i + 1 < view.steps.size()) {
        // Nothing to watch for: the person reads the step and presses Next.
        const int next = view.elements.indexOf(klu::elementId("guide.next"));
        ASSERT_GE(next, 0);
        klu::Element pressed = view.elements[uint32_t(next)];
        view.onAction(pressed, 1);
        view.frame(0);
      } else {
        view.frame(0);
      }
      EXPECT_TRUE(view.done[i]) << "step " << i + 1 << " (" << condition << ") not ticked off";
      for (unsigned later = i + 1; later < view.steps.size(); ++later)
        EXPECT_FALSE(view.done[later]) << "step " << later + 1 << " ticked off too early";
    }
    EXPECT_EQ(view.summaryText(), expected.summary);
  }
}

}  // namespace
