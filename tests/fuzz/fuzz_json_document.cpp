// The arena JSON document reader (json_node_parse) on arbitrary bytes, then
// its compact writer and a second parse of the written text: that parse
// must succeed, give the same document and write the same text again.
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

std::string writtenText(const JsonNode* node) {
  JsonWriter writer;
  json_writer_node(&writer, node);
  return json_test::takeText(writer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  Arena arena(0x1000);
  const JsonNode* node =
      json_node_parse(reinterpret_cast<const char*>(data), static_cast<int>(size), &arena);
  if (!node) return 0;
  const std::string text = writtenText(node);
  if (!klu::isValidUtf8(text)) abort();
  const JsonNode* again = json_node_parse(text.data(), static_cast<int>(text.size()), &arena);
  if (!again) abort();
  if (!json_test::sameNode(node, again)) abort();
  if (writtenText(again) != text) abort();
  return 0;
}
