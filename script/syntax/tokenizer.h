// Turns the UTF-8 text of one Kelto Script module into tokens and lexical
// diagnostics, in one forward pass that never fails as a whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "script/syntax/diagnostic.h"
#include "script/syntax/symbol_table.h"
#include "script/syntax/token.h"

namespace kelto_script {

// Where an open bracket stands, for the diagnostic if it is never closed.
struct BracketMark {
  std::uint32_t offset = 0;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
};

// Spans point into the caller's source by offset; diagnostic texts point into
// the source or at constant literals, so the source must outlive them.
struct TokenizeResult {
  std::vector<Token> tokens;  // always ends with one "end of file"
  std::vector<Diagnostic> diagnostics;
};

// Names and string contents are interned in `symbols`. A source longer than
// kMaxSourceBytes is read up to that length and the rest is reported as an
// invalid character, since positions are 32-bit.
TokenizeResult tokenize(std::string_view source, SymbolTable& symbols);

struct TokenizerState;

// The same pass, read as far as it is asked: a reader of a long module need
// not hold every token of it at once. The tokens and diagnostics are
// tokenize's.
class TokenReader {
 public:
  TokenReader(std::string_view source, SymbolTable& symbols);
  ~TokenReader();
  TokenReader(const TokenReader&) = delete;
  TokenReader& operator=(const TokenReader&) = delete;

  // Appends the next tokens to `out`, at least one unless every token has
  // been handed out already; false then.
  bool read(std::vector<Token>& out);
  // The pass's diagnostics, once read has answered false.
  std::vector<Diagnostic> take_diagnostics();

 private:
  std::unique_ptr<TokenizerState> state_;
};

inline constexpr std::uint64_t kMaxSourceBytes = 0xFFFFFFFEu;

}  // namespace kelto_script
