// Tracker modules through our format check and libxmp: whatever loads plays,
// seeks and rewinds within its row table, and a refused file reads nothing.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/sound/music/tracker_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  KlTrackerDecoder decoder(data, int(size));
  std::vector<float> out(2 * 1024);
  if (!decoder.loaded) {
    if (decoder.read(out.data(), 1024) != 0 || decoder.beat() != -1) abort();
    return 0;
  }
  if (!isTrackerModule(data, size)) abort();
  if (decoder.channelCount() > kTrackerMaxChannels) abort();
  for (size_t i = 1; i < decoder.rowTable().size(); ++i)
    if (decoder.rowTable()[i].tick < decoder.rowTable()[i - 1].tick) abort();
  for (int step = 0; step < 3; ++step) {
    const int n = decoder.read(out.data(), 1024);
    if (n < 0 || n > 1024) abort();
    for (int i = 0; i < 2 * n; ++i)
      if (std::fabs(out[size_t(i)]) > 1.0f) abort();
    if (step == 0) decoder.seekBeat(int(size % 50));
    if (step == 1) decoder.rewind();
  }
  decoder.setChannelVolume(1, 0.5f);
  decoder.setTempo(1.5f);
  decoder.framesToBeat(30);
  return 0;
}
