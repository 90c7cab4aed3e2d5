// Completions against the engine names table and a fixture project's
// scripts: every engine module's members after "module.", a project
// function with its signature and defaults, names of the script itself.
#include <gtest/gtest.h>

#include <set>

#include "code_view_support.h"
#include "script/vm/engine_names.h"
#include "ui/code/completion_sources.h"

namespace klu::code {
namespace {

using testing::setMarked;

std::set<std::string> labels(const std::vector<CompletionItem>& items) {
  std::set<std::string> out;
  for (const CompletionItem& i : items) out.insert(i.label);
  return out;
}

TEST(Completions, EveryEngineModuleOffersItsMembersAfterADot) {
  const kelto_script::EngineNames names;
  int modules = 0;
  for (const kelto_script::EngineName& row : names.rows()) {
    if (row.kind != kelto_script::kEngineModule || row.owner != kelto_script::kScopeGlobal) continue;
    std::set<std::string> expected;
    const std::string prefix = std::string(row.name) + ".";
    for (const kelto_script::EngineName& member : names.rows()) {
      if (member.name.substr(0, prefix.size()) != prefix || (member.flags & kelto_script::kHidden)) continue;
      std::string_view rest = member.name.substr(prefix.size());
      if (rest.find('.') == std::string_view::npos) expected.insert(std::string(rest));
    }
    if (expected.empty()) continue;
    ++modules;
    TextLines lines;
    lines.setText(prefix);
    const CompletionContext c = completionContextAt(lines, {0, int32_t(prefix.size())});
    ASSERT_EQ(c.kind, CompletionKind::Member) << prefix;
    EXPECT_EQ(c.modulePrefix, row.name);
    EXPECT_EQ(labels(memberCompletions(c, {})), expected) << prefix;
  }
  EXPECT_GE(modules, 8);
}

TEST(Completions, EngineObjectsOfferTheirMembersByPath) {
  TextLines lines;
  lines.setText("input.keyboard.");
  const CompletionContext c = completionContextAt(lines, {0, 15});
  const std::set<std::string> keys = labels(memberCompletions(c, {}));
  EXPECT_TRUE(keys.count("space"));
  EXPECT_TRUE(keys.count("left"));
}

TEST(Completions, AWordIsMatchedAndRanked) {
  TextLines lines;
  lines.setText("x = world.sp");
  const std::vector<CompletionItem> items = memberCompletions(completionContextAt(lines, {0, 12}), {});
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].label, "spawn");
  EXPECT_EQ(items[0].insertText, "spawn(");
  EXPECT_EQ(items[0].signature.substr(0, 9), "spawn(nam");
}

TEST(Completions, NothingInsideStringsAndComments) {
  for (const char* text : {"s = \"wor", "# wor", "x = 'a b"}) {
    TextLines lines;
    lines.setText(text);
    const CompletionContext c = completionContextAt(lines, {0, int32_t(std::string_view(text).size())});
    EXPECT_EQ(c.kind, CompletionKind::None) << text;
  }
}

TEST(Completions, AProjectFunctionIsOfferedWithItsDefaults) {
  testing::ViewFixture f;
  f.view.setProjectFile("helpers.py", "def jump(e, power: float = 1.5, *, twice=False):\n    return True\n");
  setMarked(f.view, "import helpers\n\ndef update():\n    helpers.ju|\n");
  f.view.updateCompletions();
  ASSERT_FALSE(f.view.completions.empty());
  EXPECT_EQ(f.view.completions[0].label, "jump");
  EXPECT_EQ(f.view.completions[0].signature, "jump(e, power=1.5, twice=False)");
  ASSERT_TRUE(f.view.acceptCompletion(0));
  EXPECT_EQ(testing::marked(f.view), "import helpers\n\ndef update():\n    helpers.jump(|)\n");
  EXPECT_TRUE(f.view.signatureHelpShown());
  EXPECT_EQ(signatureText(f.view.signature, ~0u), "jump(e, power=1.5, twice=False)");
  EXPECT_EQ(f.view.activeParam, 0);
}

TEST(Completions, TheScriptsOwnFunctionsAndNames) {
  testing::ViewFixture f;
  setMarked(f.view, "SPEED = 3\n\ndef move_player(e, by=SPEED):\n    pass\n\nmo|");
  f.view.updateCompletions();
  ASSERT_FALSE(f.view.completions.empty());
  EXPECT_EQ(f.view.completions[0].label, "move_player");
  EXPECT_EQ(f.view.completions[0].signature, "move_player(e, by=SPEED)");
  setMarked(f.view, "SPEED = 3\nSP|");
  f.view.updateCompletions();
  ASSERT_FALSE(f.view.completions.empty());
  EXPECT_EQ(f.view.completions[0].label, "SPEED");
}

TEST(Completions, KeywordArgumentsOfTheCallComeFirst) {
  testing::ViewFixture f;
  setMarked(f.view, "e = world.spawn(na|)");
  f.view.updateCompletions();
  ASSERT_FALSE(f.view.completions.empty());
  EXPECT_EQ(f.view.completions[0].label, "name=");
  EXPECT_EQ(f.view.completions[0].kind, kItemKeywordArgument);
}

TEST(SignatureFor, AReceiverNamesItsEngineType) {
  struct Case {
    const char* callee;
    const char* doc;
  };
  const Case cases[] = {
      {"player.animations.cancel", "reference/kelto/Entity#entityanimationscancel"},
      {"player.tweens.cancel", "reference/kelto/Entity#entitytweenscancel"},
      {"level.hero.animations.cancel", "reference/kelto/Entity#entityanimationscancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.callee);
    ApiDoc doc;
    ASSERT_TRUE(signatureFor(c.callee, {}, {}, doc));
    EXPECT_EQ(doc.doc, c.doc);
  }
  ApiDoc spawn;
  ASSERT_TRUE(signatureFor("world.spawn", {}, {}, spawn));
  EXPECT_EQ(spawn.name, "spawn");
}

}  // namespace
}  // namespace klu::code
