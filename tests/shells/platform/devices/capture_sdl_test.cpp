// The microphone through SDL's disk capture driver reading what sox made:
// the take holds the file's samples. And which SDL layouts are taken.
#include "shells/platform/devices/capture_sdl.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/sound/recorder.h"
#include "engine/sound/samples/wav.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// Checks which SDL sample layouts become a capture format, and that a recording keeps its samples
// from end to end. For the recording, sox makes a tone and a raw float copy of it, SDL's disk
// driver plays the copy as a microphone, and MicRecorder pumps it into a Recorder whose samples
// are held against the decoded WAV. The driver is chosen through the environment, so that must be
// set before the source is started.
TEST(SdlCaptureLayouts, SignedLittleIntegersAndFloatsAreTakenTheRestRefused) {
  struct Case {
    uint16_t sdl;
    bool taken;
    bool isFloat;
  };
  const Case cases[] = {
      {AUDIO_S16LSB, true, false}, {AUDIO_S32LSB, true, false}, {AUDIO_F32LSB, true, true},
      {AUDIO_U8, false, false},    {AUDIO_S8, false, false},    {AUDIO_U16LSB, false, false},
      {AUDIO_S16MSB, false, false}, {AUDIO_F32MSB, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sdl);
    const WaveFormat w = waveFormatOfSdl(c.sdl, 2, 48000);
    CaptureFormat out;
    EXPECT_EQ(captureFormatOf(&w, out), c.taken);
    if (c.taken) {
      EXPECT_EQ(out.isFloat, c.isFloat);
      // Bytes in one frame of two channels: 4 for 16-bit samples, 8 for 32-bit ones.
      EXPECT_EQ(out.blockAlign, 2 * SDL_AUDIO_BITSIZE(c.sdl) / 8u);
    }
  }
}

// A file that cannot be opened gives an empty vector and no error.
std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SdlCapture, ATakeFromTheDiskDriverHoldsTheSoxFilesSamples) {
  const klu::testing::TempDir folder;
  const std::string wav = folder.path() + "/voice.wav", raw = folder.path() + "/voice.raw";
  auto sox = test::runChild({"/usr/bin/sox", "-n", "-r", "44100", "-c", "1", "-b", "16", wav, "synth", "0.4", "sine", "300-900",
                             "vol", "0.6"});
  if (sox.exitCode != 0) GTEST_FAIL() << "sox is not installed: " << sox.err;
  // The disk driver reads raw samples in the layout it was opened with.
  ASSERT_EQ(test::runChild({"/usr/bin/sox", wav, "-t", "raw", "-e", "floating-point", "-b", "32", raw}).exitCode, 0);
  klu::sound::SampleBuffer expected;
  const std::vector<uint8_t> wavBytes = readBytes(wav);
  ASSERT_TRUE(klu::sound::decodeWav(wavBytes.data(), wavBytes.size(), expected));
  // With one channel a frame is one sample, so frames and sample positions can be compared
  // directly below.
  ASSERT_EQ(expected.channels, 1);

  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILEIN", raw.c_str(), 1);
  klu::sound::Recorder take;
  take.start();
  MicRecorder recorder;
  recorder.start(makeSdlCaptureSource(nullptr, &take), &take);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // 0.4 seconds at 44100 Hz are 17640 frames; 4096 more make sure the tail past the file's end is
  // recorded too. The time limit keeps a stalled device from hanging the test.
  while (recorder.recording() && recorder.framesPumped() < expected.frames() + 4096 &&
         std::chrono::steady_clock::now() < until) {
    recorder.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  // Asked before stop, to show the capture was still running and had not ended by itself.
  EXPECT_EQ(recorder.state(), MicRecorder::kCapturing);
  recorder.stop();
  take.finish();
  // The environment belongs to the whole process and would reach later tests. No ASSERT stands
  // between setting and unsetting it, so a failed check cannot skip this.
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILEIN");

  // The file's samples, then the silence the driver gives past its end.
  ASSERT_GE(take.samples.size(), expected.samples.size());
  for (size_t i = 0; i < expected.samples.size(); ++i)
    ASSERT_FLOAT_EQ(take.samples[i], expected.samples[i]) << "sample " << i;
  for (size_t i = expected.samples.size(); i < take.samples.size(); ++i) ASSERT_EQ(take.samples[i], 0.0f) << i;
}

}  // namespace
}  // namespace klshell
