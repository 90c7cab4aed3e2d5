// The word lists the highlighter colours: the language's keywords and the
// builtin names, compared as whole words, case-sensitive.
#pragma once

#include <array>
#include <string_view>

namespace klu::code {

// These words become Keyword spans in the first scan, before neighbours are looked at, so they are
// not re-kinded later as builtins, types or functions. The word component is absent because the
// scan accepts it as a keyword only when it is a line's first token.
inline constexpr std::array<std::string_view, 35> kHighlightKeywords = {
    "def",    "class",  "import", "from",  "as",     "if",       "elif",  "else",  "for",
    "while",  "return", "break",  "continue", "pass", "try",     "except", "finally", "raise",
    "with",   "lambda", "and",    "or",    "not",    "in",       "is",    "True",  "False",
    "None",   "global", "nonlocal", "del", "assert", "yield",    "async", "await"};

// Consulted only for words the scan left as Name, and not after a dot: list in x.list is not a
// builtin.
inline constexpr std::array<std::string_view, 47> kHighlightBuiltins = {
    "abs",      "all",     "any",     "bool",  "chr",      "dict",       "divmod",   "enumerate",
    "filter",   "float",   "format",  "getattr", "hasattr", "hash",      "int",      "isinstance",
    "issubclass", "iter",  "len",     "list",  "map",      "max",        "min",      "next",
    "object",   "ord",     "pow",     "print", "range",    "repr",       "reversed", "round",
    "set",      "setattr", "sorted",  "str",   "sum",      "super",      "tuple",    "type",
    "zip",      "self",    "callable", "hex",  "bin",      "oct",        "log"};

}  // namespace klu::code
