// Undo and redo for the sound editor panes, which take them as keys: the
// window hands the chrome Ctrl+Z or Ctrl+Shift+Z while such a pane has the
// focus.
#pragma once

#include "ui/c_interface/klu_handles.h"
#include "ui/view/event.h"

namespace klshell {

// Key down, the character key with 'z', primary (Ctrl) and for redo Shift.
KLUEvent undoKeyEvent(bool redo);
// What the chrome answers for the key (1 when it was taken).
int sendUndoKey(KLUChrome* chrome, bool redo);

}  // namespace klshell
