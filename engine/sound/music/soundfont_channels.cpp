// The SoundFont synthesiser's MIDI channels: program selection by bank,
// pitch wheel, range and tuning, note-ons and note-offs with the sustain
// pedal, and the controllers that change gain, pan and parameters.
#include <algorithm>
#include <cmath>

#include "engine/sound/music/soundfont.h"
#include "script/maths/maths.h"

namespace maths = kelto_script::maths;

namespace {

constexpr uint16_t kBankWaiting = 0x8000;
constexpr uint16_t kPedalBit = 1 << 14;
// The bits of `midiData` that are not data entry; writes to the value must carry them over or the
// pedal would come up.
constexpr uint16_t kKeptDataBits = kPedalBit | 0x8000;
// Two 7-bit halves reach 0x3FFF at most, so no selected parameter can equal this.
constexpr uint16_t kNoParameter = 0xFFFF;

// A voice in its release still counts as sounding.
bool sounding(const SoundFontVoice& v, int ch) { return v.playingPreset >= 0 && v.playingChannel == ch; }

// Returns the index in the list, not the preset number; -1 when there is no exact match.
int findPreset(const std::vector<SoundFontPreset>& presets, int number, int bank) {
  for (size_t i = 0; i < presets.size(); ++i)
    if (presets[i].preset == number && presets[i].bank == bank) return int(i);
  return -1;
}

// With the field at 16383, a value of 64 gives 64 << 7 | 127 = 8319: the low half stays until its
// own controller arrives.
void setHigh7(uint16_t& field, int value) { field = uint16_t((field & 0x7F) | (value & 0x7F) << 7); }
void setLow7(uint16_t& field, int value) { field = uint16_t((field & 0x3F80) | (value & 0x7F)); }

}  // namespace

// Creates channels up to `ch` on first use. Growing the vector moves its elements, so a pointer
// from an earlier call may not outlive a call with a higher channel.
SoundFontChannel* SoundFont::channel(int ch) {
  if (ch < 0) return nullptr;
  if (size_t(ch) >= channels.size()) {
    try {
      channels.resize(size_t(ch) + 1);
    } catch (...) {
      return nullptr;
    }
  }
  return &channels[size_t(ch)];
}

bool SoundFont::setChannelProgram(int ch, int program, bool drums) {
  SoundFontChannel* c = channel(ch);
  if (!c) return false;
  // A bank MSB still waiting for its LSB is used as the bank number itself.
  const int bank = c->bank & ~kBankWaiting;
  const auto& list = presets();
  int found = -1;
  // Drums try the program in the bank with bit 7 set, then in bank 128, then preset 0 of bank 128,
  // and only then the melodic banks. If bank 0 fails as well, the channel keeps its old preset.
  if (drums) {
    found = findPreset(list, program, bank | 0x80);
    if (found < 0) found = findPreset(list, program, 128);
    if (found < 0) found = findPreset(list, 0, 128);
    if (found < 0) found = findPreset(list, program, bank);
  } else {
    found = findPreset(list, program, bank);
  }
  if (found < 0) found = findPreset(list, program, 0);
  if (found < 0) return false;
  c->presetIndex = uint16_t(found);
  return true;
}

void SoundFont::applyChannelPitch(int ch) {
  for (SoundFontVoice& v : voices)
    if (sounding(v, ch)) {
      const int saved = activeChannel;
      activeChannel = ch;
      // Gain and pan are put back after the setup call, so a pitch change leaves the level and
      // place of a sounding note as they were. `activeChannel` is switched for the call and
      // restored too.
      const float gain = v.noteGainDb, left = v.panLeft, right = v.panRight;
      setupChannelVoice(v, v.playingKey);
      v.noteGainDb = gain;
      v.panLeft = left;
      v.panRight = right;
      activeChannel = saved;
    }
}

