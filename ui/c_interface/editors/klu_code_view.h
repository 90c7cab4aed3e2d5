/* The code editor's own functions (view kind 1): its text in and out, paste,
 * caret moves, the module it is checked as, the project files and settings
 * it knows, its wake time, edit state and the answers of the system colour
 * picker. Every function gives its null result for a null handle or a view
 * of another kind. */
#ifndef KELTO_KLU_CODE_VIEW_H
#define KELTO_KLU_CODE_VIEW_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* The whole text without an undo step (a file was loaded). */
void klu_view_code_set_text(KLUView* view, const char* text, unsigned length);
/* One undoable edit of what differs (the file changed outside the editor). */
void klu_view_code_replace_text(KLUView* view, const char* text, unsigned length);
/* Lines joined with LF, cut at a character when the buffer is short; returns the full length. */
unsigned klu_view_code_text(KLUView* view, char* buffer, unsigned size);
/* The selected text in the same way. */
unsigned klu_view_code_selection(KLUView* view, char* buffer, unsigned size);
/* Inserts at the caret as one edit; while Jump to Symbol is open, into its query. */
void klu_view_code_paste(KLUView* view, const char* text, unsigned length);
/* Line from 0, column in characters; scrolled into view. */
void klu_view_code_go_to(KLUView* view, int line, int column);
/* Null means "main". */
void klu_view_code_set_module(KLUView* view, const char* name);
/* A project file changed; null bytes: it was removed. A null path does nothing. */
void klu_view_file_changed(KLUView* view, const char* path, const uint8_t* bytes, unsigned length);
/* The text of settings.keltoproj; 1 when it is one JSON value and nothing else. */
int klu_view_set_settings_text(KLUView* view, const char* text, unsigned length);
/* The time the view next needs a frame without input; 0 when none. */
double klu_view_code_wake_time(KLUView* view);
/* Moves with every change of the text, the view's own edits and undo alike; 0 for another view. */
unsigned klu_view_code_revision(KLUView* view);
/* 1 undo, 2 redo, 4 selection, 8 find bar, 16 select mode, 32 in a call, 64 picker open. */
int klu_view_code_state(KLUView* view);
/* The shell's colour dialog's answer to the view's request of kind 19 (rgba: red
   in the top byte; flags bit 0: the alpha byte counts). 1 when the literal was written. */
int klu_view_code_color_chosen(KLUView* view, int requestId, unsigned rgba, int flags);
void klu_view_code_color_cancelled(KLUView* view, int requestId);
/* Whether the shell can show a colour dialog; the colour picker offers "Custom…" then. */
void klu_set_colour_dialog_available(int available);

KLU_EXTERN_C_END

#endif
