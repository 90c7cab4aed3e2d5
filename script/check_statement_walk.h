// A walk over every statement of a block and of the blocks nested in it
// (def, if, while, for and try bodies). Statements never sit inside
// expressions, so checks that look only at statements need nothing more.
#pragma once

#include "script/syntax_tree.h"

namespace kelto_script {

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
