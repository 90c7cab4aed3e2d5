// The sound-effect renderer: an eight-times oversampled oscillator with
// sliding pitch, vibrato, arpeggio, duty sweep, resonant low-pass, high-pass,
// flanger and a three-stage envelope whose end ends the sound.
#include "engine/sound/sfx_synth.h"

#include <algorithm>
#include <cmath>

#include "engine/sound/wav.h"

namespace klu::sound {

namespace {

// Values that reach an integer conversion are held to the widest range any
// row offers, so outside input cannot overflow a count or a length.
double held(float x) {
  // NaN is the one value unequal to itself; it becomes 0 here because clamp would hand it on to
  // the integer conversion.
  if (!(x == x)) return 0;
  return std::clamp(double(x), -1.0, 1.0);
}

// The period counts oversampled steps, eight to a sample. The 0.001 keeps a zero frequency finite:
// 0 gives 100000, 1 gives about 99.9.
float periodOf(float frequency) { return 100.0f / (frequency * frequency + 0.001f); }

// Samples between two events of a speed row; 0 means never.
int32_t eventSpacing(float speed) {
  // The result never falls below 32: speed 1 gives 32, 0 gives 20032 and -1 gives 80032. Callers
  // supply the 0 for never themselves.
  double gap = 1.0 - held(speed);
  return int32_t(std::trunc(gap * gap * 20000.0 + 32.0));
}

// Squaring drops the sign, so the length lies between 0 and 100000 samples; 0.5 gives 25000.
int32_t envelopeLength(float time) {
  float t = float(held(time));
  return int32_t(std::trunc(t * t * 100000.0f));
}

// What changes from sample to sample and a repeat sets back. Phase, filter memory, envelope and
// flanger live in renderSfx and run on through a repeat.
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
  // The slide multiplies the period, so a positive frequencySlide gives a factor below 1 and a
  // rising pitch.
  v.slide = float(1.0 - std::pow(double(p.frequencySlide), 3) * 0.01);
  v.slideAccel = float(-std::pow(double(p.frequencySlideAccel), 3) * 0.000001);
  v.duty = 0.5f - p.dutyCycle * 0.5f;
  v.dutyStep = p.dutySweep * -0.00005f;
  v.lpCoef = float(std::pow(double(p.lpFilterCutoff), 3) * 0.1);
  v.hpCoef = float(double(p.hpFilterCutoff) * double(p.hpFilterCutoff) * 0.1);
}

void fillNoise(float (&noise)[32], uint64_t& state) {
  for (float& n : noise) n = uniformDraw(state) * 2.0f - 1.0f;
}

// NaN, infinite, negative and huge periods all become 8, so the remainder and division in
// subSamples never meet a zero.
int32_t integerPeriod(float p) {
  if (std::isfinite(p) && p < 2e9f && p >= 9.0f) return int32_t(p);
  return 8;
}

// The delay tap, held inside the delay line before it becomes an integer.
int32_t flangerTap(float pos) {
  // Written as a negated test so that NaN also gives 0.
  if (!(pos > 0)) return 0;
  if (pos >= 1023.0f) return 1023;
  return int32_t(pos);
}

// The filter and oscillator state the eight sub-samples of a sample carry on.
struct SubState {
  // References to renderSfx's locals, so what one call leaves behind is where the next sample
  // starts.
  int32_t& phase;
  uint32_t& subIndex;
  float& lpOut;
  float& lpVel;
  float& hpOut;
};

// One sample's eight sub-samples summed, made once per waveform (4 for none)
// and low-pass setting so the inner loop does not branch on them.
template <int kWave, bool kLowPass>
float subSamples(SubState& st, int32_t period, int32_t tap, float volume, const Voice& v, float damping,
                 float (&flangerBuffer)[1024], float (&noise)[32], uint64_t& noiseState) {
  float sum = 0;
  for (int sub = 0; sub < 8; sub++) {
    st.phase += 1;
    if (st.phase >= period) {
      // The period may have shrunk since the last sample, so one subtraction might not do: phase
      // 51 with period 20 goes on at 11.
      st.phase = st.phase % period;
      if (kWave == 3) fillNoise(noise, noiseState);
    }
    const float fp = float(st.phase) / float(period);
    float value = 0;
    if (kWave == 0) value = fp < v.duty ? 0.5f : -0.5f;
    if (kWave == 1) value = 1.0f - fp * 2.0f;
    if (kWave == 2) value = std::fabs(1.0f - fp * 2.0f) * 2.0f - 1.0f;
    // Each cycle steps through the 32 noise values; the remainder keeps the index inside the table
    // should fp round up to 1.
    if (kWave == 3) value = noise[int32_t(fp * 32.0f) % 32];
    const float previousLp = st.lpOut;
    if (kLowPass) {
      // The output is pulled towards the input like a damped spring: lpCoef is the pull, and the
      // less damping, the more it rings.
      st.lpVel = st.lpVel + (value - st.lpOut) * v.lpCoef;
      st.lpVel = st.lpVel - damping * st.lpVel;
      st.lpOut = st.lpOut + st.lpVel;
    } else {
      st.lpVel = 0;
      st.lpOut = value;
    }
    // The high-pass takes in only the change of the low-pass output and leaks a share each step,
    // so a steady level fades away.
    st.hpOut = st.hpOut + (st.lpOut - previousLp);
    st.hpOut = st.hpOut - v.hpCoef * st.hpOut;
    // Stored before the tap is read, so tap 0 doubles the current value. The unsigned subtraction
    // may wrap: index 5 with tap 10 masks to 1019.
    flangerBuffer[st.subIndex & 1023] = st.hpOut;
    const float delayed = flangerBuffer[(st.subIndex - uint32_t(tap)) & 1023] + st.hpOut;
    st.subIndex += 1;
    sum += delayed * volume;
  }
  return sum;
}

using SubSampleLoop = float (*)(SubState&, int32_t, int32_t, float, const Voice&, float, float (&)[1024],
                                float (&)[32], uint64_t&);
// Rows follow the waveform number, columns low-pass off and on.
constexpr SubSampleLoop kSubSampleLoops[5][2] = {
    {subSamples<0, false>, subSamples<0, true>}, {subSamples<1, false>, subSamples<1, true>},
    {subSamples<2, false>, subSamples<2, true>}, {subSamples<3, false>, subSamples<3, true>},
    {subSamples<4, false>, subSamples<4, true>},
};

}  // namespace

