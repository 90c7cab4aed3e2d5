// Loading, playing and seeking tracker modules through libxmp.
#include "engine/sound/music/tracker_decoder.h"

#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Accepts a module by its signature, lets libxmp render it tick by tick, and hands the ticks out
// as float stereo frames in whatever amounts the caller reads. One buffered tick and a running
// tick count give the song position, from which beats, bars and phase follow. Seeking goes the
// other way, from a beat through the table of row starts built at load time to an order and row. A
// decoder that failed to load keeps no context, and its public methods check loaded before they
// touch libxmp.
bool tagIs(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }
bool digit(uint8_t c) { return c >= '0' && c <= '9'; }

// The four-byte tag at offset 1080 of a ProTracker-style module.
bool isModTag(const uint8_t* t) {
  static const char* const tags[] = {"M.K.", "M!K!", "M&K!", "N.T.", "FLT4", "FLT8", "CD81", "OKTA", "OCTA"};
  for (const char* tag : tags)
    if (tagIs(t, tag)) return true;
  if (digit(t[0]) && std::memcmp(t + 1, "CHN", 3) == 0) return true;
  if (digit(t[0]) && digit(t[1]) && t[2] == 'C' && (t[3] == 'H' || t[3] == 'N')) return true;
  return std::memcmp(t, "TDZ", 3) == 0 && digit(t[3]);
}

// The parameter holds the row as two decimal digits: 0x32 means row 32, not 50.
int decimalRow(int parameter) { return (parameter >> 4) * 10 + (parameter & 15); }

}  // namespace

// Each size test covers the signature's offset plus its length, so short data is turned down
// without reading past its end.
bool isTrackerModule(const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (!p) return false;
  if (size >= 17 && std::memcmp(p, "Extended Module: ", 17) == 0) return true;
  if (size >= 4 && tagIs(p, "IMPM")) return true;
  if (size >= 48 && tagIs(p + 44, "SCRM")) return true;
  return size >= 1084 && isModTag(p + 1080);
}

KlTrackerDecoder::KlTrackerDecoder(const void* bytes, int size) {
  std::fill(std::begin(volumes_), std::end(volumes_), 1.0f);
  if (!bytes || size <= 0 || !isTrackerModule(bytes, size_t(size))) return;
  context_ = xmp_create_context();
  if (!context_) return;
  if (xmp_load_module_from_memory(context_, bytes, size) == 0) {
    xmp_module_info info;
    xmp_get_module_info(context_, &info);
    if (info.num_sequences > 0 && info.seq_data) duration_ = float(info.seq_data[0].duration) / 1000.0f;
    if (info.mod) channelCount_ = std::min(info.mod->chn, kTrackerMaxChannels);
    // Without a channel there is nothing to play, and libxmp renders such a
    // song's ticks empty, without end.
    if (channelCount_ > 0 && xmp_start_player(context_, 44100, 0) == 0) {
      loaded = true;
      loopsAtStart_ = currentLoopCount();
      buildRowTable();
      return;
    }
    xmp_release_module(context_);
  }
  xmp_free_context(context_);
  context_ = nullptr;
}

KlTrackerDecoder::~KlTrackerDecoder() {
  if (!context_) return;
  if (loaded) {
    xmp_end_player(context_);
    xmp_release_module(context_);
  }
  xmp_free_context(context_);
}

