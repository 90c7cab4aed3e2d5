// The forty builtin functions by builtin id: the globals the VM binds at
// start, the __name__ of a builtin value and the names in its messages.
#pragma once

#include <cstdint>

namespace kelto_script {

inline constexpr const char* kBuiltinFunctionNames[40] = {
    "print", "len",   "range",  "abs",   "min",      "max",    "int",     "float",
    "str",   "bool",  "sum",    "list",  "sorted",   "enumerate", "zip", "isinstance",
    "round", "reversed", "any", "all",   "repr",     "tuple",  "ord",     "chr",
    "hex",   "dict",  "next",   "set",   "type",     "hasattr", "getattr", "callable",
    "divmod", "pow",  "bin",    "oct",   "map",      "filter", "iter",    "format",
};

// The builtins that are classes (range, int, float, str, bool, list, tuple,
// dict, set) and print as such.
constexpr bool builtin_is_class(std::uint32_t id) {
  switch (id) {
    case 2: case 6: case 7: case 8: case 9: case 11: case 21: case 25: case 27: return true;
    default: return false;
  }
}

// The error-class names bound as globals to strs of their own names.
inline constexpr const char* kErrorClassGlobals[15] = {
    "Exception",      "ValueError",     "TypeError",         "NameError",   "IndexError",
    "KeyError",       "AttributeError", "ZeroDivisionError", "RuntimeError", "MemoryError",
    "StopIteration",  "OverflowError",  "AssertionError",    "RecursionError",
    "NotImplementedError",
};

}  // namespace kelto_script
