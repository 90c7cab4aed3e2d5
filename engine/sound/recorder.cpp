// The recorder's take: frames of any rate and channel count mixed down to
// mono and resampled to 44100 Hz by linear interpolation that carries the
// last frame over from one feed to the next, so feeds join without a seam.
#include "engine/sound/recorder.h"

#include <algorithm>
#include <cmath>

#include "engine/sound/samples/wav.h"

namespace klu::sound {

// Turns fed frames into a take of mono samples and block peaks, moving from recording to ready
// when finish() is called or the take is full. start() must come first, since feed() ignores
// frames in any other state. Each feed passes its samples through addSample() and append(), and
// leaves its last frame and a fractional position for the next.
bool hasMicrophone = false;

namespace {

float frameMean(const float* frame, uint32_t channels) {
  float sum = 0;
  for (uint32_t c = 0; c < channels; c++) sum += frame[c];
  return sum / float(channels);
}

}  // namespace

void Recorder::start() {
  samples.clear();
  peaks.clear();
  havePrevious = false;
  previous = 0;
  phase = 0;
  lastRate = 0;
  blockPeak = 0;
  blockCount = 0;
  state = kRecording;
  ++changeCount;
}

bool Recorder::feed(const float* frames, uint32_t frameCount, uint32_t channels, uint32_t rate) {
  if (state != kRecording) return false;
  if (!frames || frameCount == 0 || channels == 0 || rate == 0) return true;
  ++changeCount;
  // The carried position counts frames of the old rate, so a new rate starts afresh at its own
  // first frame.
  if (lastRate != 0 && lastRate != rate) {
    havePrevious = false;
    phase = 0;
  }
  lastRate = rate;
  const uint32_t carried = havePrevious ? 1 : 0;
  auto value = [&](uint64_t k) {
    if (k < carried) return previous;
    return frameMean(frames + (k - carried) * channels, channels);
  };
  const double last = double(uint64_t(frameCount) + carried - 1);
  const double step = double(rate) / double(kRate);
  // Staying strictly below the last index guarantees that frame k + 1 exists. At 44100 Hz a first
  // feed of 100 frames yields 99 samples and leaves phase at 0, so the last frame waits for the
  // next feed or for finish().
  while (phase < last) {
    const uint64_t k = uint64_t(phase);
    const float a = value(k);
    const float b = value(k + 1);
    addSample(a + (b - a) * float(phase - double(k)));
    if (state != kRecording) return false;
    phase += step;
  }
  phase -= last;
  previous = frameMean(frames + size_t(frameCount - 1) * channels, channels);
  havePrevious = true;
  return true;
}

void Recorder::append(float x) {
  samples.push_back(x);
  blockPeak = std::max(blockPeak, std::fabs(x));
  if (++blockCount == kBlock) closeBlock();
}

void Recorder::closeBlock() {
  peaks.push_back(blockPeak);
  // Only the newest 150 blocks stay, about 3.5 seconds at 1024 samples each.
  if (peaks.size() > kMaxPeaks) peaks.erase(peaks.begin());
  blockPeak = 0;
  blockCount = 0;
}

void Recorder::addSample(float x) {
  if (state != kRecording) return;
  append(x);
  if (samples.size() >= kMaxSamples) finish();
}

// addSample() also calls this in the middle of a feed, when phase and previous are not yet
// updated; the size limit then keeps the carried frame from being added to a full take.
void Recorder::finish() {
  if (state != kRecording) return;
  // The output sample that falls exactly on the last input frame.
  if (havePrevious && phase < 1e-9 && samples.size() < kMaxSamples) append(previous);
  if (blockCount > 0) closeBlock();
  state = kTakeReady;
  ++changeCount;
}

void Recorder::reset() {
  start();
  state = kIdle;
}

void Recorder::fail(bool denied) {
  samples.clear();
  peaks.clear();
  state = denied ? kDenied : kNoMicrophone;
  ++changeCount;
}

std::vector<uint8_t> Recorder::takeWav() const {
  if (samples.empty()) return {};
  return encodeWav(samples.data(), uint32_t(samples.size()), int32_t(kRate), 1);
}

std::vector<float> Recorder::convert(const float* frames, uint32_t frameCount, uint32_t channels, uint32_t rate) {
  Recorder temporary;
  temporary.start();
  temporary.feed(frames, frameCount, channels, rate);
  temporary.finish();
  return std::move(temporary.samples);
}

}  // namespace klu::sound
