// The preview player: ids and a full ring, positions before and after the
// audio thread takes a command, plays passed over or stopped, a sound ending
// across blocks, and buffers kept alive while the audio thread may read them.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/sound/preview_player.h"

namespace {

using klu::sound::PreviewPlayer;

// Frame i holds (i, -i) so every added value tells where it came from.
std::shared_ptr<std::vector<float>> rampOf(uint32_t frames) {
  auto buffer = std::make_shared<std::vector<float>>(size_t(frames) * 2);
  for (uint32_t i = 0; i < frames; i++) {
    (*buffer)[i * 2] = float(i);
    (*buffer)[i * 2 + 1] = -float(i);
  }
  return buffer;
}

std::vector<float> mixBlock(PreviewPlayer& player, uint32_t frames, float already = 0) {
  std::vector<float> block(size_t(frames) * 2, already);
  player.mixInto(block.data(), frames);
  return block;
}

}  // namespace

TEST(PreviewPlayer, RefusedPlaysStopWhatPlaysAndQueueNothing) {
  PreviewPlayer player;
  auto buffer = rampOf(100);
  EXPECT_EQ(player.play(buffer, 0, 7), 1u);
  mixBlock(player, 10);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(player.play(buffer, 100, 7), 0u);  // the frame count itself
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.play(nullptr, 0, 7), 0u);
  const std::vector<float> block = mixBlock(player, 10);
  EXPECT_EQ(block, std::vector<float>(20, 0.0f));
  EXPECT_EQ(player.finishedId(), 1);
  EXPECT_EQ(player.takenId(), 2);  // the stop, and nothing after it
}

TEST(PreviewPlayer, SixtyThreeCommandsWaitAndTheNextIsRefused) {
  PreviewPlayer player;
  auto buffer = rampOf(10);
  for (uint32_t i = 1; i <= 63; i++) ASSERT_EQ(player.play(buffer, 0, 1), i);
  EXPECT_EQ(player.play(buffer, 0, 2), 0u);
  EXPECT_EQ(player.currentId(), 63);
  EXPECT_EQ(player.owner(), 1);  // the refused play changed nothing
  mixBlock(player, 1);
  EXPECT_EQ(player.takenId(), 63);
  EXPECT_EQ(player.finishedId(), 62);
  // The refused play still used its id.
  EXPECT_EQ(player.play(buffer, 0, 2), 65u);
}

TEST(PreviewPlayer, PositionIsTheStartFrameUntilTakenThenTheReportedOne) {
  PreviewPlayer player;
  EXPECT_EQ(player.position(), 0u);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.play(rampOf(1000), 250, 3), 1u);
  EXPECT_TRUE(player.isPlaying());
  EXPECT_EQ(player.position(), 250u);
  EXPECT_EQ(player.owner(), 3);
  const std::vector<float> block = mixBlock(player, 4);
  EXPECT_EQ(block, (std::vector<float>{250, -250, 251, -251, 252, -252, 253, -253}));
  EXPECT_EQ(player.position(), 254u);
}

TEST(PreviewPlayer, StopWithNothingPlayingQueuesNothing) {
  PreviewPlayer player;
  player.stop();
  mixBlock(player, 8);
  EXPECT_EQ(player.takenId(), 0);
  EXPECT_EQ(player.play(rampOf(4), 0, 1), 1u);  // the stop took no id
}

TEST(PreviewPlayer, TheNewerOfTwoQueuedPlaysStartsAndTheOlderIsFinished) {
  PreviewPlayer player;
  EXPECT_EQ(player.play(rampOf(100), 0, 1), 1u);
  EXPECT_EQ(player.play(rampOf(100), 40, 1), 2u);
  const std::vector<float> block = mixBlock(player, 1);
  EXPECT_EQ(block, (std::vector<float>{40, -40}));
  EXPECT_EQ(player.finishedId(), 1);
  EXPECT_TRUE(player.isPlaying());
}

TEST(PreviewPlayer, AStopSilencesTheNextBlockAndFinishesTheSound) {
  PreviewPlayer player;
  EXPECT_EQ(player.play(rampOf(100), 0, 1), 1u);
  mixBlock(player, 5);
  player.stop();
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.position(), 0u);
  EXPECT_EQ(mixBlock(player, 5, 0.5f), std::vector<float>(10, 0.5f));
  EXPECT_EQ(player.finishedId(), 1);
}

TEST(PreviewPlayer, ASoundEndsInsideTheBlockThatReachesItsEnd) {
  PreviewPlayer player;
  EXPECT_EQ(player.play(rampOf(1000), 0, 1), 1u);
  const uint32_t expectedAdded[] = {441, 441, 118};
  uint32_t frame = 0;
  for (uint32_t added : expectedAdded) {
    SCOPED_TRACE(frame);
    ASSERT_TRUE(player.isPlaying());
    const std::vector<float> block = mixBlock(player, 441, 0.5f);
    for (uint32_t i = 0; i < 441; i++) {
      const float left = i < added ? float(frame + i) + 0.5f : 0.5f;
      ASSERT_EQ(block[i * 2], left) << i;
    }
    frame += added;
    EXPECT_EQ(player.position(), frame);
  }
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.finishedId(), 1);
  EXPECT_EQ(mixBlock(player, 441), std::vector<float>(882, 0.0f));
}

TEST(PreviewPlayer, AQueuedBufferLivesUntilALaterCommandIsTaken) {
  PreviewPlayer player;
  std::weak_ptr<std::vector<float>> first;
  {
    auto buffer = rampOf(100);
    first = buffer;
    player.play(std::move(buffer), 0, 1);
  }
  mixBlock(player, 10);
  player.play(rampOf(100), 0, 1);
  EXPECT_FALSE(first.expired());  // the audio thread has not moved past it yet
  mixBlock(player, 10);
  EXPECT_FALSE(first.expired());  // only the window thread frees, when it queues next
  player.stop();
  EXPECT_TRUE(first.expired());
}

TEST(PreviewPlayer, TheTwoThreadsShareTheRingWithoutALock) {
  PreviewPlayer player;
  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<float> block(64 * 2);
    while (!done.load()) player.mixInto(block.data(), 64);
    player.mixInto(block.data(), 64);
  });
  uint32_t queued = 0;
  for (uint32_t i = 0; i < 3000; i++) {
    if (i % 7 == 6) {
      player.stop();
    } else if (player.play(rampOf(1 + i % 200), 0, int(i)) != 0) {
      queued++;
    }
  }
  done.store(true);
  audio.join();
  EXPECT_GT(queued, 0u);
  player.stop();
  EXPECT_FALSE(player.isPlaying());
}
