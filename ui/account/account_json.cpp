/*
 * Checks JSON text, reads it in place, and builds JSON text in a caller's buffer. The skip
 * functions return the position just past what they accept, or null, and account_json_parse uses
 * them to turn a text into a span only if all of it is valid. The iterator and the typed readers
 * work on such spans and lean on that check instead of repeating it, so text has to go through the
 * parse first. The writer's calls share two flags: needComma tells the next call whether a comma
 * is due, and overflow stops further output.
 */
#include "ui/account/account_json.h"

#include <cstring>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipBlanks(const char* p, const char* end) {
  while (p < end && isBlank(*p)) ++p;
  return p;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length test keeps memcmp from reading past end when only "tru" is left. Text straight after
// the word is left to the caller, which refuses the X in "trueX".
const char* skipLiteral(const char* p, const char* end, const char* word) {
  const size_t n = std::strlen(word);
  if (size_t(end - p) < n || std::memcmp(p, word, n) != 0) return nullptr;
  return p + n;
}

const char* skipNumber(const char* p, const char* end) {
  if (p < end && *p == '-') ++p;
  if (p >= end) return nullptr;
  // A leading zero stands alone: in 012 only the zero is taken, and the caller then refuses the 1
  // as stray text.
  if (*p == '0') {
    ++p;
  } else if (*p >= '1' && *p <= '9') {
    while (p < end && isDigit(*p)) ++p;
  } else {
    return nullptr;
  }
  if (p < end && *p == '.') {
    ++p;
    if (p >= end || !isDigit(*p)) return nullptr;
    while (p < end && isDigit(*p)) ++p;
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    if (p >= end || !isDigit(*p)) return nullptr;
    while (p < end && isDigit(*p)) ++p;
  }
  return p;
}

// Expects p on the opening bracket. Nested containers come back here through
// account_json_skip_value with depth one higher, so the cap bounds the recursion: the outermost
// has depth 0, 64 levels pass and the 65th gives null.
const char* skipContainer(const char* p, const char* end, unsigned depth) {
  if (depth >= kAccountJsonDepth) return nullptr;
  const bool object = *p == '{';
  const char close = object ? '}' : ']';
  p = skipBlanks(p + 1, end);
  // Only a container that is empty may close here; after a comma the loop demands another element,
  // which is why [1,] is refused.
  if (p < end && *p == close) return p + 1;
  for (;;) {
    if (object) {
      if (p >= end || *p != '"') return nullptr;
      p = account_json_skip_string(p, end);
      if (!p) return nullptr;
      p = skipBlanks(p, end);
      if (p >= end || *p != ':') return nullptr;
      p = skipBlanks(p + 1, end);
    }
    p = account_json_skip_value(p, end, depth + 1);
    if (!p) return nullptr;
    p = skipBlanks(p, end);
    if (p >= end) return nullptr;
    if (*p == close) return p + 1;
    if (*p != ',') return nullptr;
    p = skipBlanks(p + 1, end);
  }
}

// Needs room for four bytes in out. U+00E9 is below 0x800 and gives 0xC0 | 3 = 0xC3, then 0x80 |
// 0x29 = 0xA9.
void putUtf8(unsigned cp, char* out, unsigned* n) {
  if (cp < 0x80) {
    out[0] = char(cp);
    *n = 1;
  } else if (cp < 0x800) {
    out[0] = char(0xC0 | (cp >> 6));
    out[1] = char(0x80 | (cp & 0x3F));
    *n = 2;
  } else if (cp < 0x10000) {
    out[0] = char(0xE0 | (cp >> 12));
    out[1] = char(0x80 | ((cp >> 6) & 0x3F));
    out[2] = char(0x80 | (cp & 0x3F));
    *n = 3;
  } else {
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    *n = 4;
  }
}

