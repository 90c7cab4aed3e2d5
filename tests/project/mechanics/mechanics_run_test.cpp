// A project that got its mechanics through the add path and the new-project
// setup, run headless: the hooks come around main.py's own in their order.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "project/mechanics/add_remove.h"
#include "project/mechanics/project_scripts.h"
#include "project/session/session.h"
#include "project/tunes/tune_editing.h"
#include "tests/engine/runtime/game_test_support.h"
#include "tests/project/mechanics/mechanic_fixtures.h"
#include "tests/project/project_fixture.h"

namespace {

using project_test::putText;
using project_test::textOf;

// Each function prints its own marker, so the collected texts show where the mechanics' hooks run
// relative to main.py.
constexpr const char* kMain = "def start():\n    print('main.start')\n\n\ndef update():\n    print('main.update')\n";

TEST(MechanicsRun, AddedMechanicsHookAroundMainInDependencyOrder) {
  project_test::registerFixtureMechanics();
  klu::game::Session s;
  putText(s, "main.py", kMain);
  putText(s, "settings.keltoproj", "{}");
  // Only jump is added, yet physics texts are expected below: add() has to bring in what jump
  // depends on and put it first.
  ASSERT_TRUE(klu::mechanics::add(s, "jump", nullptr, nullptr));
  // The 7 comes back in "jump.update 7"; the other test writes no value and gets 4, so the edited
  // setting must reach the running script.
  ASSERT_TRUE(klu::tunes::writeValue(s, "jump.py", "HEIGHT", 7));
  game_test::GameRun run(klu::mechanics::projectModules(s), textOf(s.fileBytes("settings.keltoproj")), 0);
  ASSERT_TRUE(run.project) << run.compileError;
  EXPECT_TRUE(run.project->warnings.empty());
  run.start();
  run.frame();
  // The first frame gives only start texts and the next only update texts, so takeTexts() must
  // also empty what it returns.
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"physics.start", "jump.start", "main.start"}));
  run.frame();
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"physics.update", "jump.update 7", "main.update"}));
  EXPECT_FALSE(run.engine->runtimeFailed);
}

TEST(MechanicsRun, ANewProjectsWiredLinesRunInsideMainsFunctions) {
  project_test::registerFixtureMechanics();
  klu::game::Session s;
  putText(s, "main.py", kMain);
  putText(s, "settings.keltoproj", "{}");
  std::string problem;
  ASSERT_TRUE(s.unpackWithOrigin(R"({"include": ["jump"]})", "P", nullptr, nullptr, &problem));
  ASSERT_EQ(problem, "");
  game_test::GameRun run(klu::mechanics::projectModules(s), textOf(s.fileBytes("settings.keltoproj")), 0);
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  run.frame();
  // The start hooks print before main.start, but jump.ready comes after it, as a line placed
  // inside start() behind main.py's own print would.
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"physics.start", "jump.start", "main.start", "jump.ready"}));
  run.frame();
  EXPECT_EQ(run.takeTexts(), (std::vector<std::string>{"physics.update", "jump.update 4", "main.update"}));
}

}  // namespace
