// The value protocol's free functions: the type word of a value, which
// methods a container kind has, and the float remainder. The protocol's VM
// operations (truth, ordering, collecting items, calls, making strs) are
// members of VM.
#pragma once

#include <cstdint>

#include "script/vm/heap/heap_objects.h"
#include "script/vm/values/value.h"
#include "script/vm/values/value_protocol_tables.h"
#include "script/vm/values/value_walk.h"

namespace kelto_script {

class VM;

// The Python-level type word used in every type-related message; a
// constant text.
const char* type_name(const Value& v);

// Whether the object's kind has the method (false for a null object).
inline bool has_method(const HeapObject* object, std::uint16_t method) {
  if (!object || method >= kMethodIdCount) return false;
  std::uint64_t mask = 0;
  switch (object->kind) {
    case ObjectKind::str: mask = kStrMethods; break;
    case ObjectKind::list: mask = kListMethods; break;
    case ObjectKind::dict: mask = object->is_set() ? kSetMethods : kDictMethods; break;
    case ObjectKind::tuple: mask = kTupleMethods; break;
    default: return false;
  }
  return (mask >> method & 1u) != 0;
}

// Python's `item in container` (defined with the comparison opcodes), within
// the budget.
WalkEnd contains_value(const VM& vm, const Value& container, const Value& item, bool* found,
                       const WalkBudget* budget);

// a % b for floats: the remainder takes the sign of b; a zero result keeps
// the sign of a. The caller refuses a zero b first.
double float_mod(double a, double b);

}  // namespace kelto_script
