// The asset uses search over an arbitrary script: the bytes before the first
// NUL are the asset file's path, the rest the script. Every use names a line
// of the script, holds that line trimmed, and the search ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "ui/code/asset_uses.h"
#include "ui/code/string_literal.h"
#include "ui/code/text_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [path, script] = kelto_fuzz::twoTexts(data, size);
  std::string value;
  if (klu::code::decodePlainString(script, value) && value.find('\\') != std::string::npos) abort();
  klu::game::FileMap files;
  files["main.py"].assign(script.begin(), script.end());
  // The search reads the script as the code view holds it: characters only.
  klu::code::TextBuffer buffer;
  buffer.setText(script);
  const klu::code::TextLines& lines = buffer.lines;
  int32_t previous = -1;
  for (const klu::code::AssetUse& use : klu::code::findAssetUses(files, path)) {
    if (use.module != "main" || use.line <= previous || size_t(use.line) >= lines.lines().size()) abort();
    const std::string& line = lines.lines()[size_t(use.line)];
    if (use.text.empty() || line.find(use.text) == std::string::npos) abort();
    previous = use.line;
  }
  return 0;
}
