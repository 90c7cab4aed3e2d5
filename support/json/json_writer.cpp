/*
 * Turns values and whole node trees into compact JSON text in the writer's buffer. Text reaches
 * the buffer through append, which asks reserve for room first; json_writer_finish calls reserve
 * directly for its NUL. json_writer_node walks a tree depth first through the other public
 * functions and recurses once per nesting level. The writer keeps no record of nesting or earlier
 * members, so correct commas depend on what the caller passes.
 */
#include "support/json/json_writer.h"

#include <cstring>
#include <string_view>

#include "support/json/json_escape.h"
#include "support/json/json_number.h"

namespace {

// Room for `more` bytes after `length`: the capacity doubles (from 8) until
// they fit. The buffer cannot pass 4 GiB; when it would, or when the
// allocator has no memory, false and the bytes are not written.
bool reserve(JsonWriter* w, uint64_t more) {
  // Summed in 64 bits, so a length near 4 GiB cannot wrap to a small number and pass the capacity
  // test.
  uint64_t needed = uint64_t{w->length} + more;
  if (needed <= w->capacity) return true;
  if (needed > UINT32_MAX) return false;
  // With 8 bytes allocated and 21 needed, this goes 8, 16, 32.
  uint64_t grown = w->capacity ? w->capacity : 8;
  while (grown < needed) grown *= 2;
  if (grown > UINT32_MAX) grown = UINT32_MAX;
  const Allocator* a = allocatorOrDefault(w->allocator);
  auto* bigger = static_cast<char*>(a->allocate(a->userData, grown, 1));
  // The old block is still in place here, so a failed allocation leaves the text written so far
  // intact.
  if (!bigger) return false;
  if (w->length) std::memcpy(bigger, w->data, w->length);
  if (w->data) a->free(a->userData, w->data, w->capacity);
  w->data = bigger;
  w->capacity = static_cast<uint32_t>(grown);
  return true;
}

void append(JsonWriter* w, const char* bytes, size_t n) {
  if (n == 0 || !reserve(w, n)) return;
  std::memcpy(w->data + w->length, bytes, n);
  w->length += static_cast<uint32_t>(n);
}

void appendQuoted(JsonWriter* w, const char* text) {
  klu::quoteJson(text ? std::string_view(text) : std::string_view(), klu::JsonQuoteStyle::compact,
                 [&](const char* bytes, size_t n) { append(w, bytes, n); });
}

}  // namespace

void json_writer_raw(JsonWriter* writer, const char* text) {
  if (text) append(writer, text, std::strlen(text));
}

void json_writer_string(JsonWriter* writer, const char* text) { appendQuoted(writer, text); }

void json_writer_number(JsonWriter* writer, double number) {
  int64_t integer;
  // The condition runs first and fills integer, which only the whole-number branch reads.
  klu::NumberText text = klu::smallIntegral(number, integer) ? klu::integerText(integer) : klu::numberTextShortest(number);
  append(writer, text.bytes, text.size);
}

void json_writer_key(JsonWriter* writer, const char* key, bool first) {
  if (!first) append(writer, ",", 1);
  appendQuoted(writer, key);
  append(writer, ":", 1);
}

void json_writer_finish(JsonWriter* writer) {
  if (!reserve(writer, 1)) return;
  // length stays as it was, so the next append overwrites this NUL.
  writer->data[writer->length] = '\0';
}

void json_writer_node(JsonWriter* writer, const JsonNode* node) {
  switch (node->type) {
    case JsonNode::kBool:
      json_writer_raw(writer, node->boolean ? "true" : "false");
      return;
    case JsonNode::kNumber:
      json_writer_number(writer, node->number);
      return;
    case JsonNode::kString:
      json_writer_string(writer, node->text);
      return;
    case JsonNode::kArray:
    case JsonNode::kObject: {
      bool object = node->type == JsonNode::kObject;
      json_writer_raw(writer, object ? "{" : "[");
      for (const JsonNode* c = node->child; c; c = c->next) {
        if (object) {
          // The first child gets no comma; pointer identity with the list head tells which one
          // that is.
          json_writer_key(writer, c->key, c == node->child);
        } else if (c != node->child) {
          json_writer_raw(writer, ",");
        }
        json_writer_node(writer, c);
      }
      json_writer_raw(writer, object ? "}" : "]");
      return;
    }
    default:
      json_writer_raw(writer, "null");
      return;
  }
}
