// Writing the stored values as the text the Engine reads back at start.
#include "engine/core/storage_json.h"

#include <unordered_set>

#include "support/json/json_escape.h"
#include "support/json/json_number.h"
#include "support/text/utf8.h"

namespace klu::game {

namespace {

// Quoted as every JSON writer of the project quotes: text that is not UTF-8
// is written as U+FFFD, so the file is always JSON.
void appendQuoted(std::string& out, const std::string& text) {
  klu::quoteJson(text, klu::JsonQuoteStyle::compact, [&](const char* bytes, size_t count) { out.append(bytes, count); });
}

constexpr char kKindLetters[] = {'i', 'f', 's', 'b'};

void appendEntry(std::string& out, const std::string& quotedKey, const StoredValue& value) {
  if (out.size() > 1) out += ',';
  out += quotedKey;
  out += ":{\"t\":\"";
  out += kKindLetters[value.kind & 3];
  out += "\",\"v\":";
  switch (value.kind) {
    case StoredValue::Int: out += integerText(value.intValue).view(); break;
    // An infinity is written as a number that reads back as it, NaN as 0:
    // a bare word would end the reading and lose the entries after it.
    case StoredValue::Float: out += numberTextG(value.floatValue, 17).view(); break;
    case StoredValue::String: appendQuoted(out, value.stringValue); break;
    case StoredValue::Bool: out += value.boolValue ? "true" : "false"; break;
  }
  out += '}';
}

std::string quoted(const std::string& text) {
  std::string out;
  appendQuoted(out, text);
  return out;
}

}  // namespace

std::string writeStorageJson(const std::unordered_map<std::string, StoredValue>& values) {
  std::string out = "{";
  bool damagedKeys = false;
  for (const auto& [key, value] : values) {
    if (!klu::isValidUtf8(key)) {
      damagedKeys = true;
      continue;
    }
    appendEntry(out, quoted(key), value);
  }
  // A key that is not UTF-8 (from a damaged file) is spelled with U+FFFD and
  // could spell a key already there: the reader keeps the last of two, so it
  // would replace a sound entry. Such a key is written only when its
  // spelling is new.
  if (damagedKeys) {
    std::unordered_set<std::string> spelled;
    for (const auto& [key, value] : values)
      if (klu::isValidUtf8(key)) spelled.insert(quoted(key));
    for (const auto& [key, value] : values) {
      if (klu::isValidUtf8(key)) continue;
      std::string spelling = quoted(key);
      if (!spelled.insert(spelling).second) continue;
      appendEntry(out, spelling, value);
    }
  }
  out += '}';
  return out;
}

}  // namespace klu::game