// Draws from the caller's noiseState, which moves on. Rendering stops at the sample cap, at a too
// long period, or after the envelope's last stage.
std::vector<float> renderSfx(const SfxParams& p, uint64_t& noiseState) {
  Voice v;
  restart(v, p);
  const float maxPeriod = periodOf(p.minFrequency);
  const double am = p.arpeggioMod;
  // Multiplies the period: 0.5 gives 0.775 and a higher pitch, -0.5 gives 3.5 and a lower one.
  const float arpFactor = float(am * am * (am >= 0 ? -0.9 : 10.0) + 1.0);
  const int32_t arpLimit = p.arpeggioSpeed == 1.0f ? 0 : eventSpacing(p.arpeggioSpeed);
  const int32_t repeatLimit = p.repeatSpeed == 0.0f ? 0 : eventSpacing(p.repeatSpeed);
  const int32_t envLength[3] = {envelopeLength(p.attackTime), envelopeLength(p.sustainTime),
                                envelopeLength(p.decayTime)};
  const float offset = float(held(p.flangerOffset));
  float flangerPos = std::trunc(offset * offset * 1020.0f);
  if (offset < 0) flangerPos = -flangerPos;
  const float flangerStep = p.flangerSweep * p.flangerSweep * p.flangerSweep * 0.2f;
  float flangerBuffer[1024] = {};
  const double resonance = p.lpFilterResonance;
  // Worked out once from the starting cutoff; neither the sweep nor a repeat changes it. At cutoff
  // 1, resonance 0 gives 0.55 and resonance 1 about 0.026.
  const float damping =
      std::min(0.8f, float((double(v.lpCoef) + 0.01) * (5.0 / (resonance * resonance * 20.0 + 1.0))));
  const float hpStep = 1.0f + p.hpFilterSweep * 0.0003f;
  const float lpStep = 1.0f + p.lpFilterSweep * 0.0001f;
  const float vibAmp = p.vibratoDepth * 0.5f;
  const float vibStep = float(double(p.vibratoSpeed) * double(p.vibratoSpeed) * 0.01);
  float noise[32];
  fillNoise(noise, noiseState);

  const float attackLength = float(envLength[0]);
  const float sustainLength = envLength[1] < 2 ? 1.0f : float(envLength[1]);
  const float decayLength = envLength[2] < 2 ? 1.0f : float(envLength[2]);
  // Decided by the starting cutoff alone: at exactly 1 the filter stays off, whatever the sweep
  // does.
  const bool lowPassOn = p.lpFilterCutoff != 1.0f;

  std::vector<float> out;
  out.reserve(kSfxSampleRate);
  int32_t arpTime = 0, repeatTime = 0, stage = 0, envTime = 0, phase = 0;
  uint32_t subIndex = 0;
  float vibPhase = 0, lpOut = 0, lpVel = 0, hpOut = 0;
  while (out.size() < kSfxMaxSamples) {
    repeatTime += 1;
    if (repeatLimit != 0 && repeatTime >= repeatLimit) {
      restart(v, p);
      repeatTime = 0;
    }
    arpTime += 1;
    if (arpLimit != 0 && arpTime >= arpLimit) {
      arpTime = 0;
      v.period = v.period * arpFactor;
    }
    v.slide = v.slide + v.slideAccel;
    // With this argument order a NaN product yields maxPeriod.
    v.period = std::min(maxPeriod, v.period * v.slide);
    // Reached only when minFrequency is below about 0.131 in size; above that, maxPeriod stays
    // under the limit.
    if (v.period > 5512.5f) break;
    float samplePeriod = v.period;
    if (vibAmp > 0) {
      vibPhase += vibStep;
      // Vibrato bends a copy, so it does not build up in v.period.
      samplePeriod = (std::sin(vibPhase) * vibAmp + 1.0f) * v.period;
    }
    const int32_t period = integerPeriod(samplePeriod);
    v.duty = v.duty + v.dutyStep;
    if (v.duty > 0.5f) v.duty = 0.5f;
    if (!(v.duty >= 0.0f)) v.duty = 0.0f;

    // One stage at most passes per sample. A zero attack is skipped on the first sample, while a
    // zero sustain or decay still lasts one.
    if (stage <= 2 && envTime >= envLength[stage]) {
      stage += 1;
      envTime = 0;
    } else {
      envTime += 1;
    }
    float volume = 0;
    if (stage == 0) {
      volume = envLength[0] > 0 ? float(envTime) / attackLength : 1.0f;
    } else if (stage == 1) {
      // The punch starts at twice its value and fades out: 0.5 takes the volume from 2 down to 1.
      volume = 1.0f + ((1.0f - float(envTime) / sustainLength) * 2.0f) * p.sustainPunch;
    } else if (stage == 2) {
      volume = 1.0f - float(envTime) / decayLength;
    }

    flangerPos += flangerStep;
    const int32_t tap = flangerTap(flangerPos);
    v.hpCoef = v.hpCoef * hpStep;
    if (v.hpCoef > 0.1f) v.hpCoef = 0.1f;
    // The floor leaves an upward sweep something to multiply when the cutoff is 0.
    if (v.hpCoef < 0.00001f) v.hpCoef = 0.00001f;
    v.lpCoef = v.lpCoef * lpStep;
    if (v.lpCoef > 0.1f) v.lpCoef = 0.1f;
    if (v.lpCoef < 0.0f) v.lpCoef = 0.0f;

    SubState st{phase, subIndex, lpOut, lpVel, hpOut};
    const float sum = kSubSampleLoops[p.waveform < 4 ? p.waveform : 4][lowPassOn ? 1 : 0](
        st, period, tap, volume, v, damping, flangerBuffer, noise, noiseState);
    float sample = sum * 0.125f * p.masterVolume;
    // The negated test sends NaN to 1 as well.
    if (!(sample <= 1.0f)) sample = 1.0f;
    if (sample < -1.0f) sample = -1.0f;
    out.push_back(sample);
    // Tested after the push, so the sound closes on one sample of volume 0.
    if (stage == 3) break;
  }
  return out;
}

std::vector<uint8_t> renderSfxWav(const SfxParams& params, uint64_t noiseSeed) {
  // The seed is this function's own copy, which the rendering advances; the caller's value stays
  // as it was.
  std::vector<float> samples = renderSfx(params, noiseSeed);
  return encodeWav(samples.data(), uint32_t(samples.size()), kSfxSampleRate, 1);
}

}  // namespace klu::sound
