// How the engine's objects read when a script prints them and in the
// messages that name them: each says what it is, whatever strings the
// program holds.
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/host/engine_host_test_support.h"

namespace kelto_script::testing {
namespace {

class ObjectTexts : public HostRun {};

TEST_F(ObjectTexts, EachEngineObjectPrintsItsKind) {
  struct Case {
    const char* expression;
    const char* text;
  };
  const Case cases[] = {
      // Builtin components read like a script's own.
      {"e.body", "<body of entity 1>"},
      {"e.camera", "<camera of entity 1>"},
      {"e.text", "<text of entity 1>"},
      {"e.sound", "<sound of entity 1>"},
      {"e.map", "<map of entity 1>"},
      {"e.mesh", "<mesh of entity 1>"},
      {"e.Mover", "<Mover of entity 1>"},
      // Modules and what hangs below them.
      {"world", "<world>"},
      {"math", "<math>"},
      {"input.keyboard", "<input.keyboard>"},
      {"input.keyboard.a", "<button>"},
      {"render.bloom", "<render.bloom>"},
      {"world.spawn", "<world.spawn>"},
      // Engine values and the entity itself.
      {"Camera()", "<Camera>"},
      {"GridBody()", "<GridBody>"},
      {"Sprite('hero')", "<Sprite>"},
      {"Color(1, 0, 0, 1)", "<Color>"},
      {"e", "<entity 1>"},
      {"[e.body, world]", "[<body of entity 1>, <world>]"},
  };
  // The program's first strings are neither of these objects' names.
  std::string source =
      "component Mover:\n    dx: float = 0.0\n"
      "def setup():\n    return world.spawn(body=GridBody(), camera=Camera(), Mover={})\n";
  for (size_t i = 0; i < std::size(cases); ++i)
    source += "def f" + std::to_string(i) + "(e):\n    return str(" + cases[i].expression + ")\n";
  load(source);
  const Value e = value_of("setup");
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].expression);
    EXPECT_EQ(text_of(value_of("f" + std::to_string(i), {e})), cases[i].text);
  }
}

TEST_F(ObjectTexts, MessagesNameTheObjectByItsKind) {
  load("component Mover:\n    dx: float = 0.0\n"
       "def setup():\n    return world.spawn(body=GridBody(), camera=Camera())\n"
       "def forget(e):\n    del e.camera.zoom\n"
       "def moved(e):\n    return e.body.Mover.dx\n");
  const Value e = value_of("setup");
  EXPECT_EQ(failure_of("forget", {e}), "cannot delete 'zoom' from <camera of entity 1>");
  EXPECT_NE(failure_of("moved", {e}).find("(<body of entity 1> is not an entity"), std::string::npos)
      << failure_of("moved", {e});
}

}  // namespace
}  // namespace kelto_script::testing
