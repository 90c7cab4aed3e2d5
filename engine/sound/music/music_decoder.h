// The one interface through which every kind of music reaches a listener:
// interleaved stereo float frames, plus the beat, tempo and channel answers
// that let a game act in time with its music. The Ogg Vorbis, tracker and
// MIDI decoders implement it.
#pragma once

// Frames per second of the mixer, which every sound and music reaches at.
constexpr int kMixerRate = 44100;

class KlMusicDecoder {
 public:
  virtual ~KlMusicDecoder() = default;
  // Up to `frames` stereo frames; fewer than asked means the music ended.
  virtual int read(float* out, int frames) = 0;
  virtual void rewind() = 0;
  virtual int sampleRate() = 0;
  virtual float duration() = 0;
  // The owner rewinds at the end itself; a hint only.
  virtual void setLooping(bool loop) = 0;
  virtual int channelCount() = 0;
  virtual float channelVolume(int channel) = 0;
  virtual void setChannelVolume(int channel, float volume) = 0;
  // -1 for music without beats.
  virtual int beat() = 0;
  virtual int bar() = 0;
  virtual int beatsPerBar() = 0;
  // 0 up to (not including) 1 into the current beat.
  virtual float phase() = 0;
  // Frames at the given rate until the next beat starts, rounded up.
  virtual int framesToBeat(int framesPerSecond) = 0;
  virtual void seekBeat(int beat) = 0;
  virtual void seekBar(int bar) = 0;
  virtual float tempo() = 0;
  virtual void setTempo(float factor) = 0;
  virtual int bpm() = 0;
};
