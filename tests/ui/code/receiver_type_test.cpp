// The engine type a receiver chain stands for: paths before objects before
// components, components by the chain's last part only, an entity otherwise.
#include <gtest/gtest.h>

#include "ui/code/receiver_type.h"

namespace klu::code {
namespace {

// Checks which engine type name receiverType gives for a dotted chain. The first test tries chosen
// chains, among them many that must fall through to Entity. The second walks the three tables and
// looks up their own keys, so a row hidden by another one shows up.
TEST(ReceiverType, TablesInTheirOrderThenEntity) {
  struct Case {
    const char* chain;
    const char* type;
  };
  // A path has to match from its start and a component needs a receiver, so a.render.bloom and
  // body alone are both Entity.
  const Case cases[] = {
      {"world", "World"},
      {"input", "Input"},
      {"draw", "Draw"},
      {"random", "Random"},
      {"input.mouse", "Mouse"},
      {"input.mouse.left", "MouseButton"},
      {"input.keyboard", "Keyboard"},
      {"render.vignette", "RenderEffect"},
      {"input.mouse.x", "Entity"},
      {"e.body", "GridBody"},
      {"e.text", "TextComponent"},
      {"player.animations", "Animations"},
      {"level.hero.body", "GridBody"},
      {"body", "Entity"},
      {"e.body.pos", "Entity"},
      {"World", "Entity"},
      {"Input.mouse", "Entity"},
      {"world.spawn", "Entity"},
      {"world.all", "Entity"},
      {"", "Entity"},
      {"a.render.bloom", "Entity"},
      {"e.", "Entity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chain);
    EXPECT_EQ(receiverType(c.chain), c.type);
  }
}

TEST(ReceiverType, EveryRowAnswersItsOwnKey) {
  for (const ReceiverTypeRow& r : enginePathTypes) EXPECT_EQ(receiverType(r.key), r.type) << r.key;
  for (const ReceiverTypeRow& r : engineObjectTypes) EXPECT_EQ(receiverType(r.key), r.type) << r.key;
  // The e. in front supplies the receiver that a component key needs.
  for (const ReceiverTypeRow& r : componentTypes) EXPECT_EQ(receiverType("e." + std::string(r.key)), r.type) << r.key;
}

}  // namespace
}  // namespace klu::code
