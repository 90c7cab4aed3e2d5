// The parser: the shape of statements and expressions, the refused Python
// constructs with their codes, and recovery that keeps later lines parsing.
#include <gtest/gtest.h>

#include <string>

#include "script/syntax/tokenizer.h"
#include "tests/script/syntax/parser_test_support.h"

namespace kelto_script {
namespace {

using testing::parse_text;
using testing::print_module;

// Feeds short source texts to the parser and checks what comes back: the printed tree, the
// diagnostics with their positions, or single node fields. Table-driven tests hand a source to
// parse_text and compare the result with an expected row, while the later ones cast a statement to
// its node type and read spans, names and values from it. The last two skip that helper and call
// parse_tokens and parse with a symbol table and arena of their own. No state passes from one test
// to another, so a test can change alone.
struct ShapeCase {
  const char* source;
  // The exact output of print_module, with top-level statements separated by one space. Children
  // are not in source order: `a if b else c` starts with the condition b, and a call lists its
  // keyword names before the callee and their values after the positional arguments.
  const char* tree;
};

TEST(Parser, StatementsAndExpressionsHaveTheirShape) {
  // The operator rows pin precedence and grouping. `-x ** 2` puts the minus around the power, yet
  // `2 ** -1` takes a signed right operand. `2 ** 3 ** 2` groups to the right and `a - b - c` to
  // the left, while `a < b == c` stays one compare node with two operators and three operands.
  const ShapeCase cases[] = {
      {"", ""},
      {"x = y = 3\n", "(assignment x y 3)"},
      {"x: int\n", "(expression statement :int x)"},
      {"x: int = 0\n", "(assignment :int x 0)"},
      {"SPEED: tune(1, 6) = 2\n", "(assignment :(call tune 1 6) SPEED 2)"},
      {"DEBUG: tune() = True\n", "(assignment :(call tune) DEBUG True)"},
      {"if a:\n  x\nelif b:\n  y\nelse:\n  z\n",
       "(if a (expression statement x) (if b (expression statement y) (expression statement z)))"},
      {"f(a, *b, k=1, **d)\n", "(expression statement (call k= ** f a (starred b) 1 d))"},
      {"{**a, 'k': v}\n", "(expression statement (dict 'k' a v))"},
      {"\"ab\" \"cd\"\n", "(expression statement 'abcd')"},
      {"from m import *\n", "(from-import m *)"},
      {"from m import (a, b,)\n", "(from-import m a b)"},
      {"from a.b import c as d, e\n", "(from-import a.b c as d e)"},
      {"import a.b.c as m, os\n", "(import a.b.c as m os)"},
      {"global a, b\n", "(global a b)"},
      {"x += 1; y = 2\n", "(augmented assignment + x 1) (assignment y 2)"},
      {"x **= 2\n", "(augmented assignment ** x 2)"},
      {"return", "(return)"},
      {"return 1, 2\n", "(return (tuple 1 2))"},
      {"-x ** 2\n", "(expression statement (unary - (binary ** x 2)))"},
      {"2 ** 3 ** 2\n", "(expression statement (binary ** 2 (binary ** 3 2)))"},
      {"2 ** -1\n", "(expression statement (binary ** 2 (unary - 1)))"},
      {"a - b - c\n", "(expression statement (binary - (binary - a b) c))"},
      {"a + b * c\n", "(expression statement (binary + a (binary * b c)))"},
      {"a | b ^ c & d << e\n",
       "(expression statement (binary | a (binary ^ b (binary & c (binary << d e)))))"},
      {"a @ b // c % d / e\n",
       "(expression statement (binary / (binary % (binary // (binary @ a b) c) d) e))"},
      {"not a == b\n", "(expression statement (unary not (compare == a b)))"},
      {"x is not None\n", "(expression statement (compare is not x None))"},
      {"x not in y\n", "(expression statement (compare not in x y))"},
      {"a < b == c\n", "(expression statement (compare < == a b c))"},
      {"a or b or c\n", "(expression statement (boolop or a b c))"},
      {"a and b or c\n", "(expression statement (boolop or (boolop and a b) c))"},
      {"(x)\n", "(expression statement x)"},
      {"(x,)\n", "(expression statement (tuple x))"},
      {"()\n", "(expression statement (tuple))"},
      {"{}\n", "(expression statement (dict))"},
      {"{1}\n", "(expression statement (set 1))"},
      {"{1: 2}\n", "(expression statement (dict 1 2))"},
      {"{**a}\n", "(expression statement (dict a))"},
      {"a[::2]\n", "(expression statement (subscript a (slice 2)))"},
      {"a[1:]\n", "(expression statement (subscript a (slice 1)))"},
      {"a[1, 2]\n", "(expression statement (subscript a (tuple 1 2)))"},
      {"f(x for x in y)\n",
       "(expression statement (call f (generator expression x (comprehension clause x y))))"},
      {"f(k=1, *a)\n", "(expression statement (call k= f (starred a) 1))"},
      {"lambda: 0\n", "(expression statement (lambda [] 0))"},
      {"lambda x, y=1: x + y\n", "(expression statement (lambda [x y=1] (binary + x y)))"},
      {"a if b else c if d else e\n",
       "(expression statement (conditional b a (conditional d c e)))"},
      {"[x * 2 for x in xs if x if y for z in w]\n",
       "(expression statement (list comprehension (binary * x 2) "
       "(comprehension clause x xs x y) (comprehension clause z w)))"},
      {"{k: v for k, v in items}\n",
       "(expression statement (dict comprehension k v (comprehension clause (tuple k v) items)))"},
      {"{x for x in s}\n", "(expression statement (set comprehension x (comprehension clause x s)))"},
      {"(x for x in s)\n",
       "(expression statement (generator expression x (comprehension clause x s)))"},
      {"for a, *b in c:\n  pass\nelse:\n  break\n",
       "(for (tuple a (starred b)) c (pass) (break))"},
      {"while x: continue\n", "(while x (continue))"},
      {"def f(a, b: int = 2) -> int:\n  return a\n",
       "(function f [a b:int=2] ->int (return a))"},
      {"try:\n  x\nexcept E as e:\n  y\nexcept:\n  z\nelse:\n  w\nfinally:\n  v\n",
       "(try as:e (expression statement x) E (expression statement y) (expression statement z) "
       "(expression statement w) (expression statement v))"},
      {"raise E from c\n", "(raise E from c)"},
      {"raise\n", "(raise null)"},
      {"assert x, 'm'\n", "(assert x 'm')"},
      {"del a, b[0]\n", "(del a (subscript b 0))"},
      {"component Player:\n  hp: int = 3\n  pass\n  name: str\n",
       "(component Player hp:int=3 name:str)"},
      {"x = 1.5\n", "(assignment x 1.5f)"},
      {"x = f'{a}'\n", "(assignment x f'{a}')"},
      {"a.b.c(1)[2]\n", "(expression statement (subscript (call (attribute .c (attribute .b a)) 1) 2))"},
      {"if x: a = 1; b = 2\n", "(if x (assignment a 1) (assignment b 2))"},
      {"if x: if y: pass\n", "(if x (if y (pass)))"},
      {"x = *a, b\n", "(assignment x (tuple (starred a) b))"},
      {"x = 1,\n", "(assignment x (tuple 1))"},
      {"print(x, end='')\n", "(expression statement (call end= print x ''))"},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.source);
    auto p = parse_text(c.source);
    // The streamed operand is evaluated only when the expectation fails, that is, when there is at
    // least one diagnostic, so index 0 is valid there.
    EXPECT_TRUE(p->result.diagnostics.empty()) << p->result.diagnostics[0].code;
    EXPECT_EQ(print_module(*p), c.tree);
  }
}

// One source and the single diagnostic it must give. What the text field means depends on the
// code: for 12 and 15 it is the token that was expected, for 13 the token that was found, for 22
// the refused construct, and for 18 it is empty.
struct ErrorCase {
  const char* source;
  int code;
  const char* text;
  // Both count from 1. A missing token is placed where it should have stood: `if x` has four
  // characters, so the absent colon is at column 5.
  std::uint32_t line, column;
};

// Each malformed or refused line reports exactly one diagnostic.
TEST(Parser, RefusedAndMalformedLinesReportTheirCode) {
  // Several rows set a limit of the grammar rather than a typing slip. In `a[1:2, 3]` the comma at
  // column 6 is where "]" was expected, because a slice cannot be part of a tuple. `def f(a, a)`
  // reports the second a, at column 10, not the first.
  const ErrorCase cases[] = {
      {"class Foo: pass\n", 22, "class", 1, 1},
      {"with open(f) as g: pass\n", 22, "with", 1, 1},
      {"async def f(): pass\n", 22, "async", 1, 1},
      {"nonlocal x\n", 22, "nonlocal", 1, 1},
      {"@wrap\n", 22, "decorator", 1, 1},
      {"x = yield 1\n", 22, "yield", 1, 5},
      {"x = await y\n", 22, "await", 1, 5},
      {"def f(*args): pass\n", 23, "*", 1, 7},
      {"def f(a, **kw): pass\n", 23, "**", 1, 10},
      {"lambda *a: 0\n", 23, "*", 1, 8},
      {"def f(a, a): pass\n", 19, "a", 1, 10},
      {"x = 1 y = 2\n", 17, "identifier", 1, 7},
      {"\"a\" f\"b\"\n", 17, "f-string", 1, 5},
      {"if x\n", 15, ":", 1, 5},
      {"if x:\npass\n", 16, "indent", 2, 1},
      {"1 = x\n", 18, "", 1, 1},
      {"f() += 1\n", 18, "", 1, 1},
      {"for 1 in x: pass\n", 18, "", 1, 1},
      {"from m import a,\n", 14, "identifier", 1, 17},
      {"from m a\n", 12, "import", 1, 8},
      {"import a.\n", 14, "identifier", 1, 10},
      {"x.\n", 14, "identifier", 1, 3},
      {"def (x): pass\n", 14, "identifier", 1, 5},
      {"def f: pass\n", 12, "(", 1, 6},
      {"a[1:2, 3]\n", 12, "]", 1, 6},
      {"f(a, x for x in y)\n", 12, ")", 1, 8},
      {"a if b\n", 12, "else", 1, 7},
      {"x = ...\n", 13, "...", 1, 5},
      {"x = (y := 1)\n", 12, ")", 1, 8},
      {"x = \n", 13, "newline", 1, 5},
      {"{1: 2, 3}\n", 15, ":", 1, 9},
      {"lambda x 0\n", 15, ":", 1, 10},
      {"component P:\n  hp: int\n  speed = 1\n", 20, "speed", 3, 3},
      {"component P:\n  hp: int\n  def f(): pass\n", 21, "def", 3, 3},
      {"component P: pass\n", 17, "newline", 1, 14},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.source);
    auto p = parse_text(c.source);
    // Must hold before element 0 is read. As an ASSERT it leaves the whole test, so rows after a
    // failing one are not run; the printed tree in the message shows what the parser made of the
    // line.
    ASSERT_EQ(p->result.diagnostics.size(), 1u) << print_module(*p);
    const Diagnostic& d = p->result.diagnostics[0];
    EXPECT_EQ(d.code, c.code);
    EXPECT_EQ(d.text, c.text);
    EXPECT_EQ(d.span.line, c.line);
    EXPECT_EQ(d.span.column, c.column);
    EXPECT_EQ(d.module, 0);
  }
}

