/*
 * Parses JSON text by recursive descent into nodes linked through child and next pointers, with
 * nodes and strings allocated from the caller's arena. One parser state is shared by all steps:
 * its position moves forward through the text, and its string size is overwritten by each string
 * read. A null from any step passes up through the callers and fails the whole document. The
 * getters then walk the sibling lists, so a lookup costs time in proportion to the members or
 * items before the match.
 */
#include "support/json/json_node.h"

#include <cstring>

#include "support/hex_digit.h"
#include "support/json/json_bytes.h"
#include "support/json/json_number.h"
#include "support/text/utf8.h"

namespace {

// Bounds the recursion and so the stack use. The root is at depth 0 and depth 64 still passes,
// which makes 65 levels.
constexpr int kMaxDepth = 64;
// A longer number is cut at 63 bytes. The number byte left over is neither a comma, a closing
// bracket nor whitespace, so the document fails instead of holding a shortened number.
constexpr uint32_t kMaxNumberBytes = 63;


// The position must not pass the length, or this unsigned difference would wrap to a huge count.
uint32_t left(const JsonNodeParser* p) { return p->length - p->position; }
char peek(const JsonNodeParser* p) { return p->text[p->position]; }

void skipWhitespace(JsonNodeParser* p) {
  while (p->position < p->length && klu::jsonWhitespace(peek(p))) ++p->position;
}

// The next byte when there is one and it is c, consumed.
bool take(JsonNodeParser* p, char c) {
  if (p->position >= p->length || peek(p) != c) return false;
  ++p->position;
  return true;
}

bool startsWith(const JsonNodeParser* p, const char* literal, uint32_t n) {
  return left(p) >= n && std::memcmp(p->text + p->position, literal, n) == 0;
}

// Zeroing makes the links and key null and the count 0, which the list building and the getters
// rely on.
JsonNode* newNode(JsonNodeParser* p, uint8_t type) {
  auto* node = static_cast<JsonNode*>(Arena::allocate(p->arena, sizeof(JsonNode), 8));
  if (!node) return nullptr;
  std::memset(node, 0, sizeof(JsonNode));
  node->type = type;
  return node;
}

// A string being built in storage from the arena's allocator, doubled when
// it runs out; the old storage is handed back, which an arena keeps.
struct StringBuffer {
  const Allocator* allocator;
  char* data = nullptr;
  size_t size = 0;
  size_t capacity = 0;

  // Makes space for more bytes beyond the size, and leaves the buffer unchanged on failure. With
  // capacity 8, size 6 and 5 more bytes, only 2 are free, so the capacity doubles to 16, which
  // leaves 10.
  bool room(size_t more) {
    if (more <= capacity - size) return true;
    size_t grown = capacity ? capacity : 8;
    while (grown - size < more) {
      // Stops before the doubling could overflow size_t.
      if (grown > SIZE_MAX / 2) return false;
      grown *= 2;
    }
    auto* bigger = static_cast<char*>(allocator->allocate(allocator->userData, grown, 1));
    if (!bigger) return false;
    // The first allocation has no old storage, and memcpy must not be given a null pointer.
    if (size) std::memcpy(bigger, data, size);
    if (data) allocator->free(allocator->userData, data, capacity);
    data = bigger;
    capacity = grown;
    return true;
  }
  bool append(const char* bytes, size_t n) {
    if (!room(n)) return false;
    std::memcpy(data + size, bytes, n);
    size += n;
    return true;
  }
  bool appendCode(char32_t code) {
    char bytes[4];
    return append(bytes, klu::encodeUtf8(code, bytes));
  }
};

}  // namespace

// Works from the high digit down: 00e9 gives 14 * 16 + 9 = 233. The position and the value change
// only when all four digits are good.
bool json_node_parse_hex4(JsonNodeParser* p, unsigned* value) {
  if (left(p) < 4) return false;
  unsigned unit = 0;
  for (uint32_t i = 0; i < 4; ++i) {
    char c = p->text[p->position + i];
    int digit = klu::hexDigitValue(c);
    if (digit < 0) return false;
    unit = unit * 16 + static_cast<unsigned>(digit);
  }
  p->position += 4;
  *value = unit;
  return true;
}

