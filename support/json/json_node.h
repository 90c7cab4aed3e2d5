// The read-only arena JSON document: a strict reader that parses a whole
// text into JsonNodes held in an Arena, with getters by key and index. The
// caller releases the arena when done; nothing of a document is freed alone.
#pragma once

#include <cstdint>

#include "support/arena.h"

struct JsonNode {
  enum : uint8_t { kNull = 0, kBool = 1, kNumber = 2, kString = 3, kArray = 4, kObject = 5 };

  uint8_t type;
  uint8_t boolean;
  uint32_t count;    // children: items of an array, members of an object
  uint32_t size;     // the bytes of `text`, NULs the text holds counted
  uint32_t keySize;  // the bytes of `key`
  double number;
  const char* text;  // NUL-terminated UTF-8 in the arena (strings only)
  const char* key;   // the member's key; null for array items and the root
  JsonNode* child;   // first child
  JsonNode* next;    // next sibling, in document order
};

// The reading state.
struct JsonNodeParser {
  const char* text;
  uint32_t length;
  uint32_t position;  // the next byte
  Arena* arena;
  bool keepNul;           // an escaped NUL is kept inside the text
  uint32_t stringSize;    // the bytes of the string read last
};

// The root of the document, or null on a syntax error, nesting deeper than
// 65 levels, a raw control byte, a bad escape or an escaped NUL (which the
// NUL-terminated text could not hold) in a string, a number that
// does not convert whole, or anything but whitespace after the value. A
// null text or arena, or a negative length, gives null.
const JsonNode* json_node_parse(const char* text, int length, Arena* arena);
// As json_node_parse, but an escaped NUL is kept: a string's text may then
// hold NULs before its end, and its `size` (a key's `keySize`) says how long
// it is. For readers of outside messages that compare and copy by size.
const JsonNode* json_node_parse_keeping_nul(const char* text, int length, Arena* arena);

// The reader's steps, over a parser set up on the text.
JsonNode* json_node_parse_value(JsonNodeParser* parser, int depth);
// Reads the string whose opening quotation mark is at the position into the
// arena, its length into the parser's stringSize; null when it is not well formed.
const char* json_node_parse_string(JsonNodeParser* parser);
// Four hexadecimal digits at the position into `value`; false without them.
bool json_node_parse_hex4(JsonNodeParser* parser, unsigned* value);

// The getters take a node that is not null.
// The first member whose key equals `key` whole, or null (also for a non-object).
const JsonNode* json_node_member(const JsonNode* object, const char* key);
// The item at `index` from 0, or null past the end, for a negative index or a non-array.
const JsonNode* json_node_item(const JsonNode* array, int index);
// The first member of that key when it has the type asked for, else the fallback.
double json_node_number(const JsonNode* object, const char* key, double fallback);
int json_node_bool(const JsonNode* object, const char* key, int fallback);
const char* json_node_string(const JsonNode* object, const char* key, const char* fallback);
