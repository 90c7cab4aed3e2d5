// The microphone path: which device layouts are taken, their conversion to
// floats, and takes recorded from a fake capture source into the sound
// bank's recorder, failures included.
#include "shells/desktop/input/mic_recorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/sound/recorder.h"
#include "shells/desktop/input/undo_key.h"
#include "tests/shells/test_support/child_process.h"

namespace klshell {
namespace {

using klu::sound::Recorder;

// Builds a device format at 48000 Hz. A block of 0 stands for the size that fits, so stereo 16-bit
// gets 2 * 16 / 8 = 4 bytes; a row passes its own block to make it wrong or to keep it from being
// 0.
WaveFormat wave(uint16_t tag, uint16_t channels, uint16_t bits, uint16_t block = 0,
                WaveSubFormat sub = WaveSubFormat::none, uint16_t valid = 0, uint16_t extra = 22) {
  WaveFormat w;
  w.tag = tag;
  w.channels = channels;
  w.sampleRate = 48000;
  w.bitsPerSample = bits;
  w.blockAlign = block ? block : uint16_t(channels * bits / 8);
  // The extension size matters for the extensible tag alone; the plain tags get 0 whatever the
  // caller passes.
  w.extraSize = tag == kWaveExtensible ? extra : 0;
  w.subFormat = sub;
  w.validBits = valid;
  return w;
}

TEST(CaptureFormats, OnlyTheListedLayoutsAreTaken) {
  struct Case {
    const char* name;
    WaveFormat format;
    bool taken;
    uint32_t bits, valid;
    bool isFloat;
  };
  // Extensible rows with no valid bits given fall back to the container size, so 0 becomes 32,
  // while 24 in 32 keeps both numbers. The refused rows break one rule at a time: 21 bytes of
  // extension where 22 are needed, or a block of 3 where two 16-bit channels take 4. The row
  // without channels passes a block of 2, so its refusal does not hang on a zero block.
  const Case cases[] = {
      {"extensible float stereo", wave(kWaveExtensible, 2, 32, 0, WaveSubFormat::ieeeFloat), true, 32, 32, true},
      {"extensible 24 in 32", wave(kWaveExtensible, 2, 32, 0, WaveSubFormat::pcm, 24), true, 32, 24, false},
      {"pcm 16 mono", wave(kWavePcm, 1, 16), true, 16, 16, false},
      {"pcm 24", wave(kWavePcm, 2, 24), true, 24, 24, false},
      {"float 32", wave(kWaveFloat, 1, 32), true, 32, 32, true},
      {"pcm 8", wave(kWavePcm, 1, 8), false, 0, 0, false},
      {"float 64", wave(kWaveFloat, 1, 64), false, 0, 0, false},
      {"extensible float 64", wave(kWaveExtensible, 1, 64, 0, WaveSubFormat::ieeeFloat), false, 0, 0, false},
      {"short extension", wave(kWaveExtensible, 2, 16, 0, WaveSubFormat::pcm, 0, 21), false, 0, 0, false},
      {"other sub-format", wave(kWaveExtensible, 2, 16, 0, WaveSubFormat::other), false, 0, 0, false},
      {"block too small", wave(kWavePcm, 2, 16, 3), false, 0, 0, false},
      {"unknown tag", wave(0, 2, 16), false, 0, 0, false},
      {"no channels", wave(kWavePcm, 0, 16, 2), false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureFormat out;
    // A marker no row uses, so a refused format that still wrote into the record would show.
    out.sampleRate = 7;
    EXPECT_EQ(captureFormatOf(&c.format, out), c.taken);
    if (!c.taken) {
      EXPECT_EQ(out.sampleRate, 7u) << "a refused format leaves the record alone";
      continue;
    }
    EXPECT_EQ(out.sampleRate, 48000u);
    EXPECT_EQ(out.channels, c.format.channels);
    EXPECT_EQ(out.bitsPerSample, c.bits);
    EXPECT_EQ(out.validBits, c.valid);
    EXPECT_EQ(out.isFloat, c.isFloat);
    EXPECT_EQ(out.blockAlign, c.format.blockAlign);
  }
  CaptureFormat out;
  EXPECT_FALSE(captureFormatOf(nullptr, out));
}

TEST(CaptureFormats, SamplesBecomeFloatsByTheirContainerSize) {
  // The bytes are little-endian: 0x00, 0x40 is 0x4000, or 16384, and 16384 / 32768 is 0.5.
  const uint8_t pcm16[] = {0x00, 0x40, 0x00, 0x80, 0xFF, 0x7F};  // 16384, -32768, 32767
  const uint8_t pcm24[] = {0x00, 0x00, 0x40, 0x00, 0x00, 0x80};  // 0x400000, -0x800000
  const uint8_t pcm32[] = {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40};
  struct Case {
    const char* name;
    CaptureFormat format;
    const uint8_t* data;
    unsigned frames;
    std::vector<float> expected;
  };
  // Scaling goes by the container, not by the valid bits: the 32-bit row has 24 valid bits, yet
  // 0x40000000 is divided by 2^31 and gives 0.5. In the row with the wider block a frame takes 4
  // bytes and the sample is its first 2, so the step between frames must come from blockAlign.
  const Case cases[] = {
      {"16", {48000, 1, 16, 16, false, 2}, pcm16, 3, {0.5f, -1.0f, 32767 / 32768.0f}},
      {"24", {48000, 1, 24, 24, false, 3}, pcm24, 2, {0.5f, -1.0f}},
      {"32", {48000, 2, 32, 24, false, 8}, pcm32, 1, {-1.0f, 0.5f}},
      {"16 read at a wider block", {48000, 1, 16, 16, false, 4}, pcm16, 1, {0.5f}},
      {"none", {48000, 1, 16, 16, false, 2}, pcm16, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The value already there must survive, since toFloat appends. That is why the sizes differ by
    // one and the comparison starts at out[1].
    std::vector<float> out = {9.0f};
    toFloat(c.format, c.data, c.frames, out);
    ASSERT_EQ(out.size(), c.expected.size() + 1);
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(out[i + 1], c.expected[i]) << i;
  }
  // Float samples pass through unscaled, with the two channels still interleaved.
  const float values[] = {0.25f, -0.75f};
  uint8_t bytes[8];
  std::memcpy(bytes, values, 8);
  std::vector<float> out;
  toFloat({48000, 2, 32, 32, true, 8}, bytes, 1, out);
  EXPECT_EQ(out, std::vector<float>({0.25f, -0.75f}));
}

// Hands out a fixed signal in packets, as a device would.
struct FakeSource : CaptureSource {
  // Kept by the test and not by the source, because the recorder takes ownership of the source and
  // may destroy it before the test looks at closed. A script must therefore outlive the recorder
  // that uses it.
  struct Script {
    std::mutex lock;
    std::vector<int16_t> signal;  // mono 44100 Hz 16-bit
    size_t at = 0;
    // 441 frames are 10 ms at 44100 Hz.
    size_t packet = 441;
    int openError = 0;    // not 0: open fails with it
    bool failAfter = false;  // the device fails once the signal is out
    bool closed = false;
  };
  explicit FakeSource(Script& s) : script(s) {}
  // On failure the error code is the only thing set; the format is left as it came.
  bool open(CaptureFormat& format, int& error) override {
    if (script.openError) {
      error = script.openError;
      return false;
    }
    format = {44100, 1, 16, 16, false, 2};
    return true;
  }
  // Appends to bytes and reports the frames added. Once the signal is used up it goes on returning
  // true with 0 frames, like a device with nothing new. With failAfter the last packet and the
  // false come from the same call, so a caller must use the frames before acting on the failure.
  bool read(std::vector<uint8_t>& bytes, unsigned& frames) override {
    std::lock_guard<std::mutex> hold(script.lock);
    frames = 0;
    // The last packet may be shorter: 1000 samples in packets of 441 come as 441, 441 and 118.
    const size_t n = std::min(script.packet, script.signal.size() - script.at);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(script.signal.data() + script.at);
    bytes.insert(bytes.end(), p, p + 2 * n);
    frames = unsigned(n);
    script.at += n;
    return !(script.failAfter && script.at == script.signal.size());
  }
  void close() override {
    std::lock_guard<std::mutex> hold(script.lock);
    script.closed = true;
  }
  Script& script;
};

// Pumps once a frame until the recorder is idle or the time is up.
void pumpUntilIdle(MicRecorder& recorder, int maxMs = 5000) {
  // The limit adds up the sleeps and not the time spent in pump, so the real wait can be longer.
  // With 5000 it pumps at most 313 times.
  for (int waited = 0; recorder.recording() && waited < maxMs; waited += 16) {
    recorder.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
}

std::vector<int16_t> ramp(size_t n) {
  std::vector<int16_t> v(n);
  // The values run from -30000 to at most 29999, so they fit 16 bits, and neighbours differ, so a
  // lost or repeated sample shows. Sample 1621 is 29977 and 1622 wraps round to -29986.
  for (size_t i = 0; i < n; ++i) v[i] = int16_t((i * 37) % 60000 - 30000);
  return v;
}

TEST(MicTakes, TheTakeHoldsTheSourcesSamples) {
  FakeSource::Script script;
  script.signal = ramp(44100 / 2);
  script.failAfter = false;
  Recorder take;
  take.start();
  MicRecorder recorder;
  recorder.start(std::make_unique<FakeSource>(script), &take);
  // The pump runs inside the condition, because frames reach the take through it.
  test::waitUntil(
      [&] {
        recorder.pump();
        return recorder.framesPumped() >= script.signal.size();
      },
      20000, 5);
  // Exactly equal, so the empty reads after the end of the signal must add nothing.
  EXPECT_EQ(recorder.framesPumped(), script.signal.size());
  recorder.stop();
  // The source has to be closed by the time stop returns.
  EXPECT_TRUE(script.closed);
  take.finish();
  // The take may be one sample short of the source, so the last sample is left out of the
  // comparison too.
  ASSERT_GE(take.samples.size(), script.signal.size() - 1);
  for (size_t i = 0; i + 1 < script.signal.size(); ++i)
    ASSERT_FLOAT_EQ(take.samples[i], script.signal[i] / 32768.0f) << i;
}

TEST(MicTakes, AFailedOpenTellsTheRecordingWhy) {
  struct Case {
    int error;
    uint8_t state;
  };
  // The source's error number picks the state the take ends in: 1 for denied, 2 for no microphone.
  for (const Case& c : {Case{1, Recorder::kDenied}, Case{2, Recorder::kNoMicrophone}}) {
    FakeSource::Script script;
    script.openError = c.error;
    Recorder take;
    take.start();
    MicRecorder recorder;
    recorder.start(std::make_unique<FakeSource>(script), &take);
    pumpUntilIdle(recorder);
    EXPECT_EQ(take.state, c.state) << c.error;
    EXPECT_FALSE(recorder.capturing());
  }
}

TEST(MicTakes, ADeviceThatFailsHandsOverWhatItHadThenFailsTheTake) {
  FakeSource::Script script;
  script.signal = ramp(2000);
  // The whole signal fits one packet, so the samples and the failure come out of a single read.
  // The 2000 frames must still be counted before the take is failed.
  script.packet = 2000;
  script.failAfter = true;
  Recorder take;
  take.start();
  MicRecorder recorder;
  recorder.start(std::make_unique<FakeSource>(script), &take);
  pumpUntilIdle(recorder);
  EXPECT_EQ(recorder.framesPumped(), 2000u);
  EXPECT_EQ(take.state, Recorder::kNoMicrophone);
}

TEST(MicTakes, ATakeEndedInTheCoreStopsTheDevice) {
  FakeSource::Script script;
  script.signal = ramp(44100);
  // Small packets against a long signal, meant to leave the source busy when the take is ended.
  script.packet = 100;
  Recorder take;
  take.start();
  MicRecorder recorder;
  recorder.start(std::make_unique<FakeSource>(script), &take);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  recorder.pump();
  // The take is finished without telling the recorder, which has to notice at its next pump and
  // let go of both the device and the take.
  take.finish();
  recorder.pump();
  EXPECT_FALSE(recorder.capturing());
  EXPECT_EQ(recorder.recording(), nullptr);
  EXPECT_TRUE(script.closed);
  // Shutting the device down must not turn a finished take into a failed one.
  EXPECT_EQ(take.state, Recorder::kTakeReady);
}

// Stands in for the code that opens a device and counts how often it is asked. The sources share
// one script, so a second one goes on where the first stopped reading.
struct FactoryLog {
  FakeSource::Script script;
  int made = 0;
  static std::unique_ptr<CaptureSource> make(void* context, Recorder*) {
    auto* log = static_cast<FactoryLog*>(context);
    ++log->made;
    return std::make_unique<FakeSource>(log->script);
  }
};

TEST(RecordingRequests, EachIdIsAnsweredOnceAndStopStops) {
  FactoryLog log;
  log.script.signal = ramp(100);
  Recorder take;
  take.start();
  MicRecorder recorder;
  KLUFrame frame{};
  frame.shellRequestKind = 8;
  frame.shellRequest = 5;
  frame.shellRequestText = "start";
  // Holds the id answered last. The call writes it, and the same frame offered again is refused
  // because its id equals it.
  int last = 0;
  EXPECT_TRUE(answerRecordingRequest(&frame, &last, &take, recorder, FactoryLog::make, &log));
  EXPECT_EQ(last, 5);
  EXPECT_FALSE(answerRecordingRequest(&frame, &last, &take, recorder, FactoryLog::make, &log));
  EXPECT_EQ(log.made, 1);
  EXPECT_TRUE(recorder.capturing());
  frame.shellRequest = 6;  // a second start ends the first device
  EXPECT_TRUE(answerRecordingRequest(&frame, &last, &take, recorder, FactoryLog::make, &log));
  EXPECT_EQ(log.made, 2);
  frame.shellRequest = 7;
  frame.shellRequestText = "stop";
  EXPECT_TRUE(answerRecordingRequest(&frame, &last, &take, recorder, FactoryLog::make, &log));
  EXPECT_FALSE(recorder.capturing());
  frame.shellRequest = 8;  // stop while idle is harmless
  EXPECT_TRUE(answerRecordingRequest(&frame, &last, &take, recorder, FactoryLog::make, &log));

  struct Refused {
    int kind;
    uint32_t id;
    const char* text;
  };
  // A wrong kind, an id of 0 and a missing text are refused. The ids 9 and 10 were not used
  // before, so those refusals can't come from repetition.
  for (const Refused& r : {Refused{3, 9, "start"}, Refused{8, 0, "start"}, Refused{8, 10, nullptr}}) {
    frame.shellRequestKind = r.kind;
    frame.shellRequest = r.id;
    frame.shellRequestText = r.text;
    EXPECT_FALSE(answerRecordingRequest(&frame, &last, &take, recorder, FactoryLog::make, &log));
  }
  EXPECT_EQ(log.made, 2);
}

TEST(SoundEditorUndo, UndoIsCtrlZAndRedoAddsShift) {
  // Redo differs by the shift bit alone: 8 becomes 8 + 1 = 9. The character stays 122, a small z,
  // even with shift.
  const KLUEvent undo = undoKeyEvent(false), redo = undoKeyEvent(true);
  EXPECT_EQ(undo.type, 6);
  EXPECT_EQ(undo.keyCode, 1);
  EXPECT_EQ(undo.character, 122);
  EXPECT_EQ(undo.modifiers, 8u);
  EXPECT_EQ(redo.modifiers, 9u);
  EXPECT_EQ(redo.character, 122);
  // With nothing to send to, the call reports 0 and does not fail.
  EXPECT_EQ(sendUndoKey(nullptr, false), 0);
}

}  // namespace
}  // namespace klshell
