// How the engine's script modules read a builtin call: positional arguments
// by place (a missing one reads as None), as numbers, and failures that
// leave their message for the VM.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/host/engine_host.h"
#include "engine/world/entity.h"
#include "script/vm/host.h"
#include "script/vm/values/value.h"

namespace kelto_script {

inline const Value& call_positional(const NativeCall& call, uint32_t i) {
  static const Value none{};
  return i < call.args.count ? call.args.positional[i] : none;
}

inline double call_number(const NativeCall& call, uint32_t i) {
  return Value::as_number(call_positional(call, i));
}

// An int value clamped to 32 bits; any other value gives `fallback`.
inline int32_t clamped_int32(const Value& v, int32_t fallback) {
  if (!v.is_int()) return fallback;
  const int64_t n = v.as_int();
  return n < INT32_MIN ? INT32_MIN : n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

inline bool call_failed(std::string* message, std::string text) {
  *message = std::move(text);
  return false;
}

// The positional value when the call has one there, else the keyword's,
// else null.
inline const Value* call_arg(const NativeCall& call, uint32_t position, std::string_view keyword) {
  if (call.args.count > position) return &call.args.positional[position];
  return keyword.empty() ? nullptr : call.args.find_keyword(keyword);
}

// A number truncated toward zero and kept within 32 bits; NaN is 0.
inline int32_t saturated_int32(double d) {
  if (!(d == d)) return 0;
  if (d >= 2147483647.0) return INT32_MAX;
  if (d <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(d);
}

// The entity of a component method's call site: slot index in word 1,
// generation in word 3.
inline uint64_t call_site_entity(const NativeIds& ids) {
  return uint64_t{static_cast<uint32_t>(ids[1])} | uint64_t{static_cast<uint32_t>(ids[3])} << 32;
}

// The builtin component of a method's call-site entity in one of the
// World's component maps, or null (a stale handle finds none).
template <class Components>
typename Components::mapped_type* site_component(Components& components, const NativeIds& ids) {
  auto found = components.find(Entity::fromBits(call_site_entity(ids)));
  return found == components.end() ? nullptr : &found->second;
}

inline CallOutcome call_refused(std::string* message, const char* text) {
  *message = text;
  return CallOutcome::failed;
}

// A module function name that the names table lists and the module does not
// serve, worded as the VM words an unknown engine attribute.
inline bool unknown_engine_name(std::string_view name, std::string* message) {
  *message = "the engine has no '" + std::string(name) + "'";
  return false;
}

}  // namespace kelto_script
