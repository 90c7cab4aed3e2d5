/*
 * Implements the shared helpers of the JSON tests: deep comparison of values and nodes, generation
 * of random documents, printable forms of raw bytes and a python3 runner. The comparisons and the
 * generator recurse through nested containers. Random helpers take the caller's engine and advance
 * it, so the sequence of calls decides what is generated.
 */
#include "json_test_util.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "support/json/json_pretty.h"

// Builds without the test targets' definitions (a fuzzer) have no python3.
#ifndef KELTO_PYTHON3
#define KELTO_PYTHON3 ""
#endif

namespace json_test {

// Because numbers use ==, 0.0 and -0.0 count as the same, and a value holding NaN differs even
// from itself.
bool sameValue(const JsonValue& a, const JsonValue& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case JsonValue::kBool: return a.boolean == b.boolean;
    case JsonValue::kNumber: return a.number == b.number;
    case JsonValue::kString: return a.text == b.text;
    case JsonValue::kArray:
      if (a.items.size() != b.items.size()) return false;
      for (size_t i = 0; i < a.items.size(); ++i) {
        if (!sameValue(a.items[i], b.items[i])) return false;
      }
      return true;
    case JsonValue::kObject:
      if (a.members.size() != b.members.size()) return false;
      for (size_t i = 0; i < a.members.size(); ++i) {
        if (a.members[i].key != b.members[i].key || !sameValue(a.members[i].value, b.members[i].value)) return false;
      }
      return true;
    default: return true;
  }
}

JsonValue sortedMembers(const JsonValue& value, bool natural) {
  JsonValue out = value;
  // An object's kept source text would still show the old member order, so it is cleared; a
  // string's text is its content and stays.
  out.text = value.type == JsonValue::kObject ? std::string() : value.text;
  for (JsonValue& item : out.items) item = sortedMembers(item, natural);
  for (JsonMember& m : out.members) m.value = sortedMembers(m.value, natural);
  // Nested values are sorted before this step. The sort must be stable, because members with equal
  // keys have to keep their relative order.
  std::stable_sort(out.members.begin(), out.members.end(), [&](const JsonMember& x, const JsonMember& y) {
    return natural ? klu::naturalKeyLess(x.key, y.key) : x.key.compare(y.key) < 0;
  });
  return out;
}

bool sameNode(const JsonNode* a, const JsonNode* b) {
  // Two null nodes are the same; a null and a real node are not.
  if (!a || !b) return a == b;
  if (a->type != b->type || a->count != b->count) return false;
  // Either both nodes have a key or neither does, which lets the strcmp below test one pointer
  // only.
  if ((a->key == nullptr) != (b->key == nullptr)) return false;
  if (a->key && std::strcmp(a->key, b->key) != 0) return false;
  switch (a->type) {
    case JsonNode::kBool: return a->boolean == b->boolean;
    case JsonNode::kNumber: return a->number == b->number;
    // The comparison ends at the first NUL, so bytes after an embedded one are not looked at.
    case JsonNode::kString: return std::strcmp(a->text, b->text) == 0;
    case JsonNode::kArray:
    case JsonNode::kObject: {
      const JsonNode* x = a->child;
      const JsonNode* y = b->child;
      for (; x && y; x = x->next, y = y->next) {
        if (!sameNode(x, y)) return false;
      }
      // Both lists must run out together, which also catches a list whose length disagrees with
      // its count.
      return x == nullptr && y == nullptr;
    }
    default: return true;
  }
}

std::string takeText(JsonWriter& writer) {
  // The text is copied with its length before the buffer is freed, so embedded NULs survive and no
  // finish call is needed. A writer that never got storage gives an empty string.
  std::string text(writer.data ? writer.data : "", writer.length);
  const Allocator* a = allocatorOrDefault(writer.allocator);
  // The allocator is given the capacity, which is the size of the block, not the length of the
  // text.
  if (writer.data) a->free(a->userData, writer.data, writer.capacity);
  // Clearing the fields keeps a second call from freeing the block again.
  writer.data = nullptr;
  writer.length = writer.capacity = 0;
  return text;
}

std::string nodeText(const JsonNode* node) {
  JsonWriter w;
  json_writer_node(&w, node);
  return takeText(w);
}

// The alphabet must not be empty: size() - 1 would wrap round and the pick would index out of
// range.
std::string randomBytes(std::mt19937& random, size_t length, const std::string& alphabet) {
  std::string out;
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  for (size_t i = 0; i < length; ++i) out += alphabet[pick(random)];
  return out;
}

