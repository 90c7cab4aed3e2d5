// Recognising `NAME: tune(...) = value` statements.
#include "project/tunes/tune_statement.h"

#include "script/syntax/tune_declaration.h"

namespace klu::tunes {

// Recognises tune settings in a syntax tree by narrowing a node check by check, from assignment to
// annotated assignment with a value to a call of tune. tuneValue builds on tuneAssignment, so both
// accept exactly the same statements.
const kelto_script::AssignmentNode* tuneAssignment(const kelto_script::Node* statement,
                                                   const kelto_script::SymbolTable& symbols) {
  if (!statement || statement->kind != kelto_script::NodeKind::assignment) return nullptr;
  const auto* a = static_cast<const kelto_script::AssignmentNode*>(statement);
  // A declaration without a value is turned away here, so callers may use the value and annotation
  // of a non-null result unchecked.
  if (!a->value || !a->annotation || a->annotation->kind != kelto_script::NodeKind::call) return nullptr;
  if (!kelto_script::is_tune_annotation(a->annotation, symbols)) return nullptr;
  return a;
}

const kelto_script::Node* tuneValue(const kelto_script::Node* statement, const kelto_script::SymbolTable& symbols) {
  const kelto_script::AssignmentNode* a = tuneAssignment(statement, symbols);
  return a ? a->value : nullptr;
}

}  // namespace klu::tunes
