// Tracker modules (MOD, XM, S3M, IT) rendered by libxmp at 44100 Hz, with
// beats counted in ticks (24 a beat, 4 beats a bar) through a table of where
// every row of the song starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/music/music_decoder.h"

constexpr int kTrackerMaxChannels = 64;
constexpr int kTrackerTicksPerBeat = 24;

// Whether the bytes carry the signature of one of the four formats we play;
// libxmp knows many more, which we refuse.
bool isTrackerModule(const void* bytes, size_t size);

class KlTrackerDecoder : public KlMusicDecoder {
 public:
  struct RowMark {
    int64_t tick = 0;
    int32_t order = 0;
    int32_t row = 0;
  };

  // libxmp copies what it needs; the bytes need not outlive the decoder.
  KlTrackerDecoder(const void* bytes, int size);
  ~KlTrackerDecoder() override;
  KlTrackerDecoder(const KlTrackerDecoder&) = delete;
  KlTrackerDecoder& operator=(const KlTrackerDecoder&) = delete;

  int read(float* out, int frames) override;
  void rewind() override;
  int sampleRate() override { return 44100; }
  float duration() override { return duration_; }
  void setLooping(bool) override {}
  int channelCount() override { return channelCount_; }
  float channelVolume(int channel) override;
  void setChannelVolume(int channel, float volume) override;
  int beat() override;
  int bar() override;
  int beatsPerBar() override { return loaded ? 4 : -1; }
  float phase() override;
  int framesToBeat(int framesPerSecond) override;
  void seekBeat(int beat) override;
  void seekBar(int bar) override;
  float tempo() override { return speed_; }
  void setTempo(float factor) override;
  int bpm() override;

  const std::vector<RowMark>& rowTable() const { return rows_; }
  int64_t totalTicks() const { return totalTicks_; }

  bool loaded = false;

 private:
  void buildRowTable();
  double tickPosition() const;
  int currentLoopCount();

  char* context_ = nullptr;  // xmp_context
  float duration_ = 0;
  int channelCount_ = 0;
  float volumes_[kTrackerMaxChannels];
  float speed_ = 1.0f;
  std::vector<int16_t> buffer_;  // the last tick, interleaved stereo
  size_t bufferFrames_ = 0;
  size_t readPosition_ = 0;
  int64_t ticksPlayed_ = -1;
  // libxmp's loop count when this pass began; a change is the song's end.
  int loopsAtStart_ = 0;
  bool ended_ = false;
  std::vector<RowMark> rows_;
  int64_t totalTicks_ = 0;
};
