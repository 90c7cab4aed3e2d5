// The character classes of the str methods' tests (isalpha, isupper, ...):
// a fixed set of ranges, the same on every machine, with no Unicode
// database behind them. The invalid code point -1 is in no class.
#pragma once

#include <cstdint>

namespace kelto_script {

bool is_space_char(std::int32_t code_point);
bool is_digit_char(std::int32_t code_point);
bool is_letter_char(std::int32_t code_point);
bool is_upper_char(std::int32_t code_point);
bool is_lower_char(std::int32_t code_point);

}  // namespace kelto_script
