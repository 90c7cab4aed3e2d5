// Recorded values as text in the look of the script language's literals
// ("None", 'quoted', [1, 2, … 8 more]), made from snapshots alone so that
// no VM is needed; bounded by the caller's item limit and a nesting limit.
#pragma once

#include <cstdint>
#include <string>

#include "script/vm/values/value.h"

namespace klu::game {

// Containers this deep or deeper are written as "…".
inline constexpr int kValueTextDepth = 33;

// `maxItems` is at least 1.
std::string scriptValueText(const kelto_script::Value& value, uint64_t maxItems);
void appendValueText(const kelto_script::Value& value, uint64_t maxItems, std::string& out, int depth);
// The shortest text that reads back as the same float: 0.1, 100.0, 1e-04, -0.0, inf.
std::string floatText(float x);
std::string doubleText(double x);

}  // namespace klu::game