namespace {

std::string generatedText(std::mt19937& random) {
  // The multi-byte characters are whole pieces, so joining them in any order gives valid UTF-8.
  // The NUL piece needs its explicit length.
  static const std::string pieces[] = {"a", "Z", "0", "9", " ", "\"", "\\", "/", "\t", "\n", "\r", "\b", "\f",
                                       std::string("\x01", 1), std::string("\0", 1), "\x1f", "\x7f",
                                       "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD", "key", "x10"};
  std::uniform_int_distribution<int> length(0, 12);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  std::string out;
  for (int n = length(random); n > 0; --n) out += pieces[pick(random)];
  return out;
}

double generatedNumber(std::mt19937& random) {
  std::uniform_int_distribution<int> kind(0, 7);
  switch (kind(random)) {
    case 0: return std::uniform_int_distribution<int>(-1000, 1000)(random);
    case 1: return std::uniform_real_distribution<double>(-1, 1)(random);
    case 2: return std::uniform_real_distribution<double>(-1e300, 1e300)(random);
    case 3: return std::uniform_real_distribution<double>(0, 1e-300)(random) * 1e-8;  // subnormal
    case 4: return static_cast<double>(std::uniform_int_distribution<int64_t>(-(int64_t{1} << 53), int64_t{1} << 53)(random));
    // This range straddles 2^53, about 9.007e15, where formatShortestDouble switches to an
    // exponent.
    case 5: return std::uniform_real_distribution<double>(1e14, 1e16)(random);
    case 6: return -0.0;
    default: {
      uint64_t bits = std::uniform_int_distribution<uint64_t>()(random);
      double x;
      // Random bits reach every exponent, but also infinities and NaN; those are swapped for 0.5
      // because they have no JSON text that reads back the same.
      std::memcpy(&x, &bits, sizeof x);
      return std::isfinite(x) ? x : 0.5;
    }
  }
}

}  // namespace

JsonValue generatedValue(std::mt19937& random, int maxDepth) {
  // At depth 0 only kinds 0 to 3 remain, the ones without children, which ends the recursion.
  std::uniform_int_distribution<int> kind(0, maxDepth > 0 ? 6 : 3);
  switch (kind(random)) {
    case 0: return JsonValue();
    case 1: return JsonValue(std::uniform_int_distribution<int>(0, 1)(random) == 1);
    case 2: return JsonValue(generatedNumber(random));
    case 3: return JsonValue(generatedText(random));
    case 4:
    case 5: {
      JsonValue array;
      array.type = JsonValue::kArray;
      for (int n = std::uniform_int_distribution<int>(0, 5)(random); n > 0; --n) {
        array.items.push_back(generatedValue(random, maxDepth - 1));
      }
      return array;
    }
    default: {
      JsonValue object = JsonValue::makeObject();
      for (int n = std::uniform_int_distribution<int>(0, 5)(random); n > 0; --n) {
        // The braces fix the order of evaluation, so the key is drawn before the value. Keys may
        // repeat within one object.
        object.members.push_back({generatedText(random), generatedValue(random, maxDepth - 1)});
      }
      return object;
    }
  }
}

std::string bytesText(const std::string& bytes) {
  std::string out;
  // Reading the bytes as unsigned keeps those above 0x7F from turning negative and printing as
  // FFFFFFxx.
  for (unsigned char c : bytes) {
    // A backslash is written as \x5C, so a real one cannot be mistaken for the start of an escape.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

PythonRun runPython(const std::string& script, const std::string& input) {
  PythonRun run;
  std::string python = KELTO_PYTHON3;
  // With no interpreter configured, available stays false and callers can tell this from a failed
  // run.
  if (python.empty()) return run;
  run.available = true;
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, and the counter separates calls within
  // one program.
  auto dir = std::filesystem::temp_directory_path() /
             ("kelto-json-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  auto scriptPath = dir / "check.py";
  auto inputPath = dir / "input.json";
  // The temporary streams close at the end of their statements, so both files are complete before
  // python3 starts.
  std::ofstream(scriptPath, std::ios::binary) << script;
  std::ofstream(inputPath, std::ios::binary) << input;
  // Errors are merged into the output, so a Python traceback ends up in run.output.
  std::string command = python + " " + scriptPath.string() + " " + inputPath.string() + " 2>&1";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    // This is the wait status from pclose, 0 when the script succeeds. It stays -1 if the pipe
    // could not be opened.
    run.status = pclose(pipe);
  }
  std::filesystem::remove_all(dir);
  return run;
}

}  // namespace json_test
