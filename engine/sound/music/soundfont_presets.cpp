// Flattening a SoundFont's presets: each preset zone over each instrument
// zone it overlaps becomes one region with the two sets of generators
// combined, times in seconds and the sample attached.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sound/samples/byte_reader.h"
#include "engine/sound/music/soundfont_file.h"
#include "script/maths/maths.h"

namespace maths = kelto_script::maths;

namespace {

// The order must match SoundFontTables::chunks, which these values index. "shdr" is not listed
// because its records arrive already decoded as headers.
enum : int { kTablePhdr, kTablePbag, kTablePmod, kTablePgen, kTableInst, kTableIbag, kTableImod, kTableIgen };
// These two generators close a zone: the one names a preset zone's instrument, the other an
// instrument zone's sample. Whatever follows them in the zone is ignored.
constexpr int kGenInstrument = 41;
constexpr int kGenSample = 53;

// The amount is either a signed number or a pair of bytes, low one first in the file. A key range
// stored as 0x7F00 gives lo 0 and hi 127.
struct Generator {
  uint16_t number = 0;
  int16_t amount = 0;
  uint8_t lo() const { return uint8_t(uint16_t(amount) & 0xFF); }
  uint8_t hi() const { return uint8_t(uint16_t(amount) >> 8); }
};

// Offsets kept in 64 bits while zones add to them; attached and clamped later.
struct Zone {
  SoundFontRegion r;
  int64_t offset = 0, end = 0, loopStart = 0, loopEnd = 0;
};

// A view that does no bounds checks of its own; genRange and bagRange check the indices before
// records are read. It holds a reference, so the tables must outlive it.
struct Tables {
  const SoundFontTables& t;
  size_t count(int table, uint32_t size) const { return t.chunks[table].size() / size; }
  const uint8_t* record(int table, uint32_t size, size_t i) const { return t.chunks[table].data() + i * size; }
  // Only the first half of a bag record is read, the index of its first generator. The modulator
  // index in the second half is not used.
  uint32_t bag(int table, size_t i) const { return le16(record(table, 4, i)); }
  Generator gen(int table, size_t i) const {
    const uint8_t* p = record(table, 4, i);
    return {uint16_t(le16(p)), int16_t(le16(p + 2))};
  }
};

// Both envelopes use the same eight slots: delay, attack, hold, decay, sustain, release, then the
// change of hold and of decay per key. combine and toSeconds rely on this order.
float* envelopeField(SoundFontRegion& r, int number) {
  switch (number) {
    case 25: return &r.modEnv[0];
    case 26: return &r.modEnv[1];
    case 27: return &r.modEnv[2];
    case 28: return &r.modEnv[3];
    case 29: return &r.modEnv[4];
    case 30: return &r.modEnv[5];
    case 31: return &r.modEnv[6];
    case 32: return &r.modEnv[7];
    case 33: return &r.ampEnv[0];
    case 34: return &r.ampEnv[1];
    case 35: return &r.ampEnv[2];
    case 36: return &r.ampEnv[3];
    case 37: return &r.ampEnv[4];
    case 38: return &r.ampEnv[5];
    case 39: return &r.ampEnv[6];
    case 40: return &r.ampEnv[7];
    default: return nullptr;
  }
}

int* intField(SoundFontRegion& r, int number) {
  switch (number) {
    case 5: return &r.modLfoToPitch;
    case 6: return &r.vibLfoToPitch;
    case 7: return &r.modEnvToPitch;
    case 8: return &r.filterFc;
    case 9: return &r.filterQ;
    case 10: return &r.modLfoToFilterFc;
    case 11: return &r.modEnvToFilterFc;
    case 13: return &r.modLfoToVolume;
    case 22: return &r.freqModLFO;
    case 24: return &r.freqVibLFO;
    case 51: return &r.transpose;
    case 52: return &r.tune;
    case 56: return &r.pitchKeyTrack;
    case 58: return &r.pitchKeyCenter;
    default: return nullptr;
  }
}

// One generator inside a zone.
void apply(Zone& z, const Generator& g) {
  SoundFontRegion& r = z.r;
  const int n = g.number, a = g.amount;
  switch (n) {
    // Addresses come in a fine part in samples and a coarse part in steps of 32768, and the two
    // add up: coarse 2 with fine -100 moves the start by 65436. The generators below them
    // overwrite instead.
    case 0: z.offset += a; return;
    case 1: z.end += a; return;
    case 2: z.loopStart += a; return;
    case 3: z.loopEnd += a; return;
    case 4: z.offset += int64_t(a) * 32768; return;
    case 12: z.end += int64_t(a) * 32768; return;
    case 45: z.loopStart += int64_t(a) * 32768; return;
    case 50: z.loopEnd += int64_t(a) * 32768; return;
    case 17: r.pan = float(a); return;
    case 21: r.delayModLFO = float(a); return;
    case 23: r.delayVibLFO = float(a); return;
    case 43: r.loKey = g.lo(); r.hiKey = g.hi(); return;
    case 44: r.loVel = g.lo(); r.hiVel = g.hi(); return;
    case 48: r.attenuation = float(a); return;
    case 54: {
      // Only the low two bits count. 1 loops throughout, 3 loops until the key is released and is
      // kept as 2, and both 0 and 2 mean no loop.
      const int mode = uint16_t(a) & 3;
      r.loopMode = mode == 1 ? 1 : mode == 3 ? 2 : 0;
      return;
    }
    case 57: r.group = uint16_t(a); return;
    default: break;
  }
  // Numbers found in neither lookup are ignored.
  if (float* f = envelopeField(r, n)) *f = float(a);
  else if (int* i = intField(r, n)) *i = a;
}

// The sum is clamped, not the parts, so a preset zone can bring an instrument's extreme value back
// into range.
template <class T>
void addClamped(T& field, T add, T lo, T hi) { field = std::clamp<T>(field + add, lo, hi); }

// The preset zone's values added into an instrument region.
void combine(Zone& z, const Zone& p) {
  // Both zones must still be in file units such as timecents and centibels, where adding is
  // meaningful; finish converts afterwards. Ranges are narrowed by the caller, while loop mode,
  // group and root key stay the instrument's.
  SoundFontRegion& r = z.r;
  const SoundFontRegion& q = p.r;
  z.offset += p.offset;
  z.end += p.end;
  z.loopStart += p.loopStart;
  z.loopEnd += p.loopEnd;
  addClamped(r.modLfoToPitch, q.modLfoToPitch, -12000, 12000);
  addClamped(r.vibLfoToPitch, q.vibLfoToPitch, -12000, 12000);
  addClamped(r.modEnvToPitch, q.modEnvToPitch, -12000, 12000);
  addClamped(r.filterFc, q.filterFc, 1500, 13500);
  addClamped(r.filterQ, q.filterQ, 0, 960);
  addClamped(r.modLfoToFilterFc, q.modLfoToFilterFc, -12000, 12000);
  addClamped(r.modEnvToFilterFc, q.modEnvToFilterFc, -12000, 12000);
  addClamped(r.modLfoToVolume, q.modLfoToVolume, -960, 960);
  // Pan is scaled from tenths of a percent as it is added, so a region may be combined only once.
  // 250 with -1000 gives -0.75, clamped to -0.5, hard left.
  r.pan = std::clamp((r.pan + q.pan) * 0.001f, -0.5f, 0.5f);
  addClamped(r.delayModLFO, q.delayModLFO, -12000.0f, 5000.0f);
  addClamped(r.delayVibLFO, q.delayVibLFO, -12000.0f, 5000.0f);
  addClamped(r.freqModLFO, q.freqModLFO, -16000, 4500);
  addClamped(r.freqVibLFO, q.freqVibLFO, -16000, 4500);
  for (int e = 0; e < 2; ++e) {
    float* dst = e == 0 ? r.modEnv : r.ampEnv;
    const float* src = e == 0 ? q.modEnv : q.ampEnv;
    addClamped(dst[0], src[0], -12000.0f, 5000.0f);  // delay
    addClamped(dst[1], src[1], -12000.0f, 8000.0f);  // attack
    addClamped(dst[2], src[2], -12000.0f, 5000.0f);  // hold
    addClamped(dst[3], src[3], -12000.0f, 8000.0f);  // decay
    // Sustain is in tenths of a percent of decrease for the modulation envelope but in centibels
    // of attenuation for the volume envelope, hence the two limits.
    addClamped(dst[4], src[4], 0.0f, e == 0 ? 1000.0f : 1440.0f);
    addClamped(dst[5], src[5], -12000.0f, 8000.0f);  // release
    addClamped(dst[6], src[6], -1200.0f, 1200.0f);
    addClamped(dst[7], src[7], -1200.0f, 1200.0f);
  }
  // Centibels become bels here: 200 from the instrument and 100 from the preset give 3.0.
  r.attenuation = std::clamp((r.attenuation + q.attenuation) * 0.01f, 0.0f, 14.4f);
  r.transpose += q.transpose;
  r.tune += q.tune;
  r.pitchKeyTrack += q.pitchKeyTrack;
}

// 1200 timecents double the time: 0 is 1 second, -1200 is 0.5. The lowest value, -12000, would
// come to about a millisecond and is taken as no time at all.
float seconds(float timecents) { return timecents < -11950.0f ? 0.0f : maths::pow(2.0f, timecents / 1200.0f); }

void toSeconds(float* env, bool amp) {
  env[0] = seconds(env[0]);
  env[1] = seconds(env[1]);
  env[5] = seconds(env[5]);
  // With a per-key change set, hold and decay have no single length, so they stay in timecents.
  if (env[6] == 0) env[2] = seconds(env[2]);
  if (env[7] == 0) env[3] = seconds(env[3]);
  const float v = env[4];
  // Volume sustain becomes a gain, so 200 centibels give 0.1 and 1000 or more give silence.
  // Modulation sustain is linear, so 250 gives 0.75.
  if (amp)
    env[4] = v < 0 ? 0.0f : v < 1000 ? maths::pow(10.0f, -v / 200.0f) : 0.0f;
  else
    env[4] = v < 0 ? 0.0f : 1.0f - v / 1000.0f;
}

uint32_t clampTo(int64_t v, size_t count) { return uint32_t(std::clamp<int64_t>(v, 0, int64_t(count))); }

// The last step for a region, run once after combine: it turns times into seconds and adds the
// zone's offsets to the sample's place in the float buffer.
void finish(Zone& z, const SoundFontSampleHeader& h, size_t count) {
  SoundFontRegion& r = z.r;
  toSeconds(r.ampEnv, true);
  toSeconds(r.modEnv, false);
  r.delayModLFO = seconds(r.delayModLFO);
  r.delayVibLFO = seconds(r.delayVibLFO);
  const int64_t end = z.end + h.end;
  int64_t loopEnd = z.loopEnd + h.loopEnd;
  // The header's loop end is one past the last looped sample, and the region keeps the last one:
  // 1000 becomes 999. A zero is left as it is.
  if (h.loopEnd != 0) --loopEnd;
  r.offset = clampTo(z.offset + h.start, count);
  r.loopStart = clampTo(z.loopStart + h.loopStart, count);
  r.loopEnd = clampTo(loopEnd, count);
  // A negative root key means the zones set none, so the sample's own is used.
  if (r.pitchKeyCenter < 0) r.pitchKeyCenter = h.originalPitch;
  r.tune += h.pitchCorrection;
  r.sampleRate = h.sampleRate;
  // The region's end is exclusive and at most `count`. With 1000 samples, an end of 400 gives 401,
  // while 0 or 1000 gives 1000.
  r.end = end > 0 && end < int64_t(count) ? uint32_t(end + 1) : uint32_t(count);
  // An empty sample (a compressed one that could not be read) plays nothing.
  if (h.end <= h.start) r.end = r.offset;
  // A voice never starts past its end, so it never reads outside the samples.
  r.offset = std::min(r.offset, r.end);
}

// A preset zone's values start at zero, all keys and velocities.
SoundFontRegion presetDefaults() {
  // combine adds these values to an instrument region that already has the normal defaults, so any
  // default left here would be counted twice.
  SoundFontRegion r;
  r.pitchKeyCenter = 0;
  r.pitchKeyTrack = 0;
  r.filterFc = 0;
  std::fill(std::begin(r.ampEnv), std::end(r.ampEnv), 0.0f);
  std::fill(std::begin(r.modEnv), std::end(r.modEnv), 0.0f);
  r.delayModLFO = r.delayVibLFO = 0;
  return r;
}

// Ranges include both ends, so 0-60 and 60-127 overlap at key 60.
bool overlaps(const SoundFontRegion& a, const SoundFontRegion& b) {
  return a.hiKey >= b.loKey && b.hiKey >= a.loKey && a.hiVel >= b.loVel && b.hiVel >= a.loVel;
}

// preset walks a preset's zones and calls instrument for each one that names an instrument;
// instrument appends a region for each of its own zones that overlaps.
struct Builder {
  Tables t;
  const std::vector<SoundFontSampleHeader>& headers;
  size_t sampleCount;

