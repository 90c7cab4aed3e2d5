// An audio file opened for listening outside the game: WAV and Ogg decoded
// at once, tracker and MIDI music kept as a decoder that the caller drains
// step by step, with the facts a view shows (format label, duration,
// channels, BPM) or the message that says why it can't be played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/music/music_decoder.h"
#include "engine/sound/samples/sample_buffer.h"

class SoundFont;

namespace klu::sound {

constexpr int kSourceNone = 0;
constexpr int kSourceWav = 1;
constexpr int kSourceOgg = 2;
constexpr int kSourceTracker = 3;
constexpr int kSourceMidi = 4;

// Fills the vector with the named file's bytes; false when there is none.
using FileReader = std::function<bool(const char* name, std::vector<uint8_t>* out)>;

// Null when the file is missing or empty or does not load.
SoundFont* loadSoundFontFile(const FileReader& reader, const char* name);
// "instruments/%03d.sf3", else ".sf2".
SoundFont* loadInstrumentFont(const FileReader& reader, int key);
// Whether the sound pane and the game can read a sound file of this name:
// decoded as they decode it; of a MIDI file the song, whose instruments are
// the run's to find.
bool soundFileReadable(const std::string& name, const void* bytes, size_t size);

class AudioSource {
 public:
  AudioSource() = default;
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // False with `error` set when the file can't be played.
  bool open(const std::string& name, const void* bytes, size_t size, const FileReader& reader);
  // True while more remains after decoding up to `frames` more frames.
  bool decodeMore(unsigned frames);
  float progress() const;
  // Takes over the header fields, moving the strings; samples and decoder stay.
  void assignHeader(AudioSource& from);

  int kind = kSourceNone;
  std::string label;
  int rate = 0;
  int channels = 0;
  float duration = 0;
  int channelCount = 0;
  int usedChannels = 0;
  int bpm = -1;
  int beatsPerBar = -1;
  std::string error;
  SampleBuffer samples;
  std::unique_ptr<KlMusicDecoder> decoder;
  uint32_t totalFrames = 0;
  bool done = true;

 private:
  bool failWith(const char* english);
  bool openMidi(const void* bytes, size_t size, const FileReader& reader);
  void takeDecoderFacts();
};

}  // namespace klu::sound
