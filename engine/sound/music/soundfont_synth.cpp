// The SoundFont synthesiser's voices: note-ons that start one voice per
// matching region, their envelopes, LFOs and filter, note-offs, and the
// rendering of all voices in blocks of at most 64 frames.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/sound/music/soundfont.h"
#include "script/maths/maths.h"

namespace maths = kelto_script::maths;

namespace {

// Plays a preset's regions as sampled voices kept in one pool. A note-on finds a slot for each
// matching region and fixes there what depends on key, velocity and output rate; rendering then
// walks the pool and adds each busy voice to the output. Envelopes, LFOs and filter settings
// change only between blocks, while the sample position moves with every frame. A slot is free
// when its playingPreset is negative, which the renderer sets once the sample runs out or the
// amplitude envelope is done. Output settings belong before the first note, since a voice keeps
// the gain and pitch factor it began with.
constexpr int kBlock = 64;
// A level multiplied by exp(kDecayExponent / n) for n samples ends at e^-9.226, about 0.0001 of
// where it began.
constexpr float kDecayExponent = -9.226f;
constexpr int kSustainSamples = 2147483647;
constexpr int kDoneSamples = (1 << 27) - 1;


// A count of samples, none for a negative or NaN one: a file's times can
// name lengths past what an int holds, which last as long as one can.
int lengthInSamples(float samples) {
  constexpr int kLongest = 1 << 30;
  if (!(samples > 0)) return 0;
  return samples < float(kLongest) ? int(samples) : kLongest;
}

float timecentsSeconds(float t) { return t < -10000.0f ? 0.0f : maths::pow(2.0f, t / 1200.0f); }

// Zero stands for the shortest fade, 10 ms or 441 samples at 44100 Hz, and endVoiceQuickly relies
// on that.
float releaseSeconds(const SoundFontEnvelope& e) { return e.values[5] <= 0 ? 0.01f : e.values[5]; }

void startLfo(SoundFontLfo& lfo, float delaySeconds, int freqCents, float rate) {
  lfo.delay = lengthInSamples(delaySeconds * rate);
  // One cycle of the triangle travels from 0 to 1 to -1 and back to 0, a path of 4, hence the
  // factor. Zero cents is 8.176 Hz, so at 44100 Hz the level moves by about 0.00074 a sample.
  lfo.delta = maths::pow(2.0f, float(freqCents) / 1200.0f) * 8.176f * 4.0f / rate;
  lfo.level = 0;
}

void advanceLfo(SoundFontLfo& lfo, int n) {
  if (lfo.delay > n) {
    lfo.delay -= n;
    return;
  }
  lfo.level += float(n) * lfo.delta;
  if (lfo.level > 1) {
    // Overshoot is folded back, so 1.1 becomes 0.9 and the direction turns.
    lfo.level = 2 - lfo.level;
    lfo.delta = -lfo.delta;
  } else if (lfo.level < -1) {
    lfo.level = -2 - lfo.level;
    lfo.delta = -lfo.delta;
  }
}

// Moves the level by n samples in one go: slope is a factor per sample when exponential and an
// amount per sample when linear. A segment that runs out within a block changes only at the
// block's end.
void advanceEnvelope(SoundFontEnvelope& e, int n, float rate) {
  if (e.exponential)
    e.level *= maths::pow(e.slope, float(n));
  else
    e.level += e.slope * float(n);
  e.samplesLeft -= n;
  if (e.samplesLeft <= 0) e.nextSegment(rate);
}

// What one block of a voice needs that stays fixed across the block.
struct FrameSpan {
  const float* samples;
  size_t sampleCount;
  double end;
  double ratio;
  float amplitude, gainLeft, gainRight;
};

// The frames of one block: interpolation, the filter and the mix, made once
// per filter state and output layout so that the inner loop has no branches
// on them. Position and filter state live in locals for the block.
template <bool Filter, int Mode>
void renderFrames(SoundFontVoice& v, const FrameSpan& span, float* left, float* right, int n) {
  const bool loops = v.loopStart < v.loopEnd;
  const size_t loopStart = v.loopStart, loopEnd = v.loopEnd;
  // The loop includes its last sample: from 100 to 199 it is 100 samples long, and position 200.3
  // goes back to 100.3.
  const double loopLength = double(loopEnd - loopStart + 1), loopLimit = double(loopEnd) + 1;
  const float* samples = span.samples;
  double position = v.position;
  SoundFontFilter q = v.filter;
  constexpr size_t step = Mode == kSoundFontInterleaved ? 2 : 1;
  // span.end is no more than the sample count, so the position's whole part is a valid index while
  // this holds.
  for (int i = 0; i < n && position < span.end; ++i) {
    const size_t at = size_t(position);
    const float f = float(position - double(at));
    size_t next = loops && at >= loopEnd ? loopStart : at + 1;
    // The interpolation partner past the last sample is the last sample itself.
    if (next >= span.sampleCount) next = at;
    float s = samples[at] * (1 - f) + samples[next] * f;
    if constexpr (Filter) {
      const double y = q.a0 * s + q.z1;
      q.z1 = q.a1 * s - q.b1 * y + q.z2;
      q.z2 = q.a0 * s - q.b2 * y;
      s = float(y);
    }
    const size_t o = size_t(i) * step;
    if constexpr (Mode == kSoundFontMono) {
      left[o] += s * span.amplitude;
    } else {
      left[o] += s * span.gainLeft;
      right[o] += s * span.gainRight;
    }
    position += span.ratio;
    if (loops && position >= loopLimit) position -= loopLength;
  }
  v.position = position;
  v.filter.z1 = q.z1;
  v.filter.z2 = q.z2;
}

}  // namespace

