/* The help files for a shell: it hands over every file below its help
 * folder once, with paths relative to that folder, and sets the help
 * language; the core keeps, parses and searches them. */
#ifndef KELTO_KLU_HELP_H
#define KELTO_KLU_HELP_H

#include <stdint.h>

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* Stores a copy of the bytes under the path; null bytes remove the file. A null path is ignored. */
void klu_help_add_file(const char* path, const uint8_t* bytes, uint32_t size);
void klu_help_clear(void);
int klu_help_file_count(void);
/* Moved by every change of the files or the language. */
int klu_help_generation(void);
/* Any language code; codes the help has no pages for read English. */
void klu_help_set_language(const char* code);

KLU_EXTERN_C_END

#endif
