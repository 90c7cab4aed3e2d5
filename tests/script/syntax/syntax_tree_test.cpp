// The syntax tree's node-kind names and the order in which the child walk
// visits each kind's children.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "script/syntax/node_kind_names.h"
#include "tests/script/syntax/parser_test_support.h"

namespace kelto_script {
namespace {

using testing::parse_text;

TEST(SyntaxTree, NodeKindNamesFollowTheKindTable) {
  // Position is meaning here: entry k names the kind with value k, so a new kind needs its name at
  // the same place. The 44 entries run from 0 (literal) to 43 (module).
  const char* expected[] = {
      "literal", "string", "f-string", "name", "attribute", "subscript", "slice", "call",
      "tuple", "list", "dict", "set", "unary", "binary", "compare", "boolop", "conditional",
      "lambda", "starred", "comprehension clause", "list comprehension", "set comprehension",
      "dict comprehension", "generator expression", "expression statement", "assignment",
      "augmented assignment", "if", "while", "for", "function", "return", "pass", "break",
      "continue", "global", "import", "from-import", "assert", "del", "try", "raise",
      "component", "module"};
  ASSERT_EQ(std::size(expected), kNodeKindCount);
  for (unsigned k = 0; k < kNodeKindCount; ++k) {
    EXPECT_STREQ(node_kind_name(k), expected[k]) << k;
  }
  EXPECT_STREQ(node_kind_name(NodeKind::component), "component");
  // 44 is the first value past the table and 255 the largest a byte holds; both must give the
  // fallback and not read beyond the names.
  EXPECT_STREQ(node_kind_name(44u), "?");
  EXPECT_STREQ(node_kind_name(255u), "?");
  // Only the low byte of the argument counts.
  EXPECT_STREQ(node_kind_name(256u + 3u), "name");
}

const Node* first_statement(const ModuleNode& m) { return m.statements[0]; }
// The casts in these pickers are unchecked, so the source must have the expected shape: here an
// expression as its first statement.
const Node* first_expression(const ModuleNode& m) {
  return static_cast<const ExpressionStatementNode*>(m.statements[0])->expression;
}
const Node* subscript_index(const ModuleNode& m) {
  return static_cast<const SubscriptNode*>(first_expression(m))->index;
}
const Node* first_clause(const ModuleNode& m) {
  return static_cast<const ComprehensionNode*>(first_expression(m))->clauses[0];
}
// Lets the module node itself be a case, beside the nodes below it.
const Node* module_itself(const ModuleNode& m) { return &m; }

// The picker selects the node to walk, and kind guards against picking another one by mistake. An
// empty children string means that the walk must call back for nothing.
struct WalkCase {
  const char* source;
  const Node* (*pick)(const ModuleNode&);
  NodeKind kind;
  const char* children;  // each child's listing, separated by " | "
};

TEST(SyntaxTree, ChildWalkVisitsEachKindsChildrenInOrder) {
  // The order is the walk's contract and can differ from source order. A conditional gives its
  // condition first: "x if c else y" yields c, x, y. A dict gives its keys, then its values, and
  // skips the null key of a ** entry, so "{a: b, **m, c: d}" yields a, c, b, m, d. Parameter
  // defaults, annotations and return types are left out, as are a raise statement's operands, a
  // component's fields and a module's statements; code that needs those must read the fields
  // itself.
  const WalkCase cases[] = {
      {"a.b\n", first_expression, NodeKind::attribute, "a"},
      {"a[i]\n", first_expression, NodeKind::subscript, "a | i"},
      {"a[x:y:z]\n", subscript_index, NodeKind::slice, "x | y | z"},
      {"a[:y]\n", subscript_index, NodeKind::slice, "y"},
      {"f(a, b, key=c)\n", first_expression, NodeKind::call, "f | a | b | c"},
      {"f(*a, k=1, **m)\n", first_expression, NodeKind::call, "f | (starred a) | 1 | m"},
      {"(a, b)\n", first_expression, NodeKind::tuple, "a | b"},
      {"[a, b]\n", first_expression, NodeKind::list, "a | b"},
      {"{a, b}\n", first_expression, NodeKind::set, "a | b"},
      {"{a: b, **m, c: d}\n", first_expression, NodeKind::dict, "a | c | b | m | d"},
      {"-a\n", first_expression, NodeKind::unary, "a"},
      {"a * b\n", first_expression, NodeKind::binary, "a | b"},
      {"a < b < c\n", first_expression, NodeKind::compare, "a | b | c"},
      {"a and b and c\n", first_expression, NodeKind::boolop, "a | b | c"},
      {"x if c else y\n", first_expression, NodeKind::conditional, "c | x | y"},
      {"lambda a=d: body\n", first_expression, NodeKind::lambda, "body"},
      {"*a\n", first_expression, NodeKind::starred, "a"},
      {"[e for t in it if c1 if c2]\n", first_clause, NodeKind::comprehension_clause,
       "t | it | c1 | c2"},
      {"[e for t in it]\n", first_expression, NodeKind::list_comprehension,
       "e | (comprehension clause t it)"},
      {"{e for t in it}\n", first_expression, NodeKind::set_comprehension,
       "e | (comprehension clause t it)"},
      {"(e for t in it)\n", first_expression, NodeKind::generator_expression,
       "e | (comprehension clause t it)"},
      {"{k: v for t in it}\n", first_expression, NodeKind::dict_comprehension,
       "k | v | (comprehension clause t it)"},
      {"x: int\n", first_statement, NodeKind::expression_statement, "x"},
      {"a = b = c\n", first_statement, NodeKind::assignment, "a | b | c"},
      {"x: int = 1\n", first_statement, NodeKind::assignment, "x | 1"},
      {"a += b\n", first_statement, NodeKind::augmented_assignment, "a | b"},
      {"if t:\n  a\nelse:\n  b\n", first_statement, NodeKind::if_statement,
       "t | (expression statement a) | (expression statement b)"},
      {"while t:\n  a\nelse:\n  b\n", first_statement, NodeKind::while_statement,
       "t | (expression statement a) | (expression statement b)"},
      {"for x in xs:\n  a\nelse:\n  b\n", first_statement, NodeKind::for_statement,
       "x | xs | (expression statement a) | (expression statement b)"},
      {"def f(a: int = d) -> r:\n  pass\n  return a\n", first_statement, NodeKind::function,
       "(pass) | (return a)"},
      {"return v\n", first_statement, NodeKind::return_statement, "v"},
      {"return\n", first_statement, NodeKind::return_statement, ""},
      {"assert t, m\n", first_statement, NodeKind::assert_statement, "t | m"},
      {"del a, b\n", first_statement, NodeKind::del_statement, "a | b"},
      {"try:\n  a\nexcept E:\n  b\nexcept:\n  c\nelse:\n  d\nfinally:\n  e\n", first_statement,
       NodeKind::try_statement,
       "(expression statement a) | E | (expression statement b) | (expression statement c) | "
       "(expression statement d) | (expression statement e)"},
      {"1\n", first_expression, NodeKind::literal, ""},
      {"'s'\n", first_expression, NodeKind::string, ""},
      {"f'{s}'\n", first_expression, NodeKind::fstring, ""},
      {"n\n", first_expression, NodeKind::name, ""},
      {"pass\n", first_statement, NodeKind::pass_statement, ""},
      {"break\n", first_statement, NodeKind::break_statement, ""},
      {"continue\n", first_statement, NodeKind::continue_statement, ""},
      {"global g\n", first_statement, NodeKind::global_statement, ""},
      {"import m\n", first_statement, NodeKind::import_statement, ""},
      {"from m import n\n", first_statement, NodeKind::from_import, ""},
      {"raise E from c\n", first_statement, NodeKind::raise_statement, ""},
      {"component C:\n  hp: int = 3\n", first_statement, NodeKind::component, ""},
      {"x = 1\n", module_itself, NodeKind::module, ""},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.source);
    auto p = parse_text(c.source);
    // A failed ASSERT leaves the whole test, so a source that does not parse cleanly stops here,
    // before its tree is picked apart.
    ASSERT_TRUE(p->result.diagnostics.empty());
    const Node* node = c.pick(p->module());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind, c.kind);
    testing::TreePrinter printer(*p->symbols);
    std::string seen;
    for_each_child(node, [&](const Node* child) {
      // No listing in these cases is empty, so an empty seen means that this is the first child.
      if (!seen.empty()) seen += " | ";
      seen += printer.print(child);
    });
    EXPECT_EQ(seen, c.children);
  }
}

