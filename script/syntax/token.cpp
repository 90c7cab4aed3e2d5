// Questions about token kinds and words that the parser and the code
// assistance ask.
#include "script/syntax/token.h"

#include "script/syntax/token_names.h"

namespace kelto_script {

const char* token_kind_name(TokenKind kind) {
  const auto index = static_cast<unsigned>(kind);
  return index < kTokenKindNames.size() ? kTokenKindNames[index] : "?";
}

bool is_unsupported_keyword(TokenKind kind) {
  const auto index = static_cast<unsigned>(kind);
  return index >= kFirstUnsupportedKeywordKind && index <= kLastKeywordKind;
}

bool is_reserved_word(std::string_view word) {
  if (word.empty()) return false;
  for (std::string_view reserved : kReservedWords) {
    if (reserved == word) return true;
  }
  return false;
}

}  // namespace kelto_script
