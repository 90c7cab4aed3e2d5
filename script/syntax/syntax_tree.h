// The syntax tree of one Kelto Script module: plain node records placed in a
// BlockArena, naming texts by SymbolTable ids. Every reader after the parser
// (checker, compiler, interface extraction, tune reader) agrees on this shape.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "script/syntax/block_arena.h"
#include "script/syntax/source_span.h"
#include "script/syntax/symbol_table.h"
#include "script/vm/values/value.h"

namespace kelto_script {

// The value of a node's `kind`; node_kind_name gives the display name.
enum class NodeKind : std::uint8_t {
  literal = 0,
  string = 1,
  fstring = 2,
  name = 3,
  attribute = 4,
  subscript = 5,
  slice = 6,
  call = 7,
  tuple = 8,
  list = 9,
  dict = 10,
  set = 11,
  unary = 12,
  binary = 13,
  compare = 14,
  boolop = 15,
  conditional = 16,
  lambda = 17,
  starred = 18,
  comprehension_clause = 19,
  list_comprehension = 20,
  set_comprehension = 21,
  dict_comprehension = 22,
  generator_expression = 23,
  expression_statement = 24,
  assignment = 25,
  augmented_assignment = 26,
  if_statement = 27,
  while_statement = 28,
  for_statement = 29,
  function = 30,
  return_statement = 31,
  pass_statement = 32,
  break_statement = 33,
  continue_statement = 34,
  global_statement = 35,
  import_statement = 36,
  from_import = 37,
  assert_statement = 38,
  del_statement = 39,
  try_statement = 40,
  raise_statement = 41,
  component = 42,
  module = 43,
};

inline constexpr unsigned kNodeKindCount = 44;

enum class UnaryOp : std::uint8_t {
  negative = 0,     // -
  positive = 1,     // +
  logical_not = 2,  // not
  invert = 3,       // ~
};

// Augmented assignments use the code of their operator without the "=".
enum class BinaryOp : std::uint8_t {
  add = 0,              // +
  subtract = 1,         // -
  multiply = 2,         // *
  divide = 3,           // /
  floor_divide = 4,     // //
  modulo = 5,           // %
  power = 6,            // **
  matrix_multiply = 7,  // @
  bit_and = 8,          // &
  bit_or = 9,           // |
  bit_xor = 10,         // ^
  left_shift = 11,      // <<
  right_shift = 12,     // >>
};

enum class CompareOp : std::uint8_t {
  equal = 0,          // ==
  not_equal = 1,      // !=
  less = 2,           // <
  less_equal = 3,     // <=
  greater = 4,        // >
  greater_equal = 5,  // >=
  is = 6,             // is
  is_not = 7,         // is not
  in = 8,             // in
  not_in = 9,         // not in
};

enum class BoolOp : std::uint8_t {
  logical_and = 0,  // and
  logical_or = 1,   // or
};

// An exactly sized array in the arena. Empty: null items and count 0.
template <typename T>
struct ArenaArray {
  T* items = nullptr;
  std::uint32_t count = 0;

  T* begin() const { return items; }
  T* end() const { return items + count; }
  bool empty() const { return count == 0; }
  T& operator[](std::uint32_t i) const { return items[i]; }
};

// The header every node starts with. Any child pointer may be null after a
// syntax error or a failed allocation, so every reader checks.
struct Node {
  NodeKind kind = NodeKind::literal;
  // From the node's first token to the end of the last token consumed for it.
  SourceSpan span;
};

// Entries may be null (a dict's "**" keys, or after an error).
using NodeList = ArenaArray<Node*>;

// A parameter of a def or a lambda.
struct Param {
  std::uint32_t name = kNoSymbol;
  Node* default_value = nullptr;
  SourceSpan span;                // the name token alone
  Node* annotation = nullptr;     // always null in a lambda
};

// A keyword argument of a call; name kNoSymbol for a "**mapping" argument.
struct KeywordArg {
  std::uint32_t name = kNoSymbol;
  Node* value = nullptr;
  SourceSpan span;  // from the name (or "**") to the end of the value
};

struct ImportName {
  std::uint32_t name = kNoSymbol;   // for import, the whole dotted name
  std::uint32_t alias = kNoSymbol;  // the "as" name
  SourceSpan span;
};

struct ExceptHandler {
  Node* type = nullptr;  // null for a bare except
  std::uint32_t name = kNoSymbol;
  NodeList body;
  SourceSpan span;  // from "except" to the end of its block
};

struct ComponentField {
  std::uint32_t name = kNoSymbol;
  Node* annotation = nullptr;
  Node* default_value = nullptr;
  SourceSpan span;
};

// Kind 0: None, bool, int or float. The value's tag sits in the header's
// padding, so that a long list of numbers costs less.
struct LiteralNode : Node {
  ValueTag tag = ValueTag::nil;
  std::uint64_t bits = 0;

