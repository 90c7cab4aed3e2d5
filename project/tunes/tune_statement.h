// The shape of a top-level tune() setting in a syntax tree,
// `NAME: tune(...) = value`, shared by the tunes list and the mechanics'
// canonical text (which elides the values).
#pragma once

#include "script/syntax/symbol_table.h"
#include "script/syntax/syntax_tree.h"

namespace klu::tunes {

// The statement as an annotated assignment with a value whose annotation
// is a call of the plain name tune; null for any other statement.
const kelto_script::AssignmentNode* tuneAssignment(const kelto_script::Node* statement,
                                                   const kelto_script::SymbolTable& symbols);

// That assignment's value node, or null.
const kelto_script::Node* tuneValue(const kelto_script::Node* statement, const kelto_script::SymbolTable& symbols);

}  // namespace klu::tunes
