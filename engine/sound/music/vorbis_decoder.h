// Ogg Vorbis music through stb_vorbis: no beats and no channels. The owner
// opens the handle over bytes it keeps alive as long as the decoder.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/sound/music/music_decoder.h"
#include "engine/sound/samples/ogg_decode.h"

struct stb_vorbis;

class KlVorbisDecoder : public KlMusicDecoder {
 public:
  // Takes the handle, which may be null.
  explicit KlVorbisDecoder(stb_vorbis* handle);
  ~KlVorbisDecoder() override;
  KlVorbisDecoder(const KlVorbisDecoder&) = delete;
  KlVorbisDecoder& operator=(const KlVorbisDecoder&) = delete;

  // Opens the stream itself over bytes the owner keeps alive; `ok` says
  // whether they opened.
  KlVorbisDecoder(const unsigned char* bytes, size_t size);
  bool ok() const { return handle_ != nullptr; }

  int read(float* out, int frames) override;
  void rewind() override;
  int sampleRate() override;
  float duration() override;
  void setLooping(bool) override {}
  int channelCount() override { return 0; }
  float channelVolume(int) override { return 1.0f; }
  void setChannelVolume(int, float) override {}
  int beat() override { return -1; }
  int bar() override { return -1; }
  int beatsPerBar() override { return -1; }
  float phase() override { return 0.0f; }
  int framesToBeat(int) override { return -1; }
  void seekBeat(int) override {}
  void seekBar(int) override {}
  float tempo() override { return 1.0f; }
  void setTempo(float) override {}
  int bpm() override { return -1; }

 private:
  // One channel read and given to both ears.
  int readMono(float* out, int frames);

  VorbisMemory memory_;  // all of stb_vorbis's memory for this stream
  stb_vorbis* handle_ = nullptr;
  int streamChannels_ = 0;
};
