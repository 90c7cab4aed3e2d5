// Recognises tune() setting lines such as `SPEED: tune(1, 6) = 2` among a
// module's top-level statements; the checker, the compiler and the module
// interface all ask it about each one.
#pragma once

#include <cstdint>

#include "script/syntax/diagnostic.h"
#include "script/syntax/source_span.h"
#include "script/syntax/symbol_table.h"
#include "script/syntax/syntax_tree.h"
#include "script/vm/values/value.h"

namespace kelto_script {

struct TuneDeclaration {
  std::uint32_t name_id = kNoSymbol;  // the declared name
  bool is_switch = false;             // tune() with no arguments
  double low = 0;                     // 0 for a switch
  double high = 0;                    // 1 for a switch
  double step = 1;                    // 1 when not given, and for a switch
  bool whole = false;                 // every number of it is an int literal
  Value default_value;                // bool for a switch, else int or float
  SourceSpan position;                // the whole statement
};

// What read_tune_call found.
inline constexpr int kNotTuneDeclaration = 0;
inline constexpr int kValidTuneDeclaration = 1;
inline constexpr int kFaultyTuneDeclaration = 2;

// 0 (nothing written) when the statement is no declaration, also when "tune"
// was never interned; 1 with `declaration` filled for a valid one; 2 with
// `code` (46 to 51) and `position` set for a faulty one. Reads the tree only
// and never interns.
int read_tune_call(const Node* statement, const SymbolTable& symbols,
                   TuneDeclaration& declaration, DiagnosticCode& code,
                   SourceSpan& position);

// True when the expression is the name `tune` or a call whose callee is the
// name `tune`; false for null or when "tune" was never interned.
bool is_tune_annotation(const Node* expression, const SymbolTable& symbols);

// An int or float literal, or unary `-` / `+` over one (to any depth), folded:
// an int stays an int. False for anything else, a bool included.
bool literal_number(const Node* expression, Value& value);

}  // namespace kelto_script