// Walks the orders once, following speed changes, jumps and breaks, and notes the tick at which
// each row starts. A row lasts speed ticks, so 64 rows at speed 6 make 384 ticks, or 16 beats.
void KlTrackerDecoder::buildRowTable() {
  rows_.clear();
  totalTicks_ = 0;
  xmp_module_info info;
  xmp_get_module_info(context_, &info);
  const xmp_module* mod = info.mod;
  if (!mod || mod->len < 1) return;
  int speed = mod->spd < 1 ? 6 : mod->spd;
  int order = 0, startRow = 0;
  int64_t ticks = 0;
  while (order < mod->len) {
    if (rows_.size() >= size_t(256) * size_t(mod->len)) break;
    const int pattern = mod->xxo[order];
    int next = order + 1, targetRow = 0;
    // An order without a pattern takes no ticks and is passed over.
    if (pattern < mod->pat && mod->xxp[pattern]) {
      const xmp_pattern* p = mod->xxp[pattern];
      bool jumped = false;
      for (int row = startRow; row < p->rows && !jumped; ++row) {
        rows_.push_back({ticks, order, row});
        for (int c = 0; c < mod->chn; ++c) {
          const int track = p->index[c];
          if (track < 0 || track >= mod->trk || !mod->xxt[track] || row >= mod->xxt[track]->rows) continue;
          const xmp_event& e = mod->xxt[track]->event[row];
          const int effects[2][2] = {{e.fxt, e.fxp}, {e.f2t, e.f2p}};
          for (const auto& [fx, param] : effects) {
            if (fx == 0x0F && param >= 1 && param <= 31) speed = param;
            if ((fx == 0x7E || fx == 0xA3) && param != 0) speed = param;
            if (fx == 0x0B) {
              next = param;
              targetRow = 0;
              jumped = true;
            }
            if (fx == 0x0D) {
              next = order + 1;
              targetRow = decimalRow(param);
              jumped = true;
            }
            if (fx == 0x8E) {
              next = order + 1;
              targetRow = param;
              jumped = true;
            }
          }
        }
        // Added after the row's effects are read, so a new speed already counts for the row it
        // stands on.
        ticks += speed;
      }
      if (!jumped) targetRow = 0;
    }
    if (next <= order) break;  // the song loops here
    order = next;
    startRow = targetRow;
  }
  totalTicks_ = ticks;
}

// Returns fewer frames than asked once the song ends or libxmp has no more to play. A song's end
// is remembered in ended_ until a rewind or seek.
int KlTrackerDecoder::read(float* out, int frames) {
  if (!loaded || frames <= 0) return 0;
  int written = 0;
  while (written < frames) {
    if (readPosition_ >= bufferFrames_) {
      if (ended_ || xmp_play_frame(context_) != 0) return written;
      xmp_frame_info fi;
      xmp_get_frame_info(context_, &fi);
      // At the song's end libxmp goes on from its start and only counts the
      // loop: the tick it just rendered belongs to the next pass.
      // A tick that renders nothing would never reach the loop count's
      // change: such a song is over.
      if (fi.loop_count != loopsAtStart_ || fi.buffer_size < 4) {
        ended_ = true;
        bufferFrames_ = readPosition_ = 0;
        return written;
      }
      // The player was started with 16-bit stereo output, so a frame is four bytes. The tick is
      // copied because libxmp reuses its buffer for the next one.
      bufferFrames_ = size_t(fi.buffer_size) / 4;
      buffer_.resize(bufferFrames_ * 2);
      if (bufferFrames_) std::memcpy(buffer_.data(), fi.buffer, bufferFrames_ * 4);
      readPosition_ = 0;
      ++ticksPlayed_;
      continue;
    }
    const size_t n = std::min(bufferFrames_ - readPosition_, size_t(frames - written));
    for (size_t i = 0; i < n * 2; ++i)
      out[size_t(written) * 2 + i] = float(buffer_[readPosition_ * 2 + i]) * (1.0f / 32768.0f);
    readPosition_ += n;
    written += int(n);
  }
  return written;
}

void KlTrackerDecoder::rewind() {
  if (!loaded) return;
  xmp_restart_module(context_);
  bufferFrames_ = readPosition_ = 0;
  ended_ = false;
  loopsAtStart_ = currentLoopCount();
  // One below the first tick, because read counts a tick up as it fetches it.
  ticksPlayed_ = -1;
}

int KlTrackerDecoder::currentLoopCount() {
  xmp_frame_info fi;
  xmp_get_frame_info(context_, &fi);
  return fi.loop_count;
}

// Ticks since the start, plus the fraction of the buffered tick already read. With nothing
// buffered, the position is the start of the tick to come.
double KlTrackerDecoder::tickPosition() const {
  if (bufferFrames_ == 0) return double(ticksPlayed_ + 1);
  return double(ticksPlayed_) + double(readPosition_) / double(bufferFrames_);
}

