// The game's sound on its way to the speakers: the audio callback's time
// per 1470-frame block (one game frame of sound), and the latency from the
// frame that mixes a sound to the device playing it, measured through SDL's
// disk driver at a real device's pace while the game steps 30 times a second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "shells/platform/devices/audio_sdl.h"
#include "tests/shells/platform/devices/sound_game.h"

namespace {

using klshell::AudioDevice;
using Clock = std::chrono::steady_clock;

void BM_AudioCallbackBlock(benchmark::State& state) {
  klshell::test::SoundGame game(2);
  std::vector<uint8_t> block(1470 * 8);
  int frame = 3;
  for (auto _ : state) {
    // The game mixes its frame on the window thread; only the pull is timed.
    state.PauseTiming();
    klu_game_update(game.game, (frame++ + 0.5) / 30.0);
    state.ResumeTiming();
    AudioDevice::pullBlock(game.game, block.data(), int(block.size()));
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 1470);
}
BENCHMARK(BM_AudioCallbackBlock)->Unit(benchmark::kMicrosecond);

// A game silent until frame 45, then a tone.
struct LateSound {
  KLUGame* game = klu_game_create();
  LateSound() {
    std::vector<float> tone(44100, 0.5f);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * float(std::sin(double(i) * 0.06));
    const std::vector<uint8_t> wav = klu::sound::encodeWav(tone.data(), uint32_t(tone.size()), 44100, 1);
    klu_game_set_file(game, "tone.wav", wav.data(), int(wav.size()));
    const char* main = "def update():\n    if time.frame == 45:\n        world.spawn(sound=Sound('tone'))\n";
    klu_game_set_file(game, "main.py", reinterpret_cast<const uint8_t*>(main), int(std::strlen(main)));
  }
  ~LateSound() { klu_game_destroy(game); }
};

void BM_MixToDeviceLatency(benchmark::State& state) {
  char path[] = "/tmp/kelto-latency-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  close(fd);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path, 1);
  double totalMs = 0;
  int runs = 0;
  for (auto _ : state) {
    LateSound g;
    klu_game_run(g.game);
    AudioDevice device;
    if (!device.start(g.game)) {
      state.SkipWithError("the disk audio device did not open");
      break;
    }
    // Frames handed to the device, against the time they were handed.
    std::vector<std::pair<uint64_t, Clock::time_point>> handed;
    const Clock::time_point start = Clock::now();
    Clock::time_point mixed{};
    klu_game_update(g.game, 0.0);
    while (klu_game_frame_count(g.game) < 75) {
      const double t = std::chrono::duration<double>(Clock::now() - start).count();
      const unsigned before = klu_game_frame_count(g.game);
      klu_game_update(g.game, t);
      if (before <= 45 && klu_game_frame_count(g.game) > 45) mixed = Clock::now();
      handed.emplace_back(device.framesPulled(), Clock::now());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    device.stop();
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const float* samples = reinterpret_cast<const float*>(bytes.data());
    size_t first = 0;
    const size_t count = bytes.size() / 4;
    while (first < count && std::fabs(samples[first]) < 1e-4f) ++first;
    const uint64_t frame = first / 2;
    Clock::time_point out{};
    for (const auto& [pulled, when] : handed)
      if (pulled > frame) {
        out = when;
        break;
      }
    if (first == count || out == Clock::time_point{} || mixed == Clock::time_point{}) {
      state.SkipWithError("the tone never reached the device");
      break;
    }
    // Handed over, the block still has to play out of the device's buffer.
    const double ms = std::chrono::duration<double, std::milli>(out - mixed).count() +
                      1000.0 * AudioDevice::kBufferFrames / 44100;
    totalMs += ms;
    ++runs;
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  std::remove(path);
  if (runs > 0) {
    state.counters["latency_ms"] = totalMs / runs;
    state.counters["latency_slots"] = totalMs / runs / (1000.0 / 30);
  }
}
BENCHMARK(BM_MixToDeviceLatency)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
