#include "shells/desktop/undo_key.h"

#include "ui/c_interface/klu_chrome.h"

namespace klshell {

KLUEvent undoKeyEvent(bool redo) {
  KLUEvent e{};
  e.type = klu::kEventKeyDown;
  e.keyCode = klu::kKeyCharacter;
  e.character = 'z';
  e.modifiers = klu::kModPrimary | (redo ? klu::kModShift : 0u);
  return e;
}

int sendUndoKey(KLUChrome* chrome, bool redo) {
  if (!chrome) return 0;
  const KLUEvent e = undoKeyEvent(redo);
  return klu_chrome_event(chrome, &e);
}

}  // namespace klshell
