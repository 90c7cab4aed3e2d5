// A music decoder base for tests: no beats, no channels, normal speed; a
// test overrides what it plays.
#pragma once

#include "engine/sound/music/music_decoder.h"

struct TestDecoderBase : KlMusicDecoder {
  int sampleRate() override { return 44100; }
  float duration() override { return 0; }
  void setLooping(bool) override {}
  int channelCount() override { return 0; }
  float channelVolume(int) override { return 1; }
  void setChannelVolume(int, float) override {}
  int beat() override { return -1; }
  int bar() override { return -1; }
  int beatsPerBar() override { return -1; }
  float phase() override { return 0; }
  int framesToBeat(int) override { return -1; }
  void seekBeat(int) override {}
  void seekBar(int) override {}
  float tempo() override { return 1; }
  void setTempo(float) override {}
  int bpm() override { return -1; }
};
