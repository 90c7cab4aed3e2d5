// Writing the stored values as the text the Engine reads back at start.
#include "engine/core/storage_json.h"

#include "support/json_escape.h"
#include "support/json_number.h"

namespace klu::game {

namespace {

// Quoted as every JSON writer of the project quotes: text that is not UTF-8
// is written as U+FFFD, so the file is always JSON.
void appendQuoted(std::string& out, const std::string& text) {
  klu::quoteJson(text, klu::JsonQuoteStyle::compact, [&](const char* bytes, size_t count) { out.append(bytes, count); });
}

constexpr char kKindLetters[] = {'i', 'f', 's', 'b'};

}  // namespace

std::string writeStorageJson(const std::unordered_map<std::string, StoredValue>& values) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : values) {
    if (!first) out += ',';
    first = false;
    appendQuoted(out, key);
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
  out += '}';
  return out;
}

}  // namespace klu::game
