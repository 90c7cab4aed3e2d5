// The text field the system's input methods reach: the focused field of a
// view of the UI core, through the core's text-input functions.
#pragma once

#include "shells/desktop/input/text_store.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

class ViewFieldClient : public TextFieldClient {
 public:
  // The view whose focused field takes text; null for none.
  void setView(KLUView* view) { view_ = view; }
  KLUView* view() const { return view_; }

  KLUTextState state() override;
  void insertText(std::string_view text) override;
  void setComposition(std::string_view text, int32_t selectionStart, int32_t selectionLength) override;
  void endComposition() override;

 private:
  KLUView* view_ = nullptr;
};

}  // namespace klshell
