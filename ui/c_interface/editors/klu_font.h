/* The font editor (view kind 9) for the shell: loading a bitmap font's
 * .font.json, atlas PNG and source font into it, taking them back when its
 * generation moved, the project's scripts it draws characters from, and a
 * font file the person picked. */
#ifndef KELTO_KLU_FONT_H
#define KELTO_KLU_FONT_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* Ends a stroke without keeping it and loads the font; any range may be
 * null or empty. 1 when the description was a JSON object. */
int klu_view_font_load(KLUView* view, const char* json, int jsonSize, const uint8_t* png, int pngSize,
                       const uint8_t* source, int sourceSize, const char* sourceName);
/* The .font.json text, the atlas as PNG and the source font's bytes
 * (0 without one); whole or nothing. */
unsigned klu_view_font_json(KLUView* view, char* buffer, unsigned size);
unsigned klu_view_font_atlas_png(KLUView* view, char* buffer, unsigned size);
unsigned klu_view_font_source(KLUView* view, char* buffer, unsigned size);
/* The source file's name when there is one, else ""; lives as long as the font. */
const char* klu_view_font_source_name(KLUView* view);
/* The source file's type, "ttf" or "otf", when there is one, else ""; lives as long as the font. */
const char* klu_view_font_source_type(KLUView* view);
/* A font file the person picked: the font editor makes its font from it. 1 when it did. */
// A font file the person picked: the font editor takes it as its source, the
// New Asset sheet for a new font; 1 when it was taken.
int klu_view_font_file(KLUView* view, const char* path, const uint8_t* bytes, int size);
int klu_view_choose_font_file(KLUView* view, const char* name, const uint8_t* bytes, int size);
/* A project script's text for the "Used in my code" characters; a null
 * text says the script is gone. */
void klu_view_set_script(KLUView* view, const char* path, const char* text, unsigned length);

KLU_EXTERN_C_END

#endif
