// One game frame of sound: 32 voices mixed into 1,470 stereo frames, half
// of them at pitch 1 (copied) and half at other pitches (interpolated),
// mono and stereo. Goal: under 0.1 ms a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/sound/sound.h"

namespace {

constexpr int kVoices = 32;
constexpr int kFrames = 1470;

void BM_MixVoices(benchmark::State& state) {
  std::vector<SoundData> sounds(2);
  for (int c = 0; c < 2; ++c) {
    sounds[c].channels = c + 1;
    sounds[c].sampleRate = 44100;
    for (int i = 0; i < 44100 * 10 * (c + 1); ++i) sounds[c].samples.push_back(std::sin(float(i) * 0.01f));
  }
  std::vector<SoundComponent> voices(kVoices);
  for (int v = 0; v < kVoices; ++v) {
    voices[v].loop = 1;
    voices[v].pan = float(v % 5) * 0.5f - 1.0f;
    voices[v].pitch = v % 2 == 0 ? 1.0f : 0.75f + float(v) * 0.05f;
  }
  std::vector<float> out(2 * kFrames);
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (int v = 0; v < kVoices; ++v) mixSoundVoice(voices[v], sounds[v % 2], out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
}

BENCHMARK(BM_MixVoices)->Unit(benchmark::kMicrosecond);

}  // namespace
