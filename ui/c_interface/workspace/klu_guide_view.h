/* The Guide pane's progress for a shell: read it to store it per project,
 * and give it back when the project's Guide pane appears. */
#ifndef KELTO_KLU_GUIDE_VIEW_H
#define KELTO_KLU_GUIDE_VIEW_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* The progress record of a Guide view ("" for any other view), copied into
 * the buffer when there is one, cut to size and always terminated; returns
 * the record's whole length. */
int klu_view_guide_progress(KLUView* view, char* buffer, int size);
/* For a Guide view: restores a record made by klu_view_guide_progress. */
void klu_view_guide_set_progress(KLUView* view, const char* json, int length);

KLU_EXTERN_C_END

#endif
