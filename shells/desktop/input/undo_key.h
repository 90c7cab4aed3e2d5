// Undo and redo for the sound editor panes, which take them as keys: the
// window hands the pane's view Ctrl+Z or Ctrl+Shift+Z while such a pane has
// the focus.
#pragma once

#include "ui/c_interface/klu_handles.h"
#include "ui/view/event.h"

namespace klshell {

// Key down, the character key with 'z', primary (Ctrl) and for redo Shift.
KLUEvent undoKeyEvent(bool redo);
// What the view answers for the key (1 when it was taken). The key goes to
// the view itself: through the workspace it would come back as the command.
int sendUndoKey(KLUView* view, bool redo);

}  // namespace klshell
