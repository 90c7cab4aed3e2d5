// MIDI through our SoundFont synthesiser against Debian's fluidsynth, side by
// side: a generated 60-second General MIDI song (16 channels, drums, dense
// chords) rendered with TimGM6mb's SF2 by both, each reported as a real-time
// factor, and the two outputs compared (envelope lag, RMS envelope in dB after
// levelling, and note content per chord). Also the mixer's cost per frame
// with MIDI music and 32 sound voices. Goals: ours at least 1.5x fluidsynth;
// the mixer under 0.3 ms a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/sound/music/midi_decoder.h"
#include "engine/sound/music/tracker_decoder.h"
#include "engine/sound/samples/wav.h"
#include "tests/engine/core/test_platform.h"
#include "tests/engine/sound/sound_fixtures.h"

namespace {

constexpr const char* kFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr double kSongSeconds = 60;
constexpr int kBeat = 480;  // ticks; 120 BPM, so a beat is half a second

// Fifteen melodic channels playing three-note chords on every beat (a new
// chord each beat, held to the next), and drums on every eighth note.
std::string generalMidiSong() {
  using namespace fixtures;
  struct Timed {
    uint32_t tick;
    std::vector<int> bytes;
  };
  std::vector<Timed> events;
  const int programs[16] = {0, 4, 24, 32, 40, 48, 56, 61, 65, 0, 73, 80, 88, 19, 11, 33};
  for (int ch = 0; ch < 16; ++ch) {
    if (ch != 9) events.push_back({0, {0xC0 | ch, programs[ch]}});
    events.push_back({0, {0xB0 | ch, 7, 90}});
  }
  const int roots[4] = {48, 53, 55, 50};
  const int beats = int(kSongSeconds * 2) - 1;
  for (int b = 0; b < beats; ++b) {
    const uint32_t on = uint32_t(b * kBeat), off = uint32_t((b + 1) * kBeat - 10);
    for (int ch = 0; ch < 16; ++ch) {
      if (ch == 9) continue;
      const int root = roots[(b / 2) % 4] + 12 * (ch % 3) - 12;
      for (int k : {0, 4, 7}) {
        events.push_back({on, {0x90 | ch, root + k, 70 + (b % 3) * 10}});
        events.push_back({off, {0x80 | ch, root + k, 0}});
      }
    }
    for (int e = 0; e < 2; ++e) {
      const uint32_t t = on + uint32_t(e * kBeat / 2);
      events.push_back({t, {0x99, e == 0 ? 36 : 38, 110}});
      events.push_back({t, {0x99, 42, 80}});
      events.push_back({t + 100, {0x89, e == 0 ? 36 : 38, 0}});
      events.push_back({t + 100, {0x89, 42, 0}});
    }
  }
  std::stable_sort(events.begin(), events.end(), [](const Timed& a, const Timed& b) { return a.tick < b.tick; });
  std::string track;
  uint32_t last = 0;
  for (const Timed& t : events) {
    track += varLen(t.tick - last);
    for (int b : t.bytes) track += char(b);
    last = t.tick;
  }
  track += endOfTrack();
  return smf(0, kBeat, {track});
}

const std::string& songBytes() {
  static const std::string bytes = generalMidiSong();
  return bytes;
}

const std::string& fontBytes() {
  static const std::string bytes = fixtures::readFileBytes(kFont);
  return bytes;
}

MidiSong readSong() {
  MidiSong song;
  const std::string& bytes = songBytes();
  readMidiFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), song);
  return song;
}

std::vector<float> renderOurs(SoundFont* font) {
  KlMidiDecoder decoder(SoundFont::share(font), readSong());
  std::vector<float> out(size_t(decoder.totalFrames()) * 2);
  size_t at = 0;
  const size_t total = decoder.totalFrames();
  for (int n; at < total && (n = decoder.read(out.data() + at * 2, int(std::min<size_t>(4096, total - at)))) > 0;)
    at += size_t(n);
  out.resize(at * 2);
  return out;
}

