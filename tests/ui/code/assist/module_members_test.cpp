// What another script offers after its name and a '.': its functions, its
// tune() settings, and its components' fields.
#include <gtest/gtest.h>

#include "tests/ui/code/assist/assist_test_support.h"
#include "ui/code/assist/module_members.h"

namespace klu::code {
namespace {

using testing::Labels;
using testing::labels;

// Checks what one script's source offers to the completion list of another, in two steps.
// moduleMembers reads a script's name and text into its functions, settings and component fields,
// and moduleMemberCompletions then picks from a vector of such results by the receiver and prefix
// of a context made here. An empty prefix asks for all that the receiver has.
CompletionContext moduleMemberContext(const char* receiver, const char* prefix) {
  CompletionContext c;
  c.kind = CompletionContext::Kind::Member;
  c.receiver = receiver;
  c.prefix = prefix;
  return c;
}

// The script mixes what is listed with what is left out: start, update and on_hit_wall are hooks,
// while on_hit is an ordinary function although its name begins like a hook's.
const char* kEnemies =
    "speed: tune(1, 10, step=0.5) = 4.5  # How fast bats fly\n"
    "debug: tune() = False\n"
    "waves: tune(1, 9) = 3\n"
    "component stats:\n"
    "    hp: int = 3\n"
    "def start():\n    pass\n"
    "def update():\n    pass\n"
    "def on_hit_wall(a, b):\n    pass\n"
    "def on_hit(a):\n    pass\n"
    "def jump(e, power=1.5):\n    \"\"\"Makes it jump.\n\n    Higher with more power.\"\"\"\n    pass\n";

TEST(ModuleMembers, FunctionsWithoutHooksThenSettings) {
  const ModuleMembers m = moduleMembers("enemies", kEnemies);
  // Functions come before settings, each group in source order, even though the settings stand
  // first in the script. The indexes used below rest on this order.
  ASSERT_EQ(labels(m.members), (Labels{"on_hit", "jump", "speed", "debug", "waves"}));
  const CompletionItem& jump = m.members[1];
  EXPECT_EQ(jump.insertText, "jump(");
  EXPECT_EQ(jump.kind, kItemFunction);
  EXPECT_EQ(jump.doc, "Makes it jump.");
  EXPECT_EQ(jump.detail.substr(0, 5), "jump(");
  // The detail keeps the two bounds and the default but drops step=0.5, and the comment after the
  // setting becomes its doc.
  EXPECT_EQ(m.members[2].detail, "speed: tune(1, 10) = 4.5");
  EXPECT_EQ(m.members[2].doc, "How fast bats fly");
  EXPECT_EQ(m.members[2].kind, kItemValue);
  EXPECT_EQ(m.members[3].detail, "debug: tune() = False");
  EXPECT_EQ(m.members[4].detail, "waves: tune(1, 9) = 3");
  ASSERT_EQ(m.components.size(), 1u);
  EXPECT_EQ(m.components[0].name, "stats");
  ASSERT_EQ(m.components[0].fields.size(), 1u);
  EXPECT_EQ(m.components[0].fields[0].detail, "hp: int");
  EXPECT_EQ(m.components[0].fields[0].kind, kItemProperty);
}

TEST(ModuleMembers, AScriptWithASyntaxErrorOffersNothing) {
  // jump is complete and stands before the broken def, yet it is not offered either: one syntax
  // error empties the whole result except its name.
  const ModuleMembers m = moduleMembers("broken", "def jump():\n    pass\ndef (:\n");
  EXPECT_EQ(m.name, "broken");
  EXPECT_TRUE(m.members.empty());
  EXPECT_TRUE(m.components.empty());
}

TEST(ModuleMemberCompletions, ByModuleNameOrComponent) {
  const std::vector<ModuleMembers> modules = {moduleMembers("enemies", kEnemies),
                                              moduleMembers("other", "component stats:\n    armour: int = 1\n")};
  const std::vector<CompletionItem> all = moduleMemberCompletions(moduleMemberContext("enemies", ""), modules);
  EXPECT_EQ(labels(all), (Labels{"on_hit", "jump", "speed", "debug", "waves"}));
  for (const CompletionItem& i : all) EXPECT_EQ(i.score, 1);
  EXPECT_EQ(labels(moduleMemberCompletions(moduleMemberContext("enemies", "sp"), modules))[0], "speed");
  // The component is looked up by the part after the '.', so e need not be a module. Both modules
  // have a stats, and the later one in the vector gives armour instead of hp.
  EXPECT_EQ(labels(moduleMemberCompletions(moduleMemberContext("e.stats", ""), modules)), (Labels{"armour"})) << "the last wins";
  EXPECT_TRUE(moduleMemberCompletions(moduleMemberContext("stats", ""), modules).empty()) << "no '.': no component";
  EXPECT_TRUE(moduleMemberCompletions(moduleMemberContext("f", ""), modules).empty()) << "aliases are not followed";
  EXPECT_TRUE(moduleMemberCompletions(moduleMemberContext("enemies", "waves"), modules).empty()) << "only what is typed";
  CompletionContext name = moduleMemberContext("enemies", "");
  name.kind = CompletionContext::Kind::Name;
  EXPECT_TRUE(moduleMemberCompletions(name, modules).empty());
}

}  // namespace
}  // namespace klu::code