// The position must be on the opening quotation mark, which is skipped unchecked. On success it
// ends just past the closing one.
const char* json_node_parse_string(JsonNodeParser* p) {
  ++p->position;
  if (p->position >= p->length) return nullptr;
  StringBuffer buffer{&p->arena->allocator};
  // Allocating first means that even an empty run below is copied to a real pointer.
  if (!buffer.room(1)) return nullptr;
  while (p->position < p->length) {
    // Plain ASCII is gathered as a run and copied in one go; the loop stops at a byte that needs a
    // decision.
    uint32_t run = p->position;
    while (p->position < p->length) {
      auto b = static_cast<unsigned char>(peek(p));
      if (b < 0x20 || b >= 0x80 || b == '"' || b == '\\') break;
      ++p->position;
    }
    if (!buffer.append(p->text + run, p->position - run)) return nullptr;
    if (p->position >= p->length) break;
    auto b = static_cast<unsigned char>(peek(p));
    if (b == '"') {
      ++p->position;
      // The size is taken before the terminator is added, so it does not count that byte.
      p->stringSize = uint32_t(buffer.size);
      if (!buffer.append("", 1)) return nullptr;
      return buffer.data;
    }
    if (b < 0x20) return nullptr;
    // Valid UTF-8 is copied as it stands; for an invalid sequence U+FFFD is stored and the length
    // the decoder reports is skipped.
    if (b >= 0x80) {
      klu::Utf8Char c = klu::decodeUtf8(p->text + p->position, left(p));
      bool ok = c.valid ? buffer.append(p->text + p->position, c.length) : buffer.appendCode(klu::kReplacementCharacter);
      if (!ok) return nullptr;
      p->position += c.length;
      continue;
    }
    ++p->position;
    if (p->position >= p->length) return nullptr;
    char e = peek(p);
    ++p->position;
    char byte = 0;
    switch (e) {
      case '"': case '/': case '\\': byte = e; break;
      case 'b': byte = '\b'; break;
      case 'f': byte = '\f'; break;
      case 'n': byte = '\n'; break;
      case 'r': byte = '\r'; break;
      case 't': byte = '\t'; break;
      case 'u': {
        unsigned unit;
        if (!json_node_parse_hex4(p, &unit)) return nullptr;
        char32_t code = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && left(p) >= 6 && peek(p) == '\\' && p->text[p->position + 1] == 'u') {
          p->position += 2;
          unsigned low;
          if (!json_node_parse_hex4(p, &low) || low < 0xDC00 || low > 0xDFFF) return nullptr;
          code = 0x10000 + (unit - 0xD800) * 0x400 + (low - 0xDC00);
        }
        // A NUL would end the NUL-terminated text and silently drop the
        // rest of the string for a reader of the text alone, so the document
        // fails instead, unless its reader goes by the size.
        if (code == 0 && !p->keepNul) return nullptr;
        // A lone surrogate is no character: it is stored as U+FFFD.
        if (!buffer.appendCode(code)) return nullptr;
        // The character is already stored, so the one-byte append after the switch is skipped.
        continue;
      }
      default: return nullptr;
    }
    if (!buffer.append(&byte, 1)) return nullptr;
  }
  // The text ended before a closing quotation mark.
  return nullptr;
}

