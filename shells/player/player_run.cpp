#include "shells/player/player_run.h"

#include <chrono>

#include "project/session/error_place.h"
#include "shells/cpu_render/game_renderer.h"
#include "shells/cpu_render/screenshot_requests.h"
#include "shells/desktop/window/game_window.h"
#include "shells/platform/devices/audio_sdl.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "shells/player/error_text.h"
#include "support/json/json_reader.h"
#include "support/json/json_value.h"
#include "support/picture/png_image.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"

namespace klshell {
namespace {

// A quarter of the engine's shortest step: no call can take two steps.
constexpr double kClockTurn = 1.0 / 240.0;
constexpr int kTurnsPerFrame = 4096;
// How long a turn waits for the window's events: a quarter of a step at 60 frames a second.
constexpr int kWaitMs = 4;

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string programFolder() {
  const std::string program = executablePath();
  const size_t slash = program.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : program.substr(0, slash);
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The window is named after the game, else after the player.
std::string titleOf(KLUGame* game) {
  int length = 0;
  const char* text = klu_game_settings_text(game, &length);
  JsonValue settings;
  if (!text || !klu::parseJson(text, size_t(length), settings)) return "Kelto";
  const std::string title = klu::jsonString(settings, "title", "");
  return title.empty() ? "Kelto" : title;
}

// Logs why the game stopped and, after a script error, writes its text over
// the window's picture as the web page does.
void showStop(KLUGame* game, GameWindow& window, ErrorText& text, FILE* log) {
  const unsigned frame = klu_game_frame_count(game);
  const std::string message = klu_game_error_message(game);
  if (klu_game_state(game) != 3 || message.empty()) {
    std::fprintf(log, "KeltoPlayer: the game stopped at frame %u\n", frame);
    return;
  }
  std::fprintf(log, "KeltoPlayer: %s\n",
               klu::game::errorLogLine(message, klu_game_error_module(game), klu_game_error_line(game), frame).c_str());
  if (!text.load()) return;
  const std::string shown =
      klu::game::errorShownText(message, klu_game_error_module(game), klu_game_error_line(game), frame);
  window.overlay = [&text, shown](std::vector<float>& picture, int width, int height) {
    text.draw(shown, picture, width, height);
  };
}

}  // namespace

std::vector<uint8_t> gamePicturePng(KLUGame* game) {
  const KLUGamePicture* picture = klu_game_picture(game);
  if (!picture) return {};
  GameRenderer renderer;
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  if (!renderer.readPixels(picture, gameImageLookup, game, 1, &rgba, &width, &height)) return {};
  std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
  for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) {
    rgb[i * 3] = rgba[i * 4];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  return klu::encodePngRgb(rgb.data(), width, height);
}

bool stepOneFrame(KLUGame* game, double& clock) {
  const unsigned before = klu_game_frame_count(game);
  for (int turn = 0; turn < kTurnsPerFrame && klu_game_state(game) == 1; ++turn) {
    clock += kClockTurn;
    klu_game_update(game, clock);
    if (klu_game_frame_count(game) != before) return true;
  }
  return false;
}

int runPlayer(const PlayerOptions& options, FILE* log) {
  const std::string path = options.game.empty() ? joinPath(programFolder(), "game.kelto") : options.game;
  std::vector<uint8_t> package;
  if (!readWholeFile(path, package) || package.empty()) {
    std::fprintf(log, "KeltoPlayer: cannot read %s\n", path.c_str());
    return 1;
  }
  KLUGame* game = klu_game_create();
  if (klu_game_open(game, "", package.data(), unsigned(package.size())) <= 0) {
    std::fprintf(log, "KeltoPlayer: %s is not a game package\n", path.c_str());
    klu_game_destroy(game);
    return 1;
  }
  std::fprintf(log, "KeltoPlayer: %s, %d files\n", path.c_str(), klu_game_file_count(game));
  klu_game_run(game);
  GameRenderer renderer;
  ErrorText errorText;
  GameWindow window;
  bool closed = false;
  window.onClosed = [&closed] { closed = true; };
  std::string error;
  if (!window.create(game, &renderer, titleOf(game), 1.0f, GameWindowOptions{}, &error)) {
    std::fprintf(log, "KeltoPlayer: no window: %s\n", error.c_str());
    klu_game_destroy(game);
    return 1;
  }
  AudioDevice audio;
  if (!audio.start(game)) std::fprintf(log, "KeltoPlayer: no sound device, playing silently\n");

  int result = 0;
  const bool capturing = !options.captureFrames.empty();
  size_t nextCapture = 0;
  double clock = capturing ? 0.0 : secondsNow();
  bool stopped = false;
  klu_game_update(game, clock);
  while (!closed && window.open()) {
    while (window.pumpEvent(0)) {
    }
    if (closed) break;
    if (klu_game_state(game) != 1) {
      // A capture run ends, as does a game that ended without an error;
      // after an error the window keeps its picture until it is closed.
      const bool keepOpen = !capturing && klu_game_state(game) == 3;
      if (!stopped) {
        stopped = true;
        showStop(game, window, errorText, log);
        std::fflush(log);
        if (capturing) result = 1;
        if (keepOpen) window.frame(clock);
      }
      if (!keepOpen) break;
      if (window.needsRedraw()) window.frame(clock);
      window.pumpEvent(100);
      continue;
    }
    if (!capturing) {
      // The game steps on its own clock; the window is drawn only when that
      // gave a new picture or the window changed, never on a turn between.
      clock = secondsNow();
      klu_game_update(game, clock);
      if (window.pictureChanged()) window.frame(clock);
      window.pumpEvent(kWaitMs);
      continue;
    }
    if (!stepOneFrame(game, clock)) continue;
    // The window shows the captured frames only: a capture run of hundreds
    // of frames is not held up drawing the ones between.
    const unsigned frame = klu_game_frame_count(game);
    if (frame != options.captureFrames[nextCapture]) continue;
    window.frame(clock);
    const std::string file = joinPath(options.captureOut, captureFileName(frame));
    const std::vector<uint8_t> png = gamePicturePng(game);
    if (!options.captureOut.empty()) ensureFolder(options.captureOut);
    if (png.empty() || !writeFileSafely(file, png.data(), png.size(), &error)) {
      std::fprintf(log, "KeltoPlayer: frame %u could not be written to %s\n", frame, file.c_str());
      result = 1;
      break;
    }
    std::fprintf(log, "KeltoPlayer: frame %u written to %s\n", frame, file.c_str());
    if (++nextCapture == options.captureFrames.size()) break;
  }
  if (!capturing) {
    std::fprintf(log, "KeltoPlayer: %u pictures shown for %u game frames\n", unsigned(window.presents),
                 klu_game_frame_count(game));
  }
  std::fflush(log);
  audio.stop();
  window.close();
  klu_game_stop(game);
  klu_game_destroy(game);
  return result;
}

}  // namespace klshell
