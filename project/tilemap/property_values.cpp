// Property values: constructors, number normalising and the "props" object
// read with the lenient scanner and written in the map's one layout.
#include "project/tilemap/property_values.h"

#include <cmath>
#include <limits>

#include "support/json/json_scanner.h"
#include "support/sprite_metadata.h"

namespace klu::tilemap {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The indentation and member order are part of the value's identity, since links are compared by
// this text. Changing the layout would make a new link differ from an equal one already in a map.
std::string linkJson(int32_t row, int32_t column) {
  return "{\n          \"column\" : " + std::to_string(column) + ",\n          \"row\" : " + std::to_string(row) +
         "\n        }";
}

// NaN gives 0 and large values stop at the int32 limits, because casting an out-of-range double is
// undefined. Fractions are cut towards zero: -2.7 gives -2.
int32_t truncated(double v) {
  if (!(v == v)) return 0;
  if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(std::trunc(v));
}

// A link object: both "row" and "column" as numbers and nothing else.
bool readLink(std::string_view json, Property& p) {
  JsonScanner s{json.data(), json.data() + json.size()};
  s.skipBlanks();
  if (s.atEnd() || *s.pos != '{') return false;
  bool row = false, column = false, foreign = false;
  int32_t r = 0, c = 0;
  forEachMember(s, [&] {
    const std::string key = s.readString();
    s.skipBlanks();
    s.expect(':');
    s.skipBlanks();
    const bool numeric = !s.atEnd() && (*s.pos == '-' || isDigit(*s.pos));
    if (key == "column" && numeric) {
      c = truncated(s.readNumber());
      column = true;
      s.skipValue();  // an exponent the number reader leaves
    } else if (key == "row" && numeric) {
      r = truncated(s.readNumber());
      row = true;
      s.skipValue();
    } else {
      // A "row" or "column" that is not a number lands here too, so such an object is no link.
      s.skipValue();
      foreign = true;
    }
    s.skipBlanks();
  });
  // `p` is written only after this test, so an object that is no link keeps the type it came with.
  if (!row || !column || foreign) return false;
  p.type = PropertyType::Link;
  p.linkRow = r;
  p.linkColumn = c;
  return true;
}

// A string or a bracketed value that ends where it closes. An unclosed one
// written back would swallow the rest of the thing when the map is next read.
bool closedValue(std::string_view raw) {
  if (raw.empty()) return false;
  if (raw[0] == '"') {
    for (size_t i = 1; i < raw.size(); ++i) {
      // Steps over the escaped character, so an escaped quote does not end the string.
      if (raw[i] == '\\') ++i;
      else if (raw[i] == '"') return i + 1 == raw.size();
    }
    return false;
  }
  // Numbers and bare words have no closing mark to look for.
  if (raw[0] != '{' && raw[0] != '[') return true;
  int depth = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '"') {
      // Strings are skipped whole, so a bracket inside quotes does not change the depth.
      for (++i; i < raw.size() && raw[i] != '"'; ++i)
        if (raw[i] == '\\') ++i;
      if (i >= raw.size()) return false;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      // The bracket that brings the depth back to zero must be the last byte; text after it fails.
      if (--depth == 0) return i + 1 == raw.size();
    }
  }
  return false;
}

}  // namespace

Property makeTextProperty(std::string_view key, std::string_view text) {
  Property p;
  p.key = key;
  p.type = PropertyType::Text;
  p.text = text;
  p.json = sprite::jsonQuoted(text);
  return p;
}

Property makeNumberProperty(std::string_view key, std::string_view text) {
  Property p;
  p.key = key;
  p.type = PropertyType::Number;
  // Text that is no number becomes 0, so the property still holds a valid JSON number.
  if (!normalizeNumber(text, p.text)) p.text = "0";
  p.json = p.text;
  return p;
}

Property makeYesNoProperty(std::string_view key, bool yes) {
  Property p;
  p.key = key;
  p.type = PropertyType::YesNo;
  p.yes = yes;
  p.json = yes ? "true" : "false";
  return p;
}

Property makeLinkProperty(std::string_view key, int32_t row, int32_t column) {
  Property p;
  p.key = key;
  p.type = PropertyType::Link;
  p.linkRow = row;
  p.linkColumn = column;
  p.json = linkJson(row, column);
  return p;
}