// Equal-power panning: the squares of both gains add up to 1, so the centre gives 0.707 to each
// side. Positions beyond half either way are pinned, which keeps the roots real.
void soundFontPan(float p, float& left, float& right) {
  if (p <= -0.5f) {
    left = 1;
    right = 0;
  } else if (p >= 0.5f) {
    left = 0;
    right = 1;
  } else {
    left = std::sqrt(0.5f - p);
    right = std::sqrt(0.5f + p);
  }
}

// Enters the segment after the current one and goes on through those of zero length until one has
// samples to play. values holds delay, attack, hold and decay in seconds, then the sustain level
// and the release time.
void SoundFontEnvelope::nextSegment(float rate) {
  for (;;) {
    switch (segment) {
      case kEnvNone:
        segment = kEnvDelay;
        samplesLeft = lengthInSamples(values[0] * rate);
        level = slope = 0;
        exponential = false;
        if (samplesLeft > 0) return;
        break;
      case kEnvDelay: {
        segment = kEnvAttack;
        // Harder notes shorten the modulation envelope's attack: velocity 127 leaves 18/144, an
        // eighth of it, and velocity 1 all of it.
        const float attack = isAmpEnv ? values[1] : values[1] * float(145 - velocity) / 144.0f;
        samplesLeft = lengthInSamples(attack * rate);
        level = 0;
        slope = samplesLeft > 0 ? 1.0f / float(samplesLeft) : 0;
        exponential = false;
        if (samplesLeft > 0) return;
        break;
      }
      case kEnvAttack:
        segment = kEnvHold;
        samplesLeft = lengthInSamples(values[2] * rate);
        level = 1;
        slope = 0;
        exponential = false;
        if (samplesLeft > 0) return;
        break;
      case kEnvHold: {
        segment = kEnvDecay;
        const int samples = lengthInSamples(values[3] * rate);
        if (samples <= 0) break;
        level = 1;
        if (isAmpEnv) {
          const float step = kDecayExponent / float(samples);
          slope = maths::exp(step);
          exponential = true;
          // The decay time is that of a full fall, so a sustain level above zero is reached early:
          // for 0.5, ln 0.5 / -9.226 is 0.075, or 3313 of 44100 samples.
          samplesLeft = values[4] > 0 ? lengthInSamples(maths::log(values[4]) / step) : samples;
        } else {
          slope = -1.0f / float(samples);
          exponential = false;
          samplesLeft = lengthInSamples(values[3] * (1 - values[4]) * rate);
        }
        if (samplesLeft > 0) return;
        break;
      }
      case kEnvDecay:
        segment = kEnvSustain;
        samplesLeft = kSustainSamples;
        level = values[4];
        slope = 0;
        exponential = false;
        return;
      case kEnvSustain:
      case kEnvRelease:
      default:
        segment = kEnvDone;
        samplesLeft = kDoneSamples;
        level = slope = 0;
        exponential = false;
        return;
    }
  }
}

// Starts from whatever level the envelope has, so a note let go during its attack fades without a
// jump. At least one sample keeps the divisions below defined.
void SoundFontEnvelope::release(float rate) {
  segment = kEnvRelease;
  samplesLeft = std::max(lengthInSamples(releaseSeconds(*this) * rate), 1);
  if (isAmpEnv) {
    slope = maths::exp(kDecayExponent / float(samplesLeft));
    exponential = true;
  } else {
    slope = -level / float(samplesLeft);
    exponential = false;
  }
}

