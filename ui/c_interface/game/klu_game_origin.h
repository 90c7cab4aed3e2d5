/* Setting up a project just opened from existing package bytes (a starter,
 * a game, a duplicate) as a new project of its own. */
#ifndef KELTO_KLU_GAME_ORIGIN_H
#define KELTO_KLU_GAME_ORIGIN_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* Stamps settings.keltoproj with the project id, the time and the request's
 * choices, and with an origin record notes where the files came from. Null
 * texts are left out. 1 when done; 0, changing nothing, when the origin or
 * the request's art is refused. */
int klu_game_unpack_with_origin(KLUGame* game, const char* request, const char* projectId, const char* time,
                                const char* origin);

KLU_EXTERN_C_END

#endif