// Works on the characters and not through a double, so long numbers lose no digits. "+007.50" has
// whole part "007" and fraction "50" and comes out as "7.50": the plus sign and leading zeros go,
// trailing zeros stay. `out` is written only on success.
bool normalizeNumber(std::string_view text, std::string& out) {
  size_t a = 0, b = text.size();
  while (a < b && (text[a] == ' ' || text[a] == '\t')) ++a;
  while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t')) --b;
  const std::string_view t = text.substr(a, b - a);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  const size_t intStart = i;
  while (i < t.size() && isDigit(t[i])) ++i;
  const std::string_view whole = t.substr(intStart, i - intStart);
  std::string_view fraction;
  if (i < t.size() && t[i] == '.') {
    const size_t f = ++i;
    while (i < t.size() && isDigit(t[i])) ++i;
    fraction = t.substr(f, i - f);
  }
  // One side of the point is enough: "5." gives "5", while "." alone is refused.
  if (whole.empty() && fraction.empty()) return false;
  bool hasExponent = false, negativeExponent = false;
  std::string_view exponent;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    hasExponent = true;
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativeExponent = t[i++] == '-';
    const size_t e = i;
    while (i < t.size() && isDigit(t[i])) ++i;
    exponent = t.substr(e, i - e);
    if (exponent.empty()) return false;
  }
  // Anything left over, as in "12px", refuses the whole text.
  if (i != t.size()) return false;
  std::string r = negative ? "-" : "";
  // Stops one digit before the end, so "000" keeps a single "0".
  size_t lead = 0;
  while (lead + 1 < whole.size() && whole[lead] == '0') ++lead;
  r += whole.empty() ? std::string("0") : std::string(whole.substr(lead));
  if (!fraction.empty()) r += "." + std::string(fraction);
  if (hasExponent) r += std::string("e") + (negativeExponent ? "-" : "") + std::string(exponent);
  // Only a plain "-0" loses its sign; "-0.0" stays as it is.
  out = r == "-0" ? "0" : r;
  return true;
}

// Writes properties in list order with each value's own text, so a value that was only read goes
// back as it was. The indentation fits the depth of a thing's "props" object.
std::string propsJson(const std::vector<Property>& props) {
  std::string out = "{\n";
  for (size_t i = 0; i < props.size(); ++i) {
    out += "        " + sprite::jsonQuoted(props[i].key) + " : " + props[i].json;
    out += i + 1 < props.size() ? ",\n" : "\n";
  }
  return out + "      }";
}

bool readProps(std::string_view text, std::vector<Property>& out) {
  JsonScanner s{text.data(), text.data() + text.size()};
  s.skipBlanks();
  if (s.atEnd() || *s.pos != '{') return false;
  // Collected apart from `out`, so a failure halfway leaves the caller's list as it was.
  std::vector<Property> read;
  bool broken = false;
  forEachMember(s, [&] {
    // Returning does not stop the member loop, so later members have to be ignored here.
    if (broken) return;
    const char* entry = s.pos;
    const std::string key = s.readString();
    s.skipBlanks();
    s.expect(':');
    s.skipBlanks();
    const char* value = s.pos;
    s.skipValue();
    const std::string_view raw(value, size_t(s.pos - value));
    // Fails when the scanner made no progress or the value does not close. One such member rejects
    // the whole object.
    if (s.pos == entry || s.pos == value || !closedValue(raw)) {
      broken = true;
      return;
    }
    Property p;
    if (readPropertyValue(key, raw, p)) read.push_back(std::move(p));
    s.skipBlanks();
  });
  if (broken) return false;
  out = std::move(read);
  return true;
}

bool readPropertyValue(std::string_view key, std::string_view json, Property& out) {
  Property p;
  p.key = key;
  // The source text is kept whatever the type turns out to be, so a value this code does not
  // understand stays Other and is still written back.
  p.json = json;
  JsonScanner s{json.data(), json.data() + json.size()};
  s.skipBlanks();
  if (s.atEnd()) return false;
  const char first = *s.pos;
  if (first == '"') {
    p.type = PropertyType::Text;
    p.text = s.readString();
  } else if (first == '-' || isDigit(first)) {
    std::string_view raw = json;
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\n')) raw.remove_suffix(1);
    std::string normal;
    if (normalizeNumber(raw, normal)) {
      p.type = PropertyType::Number;
      // Keeps the spelling of the file and not the normalised one: 1e+5 stays 1e+5. The
      // normalising only proves that the text is a number.
      p.text = raw;
    }
  } else if (json == "true" || json == "false") {
    p.type = PropertyType::YesNo;
    p.yes = json == "true";
  } else if (first == '{') {
    // The result is not needed: an object that is no link simply stays Other.
    readLink(json, p);
  }
  out = std::move(p);
  return true;
}

}  // namespace klu::tilemap
