// Two changes of one object joined, from arbitrary bytes cut into the
// three texts at zero bytes: whatever joins is an object that joins again
// to itself, and a refusal leaves nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/json/json_join.h"
#include "support/json/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string all(reinterpret_cast<const char*>(data), size);
  const size_t first = all.find('\0');
  const size_t second = first == std::string::npos ? std::string::npos : all.find('\0', first + 1);
  if (second == std::string::npos) return 0;
  const std::string base = all.substr(0, first), ours = all.substr(first + 1, second - first - 1),
                    theirs = all.substr(second + 1);
  std::string joined;
  if (!klu::joinObjectChanges(base, ours, theirs, joined)) {
    if (!joined.empty()) std::abort();
    return 0;
  }
  JsonValue value;
  if (!klu::parseJsonWhole(joined.data(), joined.size(), value) || value.type != JsonValue::kObject) std::abort();
  std::string again;
  if (!klu::joinObjectChanges(joined, joined, joined, again) || again != joined) std::abort();
  return 0;
}
