// The streaming JSON writer: appends compact JSON text to a byte buffer that
// grows by doubling through an Allocator. The caller writes brackets, commas
// and literals raw; keys, strings and numbers come out quoted and formatted.
#pragma once

#include <cstdint>

#include "support/allocator.h"
#include "support/json/json_node.h"

// The creator starts it with no data and an allocator (null for the default
// one) and, when done, frees `data` through that allocator with `capacity`
// as the size.
struct JsonWriter {
  char* data = nullptr;
  uint32_t length = 0;    // bytes written
  uint32_t capacity = 0;  // bytes allocated
  const Allocator* allocator = nullptr;
};

// Appends the bytes of a NUL-terminated text as they are; null writes nothing.
void json_writer_raw(JsonWriter* writer, const char* text);
// A quoted JSON string; null writes "". Text that is not UTF-8 is written
// as U+FFFD.
void json_writer_string(JsonWriter* writer, const char* text);
// Integral numbers within ±1e15 whole, others in the shortest text that
// reads back as exactly the number.
void json_writer_number(JsonWriter* writer, double number);
// A ',' unless `first`, then the quoted key and ':'.
void json_writer_key(JsonWriter* writer, const char* key, bool first);
// Stores a NUL after the text without counting it, so more may follow.
void json_writer_finish(JsonWriter* writer);

// Writes a parsed document back as compact text, members in document order.
void json_writer_node(JsonWriter* writer, const JsonNode* node);
