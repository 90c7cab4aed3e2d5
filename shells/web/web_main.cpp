// The web runtime's entry: the page hands over the bytes of game.kelto, then
// steps the game, takes its picture as red, green, blue, alpha bytes for a
// canvas and pulls its sound for Web Audio. The page owns the clock, so a
// test can stop at an exact frame.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "project/session/error_place.h"
#include "project/session/session.h"
#include "shells/cpu_render/game_renderer.h"

namespace {

struct WebGame {
  klu::game::Session session;
  klshell::GameRenderer renderer;
  std::vector<uint8_t> pixels;
  std::vector<float> audio;
  int width = 0, height = 0;
  std::string error, shown;
  // The run log's lines already written to the page's console.
  int32_t record = 0;
  size_t lines = 0;
  uint32_t counter = 0;
};

// The one game of the page, between its calls.
std::unique_ptr<WebGame> game;

const KLUImage* lookupImage(void* user, int id) { return static_cast<klu::game::Session*>(user)->image(id); }

// What the game printed since the last call goes to standard output, the
// page's console, a line each time it was printed.
void forwardPrints(WebGame& g) {
  const std::vector<klu::game::RunRecord>& records = g.session.runRecords();
  if (records.empty() || g.session.consoleCounter() == g.counter) return;
  const klu::game::RunRecord& r = records.back();
  if (r.number != g.record) {
    g.record = r.number;
    g.lines = 0;
  }
  const size_t size = r.lines.size();
  const size_t fresh = size - std::min(g.lines, size);
  for (size_t i = size - fresh; i < size; ++i) std::printf("%s\n", r.lines[i].text.c_str());
  // No new line: a repeat of the newest, or a full log's newest in its oldest's place.
  if (fresh == 0 && size > 0) std::printf("%s\n", r.lines.back().text.c_str());
  std::fflush(stdout);
  g.lines = size;
  g.counter = g.session.consoleCounter();
}

}  // namespace

extern "C" {

// Opens the package and starts the game at `now` seconds; 1 when it runs,
// else 0 with the reason in kelto_web_error.
EMSCRIPTEN_KEEPALIVE int kelto_web_open(const uint8_t* bytes, uint32_t size, double now) {
  game = std::make_unique<WebGame>();
  klu::game::Session& s = game->session;
  if (s.openArchive("", bytes, size) == 0) {
    game->error = s.lastOpening().refusal.empty() ? "game.kelto holds no files" : s.lastOpening().refusal;
    return 0;
  }
  s.setGameWindowOpen(true);
  s.start(now);
  forwardPrints(*game);
  if (s.runState() != 1 && s.runState() != 2) {
    game->error = s.lastError().message;
    return 0;
  }
  return 1;
}

EMSCRIPTEN_KEEPALIVE const char* kelto_web_error() {
  if (!game) return "";
  if (game->session.runState() == 3) game->error = game->session.lastError().message;
  return game->error.c_str();
}

// The text the page shows over the last picture after a script error ended
// the game, as the desktop player shows it: the message, then where it
// stopped the game; empty while it runs.
EMSCRIPTEN_KEEPALIVE const char* kelto_web_error_text() {
  if (!game || game->session.runState() != 3) return "";
  const klu::game::RunError& e = game->session.lastError();
  game->shown = klu::game::errorShownText(e.message, e.file, e.line, game->session.currentFrame());
  return game->shown.c_str();
}

// The line the page's console gives for it, as the desktop player logs it.
EMSCRIPTEN_KEEPALIVE const char* kelto_web_error_log() {
  if (!game || game->session.runState() != 3) return "";
  const klu::game::RunError& e = game->session.lastError();
  game->shown = klu::game::errorLogLine(e.message, e.file, e.line, game->session.currentFrame());
  return game->shown.c_str();
}

// 0 not running, 1 running, 2 paused, 3 ended by a script error.
EMSCRIPTEN_KEEPALIVE int kelto_web_run_state() { return game ? game->session.runState() : 0; }

// One game frame, whatever the clock says.
EMSCRIPTEN_KEEPALIVE void kelto_web_step() {
  if (!game || game->session.runState() != 1) return;
  game->session.step();
  forwardPrints(*game);
}

// Runs the game up to `now` seconds at its own frame rate; the frames taken.
EMSCRIPTEN_KEEPALIVE int kelto_web_advance(double now) {
  if (!game) return 0;
  const int steps = game->session.update(now);
  forwardPrints(*game);
  return steps;
}

EMSCRIPTEN_KEEPALIVE uint32_t kelto_web_frame() { return game ? game->session.currentFrame() : 0; }

// The picture of the current frame at a whole scale, as red, green, blue,
// alpha bytes; null when there is none. Its size follows in width and height.
EMSCRIPTEN_KEEPALIVE const uint8_t* kelto_web_pixels(int scale) {
  if (!game) return nullptr;
  const KLUGamePicture* picture = game->session.render();
  if (!picture ||
      !game->renderer.readPixels(picture, lookupImage, &game->session, scale, &game->pixels, &game->width,
                                 &game->height))
    return nullptr;
  return game->pixels.data();
}

EMSCRIPTEN_KEEPALIVE int kelto_web_width() { return game ? game->width : 0; }
EMSCRIPTEN_KEEPALIVE int kelto_web_height() { return game ? game->height : 0; }

// Engine key codes 1 to 103.
EMSCRIPTEN_KEEPALIVE void kelto_web_key(int key, int down) {
  if (game && key > 0) game->session.setKey(unsigned(key), down != 0);
}

// Scene units; bit n of `buttons` for each mouse button down.
EMSCRIPTEN_KEEPALIVE void kelto_web_pointer(float x, float y, uint32_t buttons, int inside) {
  if (game) game->session.setPointer(x, y, buttons, inside != 0);
}

EMSCRIPTEN_KEEPALIVE void kelto_web_wheel(float amount) {
  if (game) game->session.addWheel(amount);
}

EMSCRIPTEN_KEEPALIVE void kelto_web_text(const char* utf8) {
  if (game && utf8) game->session.typeText(utf8);
}

// 2 x `frames` floats of 44100 Hz stereo, left and right interleaved.
EMSCRIPTEN_KEEPALIVE const float* kelto_web_audio(int frames) {
  if (!game || frames <= 0) return nullptr;
  game->audio.resize(size_t(frames) * 2);
  game->session.mixAudio(game->audio.data(), unsigned(frames));
  return game->audio.data();
}

}  // extern "C"
