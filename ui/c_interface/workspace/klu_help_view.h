/* The Help pane for a shell: open a path in it and ask which path it shows. */
#ifndef KELTO_KLU_HELP_VIEW_H
#define KELTO_KLU_HELP_VIEW_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* For a Help view only: opens a page slug (with "#anchor"), "search:text",
 * "readme:", "contents" or "" (the contents); a null path counts as "". */
void klu_view_help_open(KLUView* view, const char* path);
/* The path a Help view shows ("" for the contents and for any other view);
 * valid until the next call. */
const char* klu_view_help_page(KLUView* view);

KLU_EXTERN_C_END

#endif
