// Reading Standard MIDI Files: the header, each track's delta times, running
// status and meta events; every read stays inside its track chunk.
#include "engine/sound/music/midi_file.h"

#include <algorithm>
#include <cstring>

#include "engine/sound/samples/byte_reader.h"

namespace {

// Up to four bytes of seven bits; the fourth ends the number whatever its top bit.
bool readVariable(ByteCursor& c, uint32_t& out) {
  out = 0;
  for (int i = 0; i < 4; ++i) {
    uint8_t b;
    // Seven bits a byte, high group first: 81 48 gives 1 << 7 | 0x48 = 200. Four bytes make at
    // most 28 bits, so the shift never overflows.
    if (!c.byte(b)) return false;
    out = out << 7 | (b & 0x7F);
    if (!(b & 0x80)) return true;
  }
  return true;
}

bool oneDataByte(uint8_t status) { return status >= 0xC0 && status <= 0xDF; }

struct Reading {
  MidiSong& song;
  // Shared by all tracks, so the first usable time signature in file order wins, whatever its
  // tick.
  bool timeSignatureTaken = false;
};

// A track whose last message runs past its chunk ends there.
bool readTrack(ByteCursor c, Reading& r) {
  uint32_t tick = 0;
  uint8_t running = 0;
  while (c.left() > 0) {
    uint32_t delta;
    if (!readVariable(c, delta)) return true;
    tick += delta;
    uint8_t s;
    if (!c.byte(s)) return true;
    if (s == 0xF0 || s == 0xF7) {
      uint32_t length;
      if (!readVariable(c, length) || !c.skip(length)) return true;
      continue;
    }
    if (s == 0xFF) {
      uint8_t type;
      uint32_t length;
      if (!c.byte(type) || !readVariable(c, length) || !c.has(length)) return true;
      const uint8_t* data = c.here();
      if (type == 0x51 && length >= 3)
        r.song.tempos.push_back({tick, uint32_t(data[0]) << 16 | uint32_t(data[1]) << 8 | data[2]});
      // The second byte is a power of two and the result counts quarter notes: 6/8 gives 6 * 4 >>
      // 3 = 3. A bar shorter than a quarter comes out as 0 and falls back to 4.
      if (type == 0x58 && length >= 2 && data[0] != 0 && !r.timeSignatureTaken) {
        const uint32_t beats = data[1] >= 31 ? data[0] : (uint32_t(data[0]) * 4) >> data[1];
        r.song.beatsPerBar = beats >= 1 && beats <= 63 ? uint8_t(beats) : 4;
        r.timeSignatureTaken = true;
      }
      if (type == 0x2F) return true;
      c.skip(length);
      continue;
    }
    MidiEvent e{tick, 0, 0, 0};
    if (s >= 0x80) {
      running = s;
      e.status = s;
      if (!c.byte(e.data1)) return true;
    } else {
      // A data byte with no status before it has no meaning, so here, unlike at a cut-off end, the
      // whole file is refused.
      if (running == 0) return false;
      e.status = running;
      // Under running status the byte just read is already the first data byte.
      e.data1 = s;
    }
    if (!oneDataByte(e.status) && !c.byte(e.data2)) return true;
    r.song.events.push_back(e);
  }
  return true;
}

}  // namespace

bool readMidiFile(const uint8_t* bytes, size_t size, MidiSong& song) {
  if (!bytes || size < 14 || std::memcmp(bytes, "MThd", 4) != 0) return false;
  const uint64_t headerLength = be32(bytes + 4);
  if (headerLength < 6) return false;
  const uint32_t division = be16(bytes + 12);
  if (division & 0x8000) return false;
  const uint32_t tracks = be16(bytes + 10);
  song.division = uint16_t(division);
  // Sorted stably below, this default stays first at tick 0, so a tempo the file sets there comes
  // after it and replaces it.
  song.tempos.push_back({0, 500000});
  Reading reading{song};
  uint64_t at = 8 + headerLength;
  for (uint32_t t = 0; t < tracks; ++t) {
    // The order matters: `size - at` would wrap if `at` were past the end.
    if (at > size || size - at < 8 || std::memcmp(bytes + at, "MTrk", 4) != 0) return false;
    const uint64_t length = be32(bytes + at + 4);
    if (length > size - at - 8) return false;
    if (!readTrack(ByteCursor{bytes + at + 8, length, 0}, reading)) return false;
    at += 8 + length;
  }
  // Stable, so events on one tick keep file order and a program change still precedes the note it
  // was written before.
  std::stable_sort(song.events.begin(), song.events.end(),
                   [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
  std::stable_sort(song.tempos.begin(), song.tempos.end(),
                   [](const MidiTempoChange& a, const MidiTempoChange& b) { return a.tick < b.tick; });
  return true;
}

float MidiSong::durationSeconds() const {
  const uint32_t last = events.empty() ? 0 : events.back().tick;
  const double d = division == 0 ? 480.0 : double(division);
  double seconds = 0, tempo = 500000;
  uint32_t start = 0;
  for (const MidiTempoChange& change : tempos) {
    if (change.tick > last) break;
    // At 480 ticks a quarter, 960 ticks with a change to 250000 at tick 480 last 0.5 + 0.25 = 0.75
    // s. This relies on `tempos` being in tick order.
    if (change.tick > start) seconds += double(change.tick - start) / d * tempo / 1e6;
    tempo = change.microsecondsPerQuarter;
    start = change.tick;
  }
  return float(seconds + double(last - start) / d * tempo / 1e6);
}

std::vector<uint8_t> MidiSong::programsUsed() const {
  std::vector<uint8_t> programs;
  for (const MidiEvent& e : events)
    if ((e.status & 0xF0) == 0xC0 && std::find(programs.begin(), programs.end(), e.data1) == programs.end())
      programs.push_back(e.data1);
  return programs;
}

bool MidiSong::usesDrums() const {
  // The low four bits count channels from 0, so 9 is channel 10; a lone note-off counts too.
  return std::any_of(events.begin(), events.end(), [](const MidiEvent& e) { return e.status == 0x89 || e.status == 0x99; });
}
