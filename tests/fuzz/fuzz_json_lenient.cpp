// The lenient JSON reader (klu::parseJson) on arbitrary bytes, then the
// compact writer and a second read of its text: that read must succeed,
// give the same value and write the same text again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "json_test_util.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  JsonValue value;
  if (!klu::parseJson(reinterpret_cast<const char*>(data), size, value)) return 0;
  const std::string text = klu::toJsonText(value);
  if (!klu::isValidUtf8(text)) abort();
  JsonValue again;
  if (!klu::parseJson(text.data(), text.size(), again)) abort();
  if (!json_test::sameValue(value, again)) abort();
  if (klu::toJsonText(again) != text) abort();
  return 0;
}
