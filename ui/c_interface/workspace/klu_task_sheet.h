/* The drawn dialog (view kind 83) a shell shows over a window in place of a
 * system dialog: what it says and offers, its progress bar, and the button
 * the person pressed with the check box's state. Each does nothing (getters
 * give 0) for a view of another kind. */
#ifndef KELTO_KLU_TASK_SHEET_H
#define KELTO_KLU_TASK_SHEET_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

typedef struct KLUTaskSheetSpec {
  int icon; /* 0 none, 1 information, 2 warning, 3 error */
  const char* title;
  const char* instruction;
  const char* content;
  const char* expanded; /* null or "": no area to open */
  const char* expandLabel;
  const char* collapseLabel;
  int startExpanded;
  const char* verification; /* null or "": no check box */
  int checked;
  int cancellable; /* Escape answers 2 */
  int bar;         /* 0 none, 1 determinate, 2 moving (no known end) */
  int buttonCount;
  const int* buttonIds;          /* the first is the default */
  const char* const* buttonLabels;
} KLUTaskSheetSpec;

void klu_task_sheet_set(KLUView* view, const KLUTaskSheetSpec* spec);
/* The determinate bar's fill, 0 to 1000. */
void klu_task_sheet_set_progress(KLUView* view, int permille);
/* Answers as if that button were pressed. */
void klu_task_sheet_press(KLUView* view, int button);
/* The pressed button's id; 0 while the sheet waits. */
int klu_task_sheet_answer(KLUView* view);
int klu_task_sheet_checked(KLUView* view);

KLU_EXTERN_C_END

#endif
