// The end of a parenthesised argument on its line.
#include "ui/code/pickers/paren_end.h"

#include <cctype>

namespace klu::code {

int closingParenEnd(std::string_view line, int column) {
  if (column < 0 || size_t(column) >= line.size() || line[size_t(column)] != '(') return column;
  int depth = 0;
  for (size_t i = size_t(column); i < line.size(); ++i) {
    if (line[i] == '(') ++depth;
    else if (line[i] == ')' && --depth == 0) return int(i + 1);
  }
  // Unclosed: the argument runs over what a tuple of numbers can hold.
  int end = column + 1;
  for (size_t i = size_t(column) + 1; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (std::isalnum(c) || c == '_' || c == '*' || c == '+' || c == ',' || c == '-' || c == '/' || c == '.') {
      end = int(i + 1);
    } else if (c != ' ' && c != '\t') {
      break;
    }
  }
  return end;
}

}  // namespace klu::code
