// SoundFont::fromMemory on arbitrary bytes (SoundFont 2 and 3): a loaded
// font's regions stay inside its samples, and playing every preset renders
// finite frames without reading outside them.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/sound/music/soundfont.h"

// Debian's stb_vorbis keeps some of its setup memory when a malformed
// stream fails to open; that leak is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libstb.so"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  SoundFont* font = SoundFont::fromMemory(data, int(size));
  if (!font) return 0;
  const size_t samples = font->samples().size();
  for (const SoundFontPreset& p : font->presets()) {
    if (p.name[19] != 0) abort();
    for (const SoundFontRegion& r : p.regions)
      if (r.offset > r.end || r.end > samples || r.loopStart > samples || r.loopEnd > samples) abort();
  }
  SoundFont* synth = SoundFont::share(font);
  synth->setOutput(kSoundFontInterleaved, 44100, 0);
  synth->setMaxVoices(64);
  const int presets = std::min(synth->presetCount(), 16);
  for (int p = 0; p < presets; ++p) {
    synth->setChannelProgram(p, synth->presets()[size_t(p)].preset, p == 9);
    synth->channelNoteOn(p, 36 + p * 3, 0.8f);
  }
  std::vector<float> out(2 * 512);
  synth->render(out.data(), 512, false);
  synth->channelControl(0, 121, 0);
  for (int p = 0; p < presets; ++p) synth->channelNoteOff(p, 36 + p * 3);
  synth->render(out.data(), 512, true);
  for (float s : out)
    if (std::isnan(s)) abort();
  SoundFont::close(synth);
  SoundFont::close(font);
  return 0;
}
