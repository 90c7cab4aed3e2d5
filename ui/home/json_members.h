// Reading the home's JSON texts member by member: a member of another type
// than the one asked for counts as absent.
#pragma once

#include <string>

#include "support/json/json_value.h"

namespace klu::home {

inline const JsonValue* typedMember(const JsonValue& object, const char* key, uint8_t type) {
  const JsonValue* v = jsonMember(object, key);
  return v && v->type == type ? v : nullptr;
}

inline std::string stringMember(const JsonValue& object, const char* key) {
  const JsonValue* v = typedMember(object, key, JsonValue::kString);
  return v ? v->text : std::string();
}

}  // namespace klu::home