// Reads one value and leaves the position just after it; what may follow is for the caller to
// check.
JsonNode* json_node_parse_value(JsonNodeParser* p, int depth) {
  if (depth > kMaxDepth) return nullptr;
  skipWhitespace(p);
  if (p->position >= p->length) return nullptr;
  char c = peek(p);
  if (c == '"') {
    JsonNode* node = newNode(p, JsonNode::kString);
    if (!node) return nullptr;
    node->text = json_node_parse_string(p);
    node->size = p->stringSize;
    return node->text ? node : nullptr;
  }
  if (c == '[' || c == '{') {
    bool object = c == '{';
    char close = object ? '}' : ']';
    ++p->position;
    JsonNode* node = newNode(p, object ? JsonNode::kObject : JsonNode::kArray);
    if (!node) return nullptr;
    skipWhitespace(p);
    if (take(p, close)) return node;
    JsonNode* last = nullptr;
    // After a comma the loop demands another entry, so [1,] fails when the value reader meets the
    // bracket.
    for (;;) {
      const char* key = nullptr;
      uint32_t keySize = 0;
      if (object) {
        skipWhitespace(p);
        if (p->position >= p->length || peek(p) != '"') return nullptr;
        key = json_node_parse_string(p);
        if (!key) return nullptr;
        // Saved now, because a string inside the member's value overwrites the parser's size.
        keySize = p->stringSize;
        skipWhitespace(p);
        if (!take(p, ':')) return nullptr;
      }
      JsonNode* child = json_node_parse_value(p, depth + 1);
      if (!child) return nullptr;
      child->key = key;
      child->keySize = keySize;
      // Keeping the last child makes each addition constant in time and preserves document order.
      if (last) last->next = child; else node->child = child;
      last = child;
      ++node->count;
      skipWhitespace(p);
      if (!take(p, ',')) break;
    }
    skipWhitespace(p);
    return take(p, close) ? node : nullptr;
  }
  if (startsWith(p, "true", 4) || startsWith(p, "false", 5)) {
    // One of the two literals has matched, so the first byte tells which.
    bool truth = c == 't';
    JsonNode* node = newNode(p, JsonNode::kBool);
    if (!node) return nullptr;
    node->boolean = truth ? 1 : 0;
    p->position += truth ? 4 : 5;
    return node;
  }
  if (startsWith(p, "null", 4)) {
    p->position += 4;
    return newNode(p, JsonNode::kNull);
  }
  // This test also turns away a leading plus sign, which readDecimal would accept.
  if (c != '-' && !klu::jsonDigit(c)) return nullptr;
  uint32_t start = p->position;
  while (p->position < p->length && p->position - start < kMaxNumberBytes && klu::jsonNumberByte(peek(p))) ++p->position;
  const char* first = p->text + start;
  const char* last = p->text + p->position;
  double number;
  // The whole run must convert: for 1-2 the reading stops after the 1, so the value is refused.
  if (klu::readDecimal(first, last, number) != last) return nullptr;
  JsonNode* node = newNode(p, JsonNode::kNumber);
  if (!node) return nullptr;
  node->number = number;
  return node;
}

namespace {

const JsonNode* parseDocument(const char* text, int length, Arena* arena, bool keepNul) {
  if (!text || !arena || length < 0) return nullptr;
  JsonNodeParser parser{text, static_cast<uint32_t>(length), 0, arena, keepNul, 0};
  const JsonNode* root = json_node_parse_value(&parser, 0);
  if (!root) return nullptr;
  // Whitespace may follow the root, but a second value or a stray byte fails the document.
  skipWhitespace(&parser);
  return parser.position == parser.length ? root : nullptr;
}

}  // namespace

const JsonNode* json_node_parse(const char* text, int length, Arena* arena) {
  return parseDocument(text, length, arena, false);
}

const JsonNode* json_node_parse_keeping_nul(const char* text, int length, Arena* arena) {
  return parseDocument(text, length, arena, true);
}

// Comparing sizes first keeps a key with an inner NUL from matching its shorter beginning. Of
// duplicate keys the first one wins.
const JsonNode* json_node_member(const JsonNode* object, const char* key) {
  if (!object || !key || object->type != JsonNode::kObject) return nullptr;
  const size_t n = std::strlen(key);
  for (const JsonNode* c = object->child; c; c = c->next) {
    if (c->key && c->keySize == n && std::memcmp(c->key, key, n) == 0) return c;
  }
  return nullptr;
}

const JsonNode* json_node_item(const JsonNode* array, int index) {
  if (!array || array->type != JsonNode::kArray || index < 0) return nullptr;
  const JsonNode* c = array->child;
  for (; c && index > 0; --index) c = c->next;
  return c;
}

double json_node_number(const JsonNode* object, const char* key, double fallback) {
  const JsonNode* m = json_node_member(object, key);
  return m && m->type == JsonNode::kNumber ? m->number : fallback;
}

int json_node_bool(const JsonNode* object, const char* key, int fallback) {
  const JsonNode* m = json_node_member(object, key);
  return m && m->type == JsonNode::kBool ? (m->boolean ? 1 : 0) : fallback;
}

// The text returned lies in the arena and is valid only as long as the arena's storage.
const char* json_node_string(const JsonNode* object, const char* key, const char* fallback) {
  const JsonNode* m = json_node_member(object, key);
  return m && m->type == JsonNode::kString ? m->text : fallback;
}
