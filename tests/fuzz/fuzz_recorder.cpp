// Captured frames in any format the device gives: the take never passes ten
// seconds or 150 peaks, stays within the device's range of -1..1 when its
// frames do, and its WAV holds every sample.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/sound/recorder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // channels (1 byte), rate (4 bytes), then float frames in feeds whose
  // lengths the frames' own first bytes pick.
  if (size < 5 || size > (1u << 16)) return 0;
  const uint32_t channels = data[0] % 9;
  uint32_t rate = 0;
  std::memcpy(&rate, data + 1, 4);
  rate %= 400000;
  std::vector<float> frames((size - 5) / 4);
  if (!frames.empty()) std::memcpy(frames.data(), data + 5, frames.size() * 4);
  bool inRange = true;
  for (float f : frames) {
    if (!(std::fabs(f) <= 1.0f)) inRange = false;
  }
  klu::sound::Recorder recorder;
  recorder.start();
  const uint32_t perFrame = channels == 0 ? 1 : channels;
  const uint32_t total = uint32_t(frames.size()) / perFrame;
  for (uint32_t at = 0; at < total && recorder.state == klu::sound::Recorder::kRecording;) {
    const uint32_t n = std::min<uint32_t>(total - at, 1 + data[(at + 5) % size] % 64);
    recorder.feed(frames.data() + size_t(at) * perFrame, n, channels, rate);
    at += n;
  }
  recorder.finish();
  if (recorder.state != klu::sound::Recorder::kTakeReady) abort();
  if (recorder.samples.size() > klu::sound::Recorder::kMaxSamples) abort();
  if (recorder.peaks.size() > klu::sound::Recorder::kMaxPeaks) abort();
  if (inRange) {
    for (float x : recorder.samples) {
      if (!(std::fabs(x) <= 1.0f)) abort();
    }
    for (float x : recorder.peaks) {
      if (!(x <= 1.0f)) abort();
    }
  }
  const std::vector<uint8_t> wav = recorder.takeWav();
  if (recorder.samples.empty() ? !wav.empty() : wav.size() != 44 + 2 * recorder.samples.size()) abort();
  return 0;
}
