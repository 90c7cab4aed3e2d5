// Syntax stage: source text becomes tokens, then a syntax tree in an arena with
// its diagnostics. The checker and the compiler take the tree from here.
//
// Entry points of the Kelto Script parser: one module's source (or tokens)
// becomes a syntax tree in the caller's arena plus the diagnostics found.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "script/syntax/block_arena.h"
#include "script/syntax/diagnostic.h"
#include "script/syntax/symbol_table.h"
#include "script/syntax/syntax_tree.h"
#include "script/syntax/token.h"

namespace kelto_script {

struct ParseResult {
  // In the caller's arena; null only when the arena could not supply it.
  ModuleNode* module = nullptr;
  // The tokenizer's first, then the parser's in the order found.
  std::vector<Diagnostic> diagnostics;
};

// How deeply brackets, unary operators, calls, lambdas and blocks may nest.
// Every later recursive walk over a tree relies on this bound to keep within
// a thread's stack; chains (a + b + ..., elifs, a if b else c if ...,
// a.b(c)[0].d) do not count, as the walks go along them as loops
// (is_chain_link, trailer_chain). Input past it
// gets diagnostic 42 and is skipped to the line's end.
inline constexpr std::uint32_t kMaxNesting = 200;

// Tokenizes and parses one module. The tree and every text it names live as
// long as `arena` and `symbols`; diagnostics' texts point into `symbols`, the
// source or constant literals.
ParseResult parse(std::string_view source, SymbolTable& symbols, BlockArena& arena);

// Parses a token vector that ends with an "end of file" token (as tokenize
// gives it); no tokenizer diagnostics are included.
ParseResult parse_tokens(const std::vector<Token>& tokens, SymbolTable& symbols,
                         BlockArena& arena);

// True for a name, attribute or subscript; a starred node as its operand; a
// tuple or list when every item is (an empty one is). False for null.
bool is_assignable(const Node* node);

}  // namespace kelto_script