bool SoundFont::setChannelPitchWheel(int ch, int wheel) {
  SoundFontChannel* c = channel(ch);
  if (!c) return false;
  if (c->pitchWheel == wheel) return true;
  c->pitchWheel = uint16_t(std::clamp(wheel, 0, 16383));
  applyChannelPitch(ch);
  return true;
}

bool SoundFont::setChannelPitchRange(int ch, float semitones) {
  SoundFontChannel* c = channel(ch);
  if (!c) return false;
  if (c->pitchRange == semitones) return true;
  c->pitchRange = semitones;
  // With the wheel at its centre the range bends nothing, so sounding voices need no update.
  if (c->pitchWheel != 8192) applyChannelPitch(ch);
  return true;
}

bool SoundFont::setChannelTuning(int ch, float semitones) {
  SoundFontChannel* c = channel(ch);
  if (!c) return false;
  if (c->tuning == semitones) return true;
  c->tuning = semitones;
  applyChannelPitch(ch);
  return true;
}

void SoundFont::channelNoteOn(int ch, int key, float velocity) {
  // Does not create the channel: a note on one that no setter or controller has touched is
  // dropped.
  if (ch < 0 || size_t(ch) >= channels.size()) return;
  // `noteOn` takes no channel, so it is set here beforehand.
  activeChannel = ch;
  if (velocity <= 0) {
    channelNoteOff(ch, key);
    return;
  }
  noteOn(channels[size_t(ch)].presetIndex, key, velocity);
}

void SoundFont::channelNoteOff(int ch, int key) {
  if (ch < 0 || size_t(ch) >= channels.size()) return;
  const bool pedal = channels[size_t(ch)].midiData & kPedalBit;
  bool found = false;
  uint32_t lowest = 0;
  // One note-off ends one note-on, the oldest. If key 60 was struck as play index 4 and again as
  // 7, the first note-off takes 4 and the next takes 7, because released or pedal-held voices are
  // passed over.
  for (const SoundFontVoice& v : voices)
    if (sounding(v, ch) && v.playingKey == key && !v.heldByPedal && v.ampEnv.segment < kEnvRelease &&
        (!found || v.playIndex < lowest)) {
      lowest = v.playIndex;
      found = true;
    }
  if (!found) return;
  // A note may have started several voices, all with the same play index, so they end together.
  for (SoundFontVoice& v : voices) {
    if (!sounding(v, ch) || v.playingKey != key || v.heldByPedal || v.ampEnv.segment >= kEnvRelease ||
        v.playIndex != lowest)
      continue;
    if (pedal)
      v.heldByPedal = true;
    else
      releaseVoice(v);
  }
}

void SoundFont::channelNotesOff(int ch) {
  for (SoundFontVoice& v : voices)
    if (sounding(v, ch) && v.ampEnv.segment < kEnvRelease) releaseVoice(v);
}

void SoundFont::applyChannelGain(int ch) {
  SoundFontChannel& c = channels[size_t(ch)];
  // Cubic curve: half volume at full expression gives 0.125, about -18 dB. The floor of -100 dB is
  // where the curve meets 0.00001, and it keeps zero away from the logarithm.
  const double g = maths::pow(c.midiVolume / 16383.0 * c.midiExpression / 16383.0, 3.0);
  const float db = g <= 0.00001 ? -100.0f : float(20.0 * maths::log10(g));
  if (db == c.gainDb) return;
  for (SoundFontVoice& v : voices)
    if (sounding(v, ch)) v.noteGainDb += db - c.gainDb;
  c.gainDb = db;
}

void SoundFont::applyChannelPan(int ch) {
  SoundFontChannel& c = channels[size_t(ch)];
  const float offset = c.midiPan / 16383.0f - 0.5f;
  for (SoundFontVoice& v : voices)
    if (sounding(v, ch)) soundFontPan(v.region->pan + offset, v.panLeft, v.panRight);
  c.panOffset = offset;
}

