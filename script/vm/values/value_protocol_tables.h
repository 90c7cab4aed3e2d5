// Tables of the value protocol: the type word a script sees for each heap
// kind, and which method ids each container kind has.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "script/vm/heap/heap_objects.h"

namespace kelto_script {

// By ObjectKind; a set (a dict object with the set flag) is "set".
inline constexpr const char* kObjectTypeNames[kObjectKindCount] = {
    "str",   "list",     "dict",    "tuple",  "function", "range",  "iterator",
    "builtin_function_or_method", "object", "object",   "object", "method",
    "object", "bytes",
};

// Method ids as bits of a 64-bit mask (there are 59 ids).
constexpr std::uint64_t method_mask(std::initializer_list<int> ids) {
  std::uint64_t mask = 0;
  for (int id : ids) mask |= std::uint64_t{1} << id;
  return mask;
}

inline constexpr std::uint64_t kStrMethods =
    method_mask({4, 5, 12, 13, 14, 15, 16, 17, 18, 19, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42,
                 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57});
inline constexpr std::uint64_t kListMethods =
    method_mask({0, 1, 2, 3, 4, 5, 9, 10, 11, 20, 21});
inline constexpr std::uint64_t kDictMethods = method_mask({1, 2, 6, 7, 8, 21, 22, 23, 24, 25});
inline constexpr std::uint64_t kSetMethods =
    method_mask({1, 2, 9, 21, 23, 26, 27, 28, 29, 30, 31, 32, 58});
inline constexpr std::uint64_t kTupleMethods = method_mask({4, 5});

inline constexpr int kMethodIdCount = 59;

}  // namespace kelto_script
