// The code view driven by arbitrary input: the bytes before the first NUL
// are the script's text (and a signature to parse), the rest a run of keys,
// typed texts, pointer presses and frames. The caret and every problem stay
// inside the text, and a frame never fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/code/api_signature.h"
#include "ui/code/code_view.h"

namespace {

void check(const klu::code::CodeView& v) {
  const klu::code::TextLines& lines = v.buffer.lines;
  if (lines.clampPosition(v.buffer.caret) != v.buffer.caret) abort();
  for (const klu::code::Problem& p : v.problems)
    if (lines.clampPosition(p.start) != p.start || lines.clampPosition(p.end) != p.end) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t nul = input.find('\0');
  const std::string_view text = input.substr(0, nul);
  std::string_view rest = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

  klu::code::ApiDoc doc;
  if (klu::code::parseSignature(text, doc)) {
    klu::code::signatureText(doc, 0);
    klu::code::paramIndexForArgument(doc, 1, "x");
  }

  klu::code::CodeView view;
  view.attach(1, nullptr);
  view.setSize(400, 300);
  view.setFocused(true);
  view.setText(text);
  double time = 0;
  view.frame(time);
  check(view);
  while (!rest.empty()) {
    const uint8_t op = uint8_t(rest[0]);
    rest.remove_prefix(1);
    const uint8_t arg = rest.empty() ? 0 : uint8_t(rest[0]);
    if (!rest.empty()) rest.remove_prefix(1);
    switch (op % 6) {
      case 0: {
        KLUEvent e{};
        e.type = klu::kEventKeyDown;
        e.keyCode = arg % 16;
        e.character = 'a' + arg % 26;
        e.modifiers = (arg >> 4) & 15;
        view.onInput(&e);
        break;
      }
      case 1: {
        const size_t n = std::min<size_t>(arg % 8, rest.size());
        view.insertText(rest.data(), unsigned(n));
        rest.remove_prefix(n);
        break;
      }
      case 2: view.editAction(arg % 16); break;
      case 3: {
        KLUEvent e{};
        e.type = arg & 1 ? klu::kEventPointerUp : klu::kEventPointerDown;
        e.x = float(arg);
        e.y = float(arg * 3 % 300);
        e.clickCount = 1 + arg % 3;
        view.onInput(&e);
        break;
      }
      case 4: time += 0.3; view.frame(time); break;
      case 5: view.replaceText(std::string(text.substr(0, arg % (text.size() + 1)))); break;
    }
    check(view);
  }
  view.frame(time + 1);
  check(view);
  return 0;
}
