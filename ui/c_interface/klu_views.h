/* The views a shell shows (panes, sheets, the home screen, a settings
 * window) through KLUView handles: making and destroying them, their size,
 * look and focus, their frame record, text input and menu answers, their
 * accessibility nodes and the generic edit actions. The functions that take
 * `void* either` accept a KLUView* or a KLUChrome*. */
#ifndef KELTO_KLU_VIEWS_H
#define KELTO_KLU_VIEWS_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* Null for a kind the core has no view for. */
KLUView* klu_view_create(int kind, const KLUPlatform* platform);
/* Frees an owning handle and its view; a pane handle of the chrome stays. */
void klu_view_destroy(KLUView* view);
void klu_view_resize(KLUView* view, float width, float height);
void klu_view_set_system_dark(KLUView* view, int dark);
void klu_view_set_touch(KLUView* view, int touch);
/* 0 mac, 1 windows, 2 ipad, 3 web. */
void klu_view_set_platform(KLUView* view, unsigned platform);
void klu_view_set_sheet(KLUView* view, int sheet);
float klu_view_sheet_height(KLUView* view);
void klu_view_set_focused(KLUView* view, int focused);
unsigned klu_view_id(KLUView* view);
/* A number of the view behind the handle, never given to another view: a
 * handle whose view was replaced reports a new one; 0 without a view. */
unsigned klu_view_serial(KLUView* view);
int klu_view_needs_frame(KLUView* view);
/* The view's until its next frame. */
const KLUFrame* klu_view_frame(KLUView* view, double now);
/* Hands one input event to the view; 1 when the view used it. */
int klu_view_event(KLUView* view, const KLUEvent* event);
void klu_view_menu_done(KLUView* view, int requestId, int value);
void klu_view_text_input_done(KLUView* view, int requestId, const char* text, int how);
/* The live text of the shell's field for the view's open text-input request,
 * sent whole after each change: it goes to the field being edited. */
void klu_view_text_input_changed(KLUView* view, const char* text, unsigned length);
/* Never null: a view without a focused field gives an all-zero record. */
const KLUTextState* klu_view_text_state(KLUView* view);
void klu_view_insert_text(KLUView* view, const char* utf8, unsigned length);
void klu_view_set_composition(KLUView* view, const char* utf8, unsigned length, int start, int end);
void klu_view_end_composition(KLUView* view);
void klu_view_set_selection(KLUView* view, unsigned start, unsigned end);
/* `length` -1 reads to the end; returns the full length. */
unsigned klu_view_text_range(KLUView* view, int start, int length, char* buffer, unsigned size);
int klu_view_access_build(KLUView* view);
int klu_view_access_count(void* either);
int klu_view_access_node(void* either, unsigned index, KLUAccessNode* out);
int klu_view_access_find(KLUView* view, int nodeId);
int klu_view_access_focus(KLUView* view);
int klu_view_access_act(void* either, int nodeId, unsigned action);
/* Whole lines while they fit, then a NUL; returns the full length. */
int klu_view_access_text(KLUView* view, char* buffer, int size);
/* 0 undo, 1 redo, 2 cut, 3 select all, 4 find, 11 completions, 12 jump to
 * symbol, 13 jump to definition, 14 parameters, 15 picker. */
int klu_view_edit_action(KLUView* view, int action);
/* Bit 0 can undo, bit 1 can redo, further bits by view. */
int klu_view_edit_state(KLUView* view);
void klu_view_paste_text(KLUView* view, const char* text, unsigned length);
/* Find in Project views only: the query and replacement (null is empty), flags bit 0 Match Case, bit 1 Whole Words. */
void klu_view_find_set(KLUView* view, const char* query, const char* replacement, unsigned flags);
/* The matches in the project's scripts, searching again when stale; 0 for other views. */
int klu_view_find_count(KLUView* view);

/* New Asset sheets only. */
typedef struct KLUNewAssetEvent {
  int32_t kind;      /* 1 made, 2 close */
  int32_t madeCount; /* for kind 1 the files made, else 0 */
  const char* text;  /* the made asset's path; valid until the next call on this thread */
} KLUNewAssetEvent;
void klu_view_new_asset_reset(KLUView* view, const char* spec);
int klu_view_new_asset_next_request(KLUView* view, KLUNewAssetEvent* out);
const char* klu_view_new_asset_made_file(KLUView* view, unsigned index);
int klu_view_new_asset_create(KLUView* view);
int klu_view_new_asset_set_name(KLUView* view, const char* name);

KLU_EXTERN_C_END

#endif
