// Standard MIDI Files read into one song: the channel events of all tracks
// and the tempo changes, each in tick order, with the division and the beats
// of a bar. System exclusive data, texts and other meta events are dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct MidiEvent {
  uint32_t tick = 0;  // absolute, from the start of its track
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;  // 0 for messages with one data byte
};

struct MidiTempoChange {
  uint32_t tick = 0;
  uint32_t microsecondsPerQuarter = 0;
};

struct MidiSong {
  std::vector<MidiEvent> events;
  std::vector<MidiTempoChange> tempos;
  uint16_t division = 480;  // ticks per quarter note
  uint8_t beatsPerBar = 4;  // from the first time signature

  // The time of the last event.
  float durationSeconds() const;
  // Distinct programs of all program changes, in order of first appearance.
  std::vector<uint8_t> programsUsed() const;
  // Whether any note event plays on channel 10.
  bool usesDrums() const;
};

// False when the bytes are not a MIDI file this reader can read; the song may
// then hold part of the file.
bool readMidiFile(const uint8_t* bytes, size_t size, MidiSong& song);
