// KeltoPlayer: plays the game.kelto beside it.
#include <cstdio>

#include "shells/platform/devices/window_sdl.h"
#include "shells/player/player_run.h"

int main(int argc, char** argv) {
  klshell::PlayerOptions options;
  std::string error;
  if (!klshell::parsePlayerOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "KeltoPlayer: %s\n", error.c_str());
    return 2;
  }
  const int result = klshell::runPlayer(options, stdout);
  // Comes after runPlayer() has returned, because its window is local to it and SDL may shut down
  // only once every window is closed.
  klshell::SdlWindow::shutDown();
  return result;
}
