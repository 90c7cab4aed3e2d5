// Upper- and lower-case forms of single code points for the str methods'
// case mapping. -1 (a character that cannot be decoded) maps to itself.
#pragma once

#include <cstdint>

namespace kelto_script {

std::int32_t to_upper_char(std::int32_t code_point);
std::int32_t to_lower_char(std::int32_t code_point);

}  // namespace kelto_script
