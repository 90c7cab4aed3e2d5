// The audio ring between the game thread and the audio thread: silence
// until two slots are announced, slots played back to back, and under a
// stalled reader no announced slot is written over and no frame is torn.
// This file builds on its own as well, for a ThreadSanitizer run (one line):
//   clang++-14 -std=c++20 -fsanitize=thread -O1 -g -I. tests/engine/sound/audio_ring_test.cpp
//     engine/sound/audio_ring.cpp -lgtest -lgtest_main -pthread -o /tmp/audio_ring_tsan
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sound/audio_ring.h"

namespace {

// Every timeline frame n carries n + 1 on the left and -(n + 1) on the
// right, so silence (0) and each frame's place are told apart.
float mark(uint64_t timelineFrame) { return float(timelineFrame + 1); }

// Writes the next slot with its marks; false when the ring refused it.
bool produce(AudioRingReader& ring) {
  float* slot = ring.slotToWrite();
  if (!slot) return false;
  const uint64_t first = ring.store.produced.load() * kAudioSlotFrames;
  for (int i = 0; i < kAudioSlotFrames; ++i) {
    slot[2 * i] = mark(first + uint64_t(i));
    slot[2 * i + 1] = -mark(first + uint64_t(i));
  }
  ring.announce(1.0);
  return true;
}

// Checks what the reader gave: marked frames in timeline order from
// `expected` on, then nothing but silence. Returns how many were marked.
size_t checkRun(const std::vector<float>& out, uint64_t& expected, bool& silent) {
  size_t marked = 0;
  for (size_t i = 0; i < out.size() / 2; ++i) {
    const float left = out[2 * i], right = out[2 * i + 1];
    if (left == 0 && right == 0) {
      silent = true;
      continue;
    }
    EXPECT_FALSE(silent) << "a frame after silence within one read";
    EXPECT_EQ(left, mark(expected)) << "frame " << expected;
    EXPECT_EQ(right, -mark(expected)) << "frame " << expected;
    ++expected;
    ++marked;
  }
  return marked;
}

TEST(AudioRing, SilentUntilTwoSlotsAreAnnouncedThenBackToBack) {
  auto ring = std::make_unique<AudioRingReader>();
  std::vector<float> out(2 * 1000, 7.0f);
  ring->read(out.data(), 1000);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0; }));
  ASSERT_TRUE(produce(*ring));
  std::fill(out.begin(), out.end(), 7.0f);
  ring->read(out.data(), 1000);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0; }));
  ASSERT_TRUE(produce(*ring));
  uint64_t expected = 0;
  bool silent = false;
  std::vector<float> all(2 * 3000);
  ring->read(all.data(), 3000);
  EXPECT_EQ(checkRun(all, expected, silent), 2u * kAudioSlotFrames);
  EXPECT_TRUE(silent);
  // Dry again: it waits for two more before it plays.
  ASSERT_TRUE(produce(*ring));
  ring->read(out.data(), 1000);
  silent = false;
  EXPECT_EQ(checkRun(out, expected, silent), 0u);
  ASSERT_TRUE(produce(*ring));
  ring->read(all.data(), 3000);
  silent = false;
  EXPECT_EQ(checkRun(all, expected, silent), 2u * kAudioSlotFrames);
}

TEST(AudioRing, AStalledReaderKeepsEveryAnnouncedSlotIntact) {
  auto ring = std::make_unique<AudioRingReader>();
  int accepted = 0;
  for (int i = 0; i < 100; ++i) accepted += produce(*ring) ? 1 : 0;
  EXPECT_EQ(accepted, kAudioSlotCount - 1);
  std::vector<float> out(2 * 5000);
  uint64_t expected = 0;
  bool silent = false;
  size_t heard = 0;
  for (int i = 0; i < 10; ++i) heard += checkRun((ring->read(out.data(), 5000), out), expected, silent);
  EXPECT_EQ(heard, size_t(kAudioSlotCount - 1) * kAudioSlotFrames);
  // Once played, the slots are free again and the timeline goes on.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(produce(*ring));
  silent = false;
  ring->read(out.data(), 5000);
  EXPECT_EQ(checkRun(out, expected, silent), 3u * kAudioSlotFrames);
}

TEST(AudioRing, WhileTheReaderPlaysTheWriterNeverTakesItsSlot) {
  auto ring = std::make_unique<AudioRingReader>();
  for (int i = 0; i < kAudioSlotCount - 1; ++i) ASSERT_TRUE(produce(*ring));
  std::vector<float> out(2 * 10);
  uint64_t expected = 0;
  bool silent = false;
  ring->read(out.data(), 10);  // takes slot 0 and plays into it
  EXPECT_EQ(checkRun(out, expected, silent), 10u);
  // Slot 0 is being played: the next slot (15, kept where 0 is) must wait.
  ASSERT_TRUE(produce(*ring));  // slot 14
  EXPECT_FALSE(produce(*ring));
  std::vector<float> rest(2 * (kAudioSlotFrames - 10));
  ring->read(rest.data(), kAudioSlotFrames - 10);
  EXPECT_EQ(checkRun(rest, expected, silent), size_t(kAudioSlotFrames - 10));
  ring->read(out.data(), 1);  // moves on to slot 1: slot 0 is free
  EXPECT_TRUE(produce(*ring));
}

TEST(AudioRing, TwoThreadsWithAStallingReaderHearTheTimelineInOrder) {
  auto ring = std::make_unique<AudioRingReader>();
  constexpr int kSlots = 400;
  std::atomic<bool> stop{false};
  std::atomic<int> written{0};
  // The game keeps making frames; the reader stops once it heard kSlots.
  std::thread writer([&] {
    while (!stop) {
      if (produce(*ring)) ++written;
      else std::this_thread::yield();
    }
  });
  uint64_t expected = 0;
  std::vector<float> out;
  int round = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (expected < uint64_t(kSlots) * kAudioSlotFrames && std::chrono::steady_clock::now() < until) {
    const int frames = 64 + (round * 397) % 2000;
    out.assign(2 * size_t(frames), 0.0f);
    ring->read(out.data(), frames);
    bool silent = false;
    checkRun(out, expected, silent);
    // Now and then the audio thread falls behind.
    if (++round % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  stop = true;
  writer.join();
  EXPECT_GE(written.load(), kSlots);
  EXPECT_GE(expected, uint64_t(kSlots) * kAudioSlotFrames);
}

}  // namespace