  Value value() const {
    Value v;
    v.tag = tag;
    v.bits = bits;
    return v;
  }
  void set_value(Value v) {
    tag = v.tag;
    bits = v.bits;
  }
};
static_assert(sizeof(LiteralNode) == 32);

// Kinds 1 and 2. For an f-string, the raw text between the quotes; the
// compiler parses its pieces.
struct StringNode : Node {
  std::uint32_t text = kNoSymbol;
  // An rf-string, whose literal text keeps its backslashes.
  bool raw = false;
};

struct NameNode : Node {
  std::uint32_t name = kNoSymbol;
};

struct AttributeNode : Node {
  Node* object = nullptr;
  std::uint32_t attribute = kNoSymbol;
};

struct SubscriptNode : Node {
  Node* object = nullptr;
  Node* index = nullptr;  // an expression, a slice node or a tuple node
};

struct SliceNode : Node {
  Node* lower = nullptr;
  Node* upper = nullptr;
  Node* step = nullptr;
};

struct CallNode : Node {
  Node* callee = nullptr;
  NodeList args;  // a starred node for "*x"
  ArenaArray<KeywordArg> keywords;
};

// Kinds tuple, list and set.
struct SequenceNode : Node {
  NodeList items;
};

// A null key marks a "**mapping" entry whose value is the mapping.
struct DictNode : Node {
  NodeList keys;
  NodeList values;  // the same count as keys
};

struct UnaryNode : Node {
  UnaryOp op = UnaryOp::negative;
  Node* operand = nullptr;
};

struct BinaryNode : Node {
  BinaryOp op = BinaryOp::add;
  Node* left = nullptr;
  Node* right = nullptr;
};

// a < b == c: one node, ops[i] between the operand before and comparators[i].
struct CompareNode : Node {
  Node* left = nullptr;
  const CompareOp* ops = nullptr;  // comparators.count entries
  NodeList comparators;
};

struct BoolOpNode : Node {
  BoolOp op = BoolOp::logical_and;
  NodeList operands;  // two or more
};

// if_true if condition else if_false
struct ConditionalNode : Node {
  Node* condition = nullptr;
  Node* if_true = nullptr;
  Node* if_false = nullptr;
};

struct LambdaNode : Node {
  ArenaArray<Param> params;
  Node* body = nullptr;
};

struct StarredNode : Node {
  Node* operand = nullptr;
};

struct ComprehensionClauseNode : Node {
  Node* target = nullptr;
  Node* iterable = nullptr;
  NodeList conditions;  // the "if" parts
};

// Kinds list comprehension, set comprehension and generator expression.
struct ComprehensionNode : Node {
  Node* element = nullptr;
  NodeList clauses;  // comprehension clause nodes
};

struct DictComprehensionNode : Node {
  Node* key = nullptr;
  Node* value = nullptr;
  NodeList clauses;
};

// The annotation is set for a bare declaration "name: type".
struct ExpressionStatementNode : Node {
  Node* expression = nullptr;
  Node* annotation = nullptr;
};

// One target per "=", left to right; annotation for "name: type = value".
struct AssignmentNode : Node {
  NodeList targets;
  Node* value = nullptr;
  Node* annotation = nullptr;
};

struct AugmentedAssignmentNode : Node {
  BinaryOp op = BinaryOp::add;
  Node* target = nullptr;
  Node* value = nullptr;
};

// An elif is an orelse holding exactly one if node.
struct IfNode : Node {
  Node* test = nullptr;
  NodeList body;
  NodeList orelse;
};

struct WhileNode : Node {
  Node* test = nullptr;
  NodeList body;
  NodeList orelse;
};

struct ForNode : Node {
  Node* target = nullptr;
  Node* iterable = nullptr;
  NodeList body;
  NodeList orelse;
};

struct FunctionNode : Node {
  std::uint32_t name = kNoSymbol;
  ArenaArray<Param> params;
  NodeList body;
  std::uint32_t doc = kNoSymbol;  // the docstring's text
  Node* returns = nullptr;        // the "->" annotation
};

struct ReturnNode : Node {
  Node* value = nullptr;
};

// pass, break and continue are the bare Node header.

struct GlobalNode : Node {
  ArenaArray<std::uint32_t> names;
};

struct ImportNode : Node {
  ArenaArray<ImportName> names;
};

// "from m import *" has star set and no names.
struct FromImportNode : Node {
  std::uint32_t module = kNoSymbol;  // the dotted module name
  ArenaArray<ImportName> names;
  bool star = false;
};

struct AssertNode : Node {
  Node* test = nullptr;
  Node* message = nullptr;
};

struct DelNode : Node {
  NodeList targets;
};

struct TryNode : Node {
  NodeList body;
  ArenaArray<ExceptHandler> handlers;
  NodeList orelse;
  NodeList finalbody;
};

// raise e from c
struct RaiseNode : Node {
  Node* exception = nullptr;
  Node* cause = nullptr;
};

struct ComponentNode : Node {
  std::uint32_t name = kNoSymbol;
  ArenaArray<ComponentField> fields;
};

// The root of a module's tree (kind 43).
struct ModuleNode : Node {
  NodeList statements;
  std::uint32_t doc = kNoSymbol;
};

// The display name of a kind ("literal" to "module"); "?" above 43. Takes
// the low byte of its argument.
const char* node_kind_name(unsigned kind);
inline const char* node_kind_name(NodeKind kind) {
  return node_kind_name(static_cast<unsigned>(kind));
}

using ChildCallback = std::function<void(const Node*)>;

// Calls `callback` once for each non-null direct child of `node`, in the
// fixed order of its kind; nothing for a null node. It does not recurse:
// callers walk deeper by calling it again from the callback. Annotations,
// parameters and a function's "returns" are never visited.
void for_each_child(const Node* node, const ChildCallback& callback);
// The two steps the walk is made of.
void visit_child(const Node* child, const ChildCallback& callback);
void visit_children(const NodeList& list, const ChildCallback& callback);

// Calls `visit` on `root` and every node below it, in the order nested
// for_each_child calls give, on an explicit stack: chains that the nesting
// bound does not count (a + b + ..., elif chains) cost no C++ stack. `visit`
// answers whether to go into the node's children; a visitor that handles a
// node's parts itself (a new scope, say) answers false.
void walk_tree(const Node* root, const std::function<bool(const Node*)>& visit);

// The if of an elif: the single if statement of an if's orelse; else null.
const IfNode* elif_of(const IfNode& node);

// Binary operators, conditional expressions and if statements: the nodes
// whose chains (a + b + ..., a if b else c if ..., elif) the nesting bound
// does not count, so every walk goes along them without recursing.
bool is_chain_link(const Node* node);
// Walks a chain link and the links below it on an explicit stack, calling
// `visit` on every other node found under them, in child order.
void walk_chain(const Node* link, const std::function<void(const Node*)>& visit);

// Attributes, calls and subscripts. A run of them (a.b(c)[0].d) stands on
// its innermost object; the nesting bound does not count the run, so every
// walk goes down it as a loop (trailer_chain).
bool is_trailer(const Node* node);
// What a trailer stands on: the object of an attribute or subscript, the
// callee of a call; null for any other node.
const Node* trailer_object(const Node* node);
// The trailers from `outer` down to the innermost, outermost first.
std::vector<const Node*> trailer_chain(const Node* outer);

// The parser obtains nodes with this: an arena record of type T (8-aligned)
// with its header set; null when the arena cannot supply it.
template <typename T>
T* make_node(BlockArena& arena, NodeKind kind, const SourceSpan& span) {
  T* node = arena.create<T>();
  if (node) {
    node->kind = kind;
    node->span = span;
  }
  return node;
}

// Copies a gathered list into an exactly sized arena array; an empty list or
// a failed copy gives the empty array.
template <typename T>
ArenaArray<T> copy_list(BlockArena& arena, const T* items, std::uint64_t count) {
  ArenaArray<T> out;
  if (count == 0 || count > UINT32_MAX) return out;
  T* copy = arena.create_array<T>(count);
  if (!copy) return out;
  for (std::uint64_t i = 0; i < count; ++i) copy[i] = items[i];
  out.items = copy;
  out.count = static_cast<std::uint32_t>(count);
  return out;
}

template <typename T>
ArenaArray<T> copy_list(BlockArena& arena, const std::vector<T>& items) {
  return copy_list(arena, items.data(), items.size());
}

}  // namespace kelto_script
