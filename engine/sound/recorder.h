// The microphone recorder behind a sound bank's take: the shell's capture
// code hands it frames in the device's own format, and it keeps up to ten
// seconds of mono 44100 Hz samples with the block peaks the pane draws.
#pragma once

#include <cstdint>
#include <vector>

namespace klu::sound {

// Set by the shell once it knows whether recording can be used.
extern bool hasMicrophone;

struct Recorder {
  enum : uint8_t { kIdle = 0, kRecording = 1, kTakeReady = 2, kDenied = 3, kNoMicrophone = 4 };
  static constexpr uint32_t kRate = 44100;
  static constexpr uint32_t kMaxSamples = 441000;  // ten seconds
  static constexpr uint32_t kBlock = 1024;
  static constexpr uint32_t kMaxPeaks = 150;

  uint8_t state = kIdle;
  std::vector<float> samples;
  std::vector<float> peaks;  // one per finished block, the newest last
  int32_t changeCount = 0;   // views redraw when it moves
  bool havePrevious = false;
  float previous = 0;
  double phase = 0;  // in input frames after the previous frame
  uint32_t lastRate = 0;
  float blockPeak = 0;
  uint32_t blockCount = 0;

  void start();
  // False when not recording or when these frames ended the take.
  bool feed(const float* frames, uint32_t frameCount, uint32_t channels, uint32_t rate);
  void addSample(float x);
  void finish();
  void reset();
  void fail(bool denied);
  // The take as a mono 44100 Hz WAV; empty without samples.
  std::vector<uint8_t> takeWav() const;
  // The same conversion outside a take, also stopping at ten seconds.
  static std::vector<float> convert(const float* frames, uint32_t frameCount, uint32_t channels, uint32_t rate);

 private:
  void append(float x);
  void closeBlock();
};

}  // namespace klu::sound
