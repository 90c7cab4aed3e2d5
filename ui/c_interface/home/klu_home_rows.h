/* The home lists under the names the shell's home library uses: rows with a
 * subtitle and a detail text, their covers, and the save sheet's keep-as
 * choice. Each entry is the home view entry of the same meaning in
 * klu_home_view.h; all act only on a home view (kinds 50 and 51). */
#ifndef KELTO_KLU_HOME_ROWS_H
#define KELTO_KLU_HOME_ROWS_H

#include <stdint.h>

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* A row of list 0 to 3: id required, title null shows the id, a detail (a
 * snippet's category); flags for list 0 only (1 projects folder, 2 recent,
 * 4 missing, 8 unsaved, 32 unsaved with changes). Null texts count as empty. */
typedef struct KLUHomeRow {
  const char* id;
  const char* title;
  const char* subtitle;
  const char* detail;
  uint32_t flags;
} KLUHomeRow;

void klu_home_clear_rows(KLUView* view, int list);
/* Replaces the texts and flags of the row with that id (its cover stays) or appends the row. */
void klu_home_add_row(KLUView* view, int list, const KLUHomeRow* row);
/* The first row with that id gets the picture, cropped to 16:9; a negative size counts as none. */
void klu_home_set_cover(KLUView* view, int list, const char* id, const uint8_t* png, int size);
/* Whether the save sheet offers to keep the project as a folder, and whether that starts chosen. */
void klu_home_set_save_choice(KLUView* view, int offerFolder, int asFolder);

/* The same list operations under the home model's own names. */
void klu_home_clear_items(KLUView* view, int list);
void klu_home_set_item_cover(KLUView* view, int list, const char* id, const uint8_t* png, unsigned size);

KLU_EXTERN_C_END

#endif