// Turns a cutoff in cents above 8.176 Hz into coefficients; qInv must be set first. Above 13500
// cents, or close to half the output rate where the tangent runs away, the filter is switched off.
// The delay values are left alone, so the cutoff can move between blocks without restarting the
// filter.
void SoundFontFilter::setup(int fc, float rate) {
  const double ratio = fc <= 13500 ? maths::pow(2.0, fc / 1200.0) * 8.176 / rate : 1.0;
  active = ratio < 0.499;
  if (!active) return;
  const double k = maths::tan(std::numbers::pi * ratio);
  const double norm = 1 / (1 + k * qInv + k * k);
  a0 = k * k * norm;
  a1 = 2 * a0;
  b1 = 2 * (k * k - 1) * norm;
  b2 = (1 - k * qInv + k * k) * norm;
}

void SoundFont::setOutput(int mode, int rate, float gain) {
  outputMode = mode;
  outputRate = rate <= 0 ? 44100.0f : float(rate);
  gainDb = gain;
}

// Makes the pool's size the limit and never shrinks it. While maxVoices is 0, findVoice enlarges
// the pool as needed instead.
bool SoundFont::setMaxVoices(int n) {
  const size_t count = std::max(voices.size(), size_t(std::max(n, 0)));
  try {
    voices.resize(count);
  } catch (...) {
    return false;
  }
  maxVoices = int(count);
  return true;
}

int SoundFont::activeVoiceCount() const {
  return int(std::count_if(voices.begin(), voices.end(), [](const SoundFontVoice& v) { return v.playingPreset >= 0; }));
}

// Returns a slot, or null, in which case the region stays silent. Voices of the same non-zero
// group in this preset are faded out first, so such sounds cut each other off.
SoundFontVoice* SoundFont::findVoice(const SoundFontRegion& region, int presetIndex) {
  if (region.group != 0)
    for (SoundFontVoice& v : voices)
      if (v.playingPreset == presetIndex && v.region && v.region->group == region.group) endVoiceQuickly(v);
  for (SoundFontVoice& v : voices)
    if (v.playingPreset < 0) return &v;
  if (maxVoices == 0) {
    const size_t first = voices.size();
    try {
      // Growing may move the whole pool, so a pointer to a voice must not be kept across this
      // call.
      voices.resize(first + 4);
    } catch (...) {
      return nullptr;
    }
    return &voices[first];
  }
  SoundFontVoice* best = nullptr;
  int furthest = 0;
  for (SoundFontVoice& v : voices) {
    if (v.ampEnv.segment != kEnvRelease) continue;
    // A full pool gives up the voice furthest into its release; held notes are not taken. With
    // 22050 samples of release and 5000 left, a voice is 17050 in.
    const int into = int(releaseSeconds(v.ampEnv) * outputRate) - v.ampEnv.samplesLeft;
    if (!best || into > furthest) {
      best = &v;
      furthest = into;
    }
  }
  return best;
}

void SoundFont::noteOn(int presetIndex, int key, float velocity) {
  if (presetIndex < 0 || presetIndex >= presetCount()) return;
  if (velocity <= 0) {
    noteOff(presetIndex, key);
    return;
  }
  // All voices of one note-on share this number, by which noteOff finds them together.
  const uint32_t playIndex = noteOnCount++;
  const int vel = int(127 * velocity);
  for (const SoundFontRegion& region : data->presets[size_t(presetIndex)].regions) {
    if (key < region.loKey || key > region.hiKey || vel < region.loVel || vel > region.hiVel) continue;
    SoundFontVoice* v = findVoice(region, presetIndex);
    if (v) startVoice(*v, region, presetIndex, key, velocity, playIndex);
  }
}

