// The shell's JSON: a strict reader that accepts values nested up to 256
// deep, the compact writer whose numbers read back exactly, and the
// accessors that pick values by key or dotted path and set or remove members.
#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "support/json/json_value.h"

namespace klshell {

// Values inside this many arrays and objects are refused.
inline constexpr int kShellJsonDepth = 256;

// Exactly one value with optional whitespace around it; false, with `out`
// null, on any error.
bool parseJson(const char* text, size_t length, JsonValue& out);
std::string toJsonText(const JsonValue& value);
void writeJson(const JsonValue& value, std::string& out);
void writeJsonString(const std::string& text, std::string& out);
// One code point as 1 to 4 UTF-8 bytes; surrogates keep their three-byte form.
void appendUtf8(unsigned codePoint, std::string& out);

// Null for no object or no member of that key.
const JsonValue* jsonMember(const JsonValue& object, const char* key);
// Each "."-separated segment looked up as a member.
const JsonValue* jsonAtPath(const JsonValue* root, const char* path);
std::string jsonString(const JsonValue& root, const char* path, const char* fallback);
double jsonNumber(const JsonValue& root, const char* path, double fallback);
// Makes `object` an object when it is not; replaces the first member of the key or appends one.
JsonValue& jsonSet(JsonValue& object, const std::string& key, JsonValue&& value);
bool jsonErase(JsonValue& object, const char* key);
// Every member's path anywhere in the value, arrays as "[]".
void collectJsonPaths(const JsonValue& value, std::set<std::string>& paths, const std::string& prefix);

}  // namespace klshell