std::string writeTemp(const std::string& name, const std::string& bytes) {
  const std::string path = "/tmp/kelto_bench_" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

// Mono envelope: RMS over windows of `hop` frames, in dB.
std::vector<double> envelope(const std::vector<float>& stereo, size_t hop) {
  std::vector<double> db;
  for (size_t start = 0; (start + hop) * 2 <= stereo.size(); start += hop) {
    double sum = 0;
    for (size_t i = start; i < start + hop; ++i) {
      const double m = 0.5 * (stereo[2 * i] + stereo[2 * i + 1]);
      sum += m * m;
    }
    db.push_back(10 * std::log10(sum / double(hop) + 1e-12));
  }
  return db;
}

double overallDb(const std::vector<double>& env) {
  double sum = 0;
  for (double d : env) sum += std::pow(10, d / 10);
  return 10 * std::log10(sum / double(env.size()) + 1e-12);
}

// The envelope relative to its own overall level, floored at -60 dB.
void levelled(std::vector<double>& env) {
  const double level = overallDb(env);
  for (double& d : env) d = std::max(d - level, -60.0);
}

// The lag (in windows) of b against a that best matches their envelopes.
int bestLag(const std::vector<double>& a, const std::vector<double>& b, int range) {
  int best = 0;
  double bestScore = -1e300;
  const size_t last = std::min(a.size(), b.size()) - size_t(range);
  for (int lag = -range; lag <= range; ++lag) {
    double score = 0;
    for (size_t i = size_t(range); i < last; ++i) score -= std::fabs(a[i] - b[size_t(int(i) + lag)]);
    if (score > bestScore) {
      bestScore = score;
      best = lag;
    }
  }
  return best;
}

// Goertzel power of each MIDI note 24..107 over a window of mono frames.
std::vector<double> notePowers(const std::vector<float>& stereo, size_t start, size_t length) {
  std::vector<double> p;
  for (int note = 24; note < 108; ++note) {
    const double f = 440 * std::pow(2.0, (note - 69) / 12.0);
    const double k = 2 * std::cos(2 * M_PI * f / 44100);
    double s1 = 0, s2 = 0;
    for (size_t i = start; i < start + length && 2 * i + 1 < stereo.size(); ++i) {
      const double s = 0.5 * (stereo[2 * i] + stereo[2 * i + 1]) + k * s1 - s2;
      s2 = s1;
      s1 = s;
    }
    p.push_back(std::log10(s1 * s1 + s2 * s2 - k * s1 * s2 + 1e-9));
  }
  return p;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b) {
  double ma = 0, mb = 0;
  for (size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
  ma /= double(a.size());
  mb /= double(b.size());
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return ab / std::sqrt(aa * bb + 1e-30);
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Both synthesisers in one run, with the comparison of their outputs.
void BM_MidiOursAgainstFluidsynth(benchmark::State& state) {
  if (fontBytes().empty() || std::system("command -v fluidsynth > /dev/null") != 0) {
    state.SkipWithError("timgm6mb-soundfont or fluidsynth is not installed");
    return;
  }
  const std::string midiPath = writeTemp("song.mid", songBytes());
  const std::string wavPath = "/tmp/kelto_bench_fluidsynth.wav";
  const std::string command = std::string("fluidsynth -ni -q -F ") + wavPath + " -r 44100 " + kFont + " " +
                              midiPath + " > /dev/null 2>&1";
  double ours = 0, oursWithLoad = 0, theirs = 0;
  std::vector<float> ourOutput;
  int runs = 0;
  for (auto _ : state) {
    auto t = std::chrono::steady_clock::now();
    SoundFont* font = SoundFont::fromMemory(fontBytes().data(), int(fontBytes().size()));
    const double load = seconds(t);
    t = std::chrono::steady_clock::now();
    ourOutput = renderOurs(font);
    const double render = seconds(t);
    SoundFont::close(font);
    ours += render;
    oursWithLoad += render + load;
    t = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("fluidsynth failed");
      return;
    }
    theirs += seconds(t);
    ++runs;
  }
  const double audio = double(ourOutput.size() / 2) / 44100.0;
  state.counters["ours_rtf"] = audio * runs / ours;
  state.counters["ours_with_load_rtf"] = audio * runs / oursWithLoad;
  state.counters["fluidsynth_rtf"] = audio * runs / theirs;
  state.counters["speedup"] = theirs / oursWithLoad;

  const std::string wavBytes = fixtures::readFileBytes(wavPath);
  klu::sound::SampleBuffer fluid;
  if (!klu::sound::readWav(fluid, wavBytes.data(), wavBytes.size()) || fluid.channels != 2) {
    state.SkipWithError("fluidsynth's output could not be read");
    return;
  }
  // 5 ms windows: lag of the envelopes; 100 ms windows: levelled dB difference.
  std::vector<double> fineOurs = envelope(ourOutput, 220), fineTheirs = envelope(fluid.samples, 220);
  levelled(fineOurs);
  levelled(fineTheirs);
  state.counters["onset_lag_ms"] = bestLag(fineOurs, fineTheirs, 40) * 220 / 44.1;
  std::vector<double> a = envelope(ourOutput, 4410), b = envelope(fluid.samples, 4410);
  const size_t n = std::min<size_t>(a.size(), size_t(kSongSeconds * 10) - 5);
  a.resize(n);
  b.resize(std::min(n, b.size()));
  const double levelA = overallDb(a), levelB = overallDb(b);
  int within = 0;
  double worst = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double d = std::fabs((a[i] - levelA) - (b[i] - levelB));
    within += d <= 3;
    worst = std::max(worst, d);
  }
  state.counters["rms_windows_within_3dB_pct"] = 100.0 * within / double(b.size());
  state.counters["rms_worst_dB"] = worst;
  state.counters["level_difference_dB"] = levelA - levelB;
  // The notes of every other chord, mid-beat, as Goertzel powers of MIDI notes.
  double sum = 0;
  int chords = 0;
  for (int beat = 1; beat < int(kSongSeconds * 2) - 2; beat += 2) {
    const size_t start = size_t((beat * 0.5 + 0.1) * 44100);
    sum += correlation(notePowers(ourOutput, start, 8192), notePowers(fluid.samples, start, 8192));
    ++chords;
  }
  state.counters["note_correlation"] = sum / chords;
  std::remove(midiPath.c_str());
  std::remove(wavPath.c_str());
}
BENCHMARK(BM_MidiOursAgainstFluidsynth)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// One frame's mix of 32 sound voices and a music track: argument 0 the dense
// 16-channel MIDI song through the General MIDI bank, 1 a four-channel
// tracker module, 2 no music (the voices alone).
void BM_MixerWithMusicAnd32Voices(benchmark::State& state) {
  if (fontBytes().empty()) {
    state.SkipWithError("timgm6mb-soundfont is not installed");
    return;
  }
  TestPlatform platform;
  Engine engine(&platform);
  const Entity track{100, 1};
  if (state.range(0) == 0) {
    SoundFont* font = SoundFont::fromMemory(fontBytes().data(), int(fontBytes().size()));
    engine.decoders[track.bits()] = std::make_unique<KlMidiDecoder>(font, readSong());
  } else if (state.range(0) == 1) {
    std::vector<fixtures::ModNote> notes;
    for (int row = 0; row < 64; row += 2)
      for (int ch = 0; ch < 4; ++ch) notes.push_back({row, ch, uint16_t(214 + 107 * ch), 1, 0, 0});
    const std::string mod = fixtures::modFile({notes}, {0});
    engine.decoders[track.bits()] = std::make_unique<KlTrackerDecoder>(mod.data(), int(mod.size()));
  }
  if (state.range(0) != 2) engine.world.music()[track] = MusicComponent{1, 0, 0, 1, 0, 1.0f, 0.0f};
  for (uint32_t v = 0; v < 32; ++v) {
    Sound& s = engine.sounds[v + 1];
    s.nameId = v + 1;
    s.data.sampleRate = 44100;
    s.data.channels = uint16_t(1 + v % 2);
    s.data.samples.resize(44100 * s.data.channels);
    for (size_t i = 0; i < s.data.samples.size(); ++i) s.data.samples[i] = float(std::sin(double(i) * 0.01 * (v + 1)));
    SoundComponent& voice = engine.world.sounds()[Entity{v + 1, 1}];
    voice.soundId = v + 1;
    voice.loop = 1;
    voice.volume = 0.5f;
    voice.pan = float(v) / 16 - 1;
    voice.pitch = v % 3 == 0 ? 1.0f : 0.75f + 0.05f * float(v % 7);
  }
  std::vector<float> out(kAudioFramesPerUpdate * 2);
  for (auto _ : state) {
    engine.mixAudio(out.data(), kAudioFramesPerUpdate);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixerWithMusicAnd32Voices)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
