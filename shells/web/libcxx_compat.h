// The libc++ that Debian's emscripten carries (13) lacks std::bit_cast and
// the floating-point to_chars and from_chars the engine's number texts use;
// the web build includes this ahead of every source to give them. The
// conversions go through musl's printf and strtod, which round exactly.
#pragma once

#ifdef __cplusplus
#include <bit>
#include <charconv>
#include <cstddef>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

to_chars_result to_chars(char* first, char* last, double value);
to_chars_result to_chars(char* first, char* last, float value);
to_chars_result to_chars(char* first, char* last, double value, chars_format format);
to_chars_result to_chars(char* first, char* last, float value, chars_format format);
to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision);
to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision);
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format format = chars_format::general);
from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format format = chars_format::general);

}  // namespace std
#endif
#endif