// Four hex digits at p (p + 4 <= end known), or -1.
int hex4(const char* p) {
  int v = 0;
  for (int i = 0; i < 4; ++i) {
    const int h = hexValue(p[i]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

// Calls `piece` with the decoded bytes of a string value, piece by piece
// (each a whole escape's character or one raw byte); false for a value that
// is not a string or when `piece` asks to stop.
template <typename Piece>
bool decodeString(AccountJson value, Piece piece) {
  if (!value.begin || value.end - value.begin < 2 || *value.begin != '"') return false;
  const char* p = value.begin + 1;
  const char* end = value.end - 1;
  char bytes[4];
  while (p < end) {
    unsigned n = 1;
    if (*p != '\\') {
      bytes[0] = *p++;
    } else if (p + 1 < end) {
      const char e = p[1];
      p += 2;
      switch (e) {
        case 'b': bytes[0] = '\b'; break;
        case 'f': bytes[0] = '\f'; break;
        case 'n': bytes[0] = '\n'; break;
        case 'r': bytes[0] = '\r'; break;
        case 't': bytes[0] = '\t'; break;
        case 'u': {
          int cp = end - p >= 4 ? hex4(p) : -1;
          if (cp < 0) return false;
          p += 4;
          if (cp >= 0xD800 && cp <= 0xDBFF && end - p >= 6 && p[0] == '\\' && p[1] == 'u') {
            const int low = hex4(p + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
              p += 6;
            }
          }
          // A surrogate left without its partner has no valid UTF-8 form, so the replacement
          // character takes its place.
          if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
          putUtf8(unsigned(cp), bytes, &n);
          break;
        }
        default: bytes[0] = e; break;
      }
    } else {
      return false;
    }
    if (!piece(bytes, n)) return false;
  }
  return true;
}

// The length a UTF-8 lead byte announces: 0xC3 gives 2, 0xE2 gives 3. Continuation bytes and those
// from 0xF8 up count as 1.
unsigned sequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// A piece goes in whole or not at all, and one byte stays free for the terminator: with capacity 8
// and length 5, two bytes fit and three do not. The first refusal also blocks later, shorter
// pieces, which would otherwise leave a text with a hole in it.
void put(AccountJsonWriter* w, const char* text, unsigned n) {
  if (w->overflow) return;
  if (w->length + n >= w->capacity) {
    w->overflow = true;
    return;
  }
  std::memcpy(w->buffer + w->length, text, n);
  w->length += n;
  w->buffer[w->length] = 0;
}

void commaIfNeeded(AccountJsonWriter* w) {
  if (w->needComma) put(w, ",", 1);
}

void quoted(AccountJsonWriter* w, const char* text) {
  static const char kHex[] = "0123456789abcdef";
  put(w, "\"", 1);
  for (const char* p = text ? text : ""; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\t') {
      put(w, "\\t", 2);
    } else if (c == '\n') {
      put(w, "\\n", 2);
    } else if (c == '\r') {
      put(w, "\\r", 2);
    } else if (c == '"' || c == '\\') {
      const char e[2] = {'\\', char(c)};
      put(w, e, 2);
    } else if (c < 0x20) {
      const char e[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
      put(w, e, 6);
    } else {
      put(w, p, 1);
    }
  }
  put(w, "\"", 1);
}

}  // namespace

const char* account_json_skip_string(const char* p, const char* end) {
  if (!p || p >= end || *p != '"') return nullptr;
  ++p;
  while (p < end) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c == '"') return p + 1;
    if (c < 0x20) return nullptr;
    if (c != '\\') {
      ++p;
      continue;
    }
    if (p + 1 >= end) return nullptr;
    const char e = p[1];
    if (e == 'u') {
      if (end - p < 6 || hex4(p + 2) < 0) return nullptr;
      p += 6;
    } else if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't') {
      p += 2;
    } else {
      return nullptr;
    }
  }
  return nullptr;
}

const char* account_json_skip_value(const char* p, const char* end, unsigned depth) {
  if (!p) return nullptr;
  p = skipBlanks(p, end);
  if (p >= end) return nullptr;
  switch (*p) {
    case '"': return account_json_skip_string(p, end);
    case '{':
    case '[': return skipContainer(p, end, depth);
    case 't': return skipLiteral(p, end, "true");
    case 'f': return skipLiteral(p, end, "false");
    case 'n': return skipLiteral(p, end, "null");
    default: return skipNumber(p, end);
  }
}

