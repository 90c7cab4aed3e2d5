// The editors' side of the project session over the UI core's own views:
// each call goes through the klu_* functions of the view's kind, so what the
// session loads and flushes is what the person sees in the panes.
#pragma once

#include "shells/desktop/session/session_documents.h"

namespace klshell {

// One shared object: it keeps nothing of its own, every answer comes from the views.
DocumentViews& coreDocumentViews();

}  // namespace klshell
