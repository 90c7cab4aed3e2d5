/* The home views' entries: the shell fills the home's lists, covers and
 * starters, tells the view its platform, opens its New Project and save
 * sheets, and takes what the person asked for as a queue of events. Every
 * entry acts only on a home view (kinds 50 and 51) and does nothing with a
 * null handle. */
#ifndef KELTO_KLU_HOME_VIEW_H
#define KELTO_KLU_HOME_VIEW_H

#include <stdint.h>

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* A row of a home list: its id (required), title (null: the id), detail and
 * category texts, and its item flags. */
typedef struct KLUHomeItem {
  const char* id;
  const char* title;
  const char* detail;
  const char* category;
  int32_t value;
} KLUHomeItem;

/* One request of the home for the shell; the texts stay the view's until
 * the next call of klu_home_next_event. */
typedef struct KLUHomeEvent {
  int32_t kind;
  int32_t value;
  const char* text;
  const char* text2;
} KLUHomeEvent;

/* List 0 projects, 1 games, 2 snippets, 3 starters; above 3 ignored. */
void klu_home_clear_list(KLUView* view, int list);
/* Replaces the row of that id or appends one; a null record or id does nothing. */
void klu_home_put_item(KLUView* view, int list, const KLUHomeItem* item);
/* The row's cover from PNG bytes; nothing when no row has the id. */
void klu_home_set_item_picture(KLUView* view, int list, const char* id, const uint8_t* png, unsigned size);
/* Reads the starters catalogue; the number of starters, 0 (old starters kept) when unreadable. */
int klu_home_set_starters(KLUView* view, const char* json, unsigned length);
/* 0 mac, 1 Windows, 2 iPad, 3 web. */
void klu_home_set_platform(KLUView* view, int platform);
/* Which built-in What's New entries the view shows: those of platform 0 to 3
 * (as klu_home_set_platform numbers them); until it is set, the view's platform's. */
void klu_home_set_whats_new_mode(KLUView* view, int mode);
/* 1 while the home shows its What's New panel uncovered. */
int klu_home_whats_new_shown(KLUView* view);
void klu_home_new_project(KLUView* view);
/* Null texts count as empty. */
void klu_home_open_save_sheet(KLUView* view, const char* name, const char* folder);
void klu_home_set_save_options(KLUView* view, int folderAllowed, int asFolder);
/* 1 with the oldest event in `out`, 0 when none or `out` is null. */
int klu_home_next_event(KLUView* view, KLUHomeEvent* out);

KLU_EXTERN_C_END

#endif
