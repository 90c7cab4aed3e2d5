/*
 * Passes text-input calls on to the current view; without one, the state is all zeros and edits
 * are dropped.
 */
#include "shells/desktop/input/view_field_client.h"

#include "ui/c_interface/klu_views.h"

namespace klshell {

KLUTextState ViewFieldClient::state() {
  if (!view_) return KLUTextState{};
  const KLUTextState* s = klu_view_text_state(view_);
  return s ? *s : KLUTextState{};
}

void ViewFieldClient::insertText(std::string_view text) {
  if (view_) klu_view_insert_text(view_, text.data(), unsigned(text.size()));
}

void ViewFieldClient::setComposition(std::string_view text, int32_t selectionStart, int32_t selectionLength) {
  // The selection is passed on as start and end: start 2 with length 3 becomes 2 and 5.
  if (view_)
    klu_view_set_composition(view_, text.data(), unsigned(text.size()), selectionStart, selectionStart + selectionLength);
}

void ViewFieldClient::endComposition() {
  if (view_) klu_view_end_composition(view_);
}

}  // namespace klshell
