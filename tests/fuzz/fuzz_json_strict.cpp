// The strict JSON reader (klu::JsonReader::valueAt, only whitespace after
// the value) on arbitrary bytes, then the sorted pretty writer in both key
// orders and a second read of its text: that read must succeed, give the
// same value with sorted members and write the same text again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "json_test_util.h"
#include "support/json/json_pretty.h"
#include "support/json/json_reader.h"
#include "support/text/utf8.h"

namespace {

bool readWhole(const char* text, size_t size, JsonValue& out) {
  klu::JsonReader reader;
  reader.cursor = text;
  reader.end = text + size;
  if (!reader.valueAt(out, 0)) return false;
  while (reader.cursor != reader.end && (*reader.cursor == ' ' || *reader.cursor == '\t' ||
                                         *reader.cursor == '\n' || *reader.cursor == '\r')) {
    ++reader.cursor;
  }
  return reader.cursor == reader.end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  JsonValue value;
  if (!readWhole(reinterpret_cast<const char*>(data), size, value)) return 0;
  for (bool natural : {true, false}) {
    const std::string text = klu::toJsonPretty(value, natural);
    if (!klu::isValidUtf8(text)) abort();
    JsonValue again;
    if (!readWhole(text.data(), text.size(), again)) abort();
    if (!json_test::sameValue(json_test::sortedMembers(value, natural), again)) abort();
    if (klu::toJsonPretty(again, natural) != text) abort();
  }
  return 0;
}
