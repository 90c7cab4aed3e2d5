// Every argument of the call opened at a parenthesis, read from the text
// buffer's highlight spans over at most 50 lines: its keyword or positional
// index, the range and source text of its value and, for a plain string
// literal, the string; and which argument binds a parameter of the callee.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/text/text_lines.h"
#include "ui/code/api_signature.h"

namespace klu::code {

class TextBuffer;

struct CallArgument {
  int32_t position = 0;  // among the arguments without keyword; -1 for a keyword argument
  std::string keyword;
  TextPos start;  // the value's first token
  TextPos end;    // the end of its last token
  std::string text;
  bool isString = false;  // exactly one string literal with matching quotes at both ends
  std::string stringValue;
};

// Empty when no '(' stands at openParen; a call that does not close within
// 50 lines gives what those lines hold.
std::vector<CallArgument> callArguments(const TextBuffer& buffer, TextPos openParen);

// The first argument that binds the parameter; null when none does.
const CallArgument* argumentForParameter(const std::vector<CallArgument>& arguments, const ApiDoc& signature,
                                         int parameter);

}  // namespace klu::code
