// Input nested past the parser's bound gets diagnostic 42 instead of
// overflowing a thread's stack, and every tree that parses stays within the
// bound that later recursive walks rely on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/script/small_stack.h"
#include "tests/script/syntax/parser_test_support.h"

namespace kelto_script {
namespace {

using testing::parse_text;

std::string repeat(std::string_view piece, std::size_t n) {
  std::string out;
  out.reserve(piece.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

using testing::on_small_stack;

// The deepest level of the tree below the module, walked without recursion.
std::uint32_t tree_height(const Node* root) {
  std::uint32_t deepest = 0;
  std::vector<std::pair<const Node*, std::uint32_t>> stack = {{root, 1}};
  while (!stack.empty()) {
    const Node* node = stack.back().first;
    const std::uint32_t level = stack.back().second;
    stack.pop_back();
    deepest = std::max(deepest, level);
    for_each_child(node, [&](const Node* child) { stack.push_back({child, level + 1}); });
    if (node->kind == NodeKind::module) {
      for (const Node* s : static_cast<const ModuleNode*>(node)->statements) {
        if (s) stack.push_back({s, level + 1});
      }
    }
  }
  return deepest;
}

struct DeepCase {
  const char* name;
  std::string (*make)(std::size_t depth);
};

// Each form nests `depth` levels; one level more than kMaxNesting is too deep.
const DeepCase kDeepForms[] = {
    {"parentheses", [](std::size_t n) { return repeat("(", n) + "1" + repeat(")", n); }},
    {"lists", [](std::size_t n) { return repeat("[", n) + "1" + repeat("]", n); }},
    {"dicts", [](std::size_t n) { return repeat("{1: ", n) + "1" + repeat("}", n); }},
    {"sets", [](std::size_t n) { return repeat("{", n) + "1" + repeat("}", n); }},
    {"calls", [](std::size_t n) { return repeat("f(", n) + "1" + repeat(")", n); }},
    {"subscripts", [](std::size_t n) { return "a" + repeat("[a", n) + repeat("]", n); }},
    {"unary minus", [](std::size_t n) { return repeat("-", n) + "1"; }},
    {"not", [](std::size_t n) { return repeat("not ", n) + "x"; }},
    {"power", [](std::size_t n) { return repeat("2 ** ", n) + "2"; }},
    {"lambdas", [](std::size_t n) { return repeat("lambda: ", n) + "0"; }},
};

TEST(ParserNesting, EachFormParsesAtTheBoundAndReports42JustPastIt) {
  for (const DeepCase& c : kDeepForms) {
    SCOPED_TRACE(c.name);
    auto fine = parse_text("x = " + c.make(kMaxNesting - 2) + "\ny = 2\n");
    EXPECT_TRUE(fine->result.diagnostics.empty());
    EXPECT_LE(tree_height(fine->result.module), kMaxNesting + 3);

    auto deep = parse_text("x = " + c.make(kMaxNesting + 1) + "\ny = 2\n");
    ASSERT_EQ(deep->codes(), (std::vector<int>{42}));
    EXPECT_EQ(deep->result.diagnostics[0].span.line, 1u);
    EXPECT_EQ(deep->result.diagnostics[0].text, "");
    // The rest of the line is skipped; the next line still parses.
    ASSERT_GE(deep->module().statements.count, 1u);
    const Node* last = deep->statement(deep->module().statements.count - 1);
    EXPECT_EQ(testing::TreePrinter(*deep->symbols).print(last), "(assignment y 2)");
    EXPECT_LE(tree_height(deep->result.module), kMaxNesting + 3);
  }
}

TEST(ParserNesting, TheFirstBracketPastTheBoundCarriesTheDiagnostic) {
  auto fine = parse_text(repeat("(", kMaxNesting) + "1" + repeat(")", kMaxNesting) + "\n");
  EXPECT_TRUE(fine->result.diagnostics.empty());
  auto deep =
      parse_text(repeat("(", kMaxNesting + 1) + "1" + repeat(")", kMaxNesting + 1) + "\n");
  ASSERT_EQ(deep->codes(), (std::vector<int>{42}));
  EXPECT_EQ(deep->result.diagnostics[0].span.column, kMaxNesting + 1);
  EXPECT_EQ(deep->result.diagnostics[0].span.length, 1u);
}

// Long chains of operators, conditional values and elifs are not nesting:
// each later walk goes along them as a loop.
TEST(ParserNesting, FlatChainsOfAnyLengthParseOnASmallStack) {
  const std::string sources[] = {
      "x = 1" + repeat(" + 1", 10000) + "\n",
      "x = a" + repeat(" - b * c", 5000) + "\n",
      "x = " + repeat("a if b else ", 10000) + "c\n",
      "if a:\n  pass\n" + repeat("elif a:\n  pass\n", 2000) + "else:\n  pass\n",
      "x = [1" + repeat(" + 1", 10000) + ", (a if b else " + repeat("c if d else ", 5000) + "e)]\n",
  };
  for (const std::string& source : sources) {
    SCOPED_TRACE(source.substr(0, 16));
    std::vector<int> codes;
    on_small_stack([&] { codes = parse_text(source + "y = 2\n")->codes(); });
    EXPECT_TRUE(codes.empty());
  }
  // Brackets inside a chain still count.
  auto deep = parse_text("x = 1" + repeat(" + (1", kMaxNesting + 1) + repeat(")", kMaxNesting + 1) + "\n");
  EXPECT_EQ(deep->codes(), (std::vector<int>{42}));
}

TEST(ParserNesting, MixedFormsCannotStackPastTheBound) {
  // Each bracket level adds several tree levels that no recursion counts.
  std::string piece = "[-a.b + c < d and e if f else g, ";
  std::string source = "x = " + repeat(piece, kMaxNesting) + "0" + repeat("]", kMaxNesting) + "\n";
  auto p = parse_text(source);
  ASSERT_EQ(p->codes(), (std::vector<int>{42}));
  EXPECT_LE(tree_height(p->result.module), kMaxNesting + 3);
}

TEST(ParserNesting, StatementsNestUnderTheSameBound) {
  auto blocks = [](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += std::string(i, ' ') + "if x:\n";
    s += std::string(n, ' ') + "pass\n";
    return s;
  };
  auto fine = parse_text(blocks(kMaxNesting) + "y = 2\n");
  EXPECT_TRUE(fine->result.diagnostics.empty());
  auto deep = parse_text(blocks(kMaxNesting + 1) + "y = 2\n");
  ASSERT_EQ(deep->codes(), (std::vector<int>{42}));
  EXPECT_EQ(deep->result.diagnostics[0].span.line, kMaxNesting + 2);
  EXPECT_EQ(deep->module().statements.count, 2u);

  auto elifs = [](std::size_t n) { return "if a:\n  pass\n" + repeat("elif a:\n  pass\n", n); };
  auto long_elifs = parse_text(elifs(kMaxNesting + 1) + "y = 2\n");
  EXPECT_TRUE(long_elifs->result.diagnostics.empty());
  EXPECT_EQ(long_elifs->module().statements.count, 2u);

  auto inline_blocks = parse_text(repeat("if x: ", kMaxNesting + 1) + "pass\ny = 2\n");
  ASSERT_EQ(inline_blocks->codes(), (std::vector<int>{42}));
  EXPECT_EQ(inline_blocks->module().statements.count, 2u);
}

TEST(ParserNesting, HundredThousandBracketsOnASmallStackGive42) {
  const std::size_t n = 100000;
  const std::string sources[] = {
      repeat("(", n) + repeat(")", n) + "\n",
      repeat("[", n) + "\n",
      repeat("-", n) + "1\n",
      repeat("not ", n) + "x\n",
      repeat("lambda: ", n) + "0\n",
      repeat("* ", n) + "a\n",
      "f" + repeat("(", n) + "\n",
      repeat("if x: ", n) + "pass\n",
  };
  for (const std::string& source : sources) {
    SCOPED_TRACE(source.substr(0, 16));
    std::vector<int> codes;
    bool has_module = false;
    on_small_stack([&] {
      auto p = parse_text(source);
      codes = p->codes();
      has_module = p->result.module != nullptr;
    });
    EXPECT_TRUE(has_module);
    bool found = false;
    for (int code : codes) found = found || code == 42;
    EXPECT_TRUE(found);
  }
}

// A run of attributes, calls and subscripts, each over the last, is no
// nesting: at any length it parses whole, even on a small stack.
TEST(ParserNesting, HundredThousandTrailersInARunParseOnASmallStack) {
  const std::size_t n = 100000;
  const std::string sources[] = {
      "x = a" + repeat(".b", n) + "\n",
      "x = f" + repeat("()", n) + "\n",
      "x = a" + repeat("[0]", n) + "\n",
      "x = a" + repeat(".b(1)[2]", n) + "\n",
      "a" + repeat(".b", n) + " = 1\n",
  };
  for (const std::string& source : sources) {
    SCOPED_TRACE(source.substr(0, 16));
    std::vector<int> codes = {-1};
    std::size_t statements = 0;
    on_small_stack([&] {
      auto p = parse_text(source);
      codes = p->codes();
      if (p->result.module) statements = p->module().statements.count;
    });
    EXPECT_EQ(codes, std::vector<int>{});
    EXPECT_EQ(statements, 1u);
  }
}

TEST(ParserNesting, AMixOfFormsAtTheBoundFitsASmallStack) {
  // Eight tree levels a piece: a call, or, and, not, a comparison, a sum, a
  // sign and a power, each through its own routines.
  const std::string piece = "f(k=a or b and not c < d + -e ** (";
  const std::size_t pieces = kMaxNesting / 8 - 1;
  const std::string source = "x = " + repeat(piece, pieces) + "1" + repeat("))", pieces) + "\n";
  std::vector<int> codes;
  on_small_stack([&] { codes = parse_text(source)->codes(); });
  EXPECT_TRUE(codes.empty());
}

TEST(ParserNesting, BlocksAndElifsAtTheBoundFitASmallStack) {
  std::string blocks;
  // The statement in the deepest block has a tree four levels high.
  const std::size_t depth = kMaxNesting - 4;
  for (std::size_t i = 0; i < depth; ++i) {
    blocks += std::string(i, ' ') + (i % 3 == 0 ? "for a in b:\n" : i % 3 == 1 ? "while x:\n" : "def f(a=1):\n");
  }
  blocks += std::string(depth, ' ') + "x = f(a)[0].b\n";
  const std::string elifs = "if a:\n  pass\n" + repeat("elif a:\n  pass\n", kMaxNesting - 2);
  const std::string inline_blocks = repeat("if x: ", kMaxNesting) + "pass\n";
  const std::string* sources[] = {&blocks, &elifs, &inline_blocks};
  for (const std::string* source : sources) {
    SCOPED_TRACE(source->substr(0, 20));
    std::vector<int> codes;
    on_small_stack([&] { codes = parse_text(*source)->codes(); });
    EXPECT_TRUE(codes.empty());
  }
}

TEST(ParserNesting, EveryFormAtTheBoundFitsASmallStack) {
  for (const DeepCase& c : kDeepForms) {
    SCOPED_TRACE(c.name);
    // Inside a block and a call, at the deepest depth still accepted.
    const std::string source =
        "def f():\n    g(" + c.make(kMaxNesting - 4) + ")\n";
    std::vector<int> codes;
    on_small_stack([&] { codes = parse_text(source)->codes(); });
    EXPECT_TRUE(codes.empty());
  }
}

}  // namespace
}  // namespace kelto_script
