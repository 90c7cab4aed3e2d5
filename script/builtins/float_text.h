// The text a script sees for a float: the shortest decimal that reads back
// to the same double, in Python's look ('0.1', '100.0', '1e+16', 'inf'); and
// the digits of printf's %f, %e and %g conversions, made without printf.
#pragma once

#include <cstddef>
#include <string>

namespace kelto_script {

std::string float_text(double x);

// Appends the finite x as printf's "%.<precision><letter>" writes it, for
// the letters f, F, e, E, g and G (no flags, no width). The precision is at
// most a few thousand; false, with nothing appended, for any other letter.
bool append_printf_float(std::string& out, double x, int precision, char letter);

// The bytes write_fixed_text may write: a sign, 19 digits, a point and 17
// digits.
inline constexpr std::size_t kFixedTextRoom = 40;

// Writes x as printf's "%.<precision>f" does, at dest (room for
// kFixedTextRoom bytes), when |x| < 2^63 and the precision is 0 to 17, and
// answers the end of the text; null, with nothing written, for any other x
// or precision.
char* write_fixed_text(char* dest, double x, int precision);

}  // namespace kelto_script
