// The builtin ids by name, for code that tests a builtin's identity; the
// names themselves live in builtin_names.h, checked here against the
// checker's list so the two never drift apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "script/builtins/builtin_names.h"
#include "script/checker/checker_names.h"

namespace kelto_script {

enum BuiltinId : std::uint16_t {
  kBuiltinPrint = 0, kBuiltinLen, kBuiltinRange, kBuiltinAbs, kBuiltinMin, kBuiltinMax,
  kBuiltinInt, kBuiltinFloat, kBuiltinStr, kBuiltinBool, kBuiltinSum, kBuiltinList,
  kBuiltinSorted, kBuiltinEnumerate, kBuiltinZip, kBuiltinIsinstance, kBuiltinRound,
  kBuiltinReversed, kBuiltinAny, kBuiltinAll, kBuiltinRepr, kBuiltinTuple, kBuiltinOrd,
  kBuiltinChr, kBuiltinHex, kBuiltinDict, kBuiltinNext, kBuiltinSet, kBuiltinType,
  kBuiltinHasattr, kBuiltinGetattr, kBuiltinCallable, kBuiltinDivmod, kBuiltinPow,
  kBuiltinBin, kBuiltinOct, kBuiltinMap, kBuiltinFilter, kBuiltinIter, kBuiltinFormat,
  kBuiltinIdCount,
};

namespace detail {

// The checker's list starts with the forty builtins in id order.
constexpr bool builtin_names_agree() {
  if (kBuiltinIdCount != std::size(kBuiltinFunctionNames) || kBuiltinNames.size() < kBuiltinIdCount) return false;
  for (std::size_t i = 0; i < kBuiltinIdCount; ++i)
    if (std::string_view(kBuiltinFunctionNames[i]) != kBuiltinNames[i]) return false;
  return true;
}

}  // namespace detail

static_assert(detail::builtin_names_agree(),
              "builtin ids, the VM's builtin names and the checker's builtin list must agree");
static_assert(std::string_view(kBuiltinFunctionNames[kBuiltinFormat]) == "format");

}  // namespace kelto_script
