// The focused field as the system's input methods see it: compositions
// (IBus or Fcitx preedit text) shown as the field's marked text with the
// input method's cursor as its selection, committed text inserted where the
// composition stood. A composition is bounded in length before it reaches
// the field, cut only between whole characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/view/text_state.h"

namespace klshell {

// The field behind the store. Positions count UTF-16 units, texts are UTF-8.
class TextFieldClient {
 public:
  virtual ~TextFieldClient() = default;
  // All zeros without a focused field.
  virtual KLUTextState state() = 0;
  // Commits text at the selection.
  virtual void insertText(std::string_view text) = 0;
  // Makes `text` the marked text (replacing the current marked text, or the
  // selection when there is none), with a selection inside it.
  virtual void setComposition(std::string_view text, int32_t selectionStart, int32_t selectionLength) = 0;
  // The marked text becomes ordinary text where it stands.
  virtual void endComposition() = 0;
};

// The longest composition handed to a field, in UTF-16 units.
constexpr int32_t kMaxCompositionUnits = 512;

// The longest prefix of `text` of at most maxUnits UTF-16 units that ends
// between two grapheme clusters (so never inside a surrogate pair, a
// combining sequence or a joined emoji).
std::string_view boundComposition(std::string_view text, int32_t maxUnits);

class TextStore {
 public:
  explicit TextStore(TextFieldClient* client) : client_(client) {}

  // The input method's whole composition, with its cursor and selection in
  // code points; an empty text cancels the composition.
  void editing(std::string_view text, int32_t cursor, int32_t selected);
  // Text the input method committed, or a typed character.
  void input(std::string_view text);
  // Ends a composition the input method left open (focus moved away).
  void endComposition();
  // Whether a composition from the input method is open.
  bool composing() const { return composing_; }

 private:
  TextFieldClient* client_;
  bool composing_ = false;
};

}  // namespace klshell
