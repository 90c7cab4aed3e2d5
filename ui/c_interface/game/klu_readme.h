/* The project's Read Me for a shell: the path of README.md, or of its
 * variant for the UI language, at the top of the project. */
#ifndef KELTO_KLU_README_H
#define KELTO_KLU_README_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* Copies the path into the buffer when there is one (cut to it, always
 * terminated); returns the path's length, 0 when the project has no Read Me. */
int klu_game_readme(KLUGame* game, char* buffer, unsigned size);

KLU_EXTERN_C_END

#endif
