// The class test of isinstance.
#include "script/builtins/isinstance.h"

#include <cstring>
#include <string>
#include <string_view>

#include "script/builtins/builtin_ids.h"
#include "script/vm/heap/heap_objects.h"
#include "script/vm/values/value_protocol.h"

namespace kelto_script {

namespace {

// Tests a value against a class given as a builtin, a sequence of classes or a type word.
// class_matches enters the recursive matches at depth 0: builtins go to the switch here, sequences
// recurse into their items, and a str is compared with the value's type texts. A class that fits
// none of these gives false rather than an error.
bool matches_builtin_type(const Value& v, std::uint32_t builtin) {
  const HeapObject* o = v.object();
  switch (builtin) {
    // A bool passes as an int too, but an int does not pass as a bool.
    case kBuiltinInt: return v.is_int() || v.is_bool();
    case kBuiltinBool: return v.is_bool();
    case kBuiltinFloat: return v.is_float();
    case kBuiltinStr: return o && o->kind == ObjectKind::str;
    case kBuiltinList: return o && o->kind == ObjectKind::list;
    case kBuiltinTuple: return v.is_vec2() || (o && o->kind == ObjectKind::tuple);
    // Sets share ObjectKind::dict, so is_set has to rule them out.
    case kBuiltinDict: return o && o->kind == ObjectKind::dict && !o->is_set();
    case kBuiltinSet: return o && o->is_set();
    case kBuiltinRange: return o && o->kind == ObjectKind::range;
    default: return false;
  }
}

bool matches(const VM& vm, const Value& v, const Value& cls, int depth) {
  const HeapObject* c = cls.object();
  // The outermost class has depth 0, so one inside 200 sequences is still tested and one inside
  // 201 is not.
  if (!c || depth > kMaxClassNesting) return false;
  if (c->kind == ObjectKind::builtin)
    return matches_builtin_type(v, static_cast<const BuiltinObject*>(c)->builtin);
  const Value* items = nullptr;
  std::uint32_t count = 0;
  if (Value::sequence_items(cls, &items, &count)) {
    for (std::uint32_t i = 0; i < count; ++i)
      if (matches(vm, v, items[i], depth + 1)) return true;
    return false;
  }
  const ByteView word = value_as_str(cls);
  if (c->kind != ObjectKind::str || word.length == 0) return false;
  const std::string_view text(word.data, word.length);
  if (text == type_name(v)) return true;
  return v.object() && text == vm.describe_value(v);
}

}  // namespace

bool class_matches(const VM& vm, const Value& value, const Value& cls) {
  return matches(vm, value, cls, 0);
}

}  // namespace kelto_script
