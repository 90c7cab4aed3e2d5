/*
 * Writes a JsonValue as compact JSON by appending to one string, recursing into items and members
 * in their stored order. Only the field that the type names is written, so the source text kept in
 * an object has no influence. Strings and keys go through the same quoting step.
 */
#include "support/json/json_text.h"

#include <cmath>
#include <cstdint>

#include "support/json/json_escape.h"
#include "support/json/json_number.h"

namespace klu {

namespace {

void appendQuoted(std::string& out, const std::string& text) {
  quoteJson(text, JsonQuoteStyle::compact, [&](const char* bytes, size_t n) { out.append(bytes, n); });
}

void appendCompact(std::string& out, const JsonValue& value) {
  switch (value.type) {
    case JsonValue::kBool:
      out += value.boolean ? "true" : "false";
      return;
    case JsonValue::kNumber: {
      // Small integers print alike under "%.17g" and as integers, which is quicker.
      int64_t integer;
      // Negative zero would print as "0" by the integer way and lose its sign, so it takes the
      // other one.
      bool whole = smallIntegral(value.number, integer) && !(integer == 0 && std::signbit(value.number));
      // The views point into temporaries, which last until this statement ends, after the append.
      out += whole ? integerText(integer).view() : numberTextG(value.number, 17).view();
      return;
    }
    case JsonValue::kString:
      appendQuoted(out, value.text);
      return;
    case JsonValue::kArray: {
      out += '[';
      bool first = true;
      for (const JsonValue& item : value.items) {
        if (!first) out += ',';
        first = false;
        appendCompact(out, item);
      }
      out += ']';
      return;
    }
    case JsonValue::kObject: {
      out += '{';
      bool first = true;
      for (const JsonMember& m : value.members) {
        if (!first) out += ',';
        first = false;
        appendQuoted(out, m.key);
        out += ':';
        appendCompact(out, m.value);
      }
      out += '}';
      return;
    }
    default:
      out += "null";
      return;
  }
}

}  // namespace

std::string toJsonText(const JsonValue& value) {
  std::string out;
  appendCompact(out, value);
  return out;
}

std::string jsonQuote(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  appendQuoted(out, text);
  return out;
}

// Widening to double is exact, so 0.1f gives "0.100000001".
std::string jsonFloatText(float value) {
  return std::string(numberTextG(static_cast<double>(value), 9).view());
}

}  // namespace klu