void SoundFont::startVoice(SoundFontVoice& v, const SoundFontRegion& r, int presetIndex, int key, float velocity,
                           uint32_t playIndex) {
  v.region = &r;
  v.playingPreset = presetIndex;
  v.playingKey = key;
  v.playIndex = playIndex;
  v.heldByPedal = false;
  v.playingChannel = -1;
  // Halving the velocity takes off about 6 dB. setupChannelVoice adds the channel's gain to this,
  // so it has to come first.
  v.noteGainDb = gainDb - r.attenuation + 20.0f * maths::log10(velocity);
  // The playback step is 2^(pitchInputTimecents / 1200) times this factor. With centre 60, key 72
  // and full tracking the input is 7200 cents, so 2^6 over 2^5 reads the sample at twice its own
  // rate.
  v.pitchOutputFactor = double(r.sampleRate) / (double(outputRate) * maths::pow(2.0, r.pitchKeyCenter / 12.0));
  if (!channels.empty()) {
    setupChannelVoice(v, key);
  } else {
    v.pitchInputTimecents =
        (r.pitchKeyTrack / 100.0 * (r.tune / 100.0 + r.transpose + key - r.pitchKeyCenter) + r.pitchKeyCenter) * 100.0;
    v.panLeft = std::sqrt(std::max(0.5f - r.pan, 0.0f));
    v.panRight = std::sqrt(std::max(0.5f + r.pan, 0.0f));
  }
  v.position = r.offset;
  const bool loops = r.loopMode != 0 && r.loopStart < r.loopEnd;
  // Equal bounds are how the renderer recognises a voice without a loop.
  v.loopStart = loops ? r.loopStart : 0;
  v.loopEnd = loops ? r.loopEnd : 0;
  const uint16_t vel = uint16_t(std::clamp(int(127 * velocity), 0, 127));
  for (int e = 0; e < 2; ++e) {
    SoundFontEnvelope& env = e == 0 ? v.ampEnv : v.modEnv;
    env = SoundFontEnvelope{};
    std::copy(e == 0 ? r.ampEnv : r.modEnv, (e == 0 ? r.ampEnv : r.modEnv) + 8, env.values);
    // With key scaling present, the hold time is still in timecents and becomes seconds here:
    // -1200 with a scaling of 100 gives 0.5 s at key 60 and 0.25 s at key 72. The decay below
    // works alike.
    if (env.values[6] != 0) env.values[2] = timecentsSeconds(env.values[2] + env.values[6] * float(60 - key));
    if (env.values[7] != 0) env.values[3] = timecentsSeconds(env.values[3] + env.values[7] * float(60 - key));
    env.isAmpEnv = e == 0;
    env.velocity = vel;
    env.nextSegment(outputRate);
  }
  v.filter = SoundFontFilter{};
  v.filter.qInv = 1.0 / maths::pow(10.0, r.filterQ / 200.0);
  v.filter.setup(r.filterFc, outputRate);
  startLfo(v.modLfo, r.delayModLFO, r.freqModLFO, outputRate);
  startLfo(v.vibLfo, r.delayVibLFO, r.freqVibLFO, outputRate);
}

void SoundFont::setupChannelVoice(SoundFontVoice& v, int key) {
  const SoundFontChannel& c = channels[size_t(activeChannel)];
  const SoundFontRegion& r = *v.region;
  v.playingChannel = activeChannel;
  v.noteGainDb += c.gainDb;
  // The middle wheel position is handled apart because 8192 / 16383 is not quite a half. With a
  // range of 2, position 16383 gives +2 semitones and 0 gives -2.
  const double bend =
      c.pitchWheel == 8192 ? c.tuning : c.pitchWheel / 16383.0 * c.pitchRange * 2 - c.pitchRange + c.tuning;
  v.pitchInputTimecents =
      (r.pitchKeyTrack / 100.0 * (r.tune / 100.0 + r.transpose + key - r.pitchKeyCenter) + r.pitchKeyCenter + bend) *
      100.0;
  soundFontPan(r.pan + c.panOffset, v.panLeft, v.panRight);
}

void SoundFont::releaseVoice(SoundFontVoice& v) {
  v.ampEnv.release(outputRate);
  v.modEnv.release(outputRate);
  // Mode 2 loops only while the note is held; equal bounds let the sample run on to its end.
  if (v.region && v.region->loopMode == 2) v.loopEnd = v.loopStart;
}

// Zeroing the voice's own release times makes releaseSeconds choose its 10 ms, a short fade in
// place of a hard stop.
void SoundFont::endVoiceQuickly(SoundFontVoice& v) {
  v.ampEnv.values[5] = 0;
  v.modEnv.values[5] = 0;
  releaseVoice(v);
}

// Releases only the oldest held note-on of this key, with all its region voices, so two
// overlapping presses need two note-offs.
void SoundFont::noteOff(int presetIndex, int key) {
  bool found = false;
  uint32_t lowest = 0;
  for (const SoundFontVoice& v : voices)
    if (v.playingPreset == presetIndex && v.playingKey == key && v.ampEnv.segment < kEnvRelease &&
        (!found || v.playIndex < lowest)) {
      lowest = v.playIndex;
      found = true;
    }
  if (!found) return;
  for (SoundFontVoice& v : voices)
    if (v.playingPreset == presetIndex && v.playingKey == key && v.ampEnv.segment < kEnvRelease &&
        v.playIndex == lowest)
      releaseVoice(v);
}

