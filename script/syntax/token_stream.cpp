#include "script/syntax/token_stream.h"

namespace kelto_script {

TokenStream::TokenStream(const std::vector<Token>& tokens) : fixed_(&tokens), available_(tokens.size()) {}

TokenStream::TokenStream(std::string_view source, SymbolTable& symbols)
    : reader_(std::make_unique<TokenReader>(source, symbols)) {}

TokenStream::~TokenStream() = default;

bool TokenStream::fill(std::uint64_t index) {
  while (index >= available_) {
    batch_.clear();
    if (!reader_ || !reader_->read(batch_)) return false;
    for (const Token& token : batch_) {
      if ((available_ & kChunkMask) == 0) chunks_.push_back(std::make_unique<Token[]>(kChunkSize));
      chunks_[available_ >> kChunkBits][available_ & kChunkMask] = token;
      ++available_;
    }
  }
  return true;
}

void TokenStream::give_back(std::uint64_t from, std::uint64_t to) {
  if (fixed_ || to > available_ || to < kChunkSize) return;
  // A display gives back from the same start as it goes on: its chunks are
  // freed from the lowest up, so the walk down stops at the first one that
  // was freed before.
  const std::uint64_t lowest = (from + kChunkMask) >> kChunkBits;
  for (std::uint64_t chunk = (to >> kChunkBits); chunk-- > lowest && chunks_[chunk];) chunks_[chunk].reset();
}

std::vector<Diagnostic> TokenStream::take_diagnostics() {
  if (!reader_) return {};
  while (fill(available_)) {
  }
  return reader_->take_diagnostics();
}

}  // namespace kelto_script
