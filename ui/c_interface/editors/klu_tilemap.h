/* The tilemap editor (view kind 8) for the shell: loading a map's text into
 * it, giving it the tileset picture's bytes, and taking the text back when
 * its generation moved and no gesture is under way (klu_view_generation,
 * klu_view_editing and klu_view_canvas_command serve it too). */
#ifndef KELTO_KLU_TILEMAP_H
#define KELTO_KLU_TILEMAP_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* Loads the .tilemap text; 1 when it was a map, else the editor shows a
 * blank 16 x 16 map and gives 0. A null json: the pane has no map, and shows
 * its empty state with New Tilemap… (0). The tileset picture is forgotten
 * until the shell gives it again. */
int klu_view_tilemap_load(KLUView* view, const char* json, int length);
/* The name of the picture the map uses as its tileset, "" when none; valid
 * until the map changes. */
const char* klu_view_tilemap_image(KLUView* view);
/* The tileset picture's PNG bytes; 1 when they decoded. */
int klu_view_tilemap_set_image(KLUView* view, const uint8_t* png, int size);
/* The .tilemap text; whole or nothing. */
unsigned klu_view_tilemap_json(KLUView* view, char* buffer, int size);

KLU_EXTERN_C_END

#endif