// At tick 100.5 the beat is 4, the bar 1 and the phase 0.1875.
int KlTrackerDecoder::beat() { return loaded ? int(tickPosition() / kTrackerTicksPerBeat) : -1; }

int KlTrackerDecoder::bar() { return loaded ? beat() / 4 : -1; }

float KlTrackerDecoder::phase() {
  if (!loaded) return 0.0f;
  const double x = tickPosition() / kTrackerTicksPerBeat;
  return float(x - std::floor(x));
}

// Counts how many of the caller's frames, n to a second, pass until the next beat, rounded up.
// Exactly on a beat it gives the time of a whole one. With n at 60, 12 ticks left and 0.02 s a
// tick, 14.4 becomes 15.
int KlTrackerDecoder::framesToBeat(int n) {
  if (!loaded || n <= 0) return -1;
  const double x = tickPosition();
  const double ticksLeft = kTrackerTicksPerBeat - std::fmod(x, kTrackerTicksPerBeat);
  double secondsPerTick;
  if (bufferFrames_ > 0) {
    secondsPerTick = double(bufferFrames_) / 44100.0;
  } else {
    xmp_frame_info fi;
    xmp_get_frame_info(context_, &fi);
    const double bpm = fi.bpm > 0 ? fi.bpm : 125;
    const double s = speed_ <= 0.01f ? 1.0 : speed_;
    // A tick lasts 2.5 / bpm seconds, so 0.02 s or 882 samples at 125, and less at a higher
    // speed_.
    secondsPerTick = 2.5 / bpm / s;
  }
  return int(std::ceil(double(n) * ticksLeft * secondsPerTick));
}

// Goes to the last row that starts at or before the beat within one pass of the song. With 384
// ticks a pass and rows of 6, beat 17 is tick 408, which wraps to 24 and so to the fifth row.
void KlTrackerDecoder::seekBeat(int beat) {
  if (!loaded || rows_.empty() || totalTicks_ <= 0) return;
  const int64_t t = int64_t(std::max(beat, 0)) * kTrackerTicksPerBeat;
  const int64_t w = t % totalTicks_;
  const RowMark* mark = &rows_.front();
  for (const RowMark& m : rows_)
    if (m.tick <= w) mark = &m;
  xmp_set_position(context_, mark->order);
  if (mark->row > 0) xmp_set_row(context_, mark->row);
  bufferFrames_ = readPosition_ = 0;
  ended_ = false;
  loopsAtStart_ = currentLoopCount();
  // Whole passes before the target stay counted: 384 + 24 - 1 is 407, and the next tick read makes
  // it 408.
  ticksPlayed_ = (t - w) + mark->tick - 1;
}

void KlTrackerDecoder::seekBar(int bar) { seekBeat(std::max(bar, 0) * 4); }

void KlTrackerDecoder::setTempo(float factor) {
  if (!loaded) return;
  const float f = std::clamp(factor, 0.05f, 8.0f);
  // libxmp's factor stretches time, so double speed passes 0.5. speed_ changes only if libxmp
  // accepts it.
  if (xmp_set_tempo_factor(context_, 1.0 / double(f)) == 0) speed_ = f;
}

float KlTrackerDecoder::channelVolume(int channel) {
  return channel >= 0 && channel < channelCount_ ? volumes_[channel] : 0.0f;
}

void KlTrackerDecoder::setChannelVolume(int channel, float volume) {
  if (!loaded || channel < 0 || channel >= channelCount_) return;
  const float v = std::clamp(volume, 0.0f, 1.0f);
  volumes_[channel] = v;
  xmp_channel_mute(context_, channel, v <= 0 ? 1 : 0);
  xmp_channel_vol(context_, channel, int(v * 100 + 0.5f));
}

int KlTrackerDecoder::bpm() {
  if (!loaded) return -1;
  xmp_frame_info fi;
  xmp_get_frame_info(context_, &fi);
  return fi.bpm;
}