// A refused header leaves no node, but its body is still parsed, so problems inside the body are
// not hidden by the refusal.
TEST(Parser, RefusedClassBodyBecomesStatementsOfTheEnclosingBlock) {
  auto p = parse_text("class Foo:\n    x = 1\n");
  EXPECT_EQ(p->codes(), (std::vector<int>{22}));
  EXPECT_EQ(print_module(*p), "(assignment x 1)");
  // Inside a block, the refused body's dedent does not end the block.
  auto q = parse_text("def f():\n    class A:\n        x = 1\n    y = 2\nz = 3\n");
  EXPECT_EQ(q->codes(), (std::vector<int>{22}));
  // y = 2 must print inside the function's parentheses and z = 3 outside. If the dedent after x =
  // 1 closed f as well, y = 2 would move to module level.
  EXPECT_EQ(print_module(*q), "(function f [] (assignment x 1) (assignment y 2)) (assignment z 3)");
}

// After one problem, recovery reports no other that the first alone caused
// (the body of a refused header, the tokenizer's own invalid token, the rest
// of a text that a bracket never closes) and none on a line that the text
// does not have.
TEST(Parser, RecoveryReportsNoEchoOfTheFirstProblemAndNoLineThatIsNotThere) {
  struct Case {
    const char* source;
    std::vector<std::string> problems;  // "code line:column"
  };
  // The rows with no body or no final newline check the end of the text. `def f():` alone reports
  // 16 at 1:9, just past its eight characters and not on a second line. `    return 1 +` without a
  // newline reports 2:15, one past its last character.
  const Case cases[] = {
      {"def f()\n    pass\n", {"15 1:8"}},
      {"def f()\n    if x:\n        pass\ny = 1 +\n", {"15 1:8", "13 4:8"}},
      {"if x\n    y = 1\nz = (1 +)\n", {"15 1:5", "13 3:9"}},
      {"class A:\n    def f(self):\n        pass\n", {"22 1:1"}},
      {"x = (\n", {"10 1:5"}},
      {"def f():\n    x = (\n", {"10 2:9"}},
      {"x = [1,\n2\n", {"10 1:5"}},
      {"print(1\nprint(2)\n", {"10 1:6"}},
      {"y = 1 +\nx = (\n", {"10 2:5", "13 1:8"}},
      {"x = 'abc\ny = $\n", {"1 1:5", "4 2:5"}},
      {"def f():\n", {"16 1:9"}},
      {"def f():\n    return 1 +", {"13 2:15"}},
      {"x = 1\n    y = 2\nz = 3\n", {"13 2:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto p = parse_text(c.source);
    std::vector<std::string> got;
    for (const Diagnostic& d : p->result.diagnostics)
      got.push_back(std::to_string(d.code) + " " + std::to_string(d.span.line) + ":" +
                    std::to_string(d.span.column));
    // Comparing whole lists makes an extra, a missing or a reordered diagnostic fail alike.
    EXPECT_EQ(got, c.problems);
  }
}

// Puts several kinds of damage into one program to show that recovery from one does not spoil the
// next.
TEST(Parser, EveryLineReportsOnceAndLaterStatementsStillParse) {
  auto p = parse_text(
      "x = (1 +\n"  // the bracket swallows the next line
      ")\n"
      "y = = 2\n"
      "def f(a, a, *b):\n"
      "    return a +\n"
      "    z = 3\n"
      "w = 4\n");
  // One code for each damaged statement or header. The def line has two problems, a repeated a and
  // a refused *b, but only 19 for the first is reported; 23 for the star is held back.
  EXPECT_EQ(p->codes(), (std::vector<int>{13, 13, 19, 13}));
  EXPECT_EQ(p->result.diagnostics[1].span.line, 3u);
  EXPECT_EQ(p->result.diagnostics[3].span.line, 5u);
  // The damaged x, y and f still count as statements next to w. The indexes 2 and 3 used below
  // depend on this count.
  ASSERT_EQ(p->module().statements.count, 4u);
  EXPECT_EQ(testing::TreePrinter(*p->symbols).print(p->statement(3)), "(assignment w 4)");
  const auto* f = static_cast<const FunctionNode*>(p->statement(2));
  // The static_cast above checks nothing, so the kind has to be confirmed before any field that
  // belongs to FunctionNode is read.
  ASSERT_EQ(f->kind, NodeKind::function);
  EXPECT_EQ(f->params.count, 2u);
  // The broken return keeps its place in the body, which is why z = 3 is at index 1.
  ASSERT_EQ(f->body.count, 2u);
  EXPECT_EQ(testing::TreePrinter(*p->symbols).print(f->body[1]), "(assignment z 3)");
}

TEST(Parser, AFailedHeaderLeavesTheNextLineToAStatementOfItsOwn) {
  auto p = parse_text("def (x): pass\nif y: pass\ncomponent: x\nwhile z: pass\n");
  EXPECT_EQ(p->codes(), (std::vector<int>{14, 14}));
  // Both failed headers vanish together with the rest of their lines, including the inline pass
  // and x. Had the parser gone on looking for a body, it could have taken the following if or
  // while as that body.
  EXPECT_EQ(print_module(*p), "(if y (pass)) (while z (pass))");

  // A semicolon ends a bare raise just as a newline does, so it must not be read as the start of
  // an exception expression.
  auto q = parse_text("raise; x = 1\n");
  EXPECT_TRUE(q->result.diagnostics.empty());
  EXPECT_EQ(print_module(*q), "(raise null) (assignment x 1)");
}

// Later code that walks a tree with diagnostics must expect empty bodies and absent children, as
// these four inputs show.
TEST(Parser, MissingPartsLeaveNullChildrenInAWholeTree) {
  auto p = parse_text("if x\n");
  ASSERT_EQ(p->codes(), (std::vector<int>{15}));
  const auto* n = static_cast<const IfNode*>(p->statement(0));
  ASSERT_EQ(n->kind, NodeKind::if_statement);
  EXPECT_EQ(n->body.count, 0u);

  // A target that cannot be assigned is reported but kept, so the tree still holds the literal 1
  // as the target.
  auto q = parse_text("1 = x\n");
  ASSERT_EQ(q->codes(), (std::vector<int>{18}));
  EXPECT_EQ(print_module(*q), "(assignment 1 x)");

  // The condition and first value print as usual, and the absent else value is left out of the
  // output, giving two children instead of three.
  auto r = parse_text("a if b\n");
  EXPECT_EQ(print_module(*r), "(expression statement (conditional b a))");

  // With no name after the dot there is no attribute node; the object on its left stands for the
  // whole expression.
  auto s = parse_text("x.\n");
  EXPECT_EQ(print_module(*s), "(expression statement x)");
}

// Three codes for three lines: the unclosed string and the stray character give the tokenizer's 1
// and 4, and the parser adds no 13 of its own for those lines.
TEST(Parser, TokenizerDiagnosticsComeFirst) {
  auto p = parse_text("x = 'abc\ny = $\nz = = 1\n");
  EXPECT_EQ(p->codes(), (std::vector<int>{1, 4, 13}));
}

TEST(Parser, ModuleAndFunctionDocstrings) {
  auto p = parse_text("\"\"\"Doc\"\"\"\ndef f():\n    'inner'\n    return 1\n");
  ASSERT_TRUE(p->result.diagnostics.empty());
  EXPECT_EQ(p->symbols->text(p->module().doc), "Doc");
  // The function is statement 1 because a docstring is recorded in doc and also stays in the tree
  // as statement 0.
  const auto* f = static_cast<const FunctionNode*>(p->statement(1));
  EXPECT_EQ(p->symbols->text(f->doc), "inner");

  // None of these starts with a plain string statement: an f-string does not count, nor does a
  // string used as an annotation, and an empty text has no statement at all.
  const char* without[] = {"x = 1\n", "f'doc'\n", "x: 'doc'\n", ""};
  for (const char* source : without) {
    SCOPED_TRACE(source);
    auto q = parse_text(source);
    EXPECT_EQ(q->module().doc, kNoSymbol);
  }
}

TEST(Parser, SpansReachFromFirstToLastToken) {
  auto p = parse_text("x = foo(1, 2)  # c\n\"ab\" \"cd\"\n");
  ASSERT_TRUE(p->result.diagnostics.empty());
  const auto* a = static_cast<const AssignmentNode*>(p->statement(0));
  EXPECT_EQ(a->span.offset, 0u);
  // `x = foo(1, 2)` is 13 characters, so the spaces and comment after it are outside the span. The
  // value starts at offset 4 and covers the 9 characters through the closing parenthesis.
  EXPECT_EQ(a->span.length, 13u);
  EXPECT_EQ(a->value->span.offset, 4u);
  EXPECT_EQ(a->value->span.length, 9u);
  const auto* s = static_cast<const ExpressionStatementNode*>(p->statement(1));
  EXPECT_EQ(s->expression->span.line, 2u);
  // Adjacent strings become one literal whose span covers both pieces and the space between them:
  // 4 + 1 + 4 = 9.
  EXPECT_EQ(s->expression->span.length, 9u);
  // The module spans from its first token to the last before the end.
  EXPECT_EQ(p->module().span.offset, 0u);
  // Equal to the full source size because the final newline is a token too and counts as the last
  // one before the end.
  EXPECT_EQ(p->module().span.length, static_cast<std::uint32_t>(p->source.size()));

  auto g = parse_text("sum(x for x in y)\n");
  const auto* call = static_cast<const CallNode*>(
      static_cast<const ExpressionStatementNode*>(g->statement(0))->expression);
  // The element x is at offset 4, ahead of this span, so code must not assume that a generator
  // expression's span encloses its children.
  EXPECT_EQ(call->args[0]->span.offset, 6u);  // from its "for"

  auto d = parse_text("def f(a): pass\n");
  const auto* f = static_cast<const FunctionNode*>(d->statement(0));
  EXPECT_EQ(f->params[0].span.offset, 6u);
  EXPECT_EQ(f->params[0].span.length, 1u);
}

TEST(Parser, KeywordAndImportRecordsKeepTheirNames) {
  auto p = parse_text("f(a, k=1, **d)\nfrom m import a as b\n");
  ASSERT_TRUE(p->result.diagnostics.empty());
  const auto* call = static_cast<const CallNode*>(
      static_cast<const ExpressionStatementNode*>(p->statement(0))->expression);
  ASSERT_EQ(call->keywords.count, 2u);
  EXPECT_EQ(p->symbols->text(call->keywords[0].name), "k");
  EXPECT_EQ(call->keywords[0].span.offset, 5u);
  // Covers `k=1`, the name through the value, not the name alone.
  EXPECT_EQ(call->keywords[0].span.length, 3u);
  // A `**d` argument shares the keyword list but has no name, so kNoSymbol is what tells it apart.
  // Its span starts at the stars, offset 10.
  EXPECT_EQ(call->keywords[1].name, kNoSymbol);
  EXPECT_EQ(call->keywords[1].span.offset, 10u);
  const auto* from = static_cast<const FromImportNode*>(p->statement(1));
  EXPECT_FALSE(from->star);
  ASSERT_EQ(from->names.count, 1u);
  // The span covers `a as b`, alias included.
  EXPECT_EQ(from->names[0].span.length, 6u);
}

TEST(Parser, LiteralsHoldTheirValues) {
  auto p = parse_text("a = None\nb = True\nc = False\nd = 0x1F\ne = 2.5\n");
  ASSERT_TRUE(p->result.diagnostics.empty());
  // Reads the value of statement i through two unchecked casts, so every line of the source above
  // must stay a plain assignment of a literal.
  auto value = [&](std::uint32_t i) {
    const auto* a = static_cast<const AssignmentNode*>(p->statement(i));
    return static_cast<const LiteralNode*>(a->value)->value();
  };
  EXPECT_TRUE(value(0).is_none());
  // None is all zero bits, not merely a value that answers true to is_none().
  EXPECT_EQ(value(0).bits, 0u);
  EXPECT_TRUE(value(1).is_bool() && value(1).as_bool());
  EXPECT_TRUE(value(2).is_bool() && !value(2).as_bool());
  EXPECT_EQ(value(3).as_int(), 31);
  EXPECT_EQ(value(4).as_float(), 2.5);
}

TEST(Parser, AssignableTargets) {
  struct Case {
    const char* source;
    bool assignable;
  };
  // A tuple or list is assignable only if its elements are: `(a, 1)` fails because of the 1, while
  // `()` passes with no element to fail. Sources have no equals sign, so each parses as an
  // expression statement that can be cast below.
  const Case cases[] = {
      {"a", true},      {"a.b", true},   {"a[0]", true},    {"*a", true},
      {"a, b", true},   {"[a, *b]", true}, {"()", true},    {"1", false},
      {"f()", false},   {"a + b", false}, {"(a, 1)", false}, {"{a}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto p = parse_text(std::string(c.source) + "\n");
    const auto* s = static_cast<const ExpressionStatementNode*>(p->statement(0));
    EXPECT_EQ(is_assignable(s->expression), c.assignable);
  }
  // Null is a permitted argument and counts as not assignable, which suits trees whose missing
  // parts are null.
  EXPECT_FALSE(is_assignable(nullptr));
}

TEST(Parser, ParseTokensLeavesTokenizerDiagnosticsOut) {
  SymbolTable symbols(16384);
  BlockArena arena(4096, true);
  TokenizeResult tokens = tokenize("x = $1\n", symbols);
  // Without a tokenizer problem to leave out, the loop at the end would prove nothing.
  ASSERT_FALSE(tokens.diagnostics.empty());
  // The tokens were made with this symbol table, so the parser is given the same one.
  ParseResult r = parse_tokens(tokens.tokens, symbols, arena);
  ASSERT_NE(r.module, nullptr);
  // Parser codes start at 12, so a lower one would mean that a tokenizer diagnostic had slipped
  // in. An empty list passes as well.
  for (const Diagnostic& d : r.diagnostics) EXPECT_GE(d.code, 12);
}

TEST(Parser, AnArenaThatCannotGrowLeavesNodesOutButKeepsParsing) {
  SymbolTable symbols(16384);
  // Far too small for the fifty statements below, and false stops it from growing, so allocation
  // must fail partway through.
  BlockArena arena(256, false);
  std::string source;
  for (int i = 0; i < 50; ++i) source += "x = [1, 2, 3] + f(a, b)\n";
  ParseResult r = parse(source, symbols, arena);
  // Running out of room is not reported as a diagnostic. An empty list therefore does not prove
  // that the tree is complete.
  EXPECT_TRUE(r.diagnostics.empty());
  // The module node comes from the same arena and may itself be missing, so a null module is an
  // accepted outcome here. If there is one, it must hold fewer statements than the fifty in the
  // source.
  if (r.module) {
    EXPECT_LT(r.module->statements.count, 50u);
  }
}

}  // namespace
}  // namespace kelto_script
