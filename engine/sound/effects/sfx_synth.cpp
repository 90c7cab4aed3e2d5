// The sound-effect renderer: an eight-times oversampled oscillator with
// sliding pitch, vibrato, arpeggio, duty sweep, resonant low-pass, high-pass,
// flanger and a three-stage envelope whose end ends the sound.
#include "engine/sound/effects/sfx_synth.h"

#include <algorithm>
#include <cmath>

#include "engine/sound/samples/wav.h"
#include "script/maths/maths.h"

namespace maths = kelto_script::maths;

namespace klu::sound {

namespace {

// Values that reach an integer conversion are held to the widest range any
// row offers, so outside input cannot overflow a count or a length.
double held(float x) {
  if (!(x == x)) return 0;
  return std::clamp(double(x), -1.0, 1.0);
}

float periodOf(float frequency) { return 100.0f / (frequency * frequency + 0.001f); }

// Samples between two events of a speed row; 0 means never.
int32_t eventSpacing(float speed) {
  double gap = 1.0 - held(speed);
  return int32_t(std::trunc(gap * gap * 20000.0 + 32.0));
}

int32_t envelopeLength(float time) {
  float t = float(held(time));
  return int32_t(std::trunc(t * t * 100000.0f));
}

struct Voice {
  float period = 0;
  float slide = 0;
  float slideAccel = 0;
  float duty = 0;
  float dutyStep = 0;
  float lpCoef = 0;
  float hpCoef = 0;
};

// The part of the set-up that a repeat restarts.
void restart(Voice& v, const SfxParams& p) {
  v.period = periodOf(p.baseFrequency);
  v.slide = float(1.0 - maths::pow(double(p.frequencySlide), 3) * 0.01);
  v.slideAccel = float(-maths::pow(double(p.frequencySlideAccel), 3) * 0.000001);
  v.duty = 0.5f - p.dutyCycle * 0.5f;
  v.dutyStep = p.dutySweep * -0.00005f;
  v.lpCoef = float(maths::pow(double(p.lpFilterCutoff), 3) * 0.1);
  v.hpCoef = float(double(p.hpFilterCutoff) * double(p.hpFilterCutoff) * 0.1);
}

void fillNoise(float (&noise)[32], uint64_t& state) {
  for (float& n : noise) n = uniformDraw(state) * 2.0f - 1.0f;
}

int32_t integerPeriod(float p) {
  if (std::isfinite(p) && p < 2e9f && p >= 9.0f) return int32_t(p);
  return 8;
}

// The delay tap, held inside the delay line before it becomes an integer.
int32_t flangerTap(float pos) {
  if (!(pos > 0)) return 0;
  if (pos >= 1023.0f) return 1023;
  return int32_t(pos);
}

// What the set-up derives from the parameters for the sample loop.
struct Setup {
  float maxPeriod = 0;
  float arpFactor = 0;
  int32_t arpLimit = 0;
  int32_t repeatLimit = 0;
  int32_t envLength[3] = {};
  float flangerPos = 0;
  float flangerStep = 0;
  float damping = 0;
  float hpStep = 0;
  float lpStep = 0;
  float vibAmp = 0;
  float vibStep = 0;
  float attackLength = 0;
  float sustainLength = 0;
  float decayLength = 0;
};

// Refills are rare (once a period): kept out of line so the sub-sample loop
// keeps its filter states in registers.
[[gnu::noinline]] void refillNoise(float (&noise)[32], uint64_t& state) { fillNoise(noise, state); }

// The sample loop, made once per waveform (4 for none) and low-pass setting
// so the sub-sample steps neither branch on them nor leave registers.
template <int kWave, bool kLowPass>
void renderSamples(const SfxParams& p, Voice v, const Setup& c, float (&noise)[32], uint64_t& noiseState,
                   std::vector<float>& out) {
  float flangerBuffer[1024] = {};
  float flangerPos = c.flangerPos;
  int32_t arpTime = 0, repeatTime = 0, stage = 0, envTime = 0, phase = 0;
  uint32_t subIndex = 0;
  float vibPhase = 0, lpOut = 0, lpVel = 0, hpOut = 0;
  // The vibrato's sine is taken one sample ahead: the filters of this sample
  // then never wait on its latency.
  float nextSine = 0;
  if (c.vibAmp > 0) {
    vibPhase += c.vibStep;
    nextSine = maths::sin(vibPhase);
  }
  while (out.size() < kSfxMaxSamples) {
    repeatTime += 1;
    if (c.repeatLimit != 0 && repeatTime >= c.repeatLimit) {
      restart(v, p);
      repeatTime = 0;
    }
    arpTime += 1;
    if (c.arpLimit != 0 && arpTime >= c.arpLimit) {
      arpTime = 0;
      v.period = v.period * c.arpFactor;
    }
    v.slide = v.slide + v.slideAccel;
    v.period = std::min(c.maxPeriod, v.period * v.slide);
    if (v.period > 5512.5f) break;
    float samplePeriod = v.period;
    if (c.vibAmp > 0) {
      const float sine = nextSine;
      vibPhase += c.vibStep;
      nextSine = maths::sin(vibPhase);
      samplePeriod = (sine * c.vibAmp + 1.0f) * v.period;
    }
    const int32_t period = integerPeriod(samplePeriod);
    v.duty = v.duty + v.dutyStep;
    if (v.duty > 0.5f) v.duty = 0.5f;
    if (!(v.duty >= 0.0f)) v.duty = 0.0f;

    if (stage <= 2 && envTime >= c.envLength[stage]) {
      stage += 1;
      envTime = 0;
    } else {
      envTime += 1;
    }
    float volume = 0;
    if (stage == 0) {
      volume = c.envLength[0] > 0 ? float(envTime) / c.attackLength : 1.0f;
    } else if (stage == 1) {
      volume = 1.0f + ((1.0f - float(envTime) / c.sustainLength) * 2.0f) * p.sustainPunch;
    } else if (stage == 2) {
      volume = 1.0f - float(envTime) / c.decayLength;
    }

    flangerPos += c.flangerStep;
    const int32_t tap = flangerTap(flangerPos);
    v.hpCoef = v.hpCoef * c.hpStep;
    if (v.hpCoef > 0.1f) v.hpCoef = 0.1f;
    if (v.hpCoef < 0.00001f) v.hpCoef = 0.00001f;
    v.lpCoef = v.lpCoef * c.lpStep;
    if (v.lpCoef > 0.1f) v.lpCoef = 0.1f;
    if (v.lpCoef < 0.0f) v.lpCoef = 0.0f;

    const float duty = v.duty;
    const float lpCoef = v.lpCoef;
    const float hpCoef = v.hpCoef;
    const float damping = c.damping;
    float sum = 0;
    for (int sub = 0; sub < 8; sub++) {
      phase += 1;
      if (phase >= period) {
        phase = phase % period;
        if (kWave == 3) refillNoise(noise, noiseState);
      }
      const float fp = float(phase) / float(period);
      float value = 0;
      if (kWave == 0) value = fp < duty ? 0.5f : -0.5f;
      if (kWave == 1) value = 1.0f - fp * 2.0f;
      if (kWave == 2) value = std::fabs(1.0f - fp * 2.0f) * 2.0f - 1.0f;
      if (kWave == 3) value = noise[uint32_t(fp * 32.0f) & 31];  // fp is never negative
      const float previousLp = lpOut;
      if (kLowPass) {
        lpVel = lpVel + (value - lpOut) * lpCoef;
        lpVel = lpVel - damping * lpVel;
        lpOut = lpOut + lpVel;
      } else {
        lpVel = 0;
        lpOut = value;
      }
      hpOut = hpOut + (lpOut - previousLp);
      hpOut = hpOut - hpCoef * hpOut;
      flangerBuffer[subIndex & 1023] = hpOut;
      // With no delay the tap is the value just stored; reading it back would
      // wait on the store.
      const float delayed = (tap == 0 ? hpOut : flangerBuffer[(subIndex - uint32_t(tap)) & 1023]) + hpOut;
      subIndex += 1;
      sum += delayed * volume;
    }
    float sample = sum * 0.125f * p.masterVolume;
    if (!(sample <= 1.0f)) sample = 1.0f;
    if (sample < -1.0f) sample = -1.0f;
    out.push_back(sample);
    if (stage == 3) break;
  }
}

using SampleLoop = void (*)(const SfxParams&, Voice, const Setup&, float (&)[32], uint64_t&, std::vector<float>&);
constexpr SampleLoop kSampleLoops[5][2] = {
    {renderSamples<0, false>, renderSamples<0, true>}, {renderSamples<1, false>, renderSamples<1, true>},
    {renderSamples<2, false>, renderSamples<2, true>}, {renderSamples<3, false>, renderSamples<3, true>},
    {renderSamples<4, false>, renderSamples<4, true>},
};

}  // namespace

std::vector<float> renderSfx(const SfxParams& p, uint64_t& noiseState) {
  Voice v;
  restart(v, p);
  Setup c;
  c.maxPeriod = periodOf(p.minFrequency);
  const double am = p.arpeggioMod;
  c.arpFactor = float(am * am * (am >= 0 ? -0.9 : 10.0) + 1.0);
  c.arpLimit = p.arpeggioSpeed == 1.0f ? 0 : eventSpacing(p.arpeggioSpeed);
  c.repeatLimit = p.repeatSpeed == 0.0f ? 0 : eventSpacing(p.repeatSpeed);
  c.envLength[0] = envelopeLength(p.attackTime);
  c.envLength[1] = envelopeLength(p.sustainTime);
  c.envLength[2] = envelopeLength(p.decayTime);
  const float offset = float(held(p.flangerOffset));
  c.flangerPos = std::trunc(offset * offset * 1020.0f);
  if (offset < 0) c.flangerPos = -c.flangerPos;
  c.flangerStep = p.flangerSweep * p.flangerSweep * p.flangerSweep * 0.2f;
  const double resonance = p.lpFilterResonance;
  c.damping = std::min(0.8f, float((double(v.lpCoef) + 0.01) * (5.0 / (resonance * resonance * 20.0 + 1.0))));
  c.hpStep = 1.0f + p.hpFilterSweep * 0.0003f;
  c.lpStep = 1.0f + p.lpFilterSweep * 0.0001f;
  c.vibAmp = p.vibratoDepth * 0.5f;
  c.vibStep = float(double(p.vibratoSpeed) * double(p.vibratoSpeed) * 0.01);
  float noise[32];
  fillNoise(noise, noiseState);
  c.attackLength = float(c.envLength[0]);
  c.sustainLength = c.envLength[1] < 2 ? 1.0f : float(c.envLength[1]);
  c.decayLength = c.envLength[2] < 2 ? 1.0f : float(c.envLength[2]);
  const bool lowPassOn = p.lpFilterCutoff != 1.0f;

  std::vector<float> out;
  out.reserve(kSfxSampleRate);
  kSampleLoops[p.waveform < 4 ? p.waveform : 4][lowPassOn ? 1 : 0](p, v, c, noise, noiseState, out);
  return out;
}

std::vector<uint8_t> renderSfxWav(const SfxParams& params, uint64_t noiseSeed) {
  std::vector<float> samples = renderSfx(params, noiseSeed);
  return encodeWav(samples.data(), uint32_t(samples.size()), kSfxSampleRate, 1);
}

}  // namespace klu::sound
