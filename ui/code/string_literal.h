// The value of a plain one-line string literal as a script writes it: what
// the asset checks, the asset uses and the code view read asset names from.
#pragma once

#include <string>
#include <string_view>

namespace klu::code {

// False for prefixed (f, r, b, u), triple-quoted and escaped literals, and for
// literals whose quotes differ; `out` is then untouched.
bool decodePlainString(std::string_view token, std::string& out);

}  // namespace klu::code
