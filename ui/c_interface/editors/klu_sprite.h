/* The sprite editor (view kind 7) for the shell: loading a picture's PNG
 * and .meta.json into it, taking both files back when its document
 * generation moved and no edit is under way, its numbered canvas actions,
 * the files its Export sheet makes,
 * and the pixel clipboard the pixel editors share, as PNG bytes. */
#ifndef KELTO_KLU_SPRITE_H
#define KELTO_KLU_SPRITE_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* Ends an edit in progress and loads the picture; 1 when the PNG decoded,
 * else the editor shows a blank 16 x 16 picture and gives 0. */
int klu_view_image_load(KLUView* view, const uint8_t* png, unsigned pngSize, const char* meta, unsigned metaSize);
/* The picture as PNG, encoded again only after a change; whole or nothing. */
unsigned klu_view_image_png(KLUView* view, char* buffer, unsigned size);
/* The .meta.json text; whole or nothing. */
unsigned klu_view_image_meta(KLUView* view, char* buffer, unsigned size);
// A picture file picked, dropped or pasted for the open picture: 1 when it
// decoded as PNG and was placed, 2 when the shell should decode it and call
// klu_view_image_place_pixels, 0 otherwise.
int klu_view_image_place_png(KLUView* view, const char* name, const uint8_t* bytes, int size);
// RGBA bytes the shell decoded, 1 to 4096 pixels a side: 1 when placed.
int klu_view_image_place_pixels(KLUView* view, const char* name, const uint8_t* rgba, unsigned width,
                                unsigned height);
/* Moves with every change of the sprite or font editor's document. */
int klu_view_generation(KLUView* view);
/* 1 during a stroke, a pan or a tile drag on the canvas: not the time to save. */
int klu_view_editing(KLUView* view);
/* 0 undo, 1 redo, 2 select all, 3 select none, 7 copy, 8 cut, 9 paste,
 * 19 zoom in, 20 zoom out, 21 zoom to fit, and the editor's other numbers;
 * the font editor knows 0, 1 and 19 to 21 only and gives 0 for the rest. */
int klu_view_canvas_command(KLUView* view, unsigned action);
/* Sprite, tilemap and font editors: the name of the asset being edited (null counts as ""): the export
 * sheet's title and the exported file's name start from it. */
void klu_view_set_document_name(KLUView* view, const char* name);
/* What the editor last handed over to be saved or copied (its Export
 * sheet), and the file name proposed for it; whole or nothing. */
unsigned klu_view_image_export_bytes(KLUView* view, char* buffer, unsigned size);
unsigned klu_view_image_export_name(KLUView* view, char* buffer, unsigned size);
/* The pixel clipboard as PNG, encoded at each call; 0 when it is empty. */
unsigned klu_image_clipboard_png(char* buffer, unsigned size);
/* Replaces the pixel clipboard; bytes that are not a PNG change nothing. */
void klu_image_clipboard_set_png(const uint8_t* png, int size);

KLU_EXTERN_C_END

#endif
