/*
 * Runs a do-nothing game in a session of its own, feeds the pads into it on each turn of a loop,
 * and once a second prints the report that session gives back. A printed value has thus passed
 * through the reader, Gamepads and the game session. The entry opens SDL and hands its reader on,
 * and a null reader when opening fails.
 */
#include "shells/desktop/entry/pad_check.h"

#include <chrono>
#include <charconv>
#include <cstring>
#include <string>
#include <thread>

#include "shells/desktop/input/gamepads.h"
#include "shells/platform/devices/gamepad_sdl.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"

namespace klshell {
namespace {

// Indexed by a button's place in the report, so the order and the 17 must match the loop in
// appendSlot.
constexpr const char* kButtonNames[17] = {"a",      "b",  "x",  "y",  "back", "guide", "start", "lstick", "rstick",
                                          "lb",     "rb", "lt", "rt", "up",   "down",  "left",  "right"};

// A steady clock, so setting the computer's time neither stretches nor cuts the check.
double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The slot's piece of a log line; whether a connected pad was shown.
bool appendSlot(KLUGame* game, unsigned slot, std::string& line) {
  char piece[160];
  GamepadReport report{};
  if (!klu_game_gamepad_report(game, int(slot), &report) || !report.connected) {
    std::snprintf(piece, sizeof piece, " [%u: none]", slot);
    line += piece;
    return false;
  }
  std::snprintf(piece, sizeof piece, " [%u: L(%.2f,%.2f) R(%.2f,%.2f)", slot, report.sticks[0], report.sticks[1],
                report.sticks[2], report.sticks[3]);
  line += piece;
  for (int b = 0; b < 17; ++b) {
    const GamepadButtonReport& button = report.buttons[b];
    if (!button.down) continue;
    std::snprintf(piece, sizeof piece, " %s(%.2f, %u fr)", kButtonNames[b], button.value, unsigned(button.heldFrames));
    line += piece;
  }
  line += "]";
  return true;
}

}  // namespace

int runPadCheck(double seconds, FILE* out, PadReader reader, void* context) {
  KLUGame* game = klu_game_create();
  static const char kMain[] = "def update():\n    pass\n";
  // The size less one leaves out the closing NUL.
  klu_game_set_file(game, "main.py", reinterpret_cast<const uint8_t*>(kMain), int(sizeof kMain - 1));
  klu_game_run(game);
  Gamepads pads;
  pads.getState = reader;
  pads.context = context;
  const double start = secondsNow();
  std::fprintf(out, "pad-check: %.0f s, XInput slots 0-3, logging once a second\n", seconds);
  bool seen[kPadSlots] = {};
  double nextLog = start;
  // With 0 seconds no turn runs, and the closing count is still written.
  while (secondsNow() - start < seconds && klu_game_state(game) == 1) {
    const double t = secondsNow();
    pads.feed(game, t, true);
    klu_game_update(game, t);
    if (t >= nextLog) {
      // Counts from the planned time, not from now, so small delays do not add up; after a long
      // stall the missed lines follow on successive turns.
      nextLog += 1;
      char head[64];
      std::snprintf(head, sizeof head, "t=%4.1f frame %u:", t - start, klu_game_frame_count(game));
      std::string line = head;
      for (unsigned slot = 0; slot < kPadSlots; ++slot)
        if (appendSlot(game, slot, line)) seen[slot] = true;
      std::fprintf(out, "%s\n", line.c_str());
      std::fflush(out);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
  }
  int count = 0;
  for (bool s : seen) count += s ? 1 : 0;
  std::fprintf(out, "pad-check: %d pad(s) seen by the engine, %u XInput reads\n", count, pads.polls);
  klu_game_stop(game);
  klu_game_destroy(game);
  return 0;
}

int runPadCheckEntry(const ModeCall& call) {
  double seconds = 0;
  const char* text = call.argv[2];
  // Text that does not begin with a number leaves 0 seconds.
  std::from_chars(text, text + std::strlen(text), seconds);
  SdlGamepads sdl;
  const bool open = sdl.open();
  return runPadCheck(seconds, call.out, open ? SdlGamepads::readState : nullptr, open ? &sdl : nullptr);
}

}  // namespace klshell