void SoundFont::applyDataEntry(int ch, bool coarseAllowed, int value) {
  SoundFontChannel& c = channels[size_t(ch)];
  if (c.midiRpn == 0) {
    // High half in semitones, low half in cents: 2 and 50 give 2.5.
    setChannelPitchRange(ch, float(c.midiData >> 7 & 0x7F) + float(c.midiData & 0x7F) * 0.01f);
  } else if (c.midiRpn == 1) {
    // The 14-bit value is centred on 8192, so 12288 adds half a semitone.
    setChannelTuning(ch, float(int(c.tuning)) + (float(c.midiData & 0x3FFF) - 8192.0f) / 8192.0f);
  } else if (c.midiRpn == 2 && coarseAllowed) {
    // 64 means no shift: 66 on a tuning of 0.25 gives 2.25.
    setChannelTuning(ch, (c.tuning - float(int(c.tuning))) + float(value - 64));
  }
}

bool SoundFont::channelControl(int ch, int controller, int value) {
  SoundFontChannel* c = channel(ch);
  if (!c) return false;
  value &= 0x7F;
  switch (controller) {
    case 0: c->bank = uint16_t(value | kBankWaiting); break;
    case 32:
      // MSB 1 then LSB 3 gives bank 131; an LSB with no MSB waiting is the bank itself. Either way
      // the bank acts only at the next program selection.
      c->bank = (c->bank & kBankWaiting) ? uint16_t((c->bank & 0x7F) * 128 + value) : uint16_t(value);
      break;
    case 6:
      c->midiData = uint16_t((c->midiData & (kKeptDataBits | 0x7F)) | value << 7);
      applyDataEntry(ch, true, value);
      break;
    case 38:
      c->midiData = uint16_t((c->midiData & 0xFF80) | value);
      applyDataEntry(ch, false, value);
      break;
    case 7: setHigh7(c->midiVolume, value); applyChannelGain(ch); break;
    case 39: setLow7(c->midiVolume, value); applyChannelGain(ch); break;
    case 11: setHigh7(c->midiExpression, value); applyChannelGain(ch); break;
    case 43: setLow7(c->midiExpression, value); applyChannelGain(ch); break;
    case 10: setHigh7(c->midiPan, value); applyChannelPan(ch); break;
    case 42: setLow7(c->midiPan, value); applyChannelPan(ch); break;
    case 64: {
      const bool down = value >= 64, was = c->midiData & kPedalBit;
      if (down == was) break;
      if (down) {
        c->midiData |= kPedalBit;
      } else {
        c->midiData &= uint16_t(~kPedalBit);
        for (SoundFontVoice& v : voices)
          if (sounding(v, ch) && v.heldByPedal && v.ampEnv.segment < kEnvRelease) releaseVoice(v);
      }
      break;
    }
    case 98:
    // Deselects the registered parameter, so data entry meant for another kind of parameter does
    // not change range or tuning.
    case 99: c->midiRpn = kNoParameter; break;
    case 100:
      // After a deselection the other half starts at 0, so one controller alone already selects a
      // parameter.
      c->midiRpn = uint16_t((c->midiRpn == kNoParameter ? 0 : c->midiRpn & 0x3F80) | value);
      break;
    case 101:
      c->midiRpn = uint16_t((c->midiRpn == kNoParameter ? 0 : c->midiRpn & 0x7F) | value << 7);
      break;
    case 120:
      for (SoundFontVoice& v : voices)
        if (sounding(v, ch) && (v.ampEnv.segment < kEnvRelease || v.ampEnv.values[5] != 0)) endVoiceQuickly(v);
      break;
    case 121:
      c->bank = 0;
      c->midiPan = 8192;
      c->midiVolume = c->midiExpression = 16383;
      c->midiRpn = kNoParameter;
      // Clears the data entry value but leaves the pedal bit, so held voices still wait for the
      // pedal to rise.
      c->midiData &= kKeptDataBits;
      applyChannelGain(ch);
      applyChannelPan(ch);
      setChannelPitchRange(ch, 2.0f);
      setChannelTuning(ch, 0.0f);
      break;
    case 123: channelNotesOff(ch); break;
    default: break;
  }
  return true;
}
