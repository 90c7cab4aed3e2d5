// A loaded SoundFont 2 or 3 that is also a synthesiser: presets flattened
// into ready-made regions over one buffer of float samples, and the voices
// and MIDI channels that play them. `share` makes more synthesisers over the
// same loaded data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SoundFontRegion {
  int loopMode = 0;  // 0 no loop, 1 continuous, 2 until release
  uint32_t sampleRate = 0;
  uint8_t loKey = 0, hiKey = 127, loVel = 0, hiVel = 127;
  uint32_t group = 0;  // exclusive class; 0 none
  uint32_t offset = 0, end = 0, loopStart = 0, loopEnd = 0;
  int transpose = 0;  // semitones
  int tune = 0;       // cents
  int pitchKeyCenter = -1;
  int pitchKeyTrack = 100;
  float attenuation = 0;  // decibels
  float pan = 0;          // -0.5 .. 0.5
  // delay, attack, hold, decay, sustain, release, keynumToHold, keynumToDecay
  float ampEnv[8] = {-12000, -12000, -12000, -12000, 0, -12000, 0, 0};
  float modEnv[8] = {-12000, -12000, -12000, -12000, 0, -12000, 0, 0};
  int filterQ = 0;
  int filterFc = 13500;
  int modEnvToPitch = 0, modEnvToFilterFc = 0, modLfoToFilterFc = 0, modLfoToVolume = 0;
  float delayModLFO = -12000;
  int freqModLFO = 0;
  int modLfoToPitch = 0;
  float delayVibLFO = -12000;
  int freqVibLFO = 0;
  int vibLfoToPitch = 0;
};

struct SoundFontPreset {
  char name[20] = {};
  uint16_t preset = 0;
  uint16_t bank = 0;
  std::vector<SoundFontRegion> regions;
};

// Copies up to n bytes and returns how many; skip fails past the end.
struct SoundFontStream {
  void* data = nullptr;
  int (*read)(void* data, void* out, unsigned n) = nullptr;
  bool (*skip)(void* data, unsigned n) = nullptr;

  struct Memory {
    const uint8_t* bytes = nullptr;
    uint64_t size = 0;
    uint64_t position = 0;
  };
  static int readMemory(void* data, void* out, unsigned n);
  static bool skipMemory(void* data, unsigned n);
};

// Envelope segments, in the order a note goes through them.
enum : uint8_t {
  kEnvNone, kEnvDelay, kEnvAttack, kEnvHold, kEnvDecay, kEnvSustain, kEnvRelease, kEnvDone
};

// Equal-power pan factors of a pan of -0.5 (left) to 0.5 (right), hard at the ends.
void soundFontPan(float pan, float& left, float& right);

struct SoundFontEnvelope {
  uint8_t segment = 0;  // 0 none, 1 delay, 2 attack, 3 hold, 4 decay, 5 sustain, 6 release, 7 done
  bool exponential = false;
  bool isAmpEnv = false;
  uint16_t velocity = 0;
  float level = 0;
  float slope = 0;
  int samplesLeft = 0;
  float values[8] = {};  // times in seconds, sustain as a level

  void nextSegment(float rate);
  void release(float rate);
};

struct SoundFontLfo {
  int delay = 0;  // samples
  float level = 0;
  float delta = 0;
};

struct SoundFontFilter {
  double qInv = 0, a0 = 0, a1 = 0, b1 = 0, b2 = 0, z1 = 0, z2 = 0;
  bool active = false;
  void setup(int fc, float rate);
};

struct SoundFontVoice {
  int playingPreset = -1;  // -1 free
  int playingKey = 0;
  int playingChannel = -1;
  bool heldByPedal = false;
  const SoundFontRegion* region = nullptr;
  double pitchInputTimecents = 0;
  double pitchOutputFactor = 0;
  double position = 0;
  float noteGainDb = 0;
  float panLeft = 0, panRight = 0;
  uint32_t playIndex = 0;
  uint32_t loopStart = 0, loopEnd = 0;
  SoundFontEnvelope ampEnv, modEnv;
  SoundFontFilter filter;
  SoundFontLfo modLfo, vibLfo;
};

struct SoundFontChannel {
  uint16_t presetIndex = 0;
  uint16_t bank = 0;  // top bit: a bank MSB waiting for its LSB
  uint16_t pitchWheel = 8192;
  uint16_t midiPan = 8192;
  uint16_t midiVolume = 16383;
  uint16_t midiExpression = 16383;
  uint16_t midiRpn = 0xFFFF;
  uint16_t midiData = 0;  // bit 14: the sustain pedal is down
  float panOffset = 0;
  float gainDb = 0;
  float pitchRange = 2.0f;
  float tuning = 0;
};

constexpr int kSoundFontInterleaved = 0;
constexpr int kSoundFontStereoBlocks = 1;
constexpr int kSoundFontMono = 2;

// What loading makes and every share reads; never changed after the load.
struct SoundFontData {
  std::vector<SoundFontPreset> presets;  // by bank, preset number, file order
  std::vector<float> samples;            // mono, -1..1
};

class SoundFont {
 public:
  // Null when the bytes are not a SoundFont this loader can read.
  static SoundFont* fromMemory(const void* bytes, int size);
  static SoundFont* load(SoundFontStream& stream);
  // A new synthesiser over the same presets and samples; null in, null out.
  static SoundFont* share(SoundFont* font);
  static void close(SoundFont* font);

  int presetCount() const { return int(data->presets.size()); }
  const std::vector<SoundFontPreset>& presets() const { return data->presets; }
  const std::vector<float>& samples() const { return data->samples; }

  void setOutput(int mode, int rate, float gainDb);
  bool setMaxVoices(int n);
  void noteOn(int presetIndex, int key, float velocity);
  void noteOff(int presetIndex, int key);
  void render(float* out, int frames, bool mix);
  void reset();
  int activeVoiceCount() const;

  SoundFontChannel* channel(int ch);
  bool setChannelProgram(int ch, int program, bool drums);
  bool setChannelPitchWheel(int ch, int wheel);
  bool setChannelPitchRange(int ch, float semitones);
  bool setChannelTuning(int ch, float semitones);
  void channelNoteOn(int ch, int key, float velocity);
  void channelNoteOff(int ch, int key);
  void channelNotesOff(int ch);
  bool channelControl(int ch, int controller, int value);

  std::shared_ptr<const SoundFontData> data;
  std::vector<SoundFontVoice> voices;
  int maxVoices = 0;
  uint32_t noteOnCount = 0;
  int outputMode = kSoundFontInterleaved;
  float outputRate = 44100;
  float gainDb = 0;
  std::vector<SoundFontChannel> channels;
  int activeChannel = 0;

 private:
  SoundFontVoice* findVoice(const SoundFontRegion& region, int presetIndex);
  void startVoice(SoundFontVoice& v, const SoundFontRegion& region, int presetIndex, int key, float velocity,
                  uint32_t playIndex);
  void setupChannelVoice(SoundFontVoice& v, int key);
  void applyChannelPitch(int ch);
  void applyChannelGain(int ch);
  void applyChannelPan(int ch);
  void applyDataEntry(int ch, bool coarseAllowed, int value);
  void endVoiceQuickly(SoundFontVoice& v);
  void releaseVoice(SoundFontVoice& v);
  void renderVoice(SoundFontVoice& v, float* out, int frames);
};
