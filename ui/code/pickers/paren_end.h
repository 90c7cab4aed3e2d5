// Where a parenthesised argument ends on its line, for the colour and tile
// literals the pickers replace.
#pragma once

#include <string_view>

namespace klu::code {

// Just past the ')' that closes the '(' at column; on an unclosed one, past the
// last character of the argument's numbers, names and operators. The column
// itself when no '(' stands there.
int closingParenEnd(std::string_view line, int column);

}  // namespace klu::code
