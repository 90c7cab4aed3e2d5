// The text a script sees for a float: the shortest decimal that reads back
// to the same double, in Python's look ('0.1', '100.0', '1e+16', 'inf').
#pragma once

#include <string>

namespace kelto_script {

std::string float_text(double x);

}  // namespace kelto_script
