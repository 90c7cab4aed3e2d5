// Node kind names and the child walk over the syntax tree.
#include "script/syntax/syntax_tree.h"

#include <algorithm>
#include <vector>

#include "script/syntax/node_kind_names.h"

namespace kelto_script {

// Gives callers generic ways through a tree without knowing each node's layout. for_each_child
// hands out the direct children of one node, and walk_tree repeats that over a stack of its own to
// reach a whole subtree in preorder. walk_chain builds on walk_tree to pass through operator,
// conditional and if links, and trailer_chain loops down attribute, call and subscript links. Both
// matter because the parser does not count such chains against kMaxNesting, so recursing along
// them could exhaust a thread's stack.
const char* node_kind_name(unsigned kind) {
  // Only the low eight bits select a name, so 0x103 gives the same result as 3.
  const unsigned index = kind & 0xFFu;
  return index < kNodeKindNames.size() ? kNodeKindNames[index] : "?";
}

// Optional parts are null when absent, such as the bounds of a slice; dropping them here means a
// callback never receives null.
void visit_child(const Node* child, const ChildCallback& callback) {
  if (child) callback(child);
}

void visit_children(const NodeList& list, const ChildCallback& callback) {
  for (const Node* item : list) visit_child(item, callback);
}

namespace {

// The cast is unchecked: the node's kind must already have been tested, as the switch cases below
// do.
template <typename T>
const T& as(const Node* node) {
  return *static_cast<const T*>(node);
}

void visit_comprehension(const ComprehensionNode& n, const ChildCallback& callback) {
  visit_child(n.element, callback);
  visit_children(n.clauses, callback);
}

// A template because the if and while nodes are separate types that merely share the member names
// test, body and orelse.
template <typename Loop>
void visit_tested_block(const Loop& n, const ChildCallback& callback) {
  visit_child(n.test, callback);
  visit_children(n.body, callback);
  visit_children(n.orelse, callback);
}

}  // namespace

// Goes one level down only; a callback that wants deeper nodes must descend itself or use
// walk_tree. The switch has no default label, so a compiler's switch warning can point out a newly
// added kind that is not handled.
void for_each_child(const Node* node, const ChildCallback& callback) {
  if (!node) return;
  switch (node->kind) {
    case NodeKind::attribute:
      visit_child(as<AttributeNode>(node).object, callback);
      break;
    case NodeKind::subscript: {
      const auto& n = as<SubscriptNode>(node);
      visit_child(n.object, callback);
      visit_child(n.index, callback);
      break;
    }
    case NodeKind::slice: {
      const auto& n = as<SliceNode>(node);
      visit_child(n.lower, callback);
      visit_child(n.upper, callback);
      visit_child(n.step, callback);
      break;
    }
    case NodeKind::call: {
      const auto& n = as<CallNode>(node);
      visit_child(n.callee, callback);
      visit_children(n.args, callback);
      // A keyword argument is a record rather than a node, so just its value is handed out: f(x,
      // k=1) yields f, x and 1.
      for (const KeywordArg& k : n.keywords) visit_child(k.value, callback);
      break;
    }
    case NodeKind::tuple:
    case NodeKind::list:
    case NodeKind::set:
      visit_children(as<SequenceNode>(node).items, callback);
      break;
    case NodeKind::dict: {
      const auto& n = as<DictNode>(node);
      // All keys come before all values, so {a: 1, b: 2} yields a, b, 1, 2 rather than source
      // order.
      visit_children(n.keys, callback);
      visit_children(n.values, callback);
      break;
    }
    case NodeKind::unary:
      visit_child(as<UnaryNode>(node).operand, callback);
      break;
    case NodeKind::binary: {
      const auto& n = as<BinaryNode>(node);
      visit_child(n.left, callback);
      visit_child(n.right, callback);
      break;
    }
    case NodeKind::compare: {
      const auto& n = as<CompareNode>(node);
      visit_child(n.left, callback);
      visit_children(n.comparators, callback);
      break;
    }
    case NodeKind::boolop:
      visit_children(as<BoolOpNode>(node).operands, callback);
      break;
    case NodeKind::conditional: {
      const auto& n = as<ConditionalNode>(node);
      // The condition goes first, although a if c else b writes it second.
      visit_child(n.condition, callback);
      visit_child(n.if_true, callback);
      visit_child(n.if_false, callback);
      break;
    }
    case NodeKind::lambda:
      visit_child(as<LambdaNode>(node).body, callback);
      break;
    case NodeKind::starred:
      visit_child(as<StarredNode>(node).operand, callback);
      break;
    case NodeKind::comprehension_clause: {
      const auto& n = as<ComprehensionClauseNode>(node);
      visit_child(n.target, callback);
      visit_child(n.iterable, callback);
      visit_children(n.conditions, callback);
      break;
    }
    case NodeKind::list_comprehension:
    case NodeKind::set_comprehension:
    case NodeKind::generator_expression:
      visit_comprehension(as<ComprehensionNode>(node), callback);
      break;
    case NodeKind::dict_comprehension: {
      const auto& n = as<DictComprehensionNode>(node);
      visit_child(n.key, callback);
      visit_child(n.value, callback);
      visit_children(n.clauses, callback);
      break;
    }
    case NodeKind::expression_statement:
      visit_child(as<ExpressionStatementNode>(node).expression, callback);
      break;
    case NodeKind::assignment: {
      const auto& n = as<AssignmentNode>(node);
      visit_children(n.targets, callback);
      visit_child(n.value, callback);
      break;
    }
    case NodeKind::augmented_assignment: {
      const auto& n = as<AugmentedAssignmentNode>(node);
      visit_child(n.target, callback);
      visit_child(n.value, callback);
      break;
    }
    case NodeKind::if_statement:
      visit_tested_block(as<IfNode>(node), callback);
      break;
    case NodeKind::while_statement:
      visit_tested_block(as<WhileNode>(node), callback);
      break;
    case NodeKind::for_statement: {
      const auto& n = as<ForNode>(node);
      visit_child(n.target, callback);
      visit_child(n.iterable, callback);
      visit_children(n.body, callback);
      visit_children(n.orelse, callback);
      break;
    }
    case NodeKind::function:
      visit_children(as<FunctionNode>(node).body, callback);
      break;
    case NodeKind::return_statement:
      visit_child(as<ReturnNode>(node).value, callback);
      break;
    case NodeKind::assert_statement: {
      const auto& n = as<AssertNode>(node);
      visit_child(n.test, callback);
      visit_child(n.message, callback);
      break;
    }
    case NodeKind::del_statement:
      visit_children(as<DelNode>(node).targets, callback);
      break;
    case NodeKind::try_statement: {
      const auto& n = as<TryNode>(node);
      visit_children(n.body, callback);
      // Handlers are records too: the callback sees their type and body statements, not the
      // handler itself.
      for (const ExceptHandler& h : n.handlers) {
        visit_child(h.type, callback);
        visit_children(h.body, callback);
      }
      visit_children(n.orelse, callback);
      visit_children(n.finalbody, callback);
      break;
    }
    // Nothing is handed out for these kinds, so walk_tree started at a module node visits that
    // node alone.
    case NodeKind::literal:
    case NodeKind::string:
    case NodeKind::fstring:
    case NodeKind::name:
    case NodeKind::pass_statement:
    case NodeKind::break_statement:
    case NodeKind::continue_statement:
    case NodeKind::global_statement:
    case NodeKind::import_statement:
    case NodeKind::from_import:
    case NodeKind::raise_statement:
    case NodeKind::component:
    case NodeKind::module:
      break;
  }
}

// Returning false from visit skips that node's children but does not stop the walk; its waiting
// siblings still follow.
void walk_tree(const Node* root, const std::function<bool(const Node*)>& visit) {
  std::vector<const Node*> stack = {root};
  while (!stack.empty()) {
    const Node* node = stack.back();
    stack.pop_back();
    if (!node || !visit(node)) continue;
    const std::size_t first = stack.size();
    for_each_child(node, [&stack](const Node* child) { stack.push_back(child); });
    // The stack pops from its end, so the children just pushed are turned round: a, b, c become c,
    // b, a and a is visited first. Entries below first belong to earlier nodes and must keep their
    // order.
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
  }
}

// Judges by shape alone: an orelse holding exactly one node, an if statement, counts as an elif.
// Null means the chain ends here, with or without an else block.
const IfNode* elif_of(const IfNode& node) {
  if (node.orelse.count != 1 || !node.orelse[0] || node.orelse[0]->kind != NodeKind::if_statement)
    return nullptr;
  return static_cast<const IfNode*>(node.orelse[0]);
}

bool is_chain_link(const Node* node) {
  return node && (node->kind == NodeKind::binary || node->kind == NodeKind::conditional ||
                  node->kind == NodeKind::if_statement);
}

// For a + b + c, visit gets a, b and c but neither binary node. Operands that are not links are
// not entered, so visit must handle what lies inside them. A start node that is no link is visited
// itself.
void walk_chain(const Node* link, const std::function<void(const Node*)>& visit) {
  walk_tree(link, [&visit](const Node* node) {
    if (is_chain_link(node)) return true;
    visit(node);
    return false;
  });
}

bool is_trailer(const Node* node) {
  return node && (node->kind == NodeKind::attribute || node->kind == NodeKind::call ||
                  node->kind == NodeKind::subscript);
}

const Node* trailer_object(const Node* node) {
  if (!node) return nullptr;
  switch (node->kind) {
    case NodeKind::attribute:
      return as<AttributeNode>(node).object;
    case NodeKind::call:
      return as<CallNode>(node).callee;
    case NodeKind::subscript:
      return as<SubscriptNode>(node).object;
    default:
      return nullptr;
  }
}

// Lists links from the outermost inwards: a.b(c)[0].d gives .d, [0], (c), .b. The name a ends the
// loop and is not included; it is the trailer_object of the last link. The result is empty when
// outer is null or no trailer.
std::vector<const Node*> trailer_chain(const Node* outer) {
  std::vector<const Node*> links;
  for (const Node* link = outer; is_trailer(link); link = trailer_object(link)) links.push_back(link);
  return links;
}

}  // namespace kelto_script
