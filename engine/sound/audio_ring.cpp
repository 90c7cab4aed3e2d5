// The audio ring's two sides. The writer fills a slot, raises the produced
// count and then publishes the queue entry with release stores; the reader
// acquires the write index and the produced count before it reads a slot,
// so a slot is always read whole. The queue never holds more entries than
// there are slots besides the one being played, so no announced slot is
// written over before it is heard.
#include "engine/sound/audio_ring.h"

#include <algorithm>
#include <cmath>

namespace {

// Slots besides the one the reader may be playing.
constexpr uint32_t kAnnouncedLimit = kAudioSlotCount - 1;

uint32_t queued(uint32_t write, uint32_t read) { return (write + kAudioQueueEntries - read) % kAudioQueueEntries; }

void silence(float* out, int frames) { std::fill(out, out + 2 * size_t(frames), 0.0f); }

}  // namespace

float* AudioRingReader::slotToWrite() {
  const uint32_t write = queue.write.load(std::memory_order_relaxed);
  const uint32_t read = queue.read.load(std::memory_order_acquire);
  if (queued(write, read) >= kAnnouncedLimit) return nullptr;
  const uint64_t produced = store.produced.load(std::memory_order_relaxed);
  return store.slots[produced % kAudioSlotCount];
}

void AudioRingReader::announce(double gain) {
  const uint64_t slot = store.produced.fetch_add(1, std::memory_order_release);
  const uint32_t write = queue.write.load(std::memory_order_relaxed);
  queue.entries[write] = AudioQueueEntry{slot, gain};
  queue.write.store((write + 1) % kAudioQueueEntries, std::memory_order_release);
}

void AudioRingReader::read(float* out, int frames) {
  if (frames <= 0) return;
  uint32_t read = queue.read.load(std::memory_order_relaxed);
  if (rate == 0 && queued(queue.write.load(std::memory_order_acquire), read) < 2) {
    silence(out, frames);
    return;
  }
  int done = 0;
  while (done < frames) {
    double available = 0;
    if (rate > 0) available = std::trunc((end - position) / rate);
    else if (rate < 0) available = std::trunc((position - end) / rate);
    if (!(available > 0)) {
      if (read == queue.write.load(std::memory_order_acquire)) {
        rate = 0;
        silence(out + 2 * size_t(done), frames - done);
        return;
      }
      const uint64_t slot = queue.entries[read].frame;
      read = (read + 1) % kAudioQueueEntries;
      queue.read.store(read, std::memory_order_release);
      const uint64_t produced = store.produced.load(std::memory_order_acquire);
      end = double(std::min(slot + 1, produced)) * kAudioSlotFrames;
      rate = 1;
      available = std::trunc(end - position);
      if (!(available > 0)) {
        silence(out + 2 * size_t(done), frames - done);
        return;
      }
    }
    const int n = int(std::min<double>(available, frames - done));
    for (int i = 0; i < n; ++i, ++done) {
      const double at = std::trunc(position);
      const uint64_t frame = uint64_t(at);
      const float* slot = store.slots[(frame / kAudioSlotFrames) % kAudioSlotCount];
      const uint64_t offset = frame % kAudioSlotFrames;
      // The slot's last frame leans toward its own first frame.
      const uint64_t next = offset + 1 < uint64_t(kAudioSlotFrames) ? offset + 1 : 0;
      const float f = float(position - at);
      out[2 * done] = slot[2 * offset] + f * (slot[2 * next] - slot[2 * offset]);
      out[2 * done + 1] = slot[2 * offset + 1] + f * (slot[2 * next + 1] - slot[2 * offset + 1]);
      position += rate;
    }
  }
}
