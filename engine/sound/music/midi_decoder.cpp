// Playing a MIDI song: events timed in output frames, dispatched to the
// synthesisers between rendered spans; the tempo map for beats, seeking and
// BPM; and the song's length clamped before it becomes a frame count.
#include "engine/sound/music/midi_decoder.h"

#include <algorithm>
#include <cmath>

#include "engine/sound/samples/ogg_decode.h"

namespace {

constexpr double kRate = 44100.0;
// Absorbs rounding before a ceil: a bar count computed as 2.0000000001 must stay 2 and not become
// 3.
constexpr double kEpsilon = 1e-9;

// Song lengths beyond the decode cap play as that long; NaN plays as nothing.
uint32_t clampedFrames(double seconds) {
  // The cap is applied while the value is still a double, because converting one beyond the range
  // of uint32_t is undefined.
  if (!(seconds > 0)) return 0;
  return uint32_t(std::min(seconds * kRate, double(kDecodeCapFrames44k)));
}

}  // namespace

// The decoder takes over the font it is given and closes it in its destructor, so the caller
// passes a share and not its own.
KlMidiDecoder::KlMidiDecoder(SoundFont* font, const MidiSong& song) : sharedSynth_(font) {
  configureSynth(sharedSynth_);
  setup(song);
}

KlMidiDecoder::KlMidiDecoder(std::map<uint8_t, SoundFont*> instruments, const MidiSong& song)
    : instruments_(std::move(instruments)), perProgram_(true) {
  for (auto& [key, font] : instruments_) configureSynth(font);
  // channelProgram_ is borrowed here to find each channel's last program change, which picks the
  // synthesiser it starts with. It is set back to 0 before setup sends the first events.
  for (const MidiEvent& e : song.events)
    if ((e.status & 0xF0) == 0xC0) channelProgram_[e.status & 15] = e.data1;
  for (int ch = 0; ch < 16; ++ch) {
    const int key = ch == 9 ? kMidiDrumKit : channelProgram_[ch];
    auto found = instruments_.find(uint8_t(key));
    if (found == instruments_.end()) continue;
    // Each channel gets its own share, so two channels on the same program keep separate notes and
    // controllers. A channel whose instrument is not in the map stays without a synthesiser.
    channelSynth_[ch] = SoundFont::share(found->second);
    configureSynth(channelSynth_[ch]);
  }
  std::fill(std::begin(channelProgram_), std::end(channelProgram_), 0);
  setup(song);
}

KlMidiDecoder::~KlMidiDecoder() {
  SoundFont::close(sharedSynth_);
  for (SoundFont* synth : channelSynth_) SoundFont::close(synth);
  for (auto& [key, font] : instruments_) SoundFont::close(font);
}

void KlMidiDecoder::setup(const MidiSong& song) {
  std::fill(std::begin(channelGain_), std::end(channelGain_), 1.0f);
  duration_ = song.durationSeconds();
  // The negated test turns a NaN length into 0 as well as a negative one.
  if (!(duration_ >= 0)) duration_ = 0;
  duration_ = std::min(duration_, float(kDecodeCapSeconds));
  // One second is added after the song's length: 10 seconds give 11 × 44100 = 485100 frames.
  totalFrames_ = clampedFrames(double(duration_) + 1.0);
  buildTimedEvents(song);
  buildTempoMap(song);
  // Events at frame 0, such as opening program changes, reach the synthesisers before the first
  // read.
  sendDueEvents();
}

void KlMidiDecoder::configureSynth(SoundFont* synth) {
  if (!synth) return;
  synth->setOutput(kSoundFontInterleaved, 44100, 0);
  // With one synthesiser per channel each gets a smaller limit, since up to 16 of them sound
  // together.
  synth->setMaxVoices(perProgram_ ? 32 : 128);
  for (int ch = 0; ch < 16; ++ch) synth->setChannelPitchRange(ch, 24);
  synth->setChannelProgram(9, 0, true);
}

