// Small readers of syntax tree nodes that the checker and the compiler share:
// names, and a walk over every statement of a block and the blocks nested in
// it (statements never sit inside expressions).
#pragma once

#include <cstdint>

#include "script/syntax/syntax_tree.h"

namespace kelto_script {

inline bool is_plain_name(const Node* node) { return node && node->kind == NodeKind::name; }

// The name of a node that is_plain_name accepts.
inline std::uint32_t name_of(const Node* node) {
  return static_cast<const NameNode*>(node)->name;
}

// Every statement of `block` and of the def, if, while, for and try bodies
// inside it, each before the statements nested in it.

template <typename Visit>
void for_each_statement(const NodeList& block, const Visit& visit) {
  for (const Node* statement : block) {
    if (!statement) continue;
    visit(statement);
    switch (statement->kind) {
      case NodeKind::function:
        for_each_statement(static_cast<const FunctionNode*>(statement)->body, visit);
        break;
      case NodeKind::if_statement: {
        const auto* node = static_cast<const IfNode*>(statement);
        for_each_statement(node->body, visit);
        for_each_statement(node->orelse, visit);
        break;
      }
      case NodeKind::while_statement: {
        const auto* node = static_cast<const WhileNode*>(statement);
        for_each_statement(node->body, visit);
        for_each_statement(node->orelse, visit);
        break;
      }
      case NodeKind::for_statement: {
        const auto* node = static_cast<const ForNode*>(statement);
        for_each_statement(node->body, visit);
        for_each_statement(node->orelse, visit);
        break;
      }
      case NodeKind::try_statement: {
        const auto* node = static_cast<const TryNode*>(statement);
        for_each_statement(node->body, visit);
        for (const ExceptHandler& handler : node->handlers) for_each_statement(handler.body, visit);
        for_each_statement(node->orelse, visit);
        for_each_statement(node->finalbody, visit);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace kelto_script
