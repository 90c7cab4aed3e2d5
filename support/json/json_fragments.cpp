// MCP JSON text fragments.
#include "support/json/json_fragments.h"

#include <charconv>

#include "support/json/json_escape.h"

namespace klu::mcp {

void appendJsonString(std::string& out, const std::string& text) {
  quoteJson(text, JsonQuoteStyle::compact, [&](const char* bytes, size_t count) { out.append(bytes, count); });
}

namespace {

// The size alone decides the comma, so the object text must begin with its one-byte "{". After "{"
// the name a gives {"a": and after {"a":1 the name b gives {"a":1,"b":, each time left open for
// the value.
void appendName(std::string& object, std::string_view name) {
  if (object.size() > 1) object += ',';
  quoteJson(name, JsonQuoteStyle::compact, [&](const char* bytes, size_t count) { object.append(bytes, count); });
  object += ':';
}

}  // namespace

void appendField(std::string& object, const char* name, const std::string& value) {
  appendName(object, name);
  object += value;
}

void appendQuotedField(std::string& object, const char* name, const std::string& value) {
  appendName(object, name);
  appendJsonString(object, value);
}

// The longest finite text at 15 digits, such as -1.23456789012345e-308 with its 22 bytes, fits the
// 32, so only the end pointer is read from the result.
std::string numberText(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr;
  return std::string(text, end);
}

void appendNumberField(std::string& object, const char* name, double value) {
  appendField(object, name, numberText(value));
}

void appendBoolField(std::string& object, const char* name, bool value) {
  appendField(object, name, value ? "true" : "false");
}

// Returns a closed copy; the text passed in stays open and can still take members.
std::string closeObject(const std::string& object) { return object + "}"; }

std::string jsonArray(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (size_t i = 0; i < texts.size(); ++i) {
    // The comma goes before every text but the first, so an empty list gives [].
    if (i) out += ',';
    out += texts[i];
  }
  out += ']';
  return out;
}

}  // namespace klu::mcp
