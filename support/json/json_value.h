// JsonValue, the editable JSON value of the whole system, with its member
// accessors. Readers are in json_reader.h, the compact writer in
// json_text.h and the sorted pretty writer in json_pretty.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct JsonMember;

// Every value carries all fields; only the one `type` names has a meaning.
// An object read by the lenient reader also keeps its source text in `text`.
struct JsonValue {
  enum : uint8_t { kNull = 0, kBool = 1, kNumber = 2, kString = 3, kArray = 4, kObject = 5 };

  uint8_t type = kNull;
  uint8_t boolean = 0;
  double number = 0;
  std::string text;  // UTF-8
  std::vector<JsonValue> items;
  std::vector<JsonMember> members;  // insertion order; a key may occur twice

  JsonValue();
  JsonValue(std::string text);
  // Without it a string literal would pick the bool constructor.
  JsonValue(const char* text);
  JsonValue(double number);
  JsonValue(bool boolean);
  static JsonValue makeObject();

  // Member operations; they work on the member list whatever `type` says,
  // so callers apply them to objects (or make the value an object first).
  // Removes the first member of exactly that key; nothing when there is none.
  void erase(const char* key);
  // The first member of exactly that key, appended with a null value when
  // there is none.
  JsonValue& operator[](const char* key);

  JsonValue(const JsonValue&);
  JsonValue& operator=(const JsonValue&);
  // Moving takes everything over and leaves the source null.
  JsonValue(JsonValue&& other) noexcept;
  JsonValue& operator=(JsonValue&& other) noexcept;
  ~JsonValue();

 private:
  void leaveNull() noexcept;
};

struct JsonMember {
  std::string key;  // UTF-8
  JsonValue value;
};

namespace klu {

// The first member of that key (bytes compared), null when absent or when
// the value is no object.
const JsonValue* jsonMember(const JsonValue& object, const char* key);
// The first member of that key: a bool gives 0 or 1, a number itself,
// anything else the fallback.
double jsonNumber(const JsonValue& object, const char* key, double fallback);
// The first member of that key when it is a string, else the fallback.
std::string jsonString(const JsonValue& object, const char* key, const char* fallback);

}  // namespace klu
