#include "script/compiler/program.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

#include "script/compiler/bytecode_tables.h"

namespace kelto_script {

namespace {

// The 32-bit float a double rounds to, without the undefined cast of a finite
// value beyond the float range: those round to the largest float or overflow
// to infinity as the hardware conversion would.
float narrow_to_float(double x) {
  if (std::isfinite(x) && std::fabs(x) > FLT_MAX) {
    const double halfway = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
    const float big = std::fabs(x) < halfway ? FLT_MAX : std::numeric_limits<float>::infinity();
    return std::signbit(x) ? -big : big;
  }
  return static_cast<float>(x);
}

}  // namespace

bool constant_equals(const Constant& a, const Constant& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case ConstantKind::none: return true;
    case ConstantKind::boolean: return a.flag == b.flag;
    case ConstantKind::integer: return a.int_value == b.int_value;
    case ConstantKind::floating:
      return std::bit_cast<std::uint64_t>(a.float_value) ==
             std::bit_cast<std::uint64_t>(b.float_value);
    case ConstantKind::packed:
      return std::bit_cast<std::uint32_t>(narrow_to_float(a.float_value)) ==
                 std::bit_cast<std::uint32_t>(narrow_to_float(b.float_value)) &&
             a.extra == b.extra;
    case ConstantKind::string: return a.text == b.text;
    case ConstantKind::tuple: return a.items == b.items;
  }
  return false;
}

const char* field_type_name(std::uint8_t type) {
  return type < kFieldTypeCount ? kFieldTypeNames[type] : "?";
}

const char* field_type_name(FieldType type) {
  return field_type_name(static_cast<std::uint8_t>(type));
}

std::int32_t ComponentLayout::field_index(std::uint32_t names_index) const {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == names_index) return static_cast<std::int32_t>(i);
  return -1;
}

}  // namespace kelto_script
