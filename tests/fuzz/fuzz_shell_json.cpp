// The shell's JSON reader on arbitrary bytes (settings.json, preferences,
// catalogues), then its compact writer: a value read must write a text that
// reads again and writes the same text; the bytes are also applied as the
// app settings file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shells/desktop/base/settings_file.h"
#include "shells/desktop/base/shell_json.h"
#include "ui/c_interface/klu_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  JsonValue value;
  if (klshell::parseJson(text, size, value)) {
    std::string written = klshell::toJsonText(value);
    JsonValue again;
    if (!klshell::parseJson(written.data(), written.size(), again)) abort();
    if (klshell::toJsonText(again) != written) abort();
  }
  klshell::applySettingsJson(std::string(text, size));
  klu_settings_reset();
  return 0;
}
