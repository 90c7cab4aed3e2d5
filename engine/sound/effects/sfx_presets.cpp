// The preset generator: each preset's parameters drawn, in a fixed order,
// from one SplitMix64 state, so a preset and a seed always give one sound.
#include <cmath>

#include "engine/sound/effects/sfx_recipe.h"
#include "script/maths/maths.h"

namespace maths = kelto_script::maths;

namespace klu::sound {

namespace {

// The state is held by reference, so every draw moves the caller's generator on by one splitMix64
// step. The order of draws decides the sound: adding, dropping or swapping one changes all later
// values for the same seed. No expression here makes two draws, because C++ would leave their
// order open.
struct Draws {
  uint64_t& state;
  float r() { return uniformDraw(state); }
  uint64_t k() { return splitMix64(state); }
  // 2r - 1, a signed draw.
  float s() { return r() * 2.0f - 1.0f; }
  // Odd powers keep the sign and crowd the draws towards zero: s() = -0.5 gives -0.125 here and
  // -0.03125 in s5().
  float s3() { return maths::pow(s(), 3.0f); }
  float s5() { return maths::pow(s(), 5.0f); }
};

void pickup(SfxParams& p, Draws& d) {
  p.baseFrequency = 0.4f + d.r() * 0.5f;
  p.sustainTime = d.r() * 0.1f;
  p.decayTime = 0.1f + d.r() * 0.4f;
  p.sustainPunch = 0.3f + d.r() * 0.3f;
  p.attackTime = 0;
  // The two arpeggio draws happen only inside the branch, so a pickup uses five or seven steps of
  // the state depending on the seed.
  if (d.r() > 0.5f) {
    p.arpeggioSpeed = 0.5f + d.r() * 0.2f;
    p.arpeggioMod = 0.2f + d.r() * 0.4f;
  }
}

void laser(SfxParams& p, Draws& d) {
  // This takes a whole generator step modulo 3, giving square, sawtooth or triangle, never noise.
  uint64_t i = d.k() % 3;
  p.waveform = uint8_t(i);
  if (i == 0) p.dutyCycle = d.r() * 0.6f;
  p.baseFrequency = 0.5f + d.r() * 0.5f;
  // The floor starts 0.2 to 0.8 below the base and is then raised to at least 0.2: base 0.6 with a
  // draw of 0.5 gives 0.1, which becomes 0.2.
  p.minFrequency = (p.baseFrequency - 0.2f) - d.r() * 0.6f;
  if (!(p.minFrequency > 0.2f)) p.minFrequency = 0.2f;
  p.frequencySlide = -0.15f - d.r() * 0.2f;
  // About a third of lasers replace the pitch values with a steeper fall. The draws behind the
  // replaced values have already been used and still count in the sequence.
  if (d.r() > 0.66f) {
    p.baseFrequency = 0.3f + d.r() * 0.6f;
    p.minFrequency = d.r() * 0.1f;
    p.frequencySlide = -0.35f - d.r() * 0.3f;
  }
  if (d.r() > 0.5f) {
    p.dutyCycle = d.r() * 0.5f;
    p.dutySweep = d.r() * 0.2f;
  }
  p.attackTime = 0;
  p.sustainTime = 0.1f + d.r() * 0.2f;
  p.decayTime = d.r() * 0.4f;
  if (d.r() > 0.5f) p.sustainPunch = d.r() * 0.3f;
  if (d.r() > 0.33f) {
    p.flangerOffset = d.r() * 0.2f;
    p.flangerSweep = -(d.r() * 0.2f);
  }
}

void explosion(SfxParams& p, Draws& d) {
  p.waveform = 3;
  // All three are drawn before the branch, so both arms use the same number of steps. With a = 0.5
  // the base is 0.3 in the first arm and 0.55 in the other.
  float t = d.r();
  float a = d.r();
  float b = d.r();
  if (t > 0.5f) {
    p.baseFrequency = 0.1f + a * 0.4f;
    p.frequencySlide = b * 0.4f - 0.1f;
  } else {
    p.baseFrequency = 0.2f + a * 0.7f;
    p.frequencySlide = -0.2f - b * 0.2f;
  }
  if (d.r() > 0.8f) p.frequencySlide = 0;
  if (d.r() > 0.67f) p.repeatSpeed = 0.3f + d.r() * 0.5f;
  p.attackTime = 0;
  p.sustainTime = 0.1f + d.r() * 0.3f;
  p.decayTime = d.r() * 0.5f;
  p.sustainPunch = 0.2f + d.r() * 0.6f;
  if (d.r() > 0.5f) {
    p.flangerOffset = d.r() * 0.9f - 0.3f;
    p.flangerSweep = -(d.r() * 0.3f);
  }
  if (d.r() > 0.33f) p.lpFilterCutoff = d.r() * 0.6f;
}

void powerup(SfxParams& p, Draws& d) {
  if (d.r() > 0.5f) {
    p.waveform = 1;
  } else {
    p.dutyCycle = d.r() * 0.6f;
  }
  float t = d.r();
  p.baseFrequency = 0.2f + d.r() * 0.3f;
  // In the rising arm b scales the repeat speed; in the other it is the threshold that decides
  // whether vibrato is drawn.
  float a = d.r();
  float b = d.r();
  if (t > 0.5f) {
    p.frequencySlide = 0.1f + a * 0.4f;
    p.repeatSpeed = 0.4f + b * 0.4f;
  } else {
    p.frequencySlide = 0.05f + a * 0.2f;
    if (b > 0.5f) {
      p.vibratoDepth = d.r() * 0.7f;
      p.vibratoSpeed = d.r() * 0.6f;
    }
  }
  p.attackTime = 0;
  p.sustainTime = d.r() * 0.4f;
  p.decayTime = 0.1f + d.r() * 0.4f;
}

void hit(SfxParams& p, Draws& d) {
  // Triangle (2) is skipped, so i = 2 selects noise (3). The duty test below uses i, which is 0
  // only for square.
  constexpr uint8_t kWaves[3] = {0, 1, 3};
  uint64_t i = d.k() % 3;
  p.waveform = kWaves[i];
  if (i == 0) p.dutyCycle = d.r() * 0.6f;
  p.baseFrequency = 0.2f + d.r() * 0.6f;
  p.frequencySlide = -0.3f - d.r() * 0.4f;
  p.attackTime = 0;
  p.sustainTime = d.r() * 0.1f;
  p.decayTime = 0.1f + d.r() * 0.2f;
  if (d.r() > 0.5f) p.hpFilterCutoff = d.r() * 0.3f;
}

void jump(SfxParams& p, Draws& d) {
  p.dutyCycle = d.r() * 0.6f;
  p.baseFrequency = 0.3f + d.r() * 0.3f;
  p.frequencySlide = 0.1f + d.r() * 0.2f;
  p.attackTime = 0;
  p.sustainTime = 0.1f + d.r() * 0.3f;
  p.decayTime = 0.1f + d.r() * 0.2f;
  if (d.r() > 0.5f) p.hpFilterCutoff = d.r() * 0.3f;
  if (d.r() > 0.5f) p.lpFilterCutoff = 1.0f - d.r() * 0.6f;
}

void blip(SfxParams& p, Draws& d) {
  p.waveform = uint8_t(d.k() & 1);
  if (p.waveform == 0) p.dutyCycle = d.r() * 0.6f;
  p.baseFrequency = 0.2f + d.r() * 0.4f;
  p.attackTime = 0;
  p.sustainTime = 0.1f + d.r() * 0.1f;
  p.decayTime = d.r() * 0.2f;
  p.hpFilterCutoff = 0.1f;
}

void random(SfxParams& p, Draws& d) {
  p.waveform = uint8_t(d.k() & 3);
  float x = d.s();
  // Squaring gives 0 to 1, weighted towards low pitch; half the time the next line replaces it
  // with a value from -0.5 to 1.5.
  p.baseFrequency = x * x;
  if (d.r() > 0.5f) p.baseFrequency = d.s3() + 0.5f;
  p.minFrequency = 0;
  float s = d.s5();
  // A pitch that starts high is kept from climbing further and one that starts low from sinking:
  // base 0.8 with s = 0.3 turns into a slide of -0.3.
  if (p.baseFrequency > 0.7f && s > 0.2f) s = -s;
  if (p.baseFrequency < 0.2f && s < -0.05f) s = -s;
  p.frequencySlide = s;
  p.frequencySlideAccel = d.s5();
  p.dutyCycle = d.r() - 0.5f;
  p.dutySweep = d.s3();
  p.vibratoDepth = d.s3();
  p.vibratoSpeed = d.r() - 0.5f;
  p.attackTime = d.s3();
  float y = d.s();
  p.sustainTime = y * y;
  p.decayTime = d.r() - 0.5f;
  float punch = d.r() * 0.8f;
  p.sustainPunch = punch * punch;
  // A very short envelope gets 0.2 to 0.5 added to both sustain and decay, at the cost of two more
  // draws. Attack 0, sustain 0.04 and decay 0.1 sum to 0.14 and so are lengthened.
  if ((p.attackTime + p.sustainTime) + p.decayTime < 0.2f) {
    p.sustainTime = (0.2f + d.r() * 0.3f) + p.sustainTime;
    p.decayTime = p.decayTime + (0.2f + d.r() * 0.3f);
  }
  p.lpFilterResonance = d.r() - 0.5f;
  p.lpFilterCutoff = 1.0f - maths::pow(d.r(), 3.0f);
  s = d.s3();
  // With the low-pass nearly shut, a closing sweep is flipped so that it opens instead.
  if (p.lpFilterCutoff < 0.1f && s < -0.05f) s = -s;
  p.lpFilterSweep = s;
  p.hpFilterCutoff = maths::pow(d.r(), 5.0f);
  p.hpFilterSweep = d.s5();
  p.flangerOffset = d.s3();
  p.flangerSweep = d.s3();
  p.arpeggioSpeed = d.r() - 0.5f;
  p.arpeggioMod = d.r() - 0.5f;
  p.repeatSpeed = d.r() - 0.5f;
}

using PresetSteps = void (*)(SfxParams&, Draws&);
// Indexed by preset number, so the order must match kPresetIds in sfx_recipe.cpp.
constexpr PresetSteps kPresetSteps[kPresetCount] = {pickup, laser, explosion, powerup, hit, jump, blip, random};

}  // namespace

// Fields a preset doesn't touch keep their SfxParams defaults; masterVolume, for one, stays 0.5 in
// all eight.
SfxParams presetParams(uint32_t preset, uint64_t& state) {
  SfxParams params;
  Draws draws{state};
  kPresetSteps[preset < kPresetCount ? preset : kPresetCount - 1](params, draws);
  return params;
}

}  // namespace klu::sound
