// The class test of isinstance(value, cls): a builtin type, a tuple or list
// of classes (to any depth), or a type word given as a str, which is how
// scripts test engine values and other kinds that have no builtin.
#pragma once

#include "script/vm/values/value.h"
#include "script/vm/vm.h"

namespace kelto_script {

inline constexpr int kMaxClassNesting = 200;

// Whether value is of the class cls. Never fails and never allocates;
// classes nested deeper than kMaxClassNesting (a list holding itself) match
// nothing.
bool class_matches(const VM& vm, const Value& value, const Value& cls);

}  // namespace kelto_script