TEST(SyntaxTree, ChildWalkSkipsNullEntriesAndNullNodes) {
  BlockArena arena(4096, true);
  SymbolTable symbols(16384);
  auto* pass = make_node<Node>(arena, NodeKind::pass_statement, {});
  auto* target = make_node<NameNode>(arena, NodeKind::name, {});
  auto* loop = make_node<ForNode>(arena, NodeKind::for_statement, {});
  // Nulls before and after the real statement, and a null iterable, must leave target and pass as
  // the two visits.
  Node* body[] = {nullptr, pass, nullptr};
  loop->target = target;
  loop->iterable = nullptr;
  loop->body = copy_list(arena, body, 3);
  std::vector<const Node*> seen;
  for_each_child(loop, [&](const Node* child) { seen.push_back(child); });
  EXPECT_EQ(seen, (std::vector<const Node*>{target, pass}));

  bool called = false;
  // A null node is accepted and has no children, so callers can pass an optional field without a
  // check.
  for_each_child(nullptr, [&](const Node*) { called = true; });
  EXPECT_FALSE(called);
}

TEST(SyntaxTree, ChildWalkWithAnEmptyCallbackIsAProgrammingError) {
  auto p = parse_text("a + b\n");
  // An empty std::function throws std::bad_function_call when called, and "a + b" has two children
  // to call it for. The mistake reaches the caller instead of passing as a walk that found
  // nothing.
  EXPECT_THROW(for_each_child(first_expression(p->module()), ChildCallback{}),
               std::bad_function_call);
}

