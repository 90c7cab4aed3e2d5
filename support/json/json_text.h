// The compact JSON writer of JsonValue (no whitespace anywhere, members in
// their order, numbers with 17 significant digits) and its string and float
// texts.
#pragma once

#include <string>

#include "support/json/json_value.h"

namespace klu {

std::string toJsonText(const JsonValue& value);
// A quoted JSON string: TAB, LF and CR short, other control bytes as
// \u00XX, '/' kept, text that is not UTF-8 as U+FFFD.
std::string jsonQuote(const std::string& text);
// The float with 9 significant digits, enough to read the same float back.
std::string jsonFloatText(float value);

}  // namespace klu
