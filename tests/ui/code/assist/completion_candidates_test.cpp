// The ranked candidates for a bare name and for an engine receiver's members.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/code/assist/assist_test_support.h"
#include "ui/code/assist/completion_candidates.h"

namespace klu::code {
namespace {

using K = CompletionContext::Kind;
using testing::Labels;
using testing::labels;

// Builds the context by hand, without a buffer, so the tests below depend on the ranking alone.
// Fields not set here keep their defaults.
CompletionContext name(const char* prefix) {
  CompletionContext c;
  c.kind = K::Name;
  c.prefix = prefix;
  return c;
}

// The tests vary only the type and the prefix. The receiver's text is the same for all of them,
// and the members found follow from the type.
CompletionContext member(const char* type, const char* prefix) {
  CompletionContext c;
  c.kind = K::Member;
  c.receiver = "r";
  c.receiverType = type;
  c.prefix = prefix;
  return c;
}

TEST(CompletionCandidates, KeywordsAndBuiltinsAmongTheNames) {
  const std::vector<CompletionItem> pri = completionCandidates(name("pri"), {});
  ASSERT_FALSE(pri.empty());
  EXPECT_EQ(pri[0].label, "print");
  // A function is inserted with its opening parenthesis, while the label stays the bare name.
  EXPECT_EQ(pri[0].insertText, "print(");
  EXPECT_EQ(pri[0].kind, kItemFunction);
  EXPECT_EQ(labels(completionCandidates(name("prin"), {})), (Labels{"print"}));
  const Labels wh = labels(completionCandidates(name("whi"), {}));
  ASSERT_FALSE(wh.empty());
  EXPECT_EQ(wh[0], "while");
  // The script defines a variable `world` too. The engine's entry takes its place, with its own
  // kind and doc, and the count below makes sure the name isn't listed twice.
  const std::vector<CompletionItem> wor = completionCandidates(name("wor"), {{"world", SymbolKind::Variable, 3, ""}});
  ASSERT_FALSE(wor.empty());
  EXPECT_EQ(wor[0].label, "world");
  EXPECT_EQ(wor[0].kind, kItemModule) << "the engine's world, not the script's";
  EXPECT_EQ(wor[0].doc, "The entities of the game: spawn, find and destroy them.");
  const Labels worLabels = labels(wor);
  EXPECT_EQ(std::count(worLabels.begin(), worLabels.end(), "world"), 1);
}

TEST(CompletionCandidates, DefinitionsComeBeforeBuiltinsOfTheSameName) {
  const std::vector<CompletionItem> items = completionCandidates(name("pri"), {{"print", SymbolKind::Function, 0, ""}});
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].label, "print");
  EXPECT_EQ(items[0].kind, kItemFunction);
  // Both the script's `print` and the builtin are functions, so the kind can't tell them apart.
  // The empty detail does.
  EXPECT_TRUE(items[0].detail.empty()) << "the script's own print";
  // Equal matches: engine name, then definition, then builtin, then keyword.
  const std::vector<CompletionItem> ranked = completionCandidates(
      name("in"), {{"inner", SymbolKind::Function, 0, ""}, {"inset", SymbolKind::Variable, 1, ""}});
  // All three names begin with the typed `in`, so their source decides: `input` from the engine,
  // `inset` from the script, then the builtin `int`. Only the places relative to each other are
  // compared, as further names may lie between them.
  const Labels l = labels(ranked);
  EXPECT_LT(std::find(l.begin(), l.end(), "input") - l.begin(), std::find(l.begin(), l.end(), "inset") - l.begin());
  EXPECT_LT(std::find(l.begin(), l.end(), "inset") - l.begin(), std::find(l.begin(), l.end(), "int") - l.begin());
  // A list for a typed name holds at most twelve items. The member list for an empty prefix
  // further down is longer.
  EXPECT_LE(ranked.size(), 12u);
  const std::vector<CompletionItem> kinds = completionCandidates(
      name("zz"), {{"zz_var", SymbolKind::Variable, 0, ""}, {"zz_class", SymbolKind::Class, 1, ""},
                   {"zz_mod", SymbolKind::Module, 0, "zz_mod"}, {"zz_fn", SymbolKind::Function, 2, ""}});
  ASSERT_EQ(kinds.size(), 4u);
  // Goes by label, as the order of these four isn't what is tested. Each kind of definition maps
  // to its own item kind, and the function gets the '(' that the variable must not have.
  for (const CompletionItem& i : kinds) {
    if (i.label == "zz_var") {
      EXPECT_EQ(i.kind, kItemValue);
      EXPECT_EQ(i.insertText, "zz_var");
    }
    if (i.label == "zz_class") {
      EXPECT_EQ(i.kind, kItemType);
    } else if (i.label == "zz_mod") {
      EXPECT_EQ(i.kind, kItemModule);
    } else if (i.label == "zz_fn") {
      EXPECT_EQ(i.insertText, "zz_fn(");
    }
  }
}

TEST(CompletionCandidates, AListOfOnlyWhatIsTyped) {
  // Where the one candidate is exactly what is typed, there is nothing left to complete and the
  // list is empty. A difference in case is enough to keep it, as accepting it would still change
  // the text.
  EXPECT_TRUE(completionCandidates(name("print"), {}).empty());
  EXPECT_EQ(labels(completionCandidates(name("none"), {})), (Labels{"None"})) << "differs in case";
  EXPECT_TRUE(completionCandidates(CompletionContext{}, {}).empty());
}

TEST(CompletionCandidates, AnEngineTypesMembers) {
  const std::vector<CompletionItem> sp = completionCandidates(member("World", "sp"), {});
  ASSERT_FALSE(sp.empty());
  EXPECT_EQ(sp[0].label, "spawn");
  EXPECT_EQ(sp[0].insertText, "spawn(");
  EXPECT_EQ(sp[0].kind, kItemFunction);
  // Compares just the first eleven characters, "spawn(name=", so the default and the later
  // parameters may change without breaking this.
  EXPECT_EQ(sp[0].detail.substr(0, 11), "spawn(name=");
  const std::vector<CompletionItem> all = completionCandidates(member("Entity", ""), {});
  // With no prefix all members come, unranked and not cut at twelve, from `x` first to `all` last.
  ASSERT_EQ(all.size(), 24u);
  EXPECT_EQ(all[0].label, "x");
  EXPECT_EQ(all[0].score, 1);
  EXPECT_EQ(all[23].label, "all");
  EXPECT_EQ(all[0].doc, "Horizontal position, in pixels.");
  EXPECT_TRUE(completionCandidates(member("Nothing", ""), {}).empty());
  // An empty type name looks up a top-level name. The kind has to fit too: `Color` asked for as a
  // keyword gives an empty text, as does an unknown member.
  EXPECT_EQ(apiSignatureText("", "Color", kItemType), "Color(r, g, b, a=1.0)");
  EXPECT_EQ(apiSignatureText("", "Color", kItemKeyword), "");
  EXPECT_EQ(apiSignatureText("World", "nothing", kItemFunction), "");
}

}  // namespace
}  // namespace klu::code
