// The names of the methods of values, indexed by method id: the attribute
// lookup and every message that names a method read this one table.
#pragma once

#include <cstdint>

namespace kelto_script {

// Holds the method names and, beside them, a numeric id for each name. An id is the position of
// its name in the array, so kMethodNames[method_id::pop], at position 1, is "pop". The two lists
// are written by hand and must change together: a name put in the middle shifts the ids of all
// that follow, while one added at the end leaves the others as they are.
inline constexpr const char* kMethodNames[] = {
    "append",
    "pop",
    "clear",
    "insert",
    "index",
    "count",
    "get",
    "keys",
    "values",
    "remove",
    "sort",
    "extend",
    "upper",
    "lower",
    "strip",
    "split",
    "join",
    "startswith",
    "endswith",
    "replace",
    "reverse",
    "copy",
    "items",
    "update",
    "setdefault",
    "popitem",
    "add",
    "discard",
    "union",
    "intersection",
    "difference",
    "issubset",
    "issuperset",
    "lstrip",
    "rstrip",
    "rsplit",
    "splitlines",
    "find",
    "rfind",
    "rindex",
    "isdigit",
    "isalpha",
    "isalnum",
    "isspace",
    "isupper",
    "islower",
    "isnumeric",
    "isdecimal",
    "zfill",
    "center",
    "ljust",
    "rjust",
    "title",
    "capitalize",
    "swapcase",
    "format",
    "partition",
    "rpartition",
    "symmetric_difference",
};

// Taken from the array itself; valid ids run from 0 to one below this count.
inline constexpr std::uint16_t kMethodNameCount = sizeof(kMethodNames) / sizeof(kMethodNames[0]);
// Stops the build when the array's length changes without this number. It checks the length only,
// so two swapped names would still pass.
static_assert(kMethodNameCount == 59);

// Ids by name, for the code that runs one method.
namespace method_id {
// The last id, 58, is one below the count. `union_` has an underscore because union is a C++
// keyword; its text in the array is plain "union".
inline constexpr std::uint16_t append = 0, pop = 1, clear = 2, insert = 3, index = 4, count = 5,
                               get = 6, keys = 7, values = 8, remove = 9, sort = 10, extend = 11,
                               upper = 12, lower = 13, strip = 14, split = 15, join = 16,
                               startswith = 17, endswith = 18, replace = 19, reverse = 20,
                               copy = 21, items = 22, update = 23, setdefault = 24, popitem = 25,
                               add = 26, discard = 27, union_ = 28, intersection = 29,
                               difference = 30, issubset = 31, issuperset = 32, lstrip = 33,
                               rstrip = 34, rsplit = 35, splitlines = 36, find = 37, rfind = 38,
                               rindex = 39, isdigit = 40, isalpha = 41, isalnum = 42, isspace = 43,
                               isupper = 44, islower = 45, isnumeric = 46, isdecimal = 47,
                               zfill = 48, center = 49, ljust = 50, rjust = 51, title = 52,
                               capitalize = 53, swapcase = 54, format = 55, partition = 56,
                               rpartition = 57, symmetric_difference = 58;
}  // namespace method_id

}  // namespace kelto_script
