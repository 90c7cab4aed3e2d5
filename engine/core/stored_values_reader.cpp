// Reading the stored-values text back into the World's table: lenient
// around the written form, stopping where it cannot go on and keeping the
// entries completed before.
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/engine_json_scanner.h"

namespace {

// Truncated toward zero; a number beyond the 64-bit range keeps its end of
// the range (NaN gives 0) instead of an undefined conversion.
int64_t clampedInteger(double number) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (std::isnan(number)) return 0;
  if (number >= kTwoTo63) return std::numeric_limits<int64_t>::max();
  if (number < -kTwoTo63) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(number);
}

StoredValue::Kind kindOf(const std::string& letter) {
  if (letter == "b") return StoredValue::Bool;
  if (letter == "f") return StoredValue::Float;
  if (letter == "s") return StoredValue::String;
  return StoredValue::Int;  // "i", and a missing or unknown letter
}

// One entry's inner object; false when the reader met something it cannot
// consume and must stop.
bool readMembers(EngineJsonScanner& s, StoredValue& value, std::string& letter) {
  while (true) {
    s.skipBlanks();
    if (s.atEnd()) return true;
    if (*s.pos == '}') {
      ++s.pos;
      return true;
    }
    const char* before = s.pos;
    const std::string name = s.readString();
    if (s.pos == before) return false;
    s.skip(':');
    s.skipBlanks();
    const char* valueStart = s.pos;
    bool consumed = true;
    if (name == "t") {
      letter = s.readString();
      consumed = s.pos != valueStart;
    } else if (name == "v") {
      if (letter == "b") {
        value.boolValue = s.skipWord("true");
        consumed = value.boolValue || s.skipWord("false");
      } else if (letter == "s") {
        value.stringValue = s.readString();
        consumed = s.pos != valueStart;
      } else {
        const double number = s.readNumber();
        consumed = s.pos != valueStart;
        if (letter == "i")
          value.intValue = clampedInteger(number);
        else
          value.floatValue = number;
      }
    }
    // Other members are ignored, as is what follows them up to the comma.
    if (!consumed) return false;
    s.skip(',');
  }
}

bool readEntry(EngineJsonScanner& s, StoredValue& value) {
  std::string letter;
  if (!readMembers(s, value, letter)) return false;
  value.kind = kindOf(letter);
  return true;
}

}  // namespace

void Engine::readStoredValues(const std::string& text, std::unordered_map<std::string, StoredValue>& values) {
  EngineJsonScanner s(text.data(), text.data() + text.size());
  if (!s.skip('{')) return;
  while (true) {
    s.skipBlanks();
    if (s.atEnd() || *s.pos == '}') return;
    const char* before = s.pos;
    const std::string key = s.readString();
    if (s.pos == before) return;
    s.skip(':');
    s.skip('{');
    StoredValue value;
    if (!readEntry(s, value)) return;
    if (!key.empty()) values[key] = std::move(value);
    s.skip(',');
  }
}
