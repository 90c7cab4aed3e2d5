// klu_game_unpack_with_origin over the session's own set-up.
#include "ui/c_interface/game/klu_game_origin.h"

#include "project/session/session.h"
#include "ui/c_interface/c_boundary.h"

extern "C" {

// The four texts go on to the session unchanged, null ones included, and its yes or no becomes 1
// or 0.
int klu_game_unpack_with_origin(KLUGame* game, const char* request, const char* projectId, const char* time,
                                const char* origin) {
  return klu::capi::onSession(game, 0, [&](klu::game::Session& s) {
    return s.unpackWithOrigin(request, projectId, time, origin) ? 1 : 0;
  });
}

}  // extern "C"