void KlMidiDecoder::buildTimedEvents(const MidiSong& song) {
  const double division = song.division == 0 ? 480.0 : song.division;
  events_.clear();
  events_.reserve(song.events.size());
  size_t nextTempo = 0;
  double seconds = 0, tempo = 500000;
  uint32_t lastTick = 0;
  for (const MidiEvent& e : song.events) {
    // Tempo changes up to and including the event's tick are applied first, each adding the time
    // spent at the tempo before it. At 480 ticks a quarter and 500000 microseconds, tick 960 is 1
    // second, so frame 44100.
    while (nextTempo < song.tempos.size() && song.tempos[nextTempo].tick <= e.tick) {
      const MidiTempoChange& change = song.tempos[nextTempo++];
      seconds += tempo * double(change.tick - lastTick) / division / 1e6;
      lastTick = change.tick;
      tempo = change.microsecondsPerQuarter;
    }
    const double at = seconds + tempo * double(e.tick - lastTick) / division / 1e6;
    events_.push_back({clampedFrames(at), e.status, e.data1, e.data2});
  }
}

void KlMidiDecoder::buildTempoMap(const MidiSong& song) {
  division_ = song.division == 0 ? 480 : song.division;
  beatsPerBar_ = song.beatsPerBar == 0 ? 4 : song.beatsPerBar;
  tempoMap_.assign(1, MidiTempoMark{0, 0.0, 500000});
  for (const MidiTempoChange& change : song.tempos) {
    if (change.microsecondsPerQuarter == 0) continue;
    MidiTempoMark& last = tempoMap_.back();
    // A change at the tick of the last mark replaces its tempo, so one at tick 0 takes over from
    // the default. Ticks in the map therefore strictly rise, which the searches below rely on.
    if (change.tick <= last.tick) {
      last.tempo = change.microsecondsPerQuarter;
      continue;
    }
    const double frame = last.frame + double(last.tempo) * double(change.tick - last.tick) / division_ / 1e6 * kRate;
    tempoMap_.push_back({change.tick, frame, change.microsecondsPerQuarter});
  }
}

// Gives the last mark at or before the position. The map must not be empty, so callers check that
// first.
const MidiTempoMark& KlMidiDecoder::markAtFrame(double p) const {
  const MidiTempoMark* mark = &tempoMap_.front();
  for (const MidiTempoMark& m : tempoMap_) {
    if (m.frame > p) break;
    mark = &m;
  }
  return *mark;
}

double KlMidiDecoder::ticksAt(double p) const {
  if (tempoMap_.empty()) return 0;
  const MidiTempoMark& m = markAtFrame(p);
  // Positions count frames of the song at its written tempo, so the playing speed has no part
  // here.
  return m.tick + (p - m.frame) / kRate * 1e6 / m.tempo * division_;
}

double KlMidiDecoder::beatsAt(double p) const { return tempoMap_.empty() ? 0 : ticksAt(p) / division_; }

double KlMidiDecoder::frameOfTick(double t) const {
  if (tempoMap_.empty()) return 0;
  const MidiTempoMark* mark = &tempoMap_.front();
  for (const MidiTempoMark& m : tempoMap_) {
    if (m.tick > t) break;
    mark = &m;
  }
  return mark->frame + double(mark->tempo) * (t - mark->tick) / division_ / 1e6 * kRate;
}

