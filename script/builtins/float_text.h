// The text a script sees for a float: the shortest decimal that reads back
// to the same double, in Python's look ('0.1', '100.0', '1e+16', 'inf'); and
// the digits of printf's %f, %e and %g conversions, made without printf.
#pragma once

#include <string>

namespace kelto_script {

std::string float_text(double x);

// Appends the finite x as printf's "%.<precision><letter>" writes it, for
// the letters f, F, e, E, g and G (no flags, no width). The precision is at
// most a few thousand; false, with nothing appended, for any other letter.
bool append_printf_float(std::string& out, double x, int precision, char letter);

}  // namespace kelto_script
