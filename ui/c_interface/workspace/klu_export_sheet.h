/* The Export and Share sheet (view kind 60) for its controller in the shell:
 * the mode, the progress and result of a job, the share offer and the game's
 * name. Each does nothing (getters give 0) for a view of another kind. */
#ifndef KELTO_KLU_EXPORT_SHEET_H
#define KELTO_KLU_EXPORT_SHEET_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* 0 web, 1 desktop, 2 share link (the web build while the account is on). */
void klu_export_sheet_set_mode(KLUView* view, int mode);
/* 0 idle, 1 building, 2 built (text: the file name), 3 failed (text: why),
 * 4 uploading, 5 link ready (text: the link, share mode only). */
void klu_export_sheet_set_status(KLUView* view, unsigned status, const char* text);
int klu_export_sheet_mode(KLUView* view);
void klu_export_sheet_set_share(KLUView* view, int offer);
void klu_export_sheet_set_game_name(KLUView* view, const char* name);

KLU_EXTERN_C_END

#endif