void KlMidiDecoder::dispatch(const MidiTimedEvent& e) {
  // System messages from 0xF0 up and values below 0x80, which are no status bytes, are ignored.
  if (e.status >= 0xF0 || e.status < 0x80) return;
  const int n = e.status & 15;
  const int kind = e.status & 0xF0;
  if (kind == 0xC0) {
    channelProgram_[n] = e.data1;
    if (!perProgram_) {
      if (sharedSynth_) sharedSynth_->setChannelProgram(n, e.data1, n == 9);
      return;
    }
    auto found = instruments_.find(uint8_t(n == 9 ? kMidiDrumKit : e.data1));
    // Without a font for the new program the channel keeps the synthesiser it has.
    if (found == instruments_.end()) return;
    SoundFont::close(channelSynth_[n]);
    channelSynth_[n] = SoundFont::share(found->second);
    configureSynth(channelSynth_[n]);
    return;
  }
  SoundFont* target = perProgram_ ? channelSynth_[n] : sharedSynth_;
  // A channel's own synthesiser is always played on its channel 0; the shared one uses the song's
  // channel numbers.
  const int ch = perProgram_ ? 0 : n;
  if (!target) return;
  // A note-on with velocity 0 is a note-off in MIDI, so it falls through to the next branch. The
  // gain scales velocity: 100 at gain 0.5 gives about 0.39. A volume change thus affects later
  // notes, not those already sounding.
  if (kind == 0x90 && e.data2 > 0) {
    if (channelGain_[n] > 0) target->channelNoteOn(ch, e.data1, float(e.data2) / 127.0f * channelGain_[n]);
  } else if (kind == 0x80 || kind == 0x90) {
    target->channelNoteOff(ch, e.data1);
  } else if (kind == 0xB0) {
    target->channelControl(ch, e.data1, e.data2);
  } else if (kind == 0xE0) {
    // Joins two 7-bit halves into a 14-bit value: high 64 and low 0 give 8192, the centre.
    target->setChannelPitchWheel(ch, ((e.data2 * 128) & 0x3FFF) | (e.data1 & 0x7F));
  }
}

void KlMidiDecoder::sendDueEvents() {
  while (nextEvent_ < events_.size() && events_[nextEvent_].frame <= frame_) dispatch(events_[nextEvent_++]);
}

int KlMidiDecoder::read(float* out, int frames) {
  if (frames <= 0 || frame_ >= totalFrames_) return 0;
  // Cleared once for the whole block, because all channels' synthesisers add into the same span.
  std::fill(out, out + size_t(frames) * 2, 0.0f);
  int written = 0;
  while (written < frames) {
    sendDueEvents();
    int span = frames - written;
    if (nextEvent_ < events_.size()) {
      // The distance is in song frames and the span in output frames, so it is divided by the
      // speed: 1000 frames ahead at speed 2 are 500 output frames.
      const int untilEvent = int(double(events_[nextEvent_].frame - frame_) / speed_);
      if (untilEvent > 0) span = std::min(span, untilEvent);
    }
    // The last span is shortened to end with the song, so a read may return fewer frames than
    // asked, and the next one none.
    if (position_ + double(span) * speed_ > totalFrames_) {
      span = int((totalFrames_ - position_) / speed_);
      if (span <= 0) break;
    }
    float* at = out + size_t(written) * 2;
    if (perProgram_) {
      for (SoundFont* synth : channelSynth_)
        if (synth) synth->render(at, span, true);
    } else if (sharedSynth_) {
      sharedSynth_->render(at, span, true);
    }
    // The fractional position is kept so that rounding does not build up at speeds other than 1;
    // `frame_` is only its whole part. 512 frames at speed 1.5 move it by 768.
    position_ += double(speed_) * span;
    frame_ = uint32_t(position_);
    written += span;
  }
  return written;
}

void KlMidiDecoder::resetSynths() {
  std::fill(std::begin(channelProgram_), std::end(channelProgram_), 0);
  if (sharedSynth_) {
    sharedSynth_->reset();
    configureSynth(sharedSynth_);
  }
  for (SoundFont* synth : channelSynth_)
    if (synth) {
      synth->reset();
      configureSynth(synth);
    }
}

