// The pieces of a Guide step's condition that read text: a comparison such
// as "SPEED>=4", the module and global a "set:" condition names, and the
// value text a module assigns to a global at its top level.
#pragma once

#include <string>
#include <string_view>

namespace klu {

// Splits at the first of "<>=!": left exactly as written, the operator (one
// character, or two when "=" follows) and the number after it (0 when none
// can be read). Without an operator left is the whole text.
void splitComparison(std::string_view text, std::string& left, std::string& op, double& number);
// "<", "<=", ">", ">=", "==" or "=", "!="; any other operator is false.
bool compareNumbers(double value, const std::string& op, double number);
// "level.GRAVITY" names level.py's GRAVITY; a plain name is main.py's.
void moduleForGlobal(std::string_view name, std::string& module, std::string& global);
// The value text of the first top-level "global = value" of the source,
// without blanks; empty when the source has diagnostics or no such line.
std::string assignedValueText(std::string_view source, std::string_view global);
// The text without a final ".py", when it is longer than that.
std::string stripPyExtension(const std::string& text);

}  // namespace klu
