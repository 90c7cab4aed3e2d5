// Membership of code points in the str methods' character classes.
#include "script/syntax/char_classes.h"

#include "script/builtins/builtin_checks.h"
#include "script/syntax/char_classes_table.h"

namespace kelto_script {

bool is_space_char(std::int32_t code_point) {
  return code_point >= 0 && is_space_code_point(static_cast<std::uint32_t>(code_point));
}

// Negative values fail the first comparison, so no separate test is needed.
bool is_digit_char(std::int32_t code_point) { return code_point >= '0' && code_point <= '9'; }

bool is_letter_char(std::int32_t code_point) {
  // Without this test, -1 would turn into 0xFFFFFFFF, which lies above kLetterFrom and in no
  // excluded range, and so would pass as a letter.
  if (code_point < 0) return false;
  const auto cp = static_cast<std::uint32_t>(code_point);
  if (cp < kLetterFrom) return in_ranges(kLowLetterRanges, cp);
  // Above the threshold the table lists exceptions: 0xD7 is in it and is refused, while 0xE9 is
  // not and counts as a letter.
  return !in_ranges(kNotLetterRanges, cp) && !is_space_code_point(cp);
}

bool is_upper_char(std::int32_t code_point) {
  return code_point >= 0 && in_ranges(kUpperCaseRanges, static_cast<std::uint32_t>(code_point));
}

bool is_lower_char(std::int32_t code_point) {
  return code_point >= 0 && in_ranges(kLowerCaseRanges, static_cast<std::uint32_t>(code_point));
}

}  // namespace kelto_script
