// The sound output through SDL's disk driver: what reaches the device is the
// core's mix itself, frame for frame from the first frame it is asked for.
#include "shells/platform/devices/audio_sdl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/shells/platform/devices/sound_game.h"

namespace klshell {
namespace {

using test::SoundGame;

// SDL's disk driver writes every block it is given to a file, at the pace
// of a real device.
class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kelto-audio-XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = pattern;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::remove(path_.c_str());
  }
  std::vector<float> written() const {
    std::ifstream in(path_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
  }
  static bool waitForFrames(const AudioDevice& device, uint64_t frames) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (device.framesPulled() < frames) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  std::string path_;
};

TEST_F(DiskAudio, TheDeviceHearsTheCoresMixFrameForFrameFromTheFirst) {
  constexpr unsigned kFrames = 12 * AudioDevice::kBufferFrames;  // under the ten queued game frames
  SoundGame heard(10);
  SoundGame reference(10);
  const std::vector<float> expected = reference.pull(kFrames, AudioDevice::kBufferFrames);
  ASSERT_GT(*std::max_element(expected.begin(), expected.end()), 0.2f) << "the fixture should sound";

  AudioDevice device;
  ASSERT_TRUE(device.start(heard.game));
  EXPECT_TRUE(device.running());
  ASSERT_TRUE(waitForFrames(device, kFrames));
  EXPECT_TRUE(device.stop());
  EXPECT_FALSE(device.running());

  const std::vector<float> file = written();
  // SDL opens a device paused and writes whole blocks of silence until it is
  // started, when its thread runs before that (a busy machine): those come
  // first. From the first block the game is asked for, it is the game's mix.
  const size_t block = 2 * size_t(AudioDevice::kBufferFrames);
  size_t from = 0;
  while (from + block <= file.size() && std::all_of(file.begin() + long(from), file.begin() + long(from + block),
                                                    [](float v) { return v == 0.0f; }))
    from += block;
  ASSERT_GE(file.size(), from + expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    if (file[from + i] != expected[i]) {
      ADD_FAILURE() << "sample " << i << " (frame " << i / 2 << ", after " << from / block
                    << " silent blocks): " << file[from + i] << " != " << expected[i];
      break;
    }
  }
}

TEST_F(DiskAudio, ANullSourceOpensNothingAndStoppingTwiceIsHarmless) {
  AudioDevice device;
  EXPECT_FALSE(device.start(nullptr));
  EXPECT_FALSE(device.running());
  EXPECT_FALSE(device.stop());
  EXPECT_FALSE(device.stop());
}

TEST_F(DiskAudio, StartingAgainRestartsAndTheCountGoesOn) {
  SoundGame game(2);
  AudioDevice device;
  ASSERT_TRUE(device.start(game.game));
  ASSERT_TRUE(waitForFrames(device, AudioDevice::kBufferFrames));
  const uint64_t before = device.framesPulled();
  ASSERT_TRUE(device.start(game.game));
  ASSERT_TRUE(waitForFrames(device, before + AudioDevice::kBufferFrames));
  // Stopping waits for one block at most, not for the device to drain.
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(device.stop());
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(3000));
  const uint64_t stopped = device.framesPulled();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(device.framesPulled(), stopped);
}

TEST(AudioBlock, AStoppedDeviceFillsSilenceAndAnOddTailIsZeroed) {
  AudioDevice device;  // not running
  std::vector<uint8_t> block(8 * 16 + 4, 0xAB);
  AudioDevice::fill(&device, block.data(), int(block.size()));
  for (uint8_t b : block) EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace klshell
