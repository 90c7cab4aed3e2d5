// tune() setting lines: valid numbers and switches, each faulty form with
// its code (46 to 51) and the place it points at, and lines that are no
// declaration at all.
#include <gtest/gtest.h>

#include <string>

#include "script/syntax/tune_declaration.h"
#include "tests/script/syntax/parser_test_support.h"

namespace kelto_script {
namespace {

using testing::parse_text;

struct Read {
  int result = -1;
  TuneDeclaration declaration;
  DiagnosticCode code = 0;
  SourceSpan position;
};

Read read_first(const testing::Parsed& p) {
  Read r;
  r.result = read_tune_call(p.statement(0), *p.symbols, r.declaration, r.code, r.position);
  return r;
}

struct ValidCase {
  const char* source;
  bool is_switch;
  double low, high, step;
  bool whole;
  const char* value;  // as the tree listing writes it
};

TEST(TuneDeclaration, WellFormedDeclarationsAreRead) {
  const ValidCase cases[] = {
      {"SPEED: tune(1, 6) = 2\n", false, 1, 6, 1, true, "2"},
      {"SPEED: tune(1, 6) = 6\n", false, 1, 6, 1, true, "6"},
      {"SPEED: tune(1, 6) = 1\n", false, 1, 6, 1, true, "1"},
      {"SPEED: tune(-3, 3) = -1\n", false, -3, 3, 1, true, "-1"},
      {"SPEED: tune(-3, +3) = --1\n", false, -3, 3, 1, true, "1"},
      {"SPEED: tune(0.5, 6, step=0.5) = 2\n", false, 0.5, 6, 0.5, false, "2"},
      {"SPEED: tune(1, 6, step=5) = 2\n", false, 1, 6, 5, true, "2"},
      {"SPEED: tune(1, 6, step=2) = 2.5\n", false, 1, 6, 2, false, "2.5f"},
      {"SPEED: tune(0, 1, step=0.1) = -0.0\n", false, 0, 1, 0.1, false, "-0f"},
      {"ON: tune() = True\n", true, 0, 1, 1, true, "True"},
      {"ON: tune() = False\n", true, 0, 1, 1, true, "False"},
  };
  for (const ValidCase& c : cases) {
    SCOPED_TRACE(c.source);
    auto p = parse_text(c.source);
    ASSERT_TRUE(p->result.diagnostics.empty());
    Read r = read_first(*p);
    ASSERT_EQ(r.result, kValidTuneDeclaration);
    const TuneDeclaration& d = r.declaration;
    EXPECT_EQ(p->symbols->text(d.name_id), std::string(c.source).substr(0, c.is_switch ? 2 : 5));
    EXPECT_EQ(d.is_switch, c.is_switch);
    EXPECT_EQ(d.low, c.low);
    EXPECT_EQ(d.high, c.high);
    EXPECT_EQ(d.step, c.step);
    EXPECT_EQ(d.whole, c.whole);
    EXPECT_EQ(d.position.offset, p->statement(0)->span.offset);
    EXPECT_EQ(d.position.length, p->statement(0)->span.length);
    // The default is the folded number or the switch's bool.
    BlockArena arena(4096, true);
    auto* literal = make_node<LiteralNode>(arena, NodeKind::literal, {});
    literal->set_value(d.default_value);
    EXPECT_EQ(testing::TreePrinter(*p->symbols).print(literal), c.value);
  }
}

enum class At { statement, annotation, value, step };

struct FaultyCase {
  const char* source;
  int code;
  At at;
};

TEST(TuneDeclaration, FaultyDeclarationsGiveTheirCodeAtTheirPlace) {
  const FaultyCase cases[] = {
      {"SPEED: tune(1, 6)\n", 50, At::statement},
      {"SPEED: tune()\n", 50, At::statement},
      {"x.y: tune() = True\n", 46, At::statement},
      {"a[0]: tune(1, 6) = 2\n", 46, At::statement},
      {"(a, b): tune(1, 6) = 2\n", 46, At::statement},
      {"SPEED: tune = 2\n", 47, At::annotation},
      {"SPEED: tune(1, 2, 3) = 2\n", 47, At::annotation},
      {"SPEED: tune(1) = 1\n", 47, At::annotation},
      {"SPEED: tune(1, 6, stride=1) = 2\n", 47, At::annotation},
      {"SPEED: tune(1, 6, step=1, step=1) = 2\n", 47, At::annotation},
      {"SPEED: tune(1, 6, **k) = 2\n", 47, At::annotation},
      {"SPEED: tune(step=1) = 2\n", 47, At::annotation},
      {"SPEED: tune(True, 6) = 2\n", 47, At::annotation},
      {"SPEED: tune(LOW, 6) = 2\n", 47, At::annotation},
      {"SPEED: tune(1 + 1, 6) = 2\n", 47, At::annotation},
      {"SPEED: tune(6, 1) = 2\n", 48, At::annotation},
      {"SPEED: tune(1, 1) = 1\n", 48, At::annotation},
      {"SPEED: tune(0.5, 6) = 2\n", 49, At::annotation},
      {"SPEED: tune(1.0, 6.0) = 2.0\n", 49, At::annotation},
      {"SPEED: tune(1, 6) = 2.0\n", 49, At::annotation},
      {"SPEED: tune(1, 6, step=0) = 2\n", 49, At::step},
      {"SPEED: tune(1, 6, step=6) = 2\n", 49, At::step},
      {"SPEED: tune(1, 6, step=-1) = 2\n", 49, At::step},
      {"SPEED: tune(1, 6, step=s) = 2\n", 49, At::step},
      {"SPEED: tune(1, 6) = 7\n", 50, At::value},
      {"SPEED: tune(1, 6) = 0\n", 50, At::value},
      {"SPEED: tune(1, 6) = x\n", 50, At::value},
      {"SPEED: tune(1, 6) = True\n", 50, At::value},
      {"SPEED: tune(1, 6) = 1 + 1\n", 50, At::value},
      {"ON: tune() = 1\n", 51, At::value},
      {"ON: tune() = not False\n", 51, At::value},
      {"ON: tune() = x\n", 51, At::value},
  };
  for (const FaultyCase& c : cases) {
    SCOPED_TRACE(c.source);
    auto p = parse_text(c.source);
    ASSERT_TRUE(p->result.diagnostics.empty());
    Read r = read_first(*p);
    ASSERT_EQ(r.result, kFaultyTuneDeclaration);
    EXPECT_EQ(r.code, c.code);
    const Node* statement = p->statement(0);
    SourceSpan expected = statement->span;
    if (statement->kind == NodeKind::assignment) {
      const auto* a = static_cast<const AssignmentNode*>(statement);
      if (c.at == At::annotation) expected = a->annotation->span;
      if (c.at == At::value) expected = a->value->span;
      if (c.at == At::step) {
        expected = static_cast<const CallNode*>(a->annotation)->keywords[0].value->span;
      }
    }
    EXPECT_EQ(r.position.offset, expected.offset);
    EXPECT_EQ(r.position.length, expected.length);
  }
}

TEST(TuneDeclaration, OtherStatementsAreNoDeclaration) {
  const char* cases[] = {
      "SPEED = tune(1, 6)\n",     "SPEED: int = 2\n",      "SPEED: tunes(1, 6) = 2\n",
      "x: float\n",               "tune(1, 6)\n",          "def f():\n  pass\n",
      "SPEED: t.tune(1, 6) = 2\n", "SPEED: tune.x(1) = 2\n",
  };
  for (const char* source : cases) {
    SCOPED_TRACE(source);
    auto p = parse_text(std::string("tune\n") + source);
    Read r;
    r.code = 7;
    const int result =
        read_tune_call(p->statement(1), *p->symbols, r.declaration, r.code, r.position);
    EXPECT_EQ(result, kNotTuneDeclaration);
    EXPECT_EQ(r.code, 7);  // nothing written
    EXPECT_EQ(r.declaration.name_id, kNoSymbol);
  }
  TuneDeclaration d;
  DiagnosticCode code = 0;
  SourceSpan at;
  SymbolTable symbols(16384);
  EXPECT_EQ(read_tune_call(nullptr, symbols, d, code, at), kNotTuneDeclaration);
}

TEST(TuneDeclaration, TheRecogniserNeverInternsTune) {
  auto p = parse_text("SPEED: int = 2\n");
  const std::uint64_t before = p->symbols->size();
  Read r = read_first(*p);
  EXPECT_EQ(r.result, kNotTuneDeclaration);
  EXPECT_EQ(p->symbols->find("tune"), kNoSymbol);
  EXPECT_EQ(p->symbols->size(), before);
}

TEST(TuneDeclaration, TuneAnnotationsAreTheNameOrACallOfIt) {
  auto p = parse_text("tune\ntune(1, 2)\ntune.x\nf(1)\nt\n");
  auto expression = [&](std::uint32_t i) {
    return static_cast<const ExpressionStatementNode*>(p->statement(i))->expression;
  };
  EXPECT_TRUE(is_tune_annotation(expression(0), *p->symbols));
  EXPECT_TRUE(is_tune_annotation(expression(1), *p->symbols));
  EXPECT_FALSE(is_tune_annotation(expression(2), *p->symbols));
  EXPECT_FALSE(is_tune_annotation(expression(3), *p->symbols));
  EXPECT_FALSE(is_tune_annotation(expression(4), *p->symbols));
  EXPECT_FALSE(is_tune_annotation(nullptr, *p->symbols));
  auto q = parse_text("tuned\n");
  EXPECT_FALSE(is_tune_annotation(
      static_cast<const ExpressionStatementNode*>(q->statement(0))->expression, *q->symbols));
}

TEST(TuneDeclaration, LiteralNumbersFoldTheirSigns) {
  struct Case {
    const char* source;
    bool number;
    const char* value;
  };
  const Case cases[] = {
      {"3", true, "3"},        {"-3", true, "-3"},      {"--3", true, "3"},
      {"+-+2.5", true, "-2.5f"}, {"-0.0", true, "-0f"}, {"True", false, ""},
      {"not 1", false, ""},    {"~1", false, ""},       {"x", false, ""},
      {"1 + 2", false, ""},    {"-(1)", true, "-1"},    {"None", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto p = parse_text(std::string(c.source) + "\n");
    const Node* e = static_cast<const ExpressionStatementNode*>(p->statement(0))->expression;
    Value v;
    ASSERT_EQ(literal_number(e, v), c.number);
    if (!c.number) continue;
    BlockArena arena(4096, true);
    auto* literal = make_node<LiteralNode>(arena, NodeKind::literal, {});
    literal->set_value(v);
    EXPECT_EQ(testing::TreePrinter(*p->symbols).print(literal), c.value);
  }
  EXPECT_FALSE(literal_number(nullptr, *std::make_unique<Value>()));

  // Subtraction from 0 in 64-bit arithmetic wraps: the most negative int
  // negates to itself.
  BlockArena arena(4096, true);
  auto* most_negative = make_node<LiteralNode>(arena, NodeKind::literal, {});
  most_negative->set_value(Value::from_int(INT64_MIN));
  auto* minus = make_node<UnaryNode>(arena, NodeKind::unary, {});
  minus->op = UnaryOp::negative;
  minus->operand = most_negative;
  Value v;
  ASSERT_TRUE(literal_number(minus, v));
  EXPECT_EQ(v.as_int(), INT64_MIN);
}

}  // namespace
}  // namespace kelto_script