  // The generator range of zone `bagIndex` of a bag table, refused (false)
  // when it points outside the tables.
  bool genRange(int bagTable, int genTable, size_t bagIndex, size_t& first, size_t& last) const {
    // A zone ends where the next bag record begins, so the table's last record only closes the one
    // before it.
    if (bagIndex + 1 >= t.count(bagTable, 4)) return false;
    first = t.bag(bagTable, bagIndex);
    last = t.bag(bagTable, bagIndex + 1);
    return first <= last && last <= t.count(genTable, 4);
  }

  // The bag range of record i of "phdr" (38 bytes, bag at 24) or "inst" (22, at 20).
  bool bagRange(int table, uint32_t size, uint32_t bagAt, size_t i, size_t& first, size_t& last) const {
    if (i + 1 >= t.count(table, size)) return false;
    first = le16(t.record(table, size, i) + bagAt);
    last = le16(t.record(table, size, i + 1) + bagAt);
    // `last` must be a real bag record, not just the table's end, because genRange reads it to
    // close the final zone.
    return first <= last && last < t.count(table == kTablePhdr ? kTablePbag : kTableIbag, 4);
  }

  void instrument(size_t index, const Zone& presetZone, std::vector<SoundFontRegion>& out) const {
    size_t firstBag, lastBag;
    if (!bagRange(kTableInst, 22, 20, index, firstBag, lastBag)) return;
    Zone global;
    for (size_t b = firstBag; b < lastBag; ++b) {
      size_t g0, g1;
      if (!genRange(kTableIbag, kTableIgen, b, g0, g1)) continue;
      // Each zone starts from a copy of the global zone, so its own generators override the shared
      // ones without changing them for the next zone.
      Zone z = global;
      bool made = false;
      for (size_t g = g0; g < g1 && !made; ++g) {
        const Generator gen = t.gen(kTableIgen, g);
        if (gen.number != kGenSample) {
          apply(z, gen);
          continue;
        }
        // Set even when the sample is then refused or the ranges don't meet, so that such a zone
        // is not taken for the global one.
        made = true;
        if (size_t(uint16_t(gen.amount)) >= headers.size() || !overlaps(z.r, presetZone.r)) continue;
        // The region sounds only where both zones do: keys 36-60 under a preset zone of 48-72
        // leave 48-60.
        z.r.loKey = std::max(z.r.loKey, presetZone.r.loKey);
        z.r.hiKey = std::min(z.r.hiKey, presetZone.r.hiKey);
        z.r.loVel = std::max(z.r.loVel, presetZone.r.loVel);
        z.r.hiVel = std::min(z.r.hiVel, presetZone.r.hiVel);
        combine(z, presetZone);
        finish(z, headers[uint16_t(gen.amount)], sampleCount);
        out.push_back(z.r);
      }
      // Only the first zone can be global, and only if it names no sample. Later zones without a
      // sample produce nothing.
      if (!made && b == firstBag) global = z;
    }
  }

