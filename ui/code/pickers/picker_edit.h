// A picker's writes into the script: every choice replaces the bound text as
// one undo step with the picker's earlier ones, and Escape takes them all
// back, by that undo step when nothing else edited the script in between.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/code/text_buffer.h"

namespace klu::code {

struct PickerEdit {
  bool wrote = false;
  bool foreignEdit = false;  // the script changed by other hands between the picker's writes
  int64_t revisionAtOpen = 0;
  int64_t revisionAfterWrite = 0;
};

inline PickerEdit pickerEditAt(const TextBuffer& buffer) {
  PickerEdit e;
  e.revisionAtOpen = int64_t(buffer.revision);
  return e;
}

inline void writePickerValue(TextBuffer& buffer, PickerEdit& e, TextRange range, std::string_view text) {
  if (int64_t(buffer.revision) != (e.wrote ? e.revisionAfterWrite : e.revisionAtOpen)) e.foreignEdit = true;
  buffer.replaceWithPickerValue(range, text, e.wrote);
  e.wrote = true;
  e.revisionAfterWrite = int64_t(buffer.revision);
}

// True when the picker's own undo step took its writes back; otherwise the
// caller writes the text the picker found over what is there now.
inline bool undoPickerWrites(TextBuffer& buffer, const PickerEdit& e) {
  return !e.foreignEdit && int64_t(buffer.revision) == e.revisionAfterWrite && buffer.cancelPickerEdit();
}

}  // namespace klu::code