TEST(SyntaxTree, DictKeysHoldNullForMappingEntries) {
  auto p = parse_text("{**a, 'k': v}\n");
  const auto* d = static_cast<const DictNode*>(first_expression(p->module()));
  ASSERT_EQ(d->keys.count, 2u);
  ASSERT_EQ(d->values.count, 2u);
  // Keys and values are parallel lists, in which entry i of both belongs together. "**a" has no
  // key, so keys[0] is null and values[0] holds a.
  EXPECT_EQ(d->keys[0], nullptr);
  EXPECT_EQ(d->keys[1]->kind, NodeKind::string);
  EXPECT_EQ(d->values[0]->kind, NodeKind::name);
}

TEST(SyntaxTree, ListsAreExactlySizedArenaArrays) {
  BlockArena arena(4096, true);
  // An empty list has a null items pointer, and a null source is fine when the count is 0.
  EXPECT_EQ(copy_list<Node*>(arena, nullptr, 0).items, nullptr);
  auto* a = make_node<NameNode>(arena, NodeKind::name, {});
  // A null entry and a repeated pointer are kept as they are, so the copy has count 3.
  std::vector<Node*> items = {a, nullptr, a};
  NodeList list = copy_list(arena, items);
  ASSERT_EQ(list.count, 3u);
  EXPECT_TRUE(arena.owner(list.items));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(list.items) % alignof(Node*), 0u);
  EXPECT_EQ(list[2], a);
  // Records of 32-bit fields only are 4-aligned; keyword records are 32 bytes.
  EXPECT_EQ(alignof(ImportName), 4u);
  EXPECT_EQ(sizeof(KeywordArg), 32u);
}

TEST(SyntaxTree, CompareOperatorsAndBinaryCodes) {
  // The operators appear in the order of CompareOp's values, so ops[i] must equal i. Eleven
  // operands make ten comparators. compare_text depends on the same order.
  auto p = parse_text("a == b != c < d <= e > f >= g is h is not i in j not in k\n");
  ASSERT_TRUE(p->result.diagnostics.empty());
  const auto* c = static_cast<const CompareNode*>(first_expression(p->module()));
  ASSERT_EQ(c->comparators.count, 10u);
  for (unsigned i = 0; i < 10; ++i) EXPECT_EQ(static_cast<unsigned>(c->ops[i]), i);

  // Listed in the order of BinaryOp's values, from 0 for + to 12 for >>. binary_text uses the same
  // order, so a reordered enum shows up here.
  const char* ops[] = {"+", "-", "*", "/", "//", "%", "**", "@", "&", "|", "^", "<<", ">>"};
  for (unsigned i = 0; i < std::size(ops); ++i) {
    SCOPED_TRACE(ops[i]);
    // One source tests both users of the enum: for "<<" it is "a << b" and then "c <<= d", whose
    // node is statement 1. The two must carry the same code.
    auto b = parse_text(std::string("a ") + ops[i] + " b\nc " + ops[i] + "= d\n");
    ASSERT_TRUE(b->result.diagnostics.empty());
    EXPECT_EQ(static_cast<unsigned>(
                  static_cast<const BinaryNode*>(first_expression(b->module()))->op),
              i);
    EXPECT_EQ(static_cast<unsigned>(
                  static_cast<const AugmentedAssignmentNode*>(b->statement(1))->op),
              i);
  }
}

}  // namespace
}  // namespace kelto_script
