// readMidiFile on arbitrary bytes, then the song played, sought and rewound
// through a small generated SoundFont: lengths stay within the decode cap,
// events within the song, and the output finite.
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/sound/music/midi_decoder.h"
#include "engine/sound/samples/ogg_decode.h"
#include "tests/engine/sound/sound_fixtures.h"

namespace {

const std::string& fontBytes() {
  static const std::string bytes = fixtures::simpleFont(600).bytes();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MidiSong song;
  if (!readMidiFile(data, size, song)) return 0;
  const float seconds = song.durationSeconds();
  if (std::isnan(seconds) || seconds < 0) abort();
  SoundFont* font = SoundFont::fromMemory(fontBytes().data(), int(fontBytes().size()));
  if (!font) abort();
  KlMidiDecoder decoder(font, song);
  if (decoder.totalFrames() > kDecodeCapFrames44k + 44100) abort();
  if (decoder.timedEvents().size() != song.events.size()) abort();
  std::vector<float> out(2 * 2048);
  for (int step = 0; step < 3; ++step) {
    const int n = decoder.read(out.data(), 2048);
    if (n < 0 || n > 2048) abort();
    for (int i = 0; i < 2 * n; ++i)
      if (!std::isfinite(out[size_t(i)])) abort();
    if (step == 0) decoder.seekBeat(int(size % 97));
    if (step == 1) decoder.rewind();
  }
  decoder.bpm();
  decoder.framesToBeat(30);
  return 0;
}
