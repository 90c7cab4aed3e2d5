// The Audio FX: their parameter table, the effects' own lenient WAV reader
// and each effect on mono float samples.
#include "engine/sound/audio_fx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sound/samples/byte_reader.h"
#include "engine/sound/samples/wav.h"
#include "script/maths/maths.h"

namespace maths = kelto_script::maths;

namespace klu::sound {

namespace {

// Applies one effect to a WAV: applyAudioFx decodes the bytes to mono floats, holds the parameters
// to the ranges in this table, runs the chosen effect and encodes the result at the same rate. An
// effect that cannot apply returns an empty vector, and the caller then gets the input bytes back.
// readWavMono16 and reverb can also be called directly, so they check their own input. The table
// feeds both the clamping and fxParamInfo, so a range changed here changes for both.
constexpr FxParamInfo kFxParams[kFxParamCount] = {
    {0, "trim.start", "Start", 0, 1, &FxParams::trimStart},
    {0, "trim.end", "End", 0, 1, &FxParams::trimEnd},
    {2, "fade-in.duration", "Duration", 0.01f, 0.5f, &FxParams::fadeIn},
    {3, "fade-out.duration", "Duration", 0.01f, 0.5f, &FxParams::fadeOut},
    {4, "pitch.semitones", "Semitones", -12, 12, &FxParams::semitones},
    {5, "reverb.room", "Room Size", 0.1f, 1, &FxParams::roomSize},
    {5, "reverb.mix", "Mix", 0, 1, &FxParams::mix},
    {6, "distortion.drive", "Drive", 1, 10, &FxParams::drive},
    {7, "bitcrush.bits", "Bits", 1, 16, &FxParams::bits},
    {7, "bitcrush.downsample", "Downsample", 1, 32, &FxParams::downsample},
};

// Both name arrays are indexed by kind, and the same numbers stand in the table's first column and
// in applyAudioFx's switch, so all of them must change in step.
constexpr const char* kKindIds[kFxKindCount] = {"trim",  "normalize", "fade-in",    "fade-out",
                                                "pitch", "reverb",    "distortion", "bitcrush"};
constexpr const char* kKindLabels[kFxKindCount] = {"Trim",  "Normalize", "Fade In",    "Fade Out",
                                                   "Pitch", "Reverb",    "Distortion", "Bitcrush"};

// Every parameter held to its row's range (NaN as the minimum) first, so no
// value can overflow a length or make a tail or a pitch shift unbounded.
FxParams held(const FxParams& in) {
  FxParams out = in;
  for (const FxParamInfo& row : kFxParams) {
    float& v = out.*row.field;
    // A comparison with NaN is false, which sends it to the minimum. A drive of 25 becomes 10 and
    // one of 0.2 becomes 1.
    v = v >= row.min ? std::min(v, row.max) : row.min;
  }
  return out;
}

std::vector<float> trim(const std::vector<float>& x, const FxParams& p) {
  const float n = float(x.size());
  // With 1000 samples, 0.25 and 0.75 keep samples 250 to 749. A very large size can round upwards
  // as a float, so the end is cut to the real size below.
  const size_t a = size_t(n * p.trimStart), b = size_t(n * p.trimEnd);
  if (a >= b) return {};
  return std::vector<float>(x.begin() + ptrdiff_t(a), x.begin() + ptrdiff_t(std::min(b, x.size())));
}

std::vector<float> normalize(std::vector<float> x) {
  float peak = 0;
  for (float v : x) peak = std::max(peak, std::fabs(v));
  // A peak of 0 would divide by zero, and one of 0.0001 would need a gain of 10000, so near
  // silence counts as not applicable.
  if (peak <= 0.0001f) return {};
  const float gain = 1.0f / peak;
  for (float& v : x) v *= gain;
  return x;
}

std::vector<float> fade(std::vector<float> x, float fraction, bool in) {
  const size_t n = x.size();
  const size_t d = std::min(n, size_t(fraction * float(n)));
  // With 1000 samples and a fraction of 0.1, d is 100: a fade-in scales sample 0 by 0 and sample
  // 99 by 0.99, while a fade-out takes samples 900 to 999 from 1 down to 0.01. When d is 0 the
  // loop does not run, so nothing divides by it.
  for (size_t j = 0; j < d; j++) {
    if (in) {
      x[j] *= float(j) / float(d);
    } else {
      x[n - d + j] *= 1.0f - float(j) / float(d);
    }
  }
  return x;
}

std::vector<float> pitch(const std::vector<float>& x, float semitones) {
  const size_t n = x.size();
  // Pitch and length change together: 12 semitones give a ratio of 2, so 1000 samples become 500
  // read two apart, and -12 gives 2000 read half a sample apart.
  const float r = maths::pow(2.0f, semitones / 12.0f);
  const size_t m = size_t(float(n) / r);
  std::vector<float> out;
  if (m < 1) return out;
  out.reserve(m);
  for (size_t k = 0; k < m; k++) {
    const float p = float(k) * r;
    const size_t i = size_t(p);
    const float f = p - float(i);
    // The last sample has no right neighbour and is used alone; a position rounded past the end
    // gives silence.
    if (i + 1 < n) {
      out.push_back(x[i] * (1.0f - f) + x[i + 1] * f);
    } else {
      out.push_back(i + 1 == n ? x[i] : 0.0f);
    }
  }
  return out;
}

std::vector<float> distortion(std::vector<float> x, float drive) {
  const float g = std::max(drive, 1.0f);
  // The factor is 2/pi, which maps the arctangent's range to -1 to 1 at any drive. At drive 1 a
  // sample of 1.0 becomes 0.5, so even the lowest setting changes the sound.
  for (float& v : x) v = maths::atan(v * g) * 0.63661975f;
  return x;
}

std::vector<float> bitcrush(const std::vector<float>& x, float bits, float downsample) {
  int b = int(bits);
  if (b > 16) b = 16;
  if (b < 2) b = 1;
  // levels counts the steps per unit of amplitude: 3 bits give 8, and a sample of 0.3 becomes
  // round(2.4) / 8 = 0.25.
  const float levels = float(1 << b);
  int h = int(downsample);
  if (h < 2) h = 1;
  std::vector<float> out(x.size());
  float heldValue = 0;
  for (size_t i = 0; i < x.size(); i++) {
    // A hold length of 4 repeats sample 0 for outputs 0 to 3, then sample 4, so the length stays
    // the same.
    if (i % size_t(h) == 0) heldValue = std::round(x[i] * levels) / levels;
    out[i] = heldValue;
  }
  return out;
}

}  // namespace

const FxParamInfo& fxParamInfo(uint32_t row) { return kFxParams[row < kFxParamCount ? row : 0]; }

const char* fxKindId(uint32_t kind) { return kind < kFxKindCount ? kKindIds[kind] : ""; }

const char* fxKindLabel(uint32_t kind) { return kind < kFxKindCount ? kKindLabels[kind] : ""; }

// Walks the chunks until the first data chunk, which decides the result and needs a format chunk
// before it. mono and rate are written only on success.
bool readWavMono16(const std::vector<uint8_t>& wav, std::vector<float>& mono, int& rate) {
  const uint8_t* b = wav.data();
  const size_t size = wav.size();
  if (size <= 44 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return false;
  uint32_t format = 0, channels = 0, sampleRate = 0, bits = 0;
  bool haveFormat = false;
  // The loop condition also keeps size - body from wrapping below zero.
  for (size_t pos = 12; pos + 8 <= size;) {
    const uint32_t chunk = le32(b + pos + 4);
    const size_t body = pos + 8;
    if (std::memcmp(b + pos, "fmt ", 4) == 0 && chunk >= 16 && size - body >= 16) {
      format = le16(b + body);
      channels = le16(b + body + 2);
      sampleRate = le32(b + body + 4);
      bits = le16(b + body + 14);
      haveFormat = true;
    } else if (std::memcmp(b + pos, "data", 4) == 0) {
      // 1 is plain PCM and 0xFFFE the extensible format tag. The rate limit keeps the later cast
      // to int in range.
      if (!haveFormat || bits != 16 || (format != 1 && format != 0xFFFE) || sampleRate == 0 ||
          sampleRate > 0x7FFFFFFF) {
        return false;
      }
      // A data size larger than the file is cut to the bytes present; an odd byte or a partial
      // last frame is dropped.
      const size_t samples = std::min<size_t>(chunk, size - body) / 2;
      const uint32_t width = std::max<uint32_t>(channels, 1);
      const size_t frames = samples / width;
      mono.assign(frames, 0.0f);
      for (size_t f = 0; f < frames; f++) {
        int32_t sum = 0;
        for (uint32_t c = 0; c < width; c++) sum += int16_t(le16(b + body + (f * width + c) * 2));
        // Stereo samples 16384 and 0 have the mean 8192, which gives 0.25. Even 65535 channels at
        // -32768 keep the sum within int32_t.
        mono[f] = float(sum) / float(width) * 0x1p-15f;
      }
      rate = int(sampleRate);
      return true;
    }
    // Chunks are padded to an even length, so a 5-byte chunk moves the position 6 bytes past its
    // body.
    pos = body + uint64_t(chunk) + (chunk & 1);
  }
  return false;
}

std::vector<float> reverb(const std::vector<float>& mono, float room, float mix) {
  if (!(room > 0)) room = 0;
  room = std::min(room, 1.0f);  // bounds the tail and the delay lines
  std::vector<float> dry = mono;
  // The tail is counted in samples at 44100 Hz: a room of 0.5 adds 11025.
  dry.resize(mono.size() + size_t(44100.0f * room * 0.5f), 0.0f);
  const size_t n = dry.size();
  std::vector<float> wet(n, 0.0f);
  // Ranges from 0.7 to 0.98; staying below 1 is what makes the echoes die away.
  const float feedback = 0.28f * room + 0.7f;
  for (float length : {1309.77f, 1636.11f, 1812.51f, 1927.1699f}) {
    const int delay = int(length * room);
    // A very small room rounds the delay to 0, and an empty line could not be indexed.
    if (delay <= 0) continue;
    std::vector<float> line(size_t(delay), 0.0f);
    size_t j = 0;
    for (size_t i = 0; i < n; i++) {
      const float y = line[j];
      line[j] = feedback * y + dry[i];
      wet[i] += y;
      if (++j == line.size()) j = 0;
    }
  }
  for (size_t length : {size_t(220), size_t(74)}) {
    std::vector<float> line(length, 0.0f);
    size_t j = 0;
    for (size_t i = 0; i < n; i++) {
      const float y = line[j];
      // The line must take the old wet[i] before the next statement replaces it with the output.
      line[j] = 0.5f * y + wet[i];
      wet[i] = y - 0.5f * wet[i];
      if (++j == length) j = 0;
    }
  }
  const float m = mix >= 0 ? std::min(mix, 1.0f) : 0.0f;
  std::vector<float> out(n);
  // The 0.25 evens out the sum of four combs, and the clamp holds peaks to full scale.
  for (size_t i = 0; i < n; i++) out[i] = std::clamp(wet[i] * m * 0.25f + dry[i] * (1.0f - m), -1.0f, 1.0f);
  return out;
}

std::vector<uint8_t> applyAudioFx(const std::vector<uint8_t>& wav, unsigned kind, const FxParams& given) {
  std::vector<float> x;
  int rate = 0;
  if (kind >= kFxKindCount || !readWavMono16(wav, x, rate) || x.empty()) return wav;
  const FxParams p = held(given);
  std::vector<float> out;
  switch (kind) {
    case 0: out = trim(x, p); break;
    case 1: out = normalize(std::move(x)); break;
    case 2: out = fade(std::move(x), p.fadeIn, true); break;
    case 3: out = fade(std::move(x), p.fadeOut, false); break;
    case 4: out = pitch(x, p.semitones); break;
    case 5: out = reverb(x, p.roomSize, p.mix); break;
    case 6: out = distortion(std::move(x), p.drive); break;
    default: out = bitcrush(x, p.bits, p.downsample); break;
  }
  // Covers a trim whose start is not before its end, a normalize of near silence and a pitch shift
  // that leaves no sample.
  if (out.empty()) return wav;
  return encodeWav(out.data(), uint32_t(out.size()), rate, 1);
}

}  // namespace klu::sound
