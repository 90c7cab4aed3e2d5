// The arena JSON document reader (json_node_parse) on arbitrary bytes, then
// its compact writer and a second parse of the written text: that parse
// must succeed, give the same document and write the same text again. The
// reader that keeps escaped NULs takes every document the other takes, the
// same, and more only for an escaped NUL; each string's size ends its text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "json_test_util.h"
#include "support/arena.h"
#include "support/json/json_node.h"
#include "support/json/json_writer.h"
#include "support/text/utf8.h"

namespace {

// Every string and key ends with a NUL at its size.
bool sizesEndTexts(const JsonNode* node) {
  if (node->type == JsonNode::kString && node->text[node->size] != '\0') return false;
  if (node->key && node->key[node->keySize] != '\0') return false;
  for (const JsonNode* c = node->child; c; c = c->next)
    if (!sizesEndTexts(c)) return false;
  return true;
}

std::string writtenText(const JsonNode* node) {
  JsonWriter writer;
  json_writer_node(&writer, node);
  return json_test::takeText(writer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  Arena arena(0x1000);
  const char* bytes = reinterpret_cast<const char*>(data);
  const JsonNode* node = json_node_parse(bytes, static_cast<int>(size), &arena);
  const JsonNode* kept = json_node_parse_keeping_nul(bytes, static_cast<int>(size), &arena);
  if (kept && !sizesEndTexts(kept)) abort();
  if (node && (!kept || !json_test::sameNode(node, kept))) abort();
  if (kept && !node && std::string(bytes, size).find("\\u0000") == std::string::npos) abort();
  if (!node) return 0;
  const std::string text = writtenText(node);
  if (!klu::isValidUtf8(text)) abort();
  const JsonNode* again = json_node_parse(text.data(), static_cast<int>(text.size()), &arena);
  if (!again) abort();
  if (!json_test::sameNode(node, again)) abort();
  if (writtenText(again) != text) abort();
  return 0;
}
