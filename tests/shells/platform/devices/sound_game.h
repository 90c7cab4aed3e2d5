// A game session for the sound tests: a 440 Hz tone that starts with the
// game, stepped a number of frames so its sound waits in the core's queue.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/sound/samples/wav.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"

namespace klshell::test {

struct SoundGame {
  KLUGame* game = klu_game_create();

  explicit SoundGame(int frames) {
    std::vector<float> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * float(std::sin(double(i) * 2 * M_PI * 440 / 44100));
    const std::vector<uint8_t> wav = klu::sound::encodeWav(tone.data(), uint32_t(tone.size()), 44100, 1);
    klu_game_set_file(game, "tone.wav", wav.data(), int(wav.size()));
    const char* main = "def start():\n    world.spawn(sound=Sound('tone'))\ndef update():\n    pass\n";
    klu_game_set_file(game, "main.py", reinterpret_cast<const uint8_t*>(main), int(std::strlen(main)));
    klu_game_run(game);
    klu_game_update(game, 0.0);
    for (int i = 1; i <= frames; ++i) klu_game_update(game, (i + 0.5) / 30.0);
  }
  ~SoundGame() { klu_game_destroy(game); }
  SoundGame(const SoundGame&) = delete;
  SoundGame& operator=(const SoundGame&) = delete;

  // What the core gives a puller that asks in blocks of `block` frames.
  std::vector<float> pull(unsigned frames, unsigned block) {
    std::vector<float> out(2 * size_t(frames));
    for (unsigned at = 0; at < frames; at += block)
      klu_game_audio(game, out.data() + 2 * size_t(at), std::min(block, frames - at));
    return out;
  }
};

}  // namespace klshell::test
