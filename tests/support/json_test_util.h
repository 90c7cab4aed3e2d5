// Helpers of the JSON tests: value comparison that ignores an object's kept
// source text, generated documents and a way to ask python3's json module
// about a text.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "support/json/json_node.h"
#include "support/json/json_tree.h"
#include "support/json/json_value.h"
#include "support/json/json_writer.h"

namespace json_test {

// Same type and content, members and items in order; numbers compare with ==.
bool sameValue(const JsonValue& a, const JsonValue& b);
// The value with every object's members stably sorted as a sorted writer
// orders them (natural or byte order).
JsonValue sortedMembers(const JsonValue& value, bool natural);
bool sameNode(const JsonNode* a, const JsonNode* b);

// The writer's text; frees its storage through its allocator.
std::string takeText(JsonWriter& writer);
// The node written compactly by the node writer.
std::string nodeText(const JsonNode* node);

// A document of strings (with escapes, controls and non-ASCII), numbers of
// every scale, literals and nesting up to `maxDepth`.
JsonValue generatedValue(std::mt19937& random, int maxDepth);
std::string randomBytes(std::mt19937& random, size_t length, const std::string& alphabet);

std::string bytesText(const std::string& bytes);  // printable form for messages

// Arrays nested `levels` deep, "[[[]]]" for 3.
inline std::string nestedArrays(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

struct PythonRun {
  bool available = false;
  int status = -1;
  std::string output;
};
// Runs python3 on `script` with `input` as the file named by sys.argv[1].
PythonRun runPython(const std::string& script, const std::string& input);

}  // namespace json_test
