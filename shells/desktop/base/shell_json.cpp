/*
 * Reads JSON text into a JsonValue tree, writes such trees back compactly, and looks up or edits
 * members. Parsing is a recursive descent in which the Reader's methods share one cursor and each
 * leaves it just past what it consumed. The first error ends the whole parse, so nothing rewinds
 * the cursor after a failure. The lookup helpers take dotted paths and answer a missing or
 * differently typed value with the caller's fallback.
 */
#include "shells/desktop/base/shell_json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace klshell {
namespace {

// The text is bounded by `end` and need not be null-terminated, so each read of *cursor must
// follow a check against `end`.
struct Reader {
  const char* cursor;
  const char* end;

  void skipWhitespace() {
    while (cursor < end && (*cursor == ' ' || *cursor == '\t' || *cursor == '\n' || *cursor == '\r')) ++cursor;
  }
  bool startsWith(const char* word) {
    size_t n = std::strlen(word);
    return size_t(end - cursor) >= n && std::memcmp(cursor, word, n) == 0;
  }
  // Reads four hex digits: "00e9" gives 0xE9. The value 16 marks a byte that is no digit, and the
  // cursor moves only on success.
  bool hex4(unsigned& unit) {
    if (end - cursor < 4) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      char c = cursor[i];
      unsigned d = c >= '0' && c <= '9'   ? unsigned(c - '0')
                   : c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10)
                   : c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10)
                                          : 16u;
      if (d == 16) return false;
      unit = unit * 16 + d;
    }
    cursor += 4;
    return true;
  }

  bool value(JsonValue& out, int depth) {
    // The outermost value has depth 0 and each array or object adds 1, which bounds the recursion
    // and so the stack that nested input can use.
    if (depth >= kShellJsonDepth) return false;
    skipWhitespace();
    if (cursor >= end) return false;
    char c = *cursor;
    if (c == '"') {
      out.type = JsonValue::kString;
      return string(out.text);
    }
    if (c == '[') return array(out, depth);
    if (c == '{') return object(out, depth);
    // What follows the word is not checked here: in "truex" the 'x' is left over and fails as
    // neither a separator nor the end.
    if (startsWith("true") || startsWith("false")) {
      out.type = JsonValue::kBool;
      out.boolean = c == 't';
      cursor += c == 't' ? 4 : 5;
      return true;
    }
    if (startsWith("null")) {
      cursor += 4;
      out.type = JsonValue::kNull;
      return true;
    }
    return number(out);
  }

  bool number(JsonValue& out) {
    const char* start = cursor;
    const char* p = cursor;
    if (p < end && *p == '-') ++p;
    // A digit must come first, so ".5" and "+1" are refused.
    if (p >= end || *p < '0' || *p > '9') return false;
    while (p < end && ((*p >= '0' && *p <= '9') || *p == '+' || *p == '-' || *p == '.' || *p == 'e' || *p == 'E')) ++p;
    // strtod needs a terminated string, hence the copy. The run is gathered loosely and strtod
    // judges it: "1-2" is taken as one run, strtod stops at the '-', and the number is refused.
    std::string text(start, p);
    char* stop = nullptr;
    double v = std::strtod(text.c_str(), &stop);
    if (stop != text.c_str() + text.size()) return false;
    // strtod reads hexadecimal, infinities and NaN too; the run above holds only decimal bytes.
    out.type = JsonValue::kNumber;
    out.number = v;
    cursor = p;
    return true;
  }

  // Copies plain stretches whole and stops at a quote, a backslash or a control byte. A raw
  // control byte, such as a line break inside the quotes, fails the parse, as does an unknown
  // escape.
  bool string(std::string& out) {
    ++cursor;  // the opening quote
    for (;;) {
      const char* run = cursor;
      while (cursor < end && *cursor != '"' && *cursor != '\\' && static_cast<unsigned char>(*cursor) >= 0x20) ++cursor;
      out.append(run, cursor);
      if (cursor >= end || static_cast<unsigned char>(*cursor) < 0x20) return false;
      if (*cursor == '"') {
        ++cursor;
        return true;
      }
      ++cursor;  // the backslash
      if (cursor >= end) return false;
      char e = *cursor++;
      switch (e) {
        case '"': case '/': case '\\': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned unit = 0;
          if (!hex4(unit)) return false;
          if (unit >= 0xD800 && unit <= 0xDBFF && end - cursor >= 6 && cursor[0] == '\\' && cursor[1] == 'u') {
            cursor += 2;
            unsigned low = 0;
            if (!hex4(low)) return false;
            if (low >= 0xDC00 && low <= 0xDFFF) {
              appendUtf8((unit - 0xD800) * 0x400 + (low - 0xDC00) + 0x10000, out);
            } else {
              // Two escapes that make no pair: each keeps its own form.
              appendUtf8(unit, out);
              appendUtf8(low, out);
            }
          } else {
            appendUtf8(unit, out);
          }
          break;
        }
        default:
          return false;
      }
    }
  }

  bool array(JsonValue& out, int depth) {
    ++cursor;
    out.type = JsonValue::kArray;
    skipWhitespace();
    // The empty array is settled before the loop, because the loop demands a value each time
    // round; for the same reason "[1,]" fails.
    if (cursor < end && *cursor == ']') {
      ++cursor;
      return true;
    }
    for (;;) {
      JsonValue item;
      if (!value(item, depth + 1)) return false;
      out.items.push_back(std::move(item));
      skipWhitespace();
      if (cursor >= end) return false;
      char c = *cursor++;
      if (c == ']') return true;
      if (c != ',') return false;
    }
  }

  bool object(JsonValue& out, int depth) {
    ++cursor;
    out.type = JsonValue::kObject;
    skipWhitespace();
    if (cursor < end && *cursor == '}') {
      ++cursor;
      return true;
    }
    for (;;) {
      skipWhitespace();
      if (cursor >= end || *cursor != '"') return false;
      JsonMember member;
      if (!string(member.key)) return false;
      skipWhitespace();
      if (cursor >= end || *cursor != ':') return false;
      ++cursor;
      if (!value(member.value, depth + 1)) return false;
      // Members keep the order of the text, and a repeated key is appended again rather than
      // replacing the first.
      out.members.push_back(std::move(member));
      skipWhitespace();
      if (cursor >= end) return false;
      char c = *cursor++;
      if (c == '}') return true;
      if (c != ',') return false;
    }
  }
};