// Anything but blanks after the value fails the whole text. Leading blanks are left out of the
// span, so the readers can tell the type from its first character.
AccountJson account_json_parse(const char* text, unsigned length) {
  if (!text) return {nullptr, nullptr};
  const char* end = text + length;
  const char* start = skipBlanks(text, end);
  const char* after = account_json_skip_value(start, end, 0);
  if (!after || skipBlanks(after, end) != end) return {nullptr, nullptr};
  return {start, after};
}

bool account_json_is_object(AccountJson value) { return value.begin && value.begin < value.end && *value.begin == '{'; }

// A value that is no container gives a null cursor, on which account_json_iter_next returns false
// at once.
AccountJsonIter account_json_iter_begin(AccountJson value) {
  if (!value.begin || value.end - value.begin < 2 || (*value.begin != '{' && *value.begin != '['))
    return {nullptr, nullptr, false};
  return {value.begin + 1, value.end - 1, *value.begin == '{'};
}

// Finds the end of each element by skipping over it again. The colon is stepped over unchecked,
// which holds only for text that was parsed before. Both value and key may be null, and for an
// array key is left untouched.
bool account_json_iter_next(AccountJsonIter& it, AccountJson* value, AccountJson* key) {
  if (!it.cursor) return false;
  const char* p = skipBlanks(it.cursor, it.end);
  if (p < it.end && *p == ',') p = skipBlanks(p + 1, it.end);
  if (p >= it.end) {
    it.cursor = it.end;
    return false;
  }
  if (it.isObject) {
    const char* keyEnd = account_json_skip_string(p, it.end);
    if (!keyEnd) return false;
    if (key) *key = {p, keyEnd};
    p = skipBlanks(keyEnd, it.end);
    p = skipBlanks(p + 1, it.end);
  }
  const char* after = account_json_skip_value(p, it.end, 0);
  if (!after) return false;
  if (value) *value = {p, after};
  it.cursor = after;
  return true;
}

AccountJson account_json_member(AccountJson object, const char* name) {
  if (!account_json_is_object(object) || !name) return {nullptr, nullptr};
  AccountJsonIter it = account_json_iter_begin(object);
  AccountJson value, key;
  while (account_json_iter_next(it, &value, &key)) {
    if (account_json_string_equals(key, name)) return value;
  }
  return {nullptr, nullptr};
}

// Compares while decoding, without a buffer. Both sides must end together: "ab" against abc
// decodes fully but leaves at on the c, so the result is false.
bool account_json_string_equals(AccountJson value, const char* text) {
  if (!text) return false;
  const char* at = text;
  const bool whole = decodeString(value, [&](const char* bytes, unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
      if (*at == 0 || *at != bytes[i]) return false;
      ++at;
    }
    return true;
  });
  return whole && *at == 0;
}

bool account_json_string(AccountJson value, char* buffer, unsigned size) {
  if (size == 0) return false;
  buffer[0] = 0;
  unsigned used = 0;
  bool cut = false;
  const bool isString = decodeString(value, [&](const char* bytes, unsigned n) {
    // Returning true after the cut lets decodeString run to its end, so that false from it means a
    // bad string and not a full buffer.
    if (cut) return true;
    if (used + n > size - 1) {
      cut = true;
      return true;
    }
    std::memcpy(buffer + used, bytes, n);
    used += n;
    return true;
  });
  if (!isString) {
    buffer[0] = 0;
    return false;
  }
  if (cut && used > 0) {
    // A raw character copied byte by byte may stand incomplete at the cut.
    unsigned start = used - 1;
    while (start > 0 && (static_cast<unsigned char>(buffer[start]) & 0xC0) == 0x80) --start;
    // With size 4 and the raw bytes 61 62 C3 A9, three bytes fit. The last, C3, announces two, and
    // 2 + 2 > 3, so used falls back to 2 and "ab" remains.
    if (start + sequenceLength(static_cast<unsigned char>(buffer[start])) > used) used = start;
  }
  buffer[used] = 0;
  return !cut;
}

