// Microphone samples on arbitrary bytes: a device format taken from the
// first bytes, then the rest converted when the format is taken. A taken
// format reads exactly frames x channels floats, integers within -1..1.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shells/desktop/input/capture_format.h"
#include "shells/platform/dialogs/file_dialog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 12) return 0;
  klshell::WaveFormat w;
  std::memcpy(&w.tag, data, 2);
  w.channels = uint16_t(data[2] % 9);
  w.sampleRate = uint32_t(data[3]) * 1000;
  w.blockAlign = uint16_t(data[4]);
  w.bitsPerSample = uint16_t(data[5]);
  w.extraSize = uint16_t(data[6]);
  w.validBits = uint16_t(data[7]);
  w.subFormat = klshell::WaveSubFormat(data[8] % 4);
  // A few common tags more often than chance would give them.
  if (data[9] < 96) w.tag = data[9] < 32 ? klshell::kWavePcm : data[9] < 64 ? klshell::kWaveFloat : klshell::kWaveExtensible;
  klshell::CaptureFormat f;
  if (klshell::captureFormatOf(&w, f)) {
    if (f.blockAlign < f.channels * f.bitsPerSample / 8 || f.channels == 0) abort();
    const size_t bytes = size - 12;
    const unsigned frames = unsigned(bytes / f.blockAlign);
    std::vector<float> out;
    klshell::toFloat(f, data + 12, frames, out);
    if (out.size() != size_t(frames) * f.channels) abort();
    if (!f.isFloat)
      for (float v : out)
        if (!(v >= -1.0f && v <= 1.0f)) abort();
  }
  // The portal's answers are file URIs; a path from one is absolute and NUL-free.
  const std::string path = klshell::pathOfFileUri(std::string(reinterpret_cast<const char*>(data), size));
  if (!path.empty() && (path[0] != '/' || path.find('\0') != std::string::npos)) abort();
  return 0;
}
