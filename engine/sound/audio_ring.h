// The game's audio on its way to the audio output thread: the game thread
// mixes each frame into the next free slot of a store of 15 and announces
// it in a queue; the audio thread plays the announced slots in order and
// falls silent when the queue runs dry. One writer, one reader, no lock.
#pragma once

#include <atomic>
#include <cstdint>

constexpr int kAudioSlotCount = 15;
constexpr int kAudioSlotFrames = 1470;  // one game frame at 30 a second and 44100 Hz
constexpr uint32_t kAudioQueueEntries = 128;

struct AudioQueueEntry {
  uint64_t frame = 0;  // the slot's place in the timeline: frames frame*1470 onward
  double gain = 1.0;   // written by the session, not read here
};

// Slot k of the timeline is kept in slots[k % 15].
struct AudioStore {
  float slots[kAudioSlotCount][kAudioSlotFrames * 2] = {};
  std::atomic<uint64_t> produced{0};  // slots written so far
};

struct AudioQueue {
  AudioQueueEntry entries[kAudioQueueEntries];
  std::atomic<uint32_t> write{0};  // advanced by the game thread only
  std::atomic<uint32_t> read{0};   // advanced by the audio thread only
};

struct AudioRingReader {
  AudioStore store;
  AudioQueue queue;
  // The audio thread's own state.
  double position = 0;  // in timeline frames
  double end = 0;       // where the current slot's audio ends
  double rate = 0;      // 0 waiting for two announced slots, 1 playing

  // The writer's side, on the game thread. The slot to mix the next frame
  // into, or null while every slot is announced and not yet played: the
  // reader stalls, and the frame's audio is dropped rather than written
  // over audio that still has to be heard.
  float* slotToWrite();
  // Announces the slot given by slotToWrite once it is written whole.
  void announce(double gain);

  // The reader's side, on the audio thread: fills `frames` stereo frames of
  // out (it writes every frame), silence while nothing is announced.
  void read(float* out, int frames);
};
