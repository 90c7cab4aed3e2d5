/* The project settings views (kinds 41 project settings, 42 asset packs and
 * 44 mechanics) for the shell: the settings text in and out, the project's
 * scripts and name, the view's request queue (1 asks to close the sheet)
 * and the mechanics and packs commands. Each function gives its null
 * result for a null handle or a view of another kind. The settings
 * generation and the editing flag are klu_view_generation and
 * klu_view_editing (klu_sprite.h); undo and redo are klu_view_edit_action
 * and klu_view_edit_state (klu_views.h); klu_view_set_settings_text
 * (klu_code_view.h) serves these views too. */
#ifndef KELTO_KLU_PROJECT_SETTINGS_H
#define KELTO_KLU_PROJECT_SETTINGS_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* The settings as settings.keltoproj text; copied whole or not at all, the
 * full length returned (a null buffer asks for it). */
unsigned klu_view_settings_text(KLUView* view, char* buffer, unsigned size);
/* The project's scripts the entry script menu offers, one a line; empty
 * lines are skipped. */
void klu_view_settings_set_files(KLUView* view, const char* lines);
/* Null counts as "". */
void klu_view_settings_set_project_name(KLUView* view, const char* name);
/* The oldest queued request, taken from the queue; 0 when there is none. */
int klu_view_settings_next_request(KLUView* view);
/* "remove:" and a mechanic's id asks to remove it, a registered mechanic's
 * id opens its page, anything else shows the mechanics browser. */
void klu_view_settings_mechanic_command(KLUView* view, const char* text);
/* "remove:" and a pack's id takes that pack out of the project's settings, a
 * registered pack's id adds it, anything else shows the packs page. */
void klu_view_settings_pack_command(KLUView* view, const char* text);

KLU_EXTERN_C_END

#endif
