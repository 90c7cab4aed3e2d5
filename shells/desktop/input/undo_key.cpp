/*
 * Builds the key-down event for undo or redo and hands it straight to a view, answering 0 when
 * there is none.
 */
#include "shells/desktop/input/undo_key.h"

#include "ui/c_interface/klu_views.h"

namespace klshell {

KLUEvent undoKeyEvent(bool redo) {
  KLUEvent e{};
  e.type = klu::kEventKeyDown;
  e.keyCode = klu::kKeyCharacter;
  e.character = 'z';
  e.modifiers = klu::kModPrimary | (redo ? klu::kModShift : 0u);
  return e;
}

int sendUndoKey(KLUView* view, bool redo) {
  if (!view) return 0;
  const KLUEvent e = undoKeyEvent(redo);
  return klu_view_event(view, &e);
}

}  // namespace klshell
