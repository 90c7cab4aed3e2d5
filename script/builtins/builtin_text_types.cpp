// The builtins over text, types and simple values: print, len, abs, str,
// bool, repr, isinstance, ord, chr, hex, bin, oct, type, hasattr, getattr,
// callable and format.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/builtins/builtin_checks.h"
#include "script/builtins/builtin_functions.h"
#include "script/vm/engine_names_table.h"
#include "script/builtins/value_format.h"
#include "script/vm/heap/heap_objects.h"
#include "script/vm/values/number_buffer.h"
#include "script/builtins/isinstance.h"
#include "script/builtins/text/str_objects.h"
#include "script/syntax/utf8_chars.h"
#include "script/vm/values/value_protocol.h"
#include "script/vm/vm_fast_paths.h"

namespace kelto_script {

namespace {

// The common last step for the builtins here that build their result as a std::string.
bool make_text(VM& vm, const std::string& text, Value* out, VM::Failure* failure) {
  return vm.make_str(text.data(), text.size(), out, failure);
}

// False means that the value has no length to report. No failure is written, so the caller has to
// word one.
bool value_length(VM& vm, const Value& v, std::int64_t* n) {
  // A vec2 is counted by its two components, before the heap kinds are looked at.
  if (v.is_vec2()) {
    *n = 2;
    return true;
  }
  // strs, lists, tuples and dicts, as the loop counts them.
  if (fast::length(v, n)) return true;
  const HeapObject* o = v.object();
  // A value that is not on the heap and was not counted above has no length.
  if (!o) return false;
  switch (o->kind) {
    case ObjectKind::bytes: *n = static_cast<const BytesObject*>(o)->length; return true;
    case ObjectKind::range: {
      const std::uint64_t length = static_cast<const RangeObject*>(o)->length;
      // The range keeps its length unsigned, and one above INT64_MAX would turn negative in n.
      // builtin_len looks for this case first, to report it as an overflow.
      if (length > static_cast<std::uint64_t>(INT64_MAX)) return false;
      *n = static_cast<std::int64_t>(length);
      return true;
    }
    case ObjectKind::native: {
      std::uint32_t length = 0;
      // The VM decides whether this native object has a length at all.
      if (!vm.native_length(static_cast<NativeObject*>(v.object()), &length)) return false;
      *n = length;
      return true;
    }
    case ObjectKind::engine_value: {
      const auto* e = static_cast<const EngineValueObject*>(o);
      const EngineTypeIds& types = vm.engine_types();
      // Of the engine values only the two buffer types have a length. A negative type is refused
      // first, so it cannot match an id that is itself negative.
      if (e->type < 0 || (e->type != types.float_buffer && e->type != types.int_buffer))
        return false;
      // A buffer that gives no view counts as empty and is not a failure.
      BufferView view;
      *n = buffer_view(e, &view) ? view.count : 0;
      return true;
    }
    default: return false;
  }
}

// hex, bin and oct: a bool or int through the format spec.
bool integer_text(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                  const char* name, std::string_view spec) {
  if (!one_argument(args, failure, name)) return false;
  const Value& v = args.positional[0];
  // Floats are turned away here, before the format code sees them. Bools pass, as they are
  // integers to a script.
  if (!v.is_int() && !v.is_bool()) return fail_not_integer(failure, v);
  // On refusal the error text does double duty: it is the message, and format_refusal_kind picks
  // the failure kind from it.
  std::string text, error;
  if (!apply_format_spec(vm, v, spec, text, error))
    return fail_with(failure, format_refusal_kind(error), error);
  return make_text(vm, text, out, failure);
}

}  // namespace

// Steps a print pays for itself and for each argument, beyond its bytes.
constexpr std::uint64_t kPrintCallSteps = 16;

// Builds the whole line first, then pays for it, then prints it in one piece. The flush and file
// keywords are accepted, but nothing here reads them.
bool builtin_print(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                   const char* name) {
  if (!check_builtin_keywords(args, failure, name, {"sep", "end", "flush", "file"})) return false;
  const Value* sep = args.find_keyword("sep");
  const Value* end = args.find_keyword("end");
  // The text is built no further than this frame may still print (the
  // line is cut there), but the work asked for is paid in full: a str's
  // whole length, and a call's worth for each argument.
  const std::size_t limit = vm.print_room() + 1;
  // Kept in bytes, so the steps are multiplied by the bytes one step is worth. With two arguments
  // the fixed part is 16 for the call and 16 for each argument, 48 steps in all, and the lengths
  // of the strs come on top.
  std::uint64_t asked = kPrintCallSteps * kBytesPerStep;
  std::string text;
  const auto add = [&](const Value& v) {
    // Adds the full length even when append_value_text cuts the text at the limit, so a huge str
    // cannot be passed cheaply again and again.
    if (const StrObject* s = as_str_object(v)) asked += s->length;
    vm.append_value_text(text, v, false, limit);
  };
  for (std::uint32_t i = 0; i < args.count; ++i) {
    if (i > 0) {
      // None as separator means the usual space, the same as leaving it out. An empty str is
      // different: it joins the arguments with nothing between them.
      if (sep && !sep->is_none()) add(*sep);
      else text += ' ';
    }
    add(args.positional[i]);
    asked += kPrintCallSteps * kBytesPerStep;
  }
  // None stands for the usual newline here too.
  if (end && !end->is_none()) add(*end);
  else text += '\n';
  // Charged before printing, so a refused charge prints nothing. The larger figure counts because
  // asked holds no bytes for values other than strs, whose text may be longer than the fixed part.
  if (!vm.charge_bytes(std::max<std::uint64_t>(asked, text.size()), failure)) return false;
  vm.print_text(text);
  *out = Value{};
  return true;
}

bool builtin_len(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                 const char* name) {
  if (!one_argument(args, failure, name)) return false;
  std::int64_t n = 0;
  // Must come before value_length, which answers false for such a range as well: the script would
  // then be told that a range has no len().
  if (const auto* r = static_cast<const RangeObject*>(object_of_kind(args.positional[0], ObjectKind::range));
      r && r->length > static_cast<std::uint64_t>(INT64_MAX))
    return fail_with(failure, kFailOverflow, "Python int too large to convert to C ssize_t");
  if (!value_length(vm, args.positional[0], &n))
    return fail_with(failure, kFailType,
                     std::string("object of type '") + type_name(args.positional[0]) +
                         "' has no len()");
  *out = Value::from_int(n);
  return true;
}

bool builtin_abs(VM&, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                 const char* name) {
  if (!one_argument(args, failure, name)) return false;
  const Value& v = args.positional[0];
  // A bool gives an int, so abs(True) is 1 and not True.
  if (v.is_bool()) {
    *out = Value::from_int(v.as_bool() ? 1 : 0);
  } else if (v.is_int()) {
    const std::int64_t n = v.as_int();
    // The least int64 has no positive counterpart, and negating it would be undefined behaviour in
    // C++.
    if (n == INT64_MIN) return fail_with(failure, kFailOverflow, "integer overflow");
    *out = Value::from_int(n < 0 ? -n : n);
  } else if (v.is_float()) {
    *out = Value::from_float(std::fabs(v.as_float()));
  } else {
    return fail_with(failure, kFailType,
                     std::string("bad operand type for abs(): '") + type_name(v) + "'");
  }
  return true;
}

bool builtin_str(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                 const char* name) {
  if (!check_builtin_arg_count(args.count, failure, name, 0, 1)) return false;
  // An int's digits and a str's bytes go straight into the new str; a
  // small int's str is the VM's.
  if (args.count == 1 && args.positional[0].is_int()) {
    // Null means the VM keeps no ready str for this int, so one is made below.
    if (StrObject* text = vm.int_text(args.positional[0].as_int())) {
      *out = Value::from_object(text);
      return true;
    }
    return make_int_str(vm, args.positional[0].as_int(), out, failure);
  }
  // The character count is already known and goes along with the bytes, so the text need not be
  // counted again.
  if (const StrObject* s = args.count == 1 ? as_str_object(args.positional[0]) : nullptr)
    return make_counted_str(vm, {s->data(), s->length}, s->chars, out, failure);
  // str() without an argument is the empty str. All other values go through the VM's own text for
  // them.
  return make_text(vm, args.count == 0 ? std::string() : vm.value_text(args.positional[0]), out,
                   failure);
}

bool builtin_bool(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                  const char* name) {
  // With no argument the && below stops at the count, so positional[0] is not read and bool() is
  // False.
  if (!check_builtin_arg_count(args.count, failure, name, 0, 1)) return false;
  *out = Value::from_bool(args.count == 1 && vm.truthy(args.positional[0]));
  return true;
}

bool builtin_repr(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                  const char* name) {
  if (!one_argument(args, failure, name)) return false;
  return make_text(vm, vm.value_repr(args.positional[0]), out, failure);
}

bool builtin_isinstance(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                        const char* name) {
  if (!check_builtin_arg_count(args.count, failure, name, 2, 2)) return false;
  *out = Value::from_bool(class_matches(vm, args.positional[0], args.positional[1]));
  return true;
}

bool builtin_ord(VM&, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                 const char* name) {
  if (!one_argument(args, failure, name)) return false;
  const Value& v = args.positional[0];
  const StrObject* s = as_str_object(v);
  if (!s) return fail_wrong_type(failure, v.tag, v.object(), "ord() expected string of length 1");
  // Counts characters and not bytes: 'é' takes two bytes in UTF-8 but is one character, and gives
  // 233.
  if (s->chars != 1)
    return fail_with(failure, kFailType,
                     "ord() expected a character, but string of length " +
                         std::to_string(s->chars) + " found");
  *out = Value::from_int(utf8_decode(std::string_view(s->data(), s->length), 0));
  return true;
}

bool builtin_chr(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                 const char* name) {
  if (!one_argument(args, failure, name)) return false;
  const Value& v = args.positional[0];
  if (!v.is_int() && !v.is_bool()) return fail_not_integer(failure, v);
  // A bool counts as 0 or 1, as in integer arithmetic.
  const std::int64_t n = v.is_bool() ? (v.as_bool() ? 1 : 0) : v.as_int();
  std::string text;
  // The sign is tested first, because the cast would turn a negative number into a huge one. A
  // code point that append_utf8 refuses gets the same message as one out of range.
  if (n < 0 || n > 0x10FFFF || !append_utf8(text, static_cast<std::uint64_t>(n)))
    return fail_with(failure, kFailValue, "chr() arg not in range(0x110000)");
  return make_text(vm, text, out, failure);
}

bool builtin_hex(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                 const char* name) {
  // The # asks for the prefix, so hex(255) gives '0xff'.
  return integer_text(vm, args, out, failure, name, "#x");
}

bool builtin_bin(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                 const char* name) {
  // In the same way bin(5) gives '0b101'.
  return integer_text(vm, args, out, failure, name, "#b");
}

bool builtin_oct(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                 const char* name) {
  // And oct(8) gives '0o10'.
  return integer_text(vm, args, out, failure, name, "#o");
}

bool builtin_type(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                  const char* name) {
  if (!one_argument(args, failure, name)) return false;
  // The types that have a builtin of the same name. For these the result is that builtin, so a
  // script can compare type(3) with int. Types outside this list get only a text in the same
  // style.
  static constexpr BuiltinId kClasses[] = {kBuiltinRange, kBuiltinInt,   kBuiltinFloat,
                                           kBuiltinStr,   kBuiltinBool,  kBuiltinList,
                                           kBuiltinTuple, kBuiltinDict,  kBuiltinSet};
  const std::string_view type = type_name(args.positional[0]);
  for (const BuiltinId id : kClasses) {
    // The match is by name, so type_name and the builtin's name must stay spelled alike. If they
    // differ, the type falls through to the text below.
    if (type == kBuiltinFunctionNames[id]) {
      *out = vm.get_global(kBuiltinFunctionNames[id]);
      return true;
    }
  }
  return make_text(vm, "<class '" + std::string(type) + "'>", out, failure);
}

bool builtin_hasattr(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                     const char* name) {
  if (!check_builtin_arg_count(args.count, failure, name, 2, 2)) return false;
  const ByteView attribute = value_as_str(args.positional[1]);
  // The view taken above is used only once this test has shown that the name is a str.
  if (!as_str_object(args.positional[1]))
    return fail_with(failure, kFailType, "hasattr(): attribute name must be string");
  *out = Value::from_bool(has_attribute(vm, args.positional[0],
                                        std::string(attribute.data, attribute.length)));
  return true;
}

bool builtin_getattr(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                     const char* name) {
  if (!check_builtin_arg_count(args.count, failure, name, 2, 3)) return false;
  const ByteView attribute = value_as_str(args.positional[1]);
  if (!as_str_object(args.positional[1]))
    return fail_with(failure, kFailType, "attribute name must be string");
  // Kept apart from the caller's failure, so that a missing attribute answered by the default
  // leaves no trace there.
  VM::Failure read;
  Value result;
  // With a default, a missing attribute is an answer, not a failure.
  const std::string attribute_name(attribute.data, attribute.length);
  // Both calls fill result and read alike. They differ in how a missing attribute is treated,
  // which is why the count picks between them.
  if (args.count == 3 ? vm.probe_attribute(args.positional[0], attribute_name, &result, &read)
                      : vm.get_attribute(args.positional[0], attribute_name, &result, &read)) {
    *out = result;
    return true;
  }
  // The default covers a missing attribute and nothing else. A failure of another kind is passed
  // on with its own kind and message even when a default was given.
  if (args.count == 3 && read.kind == kFailAttribute) {
    *out = args.positional[2];
    return true;
  }
  return fail_with(failure, read.kind, std::move(read.message));
}

bool builtin_callable(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                      const char* name) {
  if (!one_argument(args, failure, name)) return false;
  // Null for numbers and other values that are not on the heap, and those are never callable.
  const HeapObject* o = args.positional[0].object();
  bool result = false;
  if (o) {
    switch (o->kind) {
      case ObjectKind::function:
      case ObjectKind::builtin:
      case ObjectKind::method: result = true; break;
      case ObjectKind::native: {
        // The id is used as a row of the engine names table, so both ends are checked before
        // indexing. Of the native objects only those whose row is a function count as callable.
        const std::int32_t row = static_cast<const NativeObject*>(o)->id;
        const auto& rows = vm.engine_names().rows();
        result = row >= 0 && static_cast<std::size_t>(row) < rows.size() &&
                 rows[static_cast<std::size_t>(row)].kind == kEngineFunction;
        break;
      }
      default: break;
    }
  }
  *out = Value::from_bool(result);
  return true;
}

bool builtin_format(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                    const char* name) {
  if (!check_builtin_arg_count(args.count, failure, name, 1, 2)) return false;
  // Without a second argument the spec is empty. Its view may then have no data pointer, and the
  // call below puts an empty literal in its place.
  const ByteView spec = args.count == 2 && as_str_object(args.positional[1])
                            ? value_as_str(args.positional[1])
                            : ByteView{};
  std::string text, error;
  if (!apply_format_spec(vm, args.positional[0],
                         std::string_view(spec.data ? spec.data : "", spec.length), text, error))
    return fail_with(failure, format_refusal_kind(error), error);
  return make_text(vm, text, out, failure);
}

}  // namespace kelto_script
