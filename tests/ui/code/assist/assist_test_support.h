// What the code assist tests share: the labels of completion items in their
// order, which most tests compare whole, and what the assist reads at a caret
// marked "|" in a text.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/ui/code/code_view_support.h"
#include "ui/code/assist/code_context.h"
#include "ui/code/assist/completion_context.h"
#include "ui/code/assist/completion_item.h"
#include "ui/code/text_buffer.h"

namespace klu::code::testing {

using Labels = std::vector<std::string>;

inline Labels labels(const std::vector<CompletionItem>& items) {
  Labels out;
  for (const CompletionItem& i : items) out.push_back(i.label);
  return out;
}

// What `read` finds at the caret of a text whose '|' marks it.
template <typename Read>
auto atMarkedCaret(std::string marked, Read read) {
  const size_t at = marked.find('|');
  marked.erase(at, 1);
  TextBuffer buffer;
  buffer.setText(marked);
  return read(buffer, positionIn(marked, at));
}

// The call around the caret.
inline CodeContext contextOf(std::string marked) {
  return atMarkedCaret(std::move(marked), [](const TextBuffer& b, TextPos p) { return contextAt(b, p); });
}

// What a completion at the caret completes.
inline CompletionContext completionContextOf(std::string marked) {
  return atMarkedCaret(std::move(marked), [](const TextBuffer& b, TextPos p) { return completionContextAt(b, p); });
}

}  // namespace klu::code::testing
