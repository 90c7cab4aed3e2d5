// How the engine host reads script values it is handed: the str object of a
// value and its text, where any other value reads as no text at all.
#pragma once

#include <string_view>

#include "script/vm/heap_objects.h"
#include "script/vm/value.h"

namespace kelto_script {

// The str object of a value, null for any other value (bytes included).
inline const StrObject* str_object(const Value& v) {
  const HeapObject* o = v.object();
  return o && o->kind == ObjectKind::str ? static_cast<const StrObject*>(o) : nullptr;
}

// The text of a str value; empty for any other value.
inline std::string_view str_text(const Value& v) {
  const StrObject* s = str_object(v);
  return s ? std::string_view(s->data(), s->length) : std::string_view();
}

}  // namespace kelto_script
