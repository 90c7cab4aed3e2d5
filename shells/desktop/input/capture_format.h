// The microphone's sample layouts: which device formats the recorder takes
// (16-, 24- and 32-bit signed integers, 32-bit floats, little-endian) and
// their conversion to interleaved floats. Every other layout is refused,
// never read as one of these.
#pragma once

#include <cstdint>
#include <vector>

namespace klshell {

// A device's format as the system describes it, in WAVEFORMATEX's terms.
enum WaveTag : uint16_t { kWavePcm = 1, kWaveFloat = 3, kWaveExtensible = 0xFFFE };
enum class WaveSubFormat : uint8_t { none, pcm, ieeeFloat, other };

struct WaveFormat {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;  // cbSize: 22 and more for the extensible form
  uint16_t validBits = 0;  // extensible only; 0 when the device does not say
  WaveSubFormat subFormat = WaveSubFormat::none;
};

struct CaptureFormat {
  uint32_t sampleRate = 0;
  uint32_t channels = 0;
  uint32_t bitsPerSample = 0;  // the container: 16, 24 or 32
  uint32_t validBits = 0;
  bool isFloat = false;
  uint32_t blockAlign = 0;  // at least channels x bitsPerSample / 8
};

// Whether the recorder can take this format, and its layout.
bool captureFormatOf(const WaveFormat* format, CaptureFormat& out);

// Appends frames x channels floats, reading frame i at i x blockAlign.
void toFloat(const CaptureFormat& format, const uint8_t* data, unsigned frames, std::vector<float>& out);

}  // namespace klshell