  void preset(size_t index, SoundFontPreset& out) const {
    size_t firstBag, lastBag;
    if (!bagRange(kTablePhdr, 38, 24, index, firstBag, lastBag)) return;
    const size_t instruments = t.count(kTableInst, 22);
    Zone global;
    // Unlike an instrument's global zone, this one must start from zeroed values, because they are
    // added on top.
    global.r = presetDefaults();
    for (size_t b = firstBag; b < lastBag; ++b) {
      size_t g0, g1;
      if (!genRange(kTablePbag, kTablePgen, b, g0, g1)) continue;
      Zone z = global;
      bool ended = false;
      for (size_t g = g0; g < g1 && !ended; ++g) {
        const Generator gen = t.gen(kTablePgen, g);
        if (gen.number != kGenInstrument) {
          apply(z, gen);
          continue;
        }
        ended = true;
        // The closing "inst" record names no instrument.
        if (size_t(uint16_t(gen.amount)) + 1 < instruments) instrument(uint16_t(gen.amount), z, out.regions);
      }
      // The same rule as for instruments: a first zone that names no instrument supplies the
      // defaults for the rest.
      if (!ended && b == firstBag) global = z;
    }
  }
};

}  // namespace

bool buildSoundFontPresets(const SoundFontTables& tables, const std::vector<SoundFontSampleHeader>& headers,
                           size_t sampleCount, std::vector<SoundFontPreset>& presets) {
  Tables t{tables};
  const size_t records = t.count(kTablePhdr, 38);
  if (records < 1) return false;
  Builder builder{t, headers, sampleCount};
  // The last "phdr" record only closes the bag range of the one before it. A file with that record
  // alone gives an empty list and still succeeds.
  presets.assign(records - 1, SoundFontPreset{});
  for (size_t i = 0; i + 1 < records; ++i) {
    const uint8_t* p = t.record(kTablePhdr, 38, i);
    SoundFontPreset& preset = presets[i];
    // The name may fill its field without a terminator, so 19 bytes are copied and the last is set
    // to zero.
    std::memcpy(preset.name, p, 19);
    preset.name[19] = 0;
    preset.preset = uint16_t(le16(p + 20));
    preset.bank = uint16_t(le16(p + 22));
    // A preset whose bag range is refused stays in the list, with no regions.
    builder.preset(i, preset);
  }
  // Sorting has to wait until the regions are built, since until then a preset's index is its
  // record number. Being stable, it keeps presets with the same bank and number in file order.
  std::stable_sort(presets.begin(), presets.end(), [](const SoundFontPreset& a, const SoundFontPreset& b) {
    return a.bank != b.bank ? a.bank < b.bank : a.preset < b.preset;
  });
  return true;
}
