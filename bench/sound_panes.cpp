// The sound panes while something plays: a frame of the sound bank pane
// over a bank of 200 sounds with one of them playing (only the key and the
// retained layers' checks should run), the same pane laid out again after
// every selection change, and the audio pane decoding a three-minute WAV.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/sound/effects/sound_bank.h"
#include "engine/sound/samples/wav.h"
#include "project/session/session.h"
#include "ui/sound/audio_view.h"
#include "ui/sound/sound_bank_view.h"

namespace {

std::vector<uint8_t> tone(uint32_t frames) {
  std::vector<float> s(frames);
  for (uint32_t i = 0; i < frames; ++i) s[i] = 0.5f * std::sin(float(i) * 0.03f);
  return klu::sound::encodeWav(s.data(), frames, 44100, 1);
}

struct BankScene {
  klu::game::Session session;
  klu::sound::SoundBank bank;
  klu::sound::SoundBankView view;
  BankScene() {
    for (int i = 0; i < 200; ++i) bank.addSound("sound " + std::to_string(i), tone(8000 + uint32_t(i) * 10), nullptr, 0);
    bank.select(bank.sounds[3].id);
    view.attach(view.kind, nullptr);
    view.setSize(420, 720);
    view.setProject(&session);
    view.setBank(&bank);
    view.frame(0);
    view.togglePreview(bank.sounds[3].id);
  }
};

void BM_BankPaneFrameWhilePlaying(benchmark::State& state) {
  BankScene scene;
  std::vector<float> block(2 * 256);
  double t = 0;
  for (auto _ : state) {
    scene.session.previewPlayer().mixInto(block.data(), 256);
    benchmark::DoNotOptimize(scene.view.frame(t += 1.0 / 60));
  }
}
BENCHMARK(BM_BankPaneFrameWhilePlaying);

void BM_BankPaneFrameAfterSelection(benchmark::State& state) {
  BankScene scene;
  double t = 0;
  size_t i = 0;
  for (auto _ : state) {
    scene.bank.select(scene.bank.sounds[i++ % 200].id);
    benchmark::DoNotOptimize(scene.view.frame(t += 1.0 / 60));
  }
}
BENCHMARK(BM_BankPaneFrameAfterSelection);

void BM_AudioPaneDecodesThreeMinutes(benchmark::State& state) {
  std::vector<uint8_t> wav = tone(44100 * 180);
  klu::game::Session session;
  for (auto _ : state) {
    klu::sound::AudioView view;
    view.attach(view.kind, nullptr);
    view.setSize(600, 400);
    view.setProject(&session);
    view.open("long.wav", wav.data(), unsigned(wav.size()));
    while (!view.ready() && view.decodeDone != view.decodeRequest) view.frame(0);
    benchmark::DoNotOptimize(view.peaks.data());
  }
}
BENCHMARK(BM_AudioPaneDecodesThreeMinutes)->Unit(benchmark::kMillisecond);

}  // namespace
