// The str method format: a template's literal text copied, {{ and }} as
// single braces, and each replacement field {name!conversion:spec} replaced
// by the formatted value that its name selects.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/vm/values/value.h"
#include "script/vm/vm.h"

namespace kelto_script {

// The numbering of one call, shared by every field of the template,
// nested ones included: the two numbering styles never mix.
struct FieldNumbering {
  VM* vm = nullptr;
  const VM::CallArgs* args = nullptr;
  VM::Failure* failure = nullptr;
  bool manual_used = false;
  bool automatic_used = false;
  std::uint32_t next_automatic = 0;
};

// The expanded template as a new str in the frame arena in *out; false with
// the failure set (ValueError, IndexError, KeyError or MemoryError).
bool expand_format_template(VM& vm, std::string_view tmpl, const VM::CallArgs& args,
                            Value* out, VM::Failure* failure);

// The value a field name selects ({}, {0}, {name}, {0.x}, {d[key]}); false
// with the failure set.
bool resolve_format_field(FieldNumbering& state, std::string_view name, Value* out);

}  // namespace kelto_script