void SoundFont::reset() {
  // Voices already in a quick fade are left out, since another release would start their 10 ms
  // again.
  for (SoundFontVoice& v : voices)
    if (v.playingPreset >= 0 && (v.ampEnv.segment < kEnvRelease || v.ampEnv.values[5] != 0)) endVoiceQuickly(v);
  channels.clear();
}

void SoundFont::render(float* out, int frames, bool mix) {
  if (frames <= 0) return;
  const size_t floats = size_t(frames) * (outputMode == kSoundFontMono ? 1 : 2);
  if (!mix) std::fill(out, out + floats, 0.0f);
  for (SoundFontVoice& v : voices)
    if (v.playingPreset >= 0) renderVoice(v, out, frames);
}

void SoundFont::renderVoice(SoundFontVoice& v, float* out, int frames) {
  const SoundFontRegion& r = *v.region;
  const float* samples = data->samples.data();
  const size_t sampleCount = data->samples.size();
  const bool pitchMod = r.modEnvToPitch != 0 || r.modLfoToPitch != 0 || r.vibLfoToPitch != 0;
  const bool filterMod = r.modEnvToFilterFc != 0 || r.modLfoToFilterFc != 0;
  const bool modEnvMoves = r.modEnvToPitch != 0 || r.modEnvToFilterFc != 0;
  const bool modLfoMoves = r.modLfoToPitch != 0 || r.modLfoToFilterFc != 0 || r.modLfoToVolume != 0;
  double ratio = maths::pow(2.0, v.pitchInputTimecents / 1200.0) * v.pitchOutputFactor;
  float gain = v.noteGainDb <= -100 ? 0.0f : maths::pow(10.0f, v.noteGainDb * 0.05f);
  const double end = std::min<double>(r.end, double(sampleCount));
  float* left = out;
  float* right = outputMode == kSoundFontStereoBlocks ? out + frames : out + 1;
  const int step = outputMode == kSoundFontInterleaved ? 2 : 1;
  for (int done = 0; done < frames;) {
    const int n = std::min(kBlock, frames - done);
    // The block uses the modulator levels from its start; they advance only after filter, pitch
    // and gain are worked out.
    if (filterMod) {
      const int fc = int(r.filterFc + v.modEnv.level * r.modEnvToFilterFc + v.modLfo.level * r.modLfoToFilterFc);
      v.filter.setup(fc, outputRate);
    }
    if (pitchMod)
      ratio = maths::pow(2.0, (v.pitchInputTimecents + v.modEnv.level * r.modEnvToPitch +
                             v.vibLfo.level * r.vibLfoToPitch + v.modLfo.level * r.modLfoToPitch) /
                                1200.0) *
              v.pitchOutputFactor;
    if (r.modLfoToVolume != 0) {
      // The depth is in tenths of a decibel: 50 at LFO level 1 adds 5 dB.
      const float db = v.noteGainDb + v.modLfo.level * float(r.modLfoToVolume) * 0.1f;
      gain = db <= -100 ? 0.0f : maths::pow(10.0f, db * 0.05f);
    }
    const float amplitude = v.ampEnv.level * gain;
    advanceEnvelope(v.ampEnv, n, outputRate);
    if (modEnvMoves) advanceEnvelope(v.modEnv, n, outputRate);
    if (v.modLfo.delta != 0 && modLfoMoves) advanceLfo(v.modLfo, n);
    if (v.vibLfo.delta != 0 && r.vibLfoToPitch != 0) advanceLfo(v.vibLfo, n);
    FrameSpan span{samples, sampleCount, end, ratio, amplitude, amplitude * v.panLeft, amplitude * v.panRight};
    float* l = left + size_t(done) * size_t(step);
    float* r = right + size_t(done) * size_t(step);
    if (outputMode == kSoundFontMono)
      v.filter.active ? renderFrames<true, kSoundFontMono>(v, span, l, r, n) : renderFrames<false, kSoundFontMono>(v, span, l, r, n);
    else if (outputMode == kSoundFontInterleaved)
      v.filter.active ? renderFrames<true, kSoundFontInterleaved>(v, span, l, r, n)
                      : renderFrames<false, kSoundFontInterleaved>(v, span, l, r, n);
    else
      v.filter.active ? renderFrames<true, kSoundFontStereoBlocks>(v, span, l, r, n)
                      : renderFrames<false, kSoundFontStereoBlocks>(v, span, l, r, n);
    done += n;
    // The amplitude was read before the envelope advanced, so the last block of a release is still
    // heard before the slot is freed.
    if (v.position >= end || v.ampEnv.segment == kEnvDone) {
      v.playingPreset = -1;
      return;
    }
  }
}
