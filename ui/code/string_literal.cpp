/*
 * Strips the quotes from a simple string literal and refuses those that would need more decoding.
 */
#include "ui/code/string_literal.h"

namespace klu::code {

bool decodePlainString(std::string_view token, std::string& out) {
  if (token.size() < 2) return false;
  const char quote = token.front();
  if ((quote != '"' && quote != '\'') || token.back() != quote) return false;
  // Asks for 6 characters so that a bare pair of quotes still decodes to an empty string.
  if (token.size() >= 6 && token[1] == quote && token[2] == quote) return false;
  const std::string_view inner = token.substr(1, token.size() - 2);
  if (inner.find('\\') != std::string_view::npos || inner.find(quote) != std::string_view::npos) return false;
  out.assign(inner);
  return true;
}

}  // namespace klu::code
