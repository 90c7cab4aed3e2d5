// The display names of the syntax tree's node kinds, indexed by kind; the
// compiler quotes them for a construct it does not compile.
#pragma once

#include <array>

#include "script/syntax/syntax_tree.h"

namespace kelto_script {

inline constexpr std::array<const char*, kNodeKindCount> kNodeKindNames = {
    "literal",
    "string",
    "f-string",
    "name",
    "attribute",
    "subscript",
    "slice",
    "call",
    "tuple",
    "list",
    "dict",
    "set",
    "unary",
    "binary",
    "compare",
    "boolop",
    "conditional",
    "lambda",
    "starred",
    "comprehension clause",
    "list comprehension",
    "set comprehension",
    "dict comprehension",
    "generator expression",
    "expression statement",
    "assignment",
    "augmented assignment",
    "if",
    "while",
    "for",
    "function",
    "return",
    "pass",
    "break",
    "continue",
    "global",
    "import",
    "from-import",
    "assert",
    "del",
    "try",
    "raise",
    "component",
    "module",
};

}  // namespace kelto_script
