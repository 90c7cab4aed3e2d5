// The asset uses search over an arbitrary script: the bytes before the first
// NUL are the asset file's path, the rest the script. Every use names a line
// of the script, holds that line trimmed, and the search ends. The call
// context at the end of every span stays within the text and the call.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "ui/code/assets/asset_uses.h"
#include "ui/code/assist/code_context.h"
#include "ui/code/assets/asset_refs.h"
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
  for (int32_t l = 0; l < lines.lineCount(); ++l)
    for (const klu::code::HighlightSpan& span : buffer.highlights[size_t(l)].spans) {
      const klu::code::TextPos at{l, span.end};
      const klu::code::CodeContext c = klu::code::contextAt(buffer, at);
      if (!c.inCall) {
        if (!c.callee.empty() || c.argumentIndex || c.nested) abort();
        continue;
      }
      if (c.callee.empty() || c.openParen.line > l || l - c.openParen.line > 49) abort();
      if (c.positionalIndex > c.argumentIndex) abort();
      if (c.calleeObject.empty() ? c.calleeName != c.callee : c.calleeObject + "." + c.calleeName != c.callee) abort();
      if (c.replaceStart.line != l || c.replaceEnd.line != l || c.replaceStart.column > c.replaceEnd.column) abort();
      if (c.prefix.size() > size_t(span.end)) abort();
    }
  int32_t previous = -1;
  for (const klu::code::AssetUse& use : klu::code::findAssetUses(files, path)) {
    if (use.module != "main" || use.line <= previous || size_t(use.line) >= lines.lines().size()) abort();
    const std::string& line = lines.lines()[size_t(use.line)];
    if (use.text.empty() || line.find(use.text) == std::string::npos) abort();
    previous = use.line;
  }
  return 0;
}
