// The parser's tokens by their place in the module: a whole token vector, or
// a tokenizer pass read only as far as the parser has come, in chunks the
// parser gives back once the items of a long display lie behind it. Tokens
// never move while they are held, so references to them stay good.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "script/syntax/token.h"
#include "script/syntax/tokenizer.h"

namespace kelto_script {

class TokenStream {
 public:
  // Over tokens that end with an "end of file" token; they outlive the stream.
  explicit TokenStream(const std::vector<Token>& tokens);
  // Over a tokenizer pass of the source, read as it is asked for.
  TokenStream(std::string_view source, SymbolTable& symbols);
  ~TokenStream();
  TokenStream(const TokenStream&) = delete;
  TokenStream& operator=(const TokenStream&) = delete;

  // Whether the module has a token at that place.
  bool has(std::uint64_t index) {
    return index < available_ || (reader_ && fill(index));
  }
  // The token at a place the module has and that was not given back.
  const Token& operator[](std::uint64_t index) {
    if (fixed_) return (*fixed_)[index];
    if (index >= available_) fill(index);
    return chunks_[index >> kChunkBits][index & kChunkMask];
  }
  // Gives back the tokens from `from` up to, not including, `to`; no one
  // reads them again. Only whole chunks are freed.
  void give_back(std::uint64_t from, std::uint64_t to);
  // The tokenizer's diagnostics, once the end of file has been read; none
  // over a token vector.
  std::vector<Diagnostic> take_diagnostics();

 private:
  static constexpr unsigned kChunkBits = 12;
  static constexpr std::uint64_t kChunkSize = std::uint64_t{1} << kChunkBits;
  static constexpr std::uint64_t kChunkMask = kChunkSize - 1;

  // Reads on until the place is there; false when the module ends before it.
  bool fill(std::uint64_t index);

  const std::vector<Token>* fixed_ = nullptr;
  std::unique_ptr<TokenReader> reader_;
  std::vector<std::unique_ptr<Token[]>> chunks_;
  std::vector<Token> batch_;
  std::uint64_t available_ = 0;
};

}  // namespace kelto_script
