// Engine::readStoredValues on arbitrary text, then writeStorageJson of what
// it read and a second reading of that text: keys and strings that are UTF-8
// come back with the same kinds and values, the others as the writer spelled
// them, and the second reading reads back whole once written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/storage_json.h"
#include "support/text/utf8.h"

namespace {

using StoredValues = std::unordered_map<std::string, StoredValue>;

// Only the value of the entry's kind is written, so only it must come back:
// the other fields hold what a "v" read before its "t" left there.
bool sameValue(const StoredValue& a, const StoredValue& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case StoredValue::Int: return a.intValue == b.intValue;
    // Bit for bit, so that -0 and the infinities count.
    case StoredValue::Float: return std::memcmp(&a.floatValue, &b.floatValue, sizeof(double)) == 0;
    case StoredValue::String: return a.stringValue == b.stringValue;
    case StoredValue::Bool: return a.boolValue == b.boolValue;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  StoredValues values;
  Engine::readStoredValues(text, values);
  if (values.count("")) abort();  // an empty key is dropped
  if (values.empty()) return 0;
  const std::string written = klu::game::writeStorageJson(values);
  StoredValues back;
  Engine::readStoredValues(written, back);
  StoredValues again;
  Engine::readStoredValues(klu::game::writeStorageJson(back), again);
  if (back.size() > values.size() || again.size() != back.size()) abort();
  for (const auto& [key, value] : back) {
    const auto found = again.find(key);
    if (found == again.end() || !sameValue(value, found->second)) abort();
  }
  for (const auto& [key, value] : values) {
    if (!klu::isValidUtf8(key) || (value.kind == StoredValue::String && !klu::isValidUtf8(value.stringValue))) continue;
    const auto found = back.find(key);
    if (found == back.end() || !sameValue(value, found->second)) abort();
  }
  return 0;
}
