/*
 * Gives JsonValue its construction, copying, moving and member access, and adds read-only lookups
 * by key. Members are a plain list searched from the front, so with a repeated key the first one
 * counts. Moves empty the source through leaveNull, so a moved-from value is a usable null. The
 * free lookup functions demand an object and never add a member, whereas operator[] appends a
 * missing key.
 */
#include "support/json/json_value.h"

#include <cstring>
#include <utility>

JsonValue::JsonValue() = default;
JsonValue::JsonValue(std::string t) : type(kString), text(std::move(t)) {}
JsonValue::JsonValue(const char* t) : type(kString), text(t ? t : "") {}
JsonValue::JsonValue(double n) : type(kNumber), number(n) {}
JsonValue::JsonValue(bool b) : type(kBool), boolean(b ? 1 : 0) {}

JsonValue JsonValue::makeObject() {
  JsonValue v;
  v.type = kObject;
  return v;
}

JsonValue::JsonValue(const JsonValue&) = default;
JsonValue& JsonValue::operator=(const JsonValue&) = default;

// Being noexcept lets a growing std::vector move its values instead of copying whole subtrees.
JsonValue::JsonValue(JsonValue&& other) noexcept
    : type(other.type),
      boolean(other.boolean),
      number(other.number),
      text(std::move(other.text)),
      items(std::move(other.items)),
      members(std::move(other.members)) {
  other.leaveNull();
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
  // On self-assignment leaveNull would wipe the value.
  if (this != &other) {
    type = other.type;
    boolean = other.boolean;
    number = other.number;
    text = std::move(other.text);
    // The source may be a part of this value: take it over before the old
    // contents are freed.
    std::vector<JsonValue> takenItems = std::move(other.items);
    std::vector<JsonMember> takenMembers = std::move(other.members);
    // This has to come before the assignments to items and members, which may destroy other.
    other.leaveNull();
    items = std::move(takenItems);
    members = std::move(takenMembers);
  }
  return *this;
}

void JsonValue::leaveNull() noexcept {
  type = kNull;
  boolean = 0;
  number = 0;
  text.clear();
  items.clear();
  members.clear();
}

JsonValue::~JsonValue() = default;

namespace {

// The callers measure their key with strlen, so a stored key with an embedded zero byte is matched
// by none of them.
bool keyIs(const std::string& key, const char* text, size_t length) {
  return key.size() == length && std::memcmp(key.data(), text, length) == 0;
}

}  // namespace

void JsonValue::erase(const char* key) {
  if (!key) return;
  const size_t length = std::strlen(key);
  for (auto it = members.begin(); it != members.end(); ++it) {
    if (keyIs(it->key, key, length)) {
      members.erase(it);
      return;
    }
  }
}

JsonValue& JsonValue::operator[](const char* key) {
  const char* k = key ? key : "";
  const size_t length = std::strlen(k);
  for (JsonMember& m : members) {
    if (keyIs(m.key, k, length)) return m.value;
  }
  // The type stays as it is, even when it is null. The returned reference is good only until the
  // member list changes.
  members.push_back(JsonMember{std::string(k, length), JsonValue()});
  return members.back().value;
}

namespace klu {

const JsonValue* jsonMember(const JsonValue& object, const char* key) {
  if (object.type != JsonValue::kObject || !key) return nullptr;
  size_t length = std::strlen(key);
  for (const JsonMember& m : object.members) {
    if (m.key.size() == length && std::memcmp(m.key.data(), key, length) == 0) return &m.value;
  }
  return nullptr;
}

double jsonNumber(const JsonValue& object, const char* key, double fallback) {
  const JsonValue* v = jsonMember(object, key);
  if (!v) return fallback;
  if (v->type == JsonValue::kBool) return v->boolean ? 1.0 : 0.0;
  if (v->type == JsonValue::kNumber) return v->number;
  return fallback;
}

std::string jsonString(const JsonValue& object, const char* key, const char* fallback) {
  const JsonValue* v = jsonMember(object, key);
  if (v && v->type == JsonValue::kString) return v->text;
  // A null fallback gives an empty string.
  return fallback ? fallback : "";
}

}  // namespace klu
