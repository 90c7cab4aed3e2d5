// Ogg decoding for previews, resampling to the preview player's format,
// waveform peaks and time labels.
#include "engine/sound/samples/sample_utilities.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/sound/samples/ogg_decode.h"

namespace klu::sound {

// Prepares decoded sound for playing and drawing: Ogg bytes become samples, samples become the
// stereo 44100 Hz form or a row of peaks, and times become short labels. toStereo44k() brings the
// channels to two before it hands them to resampleLinear(). The functions share no state, and
// sample input that is null or has a zero count gives an empty result.
bool decodeOgg(const void* bytes, int32_t size, SampleBuffer& out) {
  if (!bytes || size <= 0) return false;
  return decodeOggWhole(static_cast<const uint8_t*>(bytes), uint64_t(size), out);
}

std::vector<float> resampleLinear(const float* samples, uint32_t frames, uint32_t channels, uint32_t fromRate,
                                  uint32_t toRate) {
  std::vector<float> out;
  if (!samples || frames == 0 || channels == 0 || fromRate == 0 || toRate == 0) return out;
  if (fromRate == toRate) return std::vector<float>(samples, samples + size_t(frames) * channels);
  const double ratio = double(fromRate) / double(toRate);
  const uint64_t n = uint64_t(double(frames) / ratio);
  out.resize(size_t(n) * channels);
  for (uint64_t k = 0; k < n; ++k) {
    const double position = double(k) * ratio;
    const size_t i0 = size_t(position);
    const float fraction = float(position - double(i0));
    // The last frame has no right neighbour and stands in for it. Doubling the rate of 3 frames
    // gives positions 0 to 2.5 in steps of 0.5, and the sample at 2.5 repeats frame 2.
    const size_t i1 = i0 + 1 < frames ? i0 + 1 : i0;
    for (size_t c = 0; c < channels; ++c) {
      const float s0 = samples[i0 * channels + c], s1 = samples[i1 * channels + c];
      out[size_t(k) * channels + c] = (s1 - s0) * fraction + s0;
    }
  }
  return out;
}

std::shared_ptr<std::vector<float>> toStereo44k(const float* samples, uint32_t frames, uint32_t stride,
                                                uint32_t sampleRate) {
  auto out = std::make_shared<std::vector<float>>();
  if (!samples || frames == 0 || stride == 0 || sampleRate == 0) return out;
  // Mono has no second channel to read, so both sides take channel 0.
  const size_t right = stride == 1 ? 0 : 1;
  std::vector<float> stereo(size_t(frames) * 2);
  for (size_t i = 0; i < frames; ++i) {
    stereo[2 * i] = samples[i * stride];
    stereo[2 * i + 1] = samples[i * stride + right];
  }
  *out = sampleRate == 44100 ? std::move(stereo) : resampleLinear(stereo.data(), frames, 2, sampleRate, 44100);
  return out;
}

std::vector<float> peaks(const float* samples, uint32_t frames, uint32_t stride, uint32_t buckets,
                         bool firstChannel) {
  std::vector<float> result;
  if (!samples || frames == 0 || stride == 0 || buckets == 0) return result;
  const uint32_t size = std::max(frames / buckets, 1u);
  // With fewer frames than buckets each frame gets its own: 5 frames and 8 buckets give a size of
  // 1 and 5 peaks, so the result can be shorter than asked for.
  buckets = std::min(buckets, frames / size);
  result.reserve(buckets);
  for (uint32_t b = 0; b < buckets; ++b) {
    float peak = 0;
    const uint64_t end = std::min<uint64_t>(uint64_t(b + 1) * size, frames);
    for (uint64_t f = uint64_t(b) * size; f < end; ++f) {
      float value;
      if (firstChannel) {
        value = std::fabs(samples[f * stride]);
      } else {
        float sum = 0;
        // Magnitudes are averaged, not the signed values, so that opposite channels do not cancel:
        // 0.5 and -0.5 give 0.5.
        for (uint32_t c = 0; c < stride; ++c) sum += std::fabs(samples[f * stride + c]);
        value = sum / float(stride);
      }
      peak = std::max(peak, value);
    }
    result.push_back(std::min(peak, 1.0f));
  }
  return result;
}

std::string durationText(float seconds) {
  char text[32];
  if (seconds < 1.0f)
    std::snprintf(text, sizeof text, "%.0f ms", double(seconds) * 1000.0);
  else
    std::snprintf(text, sizeof text, "%.1f s", double(seconds));
  return text;
}

std::string clockText(double seconds) {
  // Written as a negation so that NaN becomes zero along with negative times; the cap below then
  // keeps the conversion to int in range.
  if (!(seconds > 0)) seconds = 0;
  seconds = std::min(seconds, 2147483647.0);
  const int whole = int(seconds);
  // Tenths are cut, not rounded, so they cannot reach 10: 75.96 seconds leaves 9.6, which shows as
  // 1:15.9.
  const int tenths = int((seconds - whole) * 10);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d.%d", whole / 60, whole % 60, tenths);
  return text;
}

}  // namespace klu::sound
