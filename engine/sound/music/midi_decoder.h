// MIDI music: a song played through SoundFont synthesisers at 44100 Hz,
// either one General MIDI font for all 16 channels (shared) or one font per
// program number, each channel playing a share of its program's font (per
// program). Beats, bars and BPM come from the song's tempo map.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/sound/music/midi_file.h"
#include "engine/sound/music/music_decoder.h"
#include "engine/sound/music/soundfont.h"

constexpr int kMidiDrumKit = 128;  // the instruments key of channel 10

struct MidiTimedEvent {
  uint32_t frame = 0;
  uint8_t status = 0, data1 = 0, data2 = 0;
};

struct MidiTempoMark {
  uint32_t tick = 0;
  double frame = 0;
  uint32_t tempo = 0;  // microseconds per quarter note
};

class KlMidiDecoder : public KlMusicDecoder {
 public:
  // Shared mode; takes the font.
  KlMidiDecoder(SoundFont* font, const MidiSong& song);
  // Per-program mode; takes the map and its fonts.
  KlMidiDecoder(std::map<uint8_t, SoundFont*> instruments, const MidiSong& song);
  ~KlMidiDecoder() override;
  KlMidiDecoder(const KlMidiDecoder&) = delete;
  KlMidiDecoder& operator=(const KlMidiDecoder&) = delete;

  int read(float* out, int frames) override;
  void rewind() override;
  int sampleRate() override { return 44100; }
  float duration() override { return duration_; }
  void setLooping(bool) override {}
  int channelCount() override { return 16; }
  float channelVolume(int channel) override;
  void setChannelVolume(int channel, float volume) override;
  int beat() override;
  int bar() override;
  int beatsPerBar() override { return beatsPerBar_; }
  float phase() override;
  int framesToBeat(int framesPerSecond) override;
  void seekBeat(int beat) override;
  void seekBar(int bar) override;
  float tempo() override { return speed_; }
  void setTempo(float factor) override;
  int bpm() override;

  uint32_t totalFrames() const { return totalFrames_; }
  const std::vector<MidiTimedEvent>& timedEvents() const { return events_; }
  SoundFont* channelSynth(int channel) const { return channelSynth_[channel]; }
  SoundFont* sharedSynth() const { return sharedSynth_; }

 private:
  void setup(const MidiSong& song);
  void configureSynth(SoundFont* synth);
  void buildTimedEvents(const MidiSong& song);
  void buildTempoMap(const MidiSong& song);
  void dispatch(const MidiTimedEvent& e);
  void sendDueEvents();
  void resetSynths();
  const MidiTempoMark& markAtFrame(double p) const;
  double ticksAt(double p) const;
  double beatsAt(double p) const;
  double frameOfTick(double t) const;

  SoundFont* sharedSynth_ = nullptr;
  std::map<uint8_t, SoundFont*> instruments_;
  SoundFont* channelSynth_[16] = {};
  uint8_t channelProgram_[16] = {};
  bool perProgram_ = false;
  float channelGain_[16];
  std::vector<MidiTimedEvent> events_;
  uint32_t nextEvent_ = 0;
  double position_ = 0;
  float speed_ = 1.0f;
  uint32_t frame_ = 0;
  uint32_t totalFrames_ = 0;
  float duration_ = 0;
  std::vector<MidiTempoMark> tempoMap_;
  uint16_t division_ = 480;
  int beatsPerBar_ = 4;
  int64_t beatOffset_ = 0;
};