void KlMidiDecoder::rewind() {
  // Taken before the position is cleared. The beats played are rounded up to whole bars, so
  // counting goes on across a loop: 7.5 beats at 4 a bar add 8.
  const double beats = beatsAt(position_);
  if (!tempoMap_.empty() && beats > 0)
    beatOffset_ += int64_t(beatsPerBar_) * int64_t(std::ceil(beats / beatsPerBar_ - kEpsilon));
  position_ = 0;
  frame_ = 0;
  nextEvent_ = 0;
  resetSynths();
  sendDueEvents();
}

int KlMidiDecoder::beat() { return int(std::floor(double(beatOffset_) + beatsAt(position_))); }

int KlMidiDecoder::bar() { return beat() / beatsPerBar_; }

float KlMidiDecoder::phase() {
  const double b = double(beatOffset_) + beatsAt(position_);
  return float(b - std::floor(b));
}

// `n` is the output rate the answer is counted in; 0 or less gives -1. The wait to the next whole
// beat is turned into seconds, divided by the speed and rounded up, so the beat has been reached
// when the count runs out.
int KlMidiDecoder::framesToBeat(int n) {
  if (n <= 0) return -1;
  const double nextTick = (std::floor(ticksAt(position_) / division_) + 1) * division_;
  const double f = tempoMap_.empty() ? 0 : frameOfTick(nextTick);
  const double s = speed_ > 0.01f ? speed_ : 1.0;
  return int(std::max(0.0, std::ceil(double(n) * (f - position_) / kRate / s - kEpsilon)));
}

void KlMidiDecoder::seekBeat(int beat) {
  const double length = beatsAt(totalFrames_);
  const int64_t bars = std::max<int64_t>(1, int64_t(std::ceil(length / beatsPerBar_ - kEpsilon)));
  const int64_t m = std::max(beat, 0);
  // Beats past the end wrap by the song's length in whole bars, and the wrapped part goes into the
  // offset. A 10-beat song at 4 a bar counts as 12, so beat 29 plays from beat 5 with an offset of
  // 24.
  const int64_t w = m % (beatsPerBar_ * bars);
  beatOffset_ = m - w;
  const double target = std::min(double(totalFrames_), frameOfTick(double(w) * division_));
  resetSynths();
  size_t i = 0;
  // Earlier events are sent again to restore programs, controllers and pitch, but the mask skips
  // 0x80 and 0x90, so no old note sounds. Events exactly at the target are left for the next read.
  for (; i < events_.size() && events_[i].frame < target; ++i)
    if ((events_[i].status & 0xE0) != 0x80) dispatch(events_[i]);
  nextEvent_ = uint32_t(i);
  position_ = target;
  frame_ = uint32_t(target);
}

void KlMidiDecoder::seekBar(int bar) { seekBeat(bar < 1 ? 0 : bar * beatsPerBar_); }

// The lower bound keeps the speed above 0, since read divides by it.
void KlMidiDecoder::setTempo(float factor) { speed_ = std::clamp(factor, 0.05f, 8.0f); }

float KlMidiDecoder::channelVolume(int channel) {
  return channel < 0 || channel > 15 ? 0.0f : channelGain_[channel];
}

void KlMidiDecoder::setChannelVolume(int channel, float volume) {
  if (channel < 0 || channel > 15) return;
  channelGain_[channel] = std::clamp(volume, 0.0f, 1.0f);
  // New notes are blocked by a gain of 0, but those already sounding have to be released here.
  if (channelGain_[channel] > 0) return;
  SoundFont* target = perProgram_ ? channelSynth_[channel] : sharedSynth_;
  if (target) target->channelNotesOff(perProgram_ ? 0 : channel);
}

int KlMidiDecoder::bpm() {
  if (tempoMap_.empty()) return -1;
  const MidiTempoMark& m = markAtFrame(position_);
  if (m.tempo == 0) return -1;
  // Follows the tempo at the current position and leaves out the speed factor: 500000 microseconds
  // a quarter give 120.
  return int(std::lround(60000000.0 / m.tempo));
}
