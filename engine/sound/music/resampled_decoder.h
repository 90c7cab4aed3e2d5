// Music whose decoder writes frames at a rate other than the mixer's: the
// frames are resampled (linearly) in the stream, so the music plays for its
// length at its pitch. Every other answer is the wrapped decoder's.
#pragma once

#include <memory>
#include <vector>

#include "engine/sound/music/music_decoder.h"

class KlResampledDecoder : public KlMusicDecoder {
 public:
  KlResampledDecoder(std::unique_ptr<KlMusicDecoder> inner, int outputRate);

  int read(float* out, int frames) override;
  void rewind() override;
  int sampleRate() override { return outputRate_; }
  float duration() override { return inner_->duration(); }
  void setLooping(bool loop) override { inner_->setLooping(loop); }
  int channelCount() override { return inner_->channelCount(); }
  float channelVolume(int channel) override { return inner_->channelVolume(channel); }
  void setChannelVolume(int channel, float volume) override { inner_->setChannelVolume(channel, volume); }
  int beat() override { return inner_->beat(); }
  int bar() override { return inner_->bar(); }
  int beatsPerBar() override { return inner_->beatsPerBar(); }
  float phase() override { return inner_->phase(); }
  int framesToBeat(int framesPerSecond) override { return inner_->framesToBeat(framesPerSecond); }
  void seekBeat(int beat) override;
  void seekBar(int bar) override;
  float tempo() override { return inner_->tempo(); }
  void setTempo(float factor) override { inner_->setTempo(factor); }
  int bpm() override { return inner_->bpm(); }

  KlMusicDecoder& inner() { return *inner_; }

 private:
  // The next frame of the wrapped stream into `frame`; false at its end.
  bool nextFrame(float* frame);
  void restart();

  std::unique_ptr<KlMusicDecoder> inner_;
  int outputRate_;
  double step_;  // input frames a frame of output moves on
  std::vector<float> block_;
  int blockFrames_ = 0, blockPosition_ = 0;
  bool started_ = false, ended_ = false;
  float a_[2] = {}, b_[2] = {};  // the input frames around the output position
  double fraction_ = 0;          // how far from a_ towards b_
};

// The decoder itself when it already writes at `outputRate`, else wrapped.
std::unique_ptr<KlMusicDecoder> atRate(std::unique_ptr<KlMusicDecoder> decoder, int outputRate);
