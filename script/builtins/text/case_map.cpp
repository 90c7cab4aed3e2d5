// Case mapping of code points through the range tables.
#include "script/builtins/text/case_map.h"

#include "script/builtins/text/case_map_table.h"

namespace kelto_script {

std::int32_t to_upper_char(std::int32_t code_point) {
  // Negatives must leave before the cast to unsigned, which would turn -1 into 4294967295 and look
  // that up as a code point.
  if (code_point < 0) return code_point;
  return static_cast<std::int32_t>(
      map_in_ranges(kToUpperRanges, static_cast<std::uint32_t>(code_point)));
}
// Works as to_upper_char does, negatives included, but searches the lower-case ranges.
std::int32_t to_lower_char(std::int32_t code_point) {
  if (code_point < 0) return code_point;
  return static_cast<std::int32_t>(
      map_in_ranges(kToLowerRanges, static_cast<std::uint32_t>(code_point)));
}

}  // namespace kelto_script
