/*
 * Gets the cover from the package itself or, failing that, by running its game. Both ways read the
 * session's "cover.png" through coverOf(); in a run, serving the screenshot request is what can
 * make that file appear. The session lives only within resourceCover(), which destroys it on each
 * way out.
 */
#include "shells/resource_covers/resource_cover.h"

#include "shells/cpu_render/game_renderer.h"
#include "shells/cpu_render/screenshot_requests.h"
#include "project/session/session.h"
#include "shells/player/player_run.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"

namespace klshell {
namespace {

// Well past the frame at which a run asks for its cover.
constexpr unsigned kLastFrame = 200;

// Returns a copy, since the session is destroyed before the caller sees the cover.
std::vector<uint8_t> coverOf(KLUGame* game) {
  int length = 0;
  const uint8_t* bytes = klu_game_file(game, "cover.png", &length);
  if (!bytes || length <= 0) return {};
  return std::vector<uint8_t>(bytes, bytes + length);
}

}  // namespace

std::vector<uint8_t> resourceCover(const std::vector<uint8_t>& package, std::string* error) {
  KLUGame* game = klu_game_create();
  std::vector<uint8_t> cover;
  if (!game || klu_game_open(game, "", package.data(), unsigned(package.size())) <= 0) {
    if (error) *error = "not a game package";
    klu_game_destroy(game);
    return cover;
  }
  cover = coverOf(game);
  if (!cover.empty()) {
    klu_game_destroy(game);
    return cover;
  }
  // No input reaches the run, so every build draws the same frames.
  klu_game_run(game);
  GameRenderer renderer;
  double clock = 0.0;
  klu_game_update(game, clock);
  // The clock starts at 0 and is moved by stepOneFrame() alone, so real time plays no part.
  // Requests are served after each frame, before the next look for the file.
  while (cover.empty() && klu_game_frame_count(game) < kLastFrame && stepOneFrame(game, clock)) {
    serveScreenshotRequest(&renderer, game);
    cover = coverOf(game);
  }
  if (cover.empty() && error) {
    // The error is a reference into the session, so the text must be built before
    // klu_game_destroy().
    const klu::game::RunError& stop = klu::capi::session(game)->lastError();
    if (klu_game_state(game) == 1) *error = "the run took no cover";
    else if (!stop.set) *error = "the game stopped before its cover was taken";
    else
      *error = "the game stopped before its cover was taken: " + stop.message + " (" + stop.file + " line " +
               std::to_string(stop.line) + ")";
  }
  klu_game_destroy(game);
  return cover;
}

}  // namespace klshell
