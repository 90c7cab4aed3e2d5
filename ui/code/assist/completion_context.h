// What a completion at the caret would complete, from the caret line's
// highlight spans: a bare name, a member after a dotted receiver (with the
// engine API type the receiver stands for), or nothing; the typed prefix
// and the columns a chosen item replaces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/highlight/highlighter.h"
#include "support/text/text_lines.h"

namespace klu::code {

class TextBuffer;

struct CompletionContext {
  enum class Kind : uint8_t { None = 0, Member = 1, Name = 2 };
  Kind kind = Kind::None;
  std::string receiverType;  // Member only
  std::string receiver;      // Member only: names joined by '.'
  std::string prefix;        // from the token's start to the caret
  int32_t line = 0;
  int32_t startColumn = 0;
  int32_t endColumn = 0;  // exclusive
};

CompletionContext completionContextAt(const TextBuffer& buffer, TextPos caret);

// The dotted receiver in front of the '.' whose span starts at dotColumn;
// empty when none. Tokens must touch: a blank ends the chain.
std::string receiverChain(std::string_view line, const std::vector<HighlightSpan>& spans, int dotColumn);

}  // namespace klu::code
