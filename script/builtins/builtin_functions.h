// Builtins stage: the builtin functions, the methods of strs and containers,
// formatting, sorting and the number routines the VM calls into.
//
// The forty builtin functions as the call dispatch reaches them, and the
// table that maps each builtin id to its function and keyword policy.
#pragma once

#include <array>
#include <cstdint>

#include "script/builtins/builtin_ids.h"
#include "script/vm/values/value.h"
#include "script/vm/vm.h"

namespace kelto_script {

// One builtin's own steps, after the keyword gate: its keyword and count
// checks, then the work. `name` is the builtin's name for its messages.
using BuiltinFunction = bool (*)(VM& vm, const VM::CallArgs& args, Value* out,
                                 VM::Failure* failure, const char* name);

// Text and types.
bool builtin_print(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_len(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_abs(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_str(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_bool(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_repr(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_isinstance(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_ord(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_chr(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_hex(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_bin(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_oct(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_type(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_hasattr(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_getattr(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_callable(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_format(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);

// Number conversion and arithmetic.
bool builtin_int(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_float(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_round(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_divmod(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_pow(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);

// Sequences and iteration.
bool builtin_range(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
// min() when kSmallest, max() otherwise.
template <bool kSmallest>
bool builtin_extreme(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_sum(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_list(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_tuple(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_sorted(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_enumerate(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_zip(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_reversed(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
// any() when kAny, all() otherwise.
template <bool kAny>
bool builtin_any_or_all(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_dict(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_set(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_next(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_map(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_filter(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);
bool builtin_iter(VM&, const VM::CallArgs&, Value*, VM::Failure*, const char*);

struct BuiltinEntry {
  BuiltinFunction function;
  bool takes_keywords;  // false: the call fails on its first keyword
};

// By builtin id.
inline constexpr std::array<BuiltinEntry, kBuiltinIdCount> kBuiltinTable = {{
    {builtin_print, true},      {builtin_len, false},       {builtin_range, false},
    {builtin_abs, false},       {builtin_extreme<true>, true}, {builtin_extreme<false>, true},
    {builtin_int, true},        {builtin_float, false},     {builtin_str, false},
    {builtin_bool, false},      {builtin_sum, true},        {builtin_list, false},
    {builtin_sorted, true},     {builtin_enumerate, true},  {builtin_zip, false},
    {builtin_isinstance, false}, {builtin_round, true},     {builtin_reversed, false},
    {builtin_any_or_all<true>, false}, {builtin_any_or_all<false>, false},       {builtin_repr, false},
    {builtin_tuple, false},     {builtin_ord, false},       {builtin_chr, false},
    {builtin_hex, false},       {builtin_dict, true},       {builtin_next, false},
    {builtin_set, true},        {builtin_type, false},      {builtin_hasattr, false},
    {builtin_getattr, false},   {builtin_callable, false},  {builtin_divmod, false},
    {builtin_pow, true},        {builtin_bin, false},       {builtin_oct, false},
    {builtin_map, false},       {builtin_filter, false},    {builtin_iter, false},
    {builtin_format, false},
}};

}  // namespace kelto_script
