// Case mapping of code points through the range tables.
#include "script/case_map.h"

#include "script/case_map_table.h"

namespace kelto_script {
namespace {

template <std::size_t N>
std::int32_t map_through(const CaseMapRange (&ranges)[N], std::int32_t code_point) {
  // A negative value comes back unchanged, before the cast below would turn it into a huge
  // unsigned one.
  if (code_point < 0) return code_point;
  const auto cp = static_cast<std::uint32_t>(code_point);
  for (const CaseMapRange& r : ranges)
    if (cp >= r.first && cp <= r.last) return code_point + r.delta;
  return code_point;
}

}  // namespace

// 0xE9 lies in 0xE0 to 0xF6 and becomes 0xC9; 0xDF is in no range and stays.
std::int32_t to_upper_char(std::int32_t code_point) {
  return map_through(kToUpperRanges, code_point);
}
// 0x178 becomes 0xFF, outside Latin-1 back into it.
std::int32_t to_lower_char(std::int32_t code_point) {
  return map_through(kToLowerRanges, code_point);
}

}  // namespace kelto_script