// Plain digits are summed exactly. A fraction or exponent goes through double and is cut toward
// zero: -2.9 gives -2, 1e3 gives 1000.
int64_t account_json_int(AccountJson value, int64_t fallback) {
  const char* p = value.begin;
  if (!p || p >= value.end || (!isDigit(*p) && *p != '-')) return fallback;
  const bool negative = *p == '-';
  if (negative) ++p;
  uint64_t sum = 0;
  for (; p < value.end && isDigit(*p); ++p) {
    const uint64_t digit = uint64_t(*p - '0');
    if (sum > (UINT64_MAX - digit) / 10) return fallback;
    sum = sum * 10 + digit;
  }
  if (p < value.end && (*p == '.' || *p == 'e' || *p == 'E')) {
    const double d = account_json_double(value, double(fallback));
    // Stated as a negated range so that NaN falls back too; converting a double that int64_t
    // cannot hold is undefined.
    if (!(d > -9.2233720368547748e18 && d < 9.2233720368547748e18)) return fallback;
    return int64_t(d);
  }
  // The limit is 2^63 - 1 for either sign, so -9223372036854775808 also gives the fallback.
  if (sum >= (uint64_t(1) << 63)) return fallback;
  return negative ? -int64_t(sum) : int64_t(sum);
}

double account_json_double(AccountJson value, double fallback) {
  const char* p = value.begin;
  if (!p || p >= value.end || (!isDigit(*p) && *p != '-')) return fallback;
  const bool negative = *p == '-';
  if (negative) ++p;
  double sum = 0;
  for (; p < value.end && isDigit(*p); ++p) sum = sum * 10 + (*p - '0');
  if (p < value.end && *p == '.') {
    double weight = 0.1;
    for (++p; p < value.end && isDigit(*p); ++p) {
      sum += (*p - '0') * weight;
      weight *= 0.1;
    }
  }
  if (p < value.end && (*p == 'e' || *p == 'E')) {
    ++p;
    bool down = false;
    if (p < value.end && (*p == '+' || *p == '-')) down = *p++ == '-';
    int exponent = 0;
    // Reading stops once the exponent passes 399, so it reaches 3999 at most and cannot overflow
    // the int.
    for (; p < value.end && isDigit(*p) && exponent <= 399; ++p) exponent = exponent * 10 + (*p - '0');
    for (int i = 0; i < exponent; ++i) sum = down ? sum / 10 : sum * 10;
  }
  return negative ? -sum : sum;
}

// One letter is enough, because the parse lets only the whole words true and false through.
bool account_json_bool(AccountJson value, bool fallback) {
  if (!value.begin || value.begin >= value.end) return fallback;
  if (*value.begin == 't') return true;
  if (*value.begin == 'f') return false;
  return fallback;
}

// With capacity 0 the buffer is not touched, and overflow is set from the start.
void account_json_writer_init(AccountJsonWriter* w, char* buffer, unsigned capacity) {
  w->buffer = buffer;
  w->capacity = capacity;
  w->length = 0;
  w->overflow = capacity == 0;
  w->needComma = false;
  if (capacity > 0) buffer[0] = 0;
}

void account_json_begin_object(AccountJsonWriter* w) {
  commaIfNeeded(w);
  put(w, "{", 1);
  w->needComma = false;
}

void account_json_end_object(AccountJsonWriter* w) {
  put(w, "}", 1);
  w->needComma = true;
}

// Clears needComma so that the value follows the colon directly. In {"a":"x","b":true} the write
// of "x" sets the flag again, and the key b then puts the comma before itself.
void account_json_key(AccountJsonWriter* w, const char* name) {
  commaIfNeeded(w);
  quoted(w, name);
  put(w, ":", 1);
  w->needComma = false;
}

void account_json_write_string(AccountJsonWriter* w, const char* text) {
  commaIfNeeded(w);
  quoted(w, text);
  w->needComma = true;
}

void account_json_write_bool(AccountJsonWriter* w, bool value) {
  commaIfNeeded(w);
  if (value)
    put(w, "true", 4);
  else
    put(w, "false", 5);
  w->needComma = true;
}