void writeNumber(double v, std::string& out) {
  char buffer[40];
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // Whole numbers below 2^53 are written without point or exponent, so 3.0 becomes "3". Others get
  // 17 significant digits, enough for a double to read back unchanged. JSON has no infinity or
  // NaN, so these become null.
  if (v == std::floor(v) && std::fabs(v) < 9007199254740992.0) {
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
  }
  out += buffer;
}

}  // namespace

bool parseJson(const char* text, size_t length, JsonValue& out) {
  out = JsonValue();
  if (text == nullptr) return false;
  Reader r{text, text + length};
  // Parsed into a local first, so that `out` stays null when the text fails halfway. Anything but
  // whitespace after the value is a failure too.
  JsonValue v;
  if (!r.value(v, 0)) return false;
  r.skipWhitespace();
  if (r.cursor != r.end) return false;
  out = std::move(v);
  return true;
}

// The lead byte tells the length and each later byte carries 6 bits: 0xE9 becomes 0xC3 0xA9.
void appendUtf8(unsigned cp, std::string& out) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

void writeJsonString(const std::string& text, std::string& out) {
  out += '"';
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (b < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(b));
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

// Appends to `out` without clearing it, which lets the recursion build nested values in one
// string.
void writeJson(const JsonValue& value, std::string& out) {
  switch (value.type) {
    case JsonValue::kBool: out += value.boolean ? "true" : "false"; break;
    case JsonValue::kNumber: writeNumber(value.number, out); break;
    case JsonValue::kString: writeJsonString(value.text, out); break;
    case JsonValue::kArray:
      out += '[';
      for (size_t i = 0; i < value.items.size(); ++i) {
        if (i) out += ',';
        writeJson(value.items[i], out);
      }
      out += ']';
      break;
    case JsonValue::kObject:
      out += '{';
      for (size_t i = 0; i < value.members.size(); ++i) {
        if (i) out += ',';
        writeJsonString(value.members[i].key, out);
        out += ':';
        writeJson(value.members[i].value, out);
      }
      out += '}';
      break;
    default: out += "null"; break;
  }
}

std::string toJsonText(const JsonValue& value) {
  std::string out;
  writeJson(value, out);
  return out;
}

const JsonValue* jsonMember(const JsonValue& object, const char* key) { return klu::jsonMember(object, key); }

// The terminator is treated like a dot, so the last segment is looked up before the result is
// returned. "a.b" looks up a, then b inside it; a missing step gives null. A key that itself
// contains a dot cannot be reached.
const JsonValue* jsonAtPath(const JsonValue* root, const char* path) {
  const JsonValue* at = root;
  std::string segment;
  for (const char* p = path;; ++p) {
    if (at == nullptr) return nullptr;
    if (*p == '.' || *p == 0) {
      at = jsonMember(*at, segment.c_str());
      segment.clear();
      if (*p == 0) return at;
    } else {
      segment += *p;
    }
  }
}

std::string jsonString(const JsonValue& root, const char* path, const char* fallback) {
  const JsonValue* v = jsonAtPath(&root, path);
  return v != nullptr && v->type == JsonValue::kString ? v->text : std::string(fallback);
}

double jsonNumber(const JsonValue& root, const char* path, double fallback) {
  const JsonValue* v = jsonAtPath(&root, path);
  return v != nullptr && v->type == JsonValue::kNumber ? v->number : fallback;
}

// A value that is not an object is replaced by an empty one, losing what it held. An existing key
// keeps its position. The returned reference holds only until the members are next added to or
// erased.
JsonValue& jsonSet(JsonValue& object, const std::string& key, JsonValue&& value) {
  if (object.type != JsonValue::kObject) object = JsonValue::makeObject();
  for (JsonMember& m : object.members) {
    if (m.key == key) {
      m.value = std::move(value);
      return m.value;
    }
  }
  object.members.push_back(JsonMember{key, std::move(value)});
  return object.members.back().value;
}

// Removes the first member with that key and keeps the order of the rest.
bool jsonErase(JsonValue& object, const char* key) {
  if (object.type != JsonValue::kObject) return false;
  for (size_t i = 0; i < object.members.size(); ++i) {
    if (object.members[i].key == key) {
      object.members.erase(object.members.begin() + ptrdiff_t(i));
      return true;
    }
  }
  return false;
}

// Array items share the segment "[]", so {"a":[{"b":1},{"b":2}]} yields just "a" and "a[].b".
void collectJsonPaths(const JsonValue& value, std::set<std::string>& paths, const std::string& prefix) {
  if (value.type == JsonValue::kObject) {
    for (const JsonMember& m : value.members) {
      std::string path = prefix.empty() ? m.key : prefix + "." + m.key;
      paths.insert(path);
      collectJsonPaths(m.value, paths, path);
    }
  } else if (value.type == JsonValue::kArray) {
    for (const JsonValue& item : value.items) collectJsonPaths(item, paths, prefix + "[]");
  }
}

}  // namespace klshell
