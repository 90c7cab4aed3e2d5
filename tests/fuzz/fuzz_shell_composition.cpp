// Input-method text on arbitrary bytes: editing and commit events fed to
// the text store over the code editor's buffer. What reaches the field as
// a composition is never longer than the bound, and every cut falls
// between two characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shells/desktop/input/text_store.h"
#include "support/text/text_lines.h"
#include "ui/code/text_buffer.h"

namespace {

struct Field : klshell::TextFieldClient {
  klu::code::TextBuffer buffer;
  KLUTextState state() override {
    KLUTextState s{};
    s.focused = 1;
    s.composing = buffer.composing ? 1 : 0;
    return s;
  }
  void insertText(std::string_view text) override { buffer.insertText(text); }
  void setComposition(std::string_view text, int32_t start, int32_t length) override {
    if (klu::code::utf16Length(text) > klshell::kMaxCompositionUnits) abort();
    if (start < 0 || length < 0 || start + length > klu::code::utf16Length(text)) abort();
    buffer.setMarkedText(text, uint32_t(start), uint32_t(length));
  }
  void endComposition() override { buffer.unmarkText(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  Field field;
  klshell::TextStore store(&field);
  // Records: a kind byte, a cursor byte, a length byte, then text up to the next 0xFF.
  size_t at = 0;
  while (at + 3 <= all.size()) {
    const uint8_t kind = uint8_t(all[at]), cursor = uint8_t(all[at + 1]), selected = uint8_t(all[at + 2]);
    at += 3;
    size_t end = all.find('\xff', at);
    if (end == std::string_view::npos) end = all.size();
    std::string_view text = all.substr(at, end - at);
    at = end + 1;
    if (kind % 3 == 0) store.editing(text, int8_t(cursor) * 7, int8_t(selected));
    else if (kind % 3 == 1) store.input(text);
    else store.endComposition();
    const std::string_view bounded = klshell::boundComposition(text, int32_t(cursor) % 9);
    if (bounded.size() > text.size() || text.substr(0, bounded.size()) != bounded) abort();
    size_t step = 0;
    while (step < bounded.size()) step = klu::code::nextClusterBoundary(text, step);
    if (step != bounded.size()) abort();
  }
  store.endComposition();
  if (field.buffer.composing) abort();
  return 0;
}
