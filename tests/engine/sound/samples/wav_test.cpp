// WAV files: the reader's formats, chunk walk and refusals, the writer's
// bytes and round trip, and the Engine's sound cache reading "<name>.wav" once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/engine.h"
#include "engine/sound/samples/wav.h"
#include "tests/engine/sound/outside_tool.h"
#include "tests/engine/sound/sound_fixtures.h"
#include "tests/engine/core/engine_fake_runtime.h"
#include "tests/engine/core/test_platform.h"

namespace {

using namespace fixtures;

// Holds everything one read leaves behind: the return value, the sound data and whatever went to
// stdout. The reader tests compare all three, since a refusal shows as a false result, one exact
// printed line and untouched data.
struct Read {
  bool result;
  SoundData data;
  std::string printed;
};

// The samples start as the single marker 9.0, so a test can tell data that was left alone from
// data that was replaced. gtest allows one stdout capture at a time, so the capture is closed here
// before the caller can begin another.
Read readWav(const std::string& bytes) {
  Read r;
  r.data.samples = {9.0f};
  testing::internal::CaptureStdout();
  r.result = klu::sound::readWav(r.data, bytes.data(), bytes.size());
  r.printed = testing::internal::GetCapturedStdout();
  return r;
}

}  // namespace

TEST(Wav, TheReaderDecodesEachFormat) {
  float one = 0.25f;
  std::string floatBytes(4, '\0');
  // Copies the host's own bytes of 0.25, so the case relies on a little-endian host to match the
  // byte order of WAV.
  std::memcpy(floatBytes.data(), &one, 4);
  struct Case {
    const char* name;
    std::string file;
    std::vector<float> samples;
    uint16_t channels;
  };
  // Integer samples are divided by the full negative range. In 16 bits 0x8000 is -32768 / 32768 =
  // -1 and 0x4000 is 16384 / 32768 = 0.5; in 24 bits 00 00 80 is -8388608, again -1. The float
  // case holds 10 bytes, so two samples are read and "ab" is left over. "LIST" has a 3-byte body
  // and one pad byte, and a walk that forgot the pad would miss the "fmt " chunk after it.
  const Case cases[] = {
      {"16-bit mono", wav(fmt(1, 1, 22050, 16) + chunk("data", le16(0x8000) + le16(0x4000))), {-1.0f, 0.5f}, 1},
      {"24-bit stereo", wav(fmt(1, 2, 44100, 24) + chunk("data", std::string("\x00\x00\x80\xFF\xFF\x7F", 6))),
       {-1.0f, 8388607.0f / 8388608.0f}, 2},
      {"32-bit", wav(fmt(1, 1, 8000, 32) + chunk("data", le32(0x40000000))), {0.5f}, 1},
      {"float, partial sample ignored", wav(fmt(3, 1, 8000, 32) + chunk("data", floatBytes + floatBytes + "ab")),
       {0.25f, 0.25f}, 1},
      {"only a header and empty data", wav(fmt(1, 2, 44100, 16) + chunk("data", "")), {}, 2},
      {"odd chunk skipped with its pad", wav(chunk("LIST", "abc") + fmt(1, 1, 8000, 16) + chunk("data", le16(0x4000))),
       {0.5f}, 1},
      {"the last data chunk counts",
       wav(fmt(1, 1, 8000, 16) + chunk("data", le16(1)) + chunk("data", le16(0x4000) + le16(0x4000))), {0.5f, 0.5f}, 1},
  };
  // An accepted file must also print nothing, so stray warnings fail the test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Read r = readWav(c.file);
    EXPECT_TRUE(r.result);
    EXPECT_EQ(r.printed, "");
    EXPECT_EQ(r.data.samples, c.samples);
    EXPECT_EQ(r.data.channels, c.channels);
  }
  EXPECT_EQ(readWav(cases[0].file).data.sampleRate, 22050);
}

TEST(Wav, TheReaderRefusesWhatItCannotPlay) {
  struct Case {
    std::string file;
    const char* printed;
  };
  const std::string data = chunk("data", le16(1) + le16(2));
  // The order of the reader's checks shows in the messages. 43 bytes is one short of the 44 a
  // plain header with an empty data chunk takes, while the "RIFX" case has exactly 44 and so gets
  // as far as the signature. The junk chunks keep their files above that limit. A file without any
  // "fmt " chunk is reported through its channel count, not its format.
  const Case cases[] = {
      {std::string(43, 'x'), "Invalid WAV: too small\n"},
      {"RIFX" + std::string(40, '\0'), "Invalid WAV: missing RIFF/WAVE\n"},
      {wav(fmt(1, 1, 8000, 16) + chunk("junk", std::string(20, '\0'))), "Invalid WAV: no data chunk\n"},
      // A data chunk claiming more than the file holds is never seen.
      {wav(fmt(1, 1, 8000, 16) + "data" + le32(1000) + "abcd"), "Invalid WAV: no data chunk\n"},
      {wav(fmt(1, 1, 8000, 8) + data), "Unsupported PCM bit depth\n"},
      {wav(fmt(0xFFFE, 1, 8000, 16) + data), "Unsupported WAV format\n"},
      {wav(fmt(3, 1, 8000, 64) + data), "Unsupported WAV format\n"},
      {wav(chunk("junk", std::string(20, '\0')) + data), "Only mono or stereo supported\n"},
      {wav(fmt(1, 3, 8000, 16) + data), "Only mono or stereo supported\n"},
      // A format chunk too short for its fields describes no format.
      {wav(chunk("fmt ", le16(1) + le16(1) + le32(8000)) + chunk("pad ", "12345678") + data),
       "Unsupported WAV format\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    const Read r = readWav(c.file);
    EXPECT_FALSE(r.result);
    EXPECT_EQ(r.printed, c.printed);
    EXPECT_EQ(r.data.samples, std::vector<float>{9.0f});  // left as it was
  }
}

TEST(Wav, AFileWrittenByPythonsWaveModuleReadsBack) {
  const std::string python = KELTO_PYTHON3;
  if (python.empty()) GTEST_FAIL() << "python3 is not available to write the WAV file";
  const std::string path = testing::TempDir() + "engine_sound_test.wav";
  // The script packs six little-endian 16-bit values, which make three stereo frames at 11025 Hz.
  const std::string command = python +
                              " -c \"import wave,struct,sys; w=wave.open(sys.argv[1],'wb'); w.setnchannels(2); "
                              "w.setsampwidth(2); w.setframerate(11025); "
                              "w.writeframes(struct.pack('<6h',0,-32768,16384,32767,-1,100)); w.close()\" " +
                              path;
  ASSERT_EQ(std::system(command.c_str()), 0);
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The file is a 44-byte header and 12 bytes of samples, so 4096 is ample. The second resize cuts
  // the string to what was really read, because the reader takes its size as the file's length.
  std::string bytes(4096, '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  std::remove(path.c_str());
  const Read r = readWav(bytes);
  ASSERT_TRUE(r.result);
  EXPECT_EQ(r.data.sampleRate, 11025);
  EXPECT_EQ(r.data.channels, 2);
  // Exact comparison works here: a 16-bit integer divided by 32768, a power of two, has an exact
  // float value.
  const std::vector<float> want = {0, -1, 0.5f, 32767 / 32768.0f, -1 / 32768.0f, 100 / 32768.0f};
  EXPECT_EQ(r.data.samples, want);
}

TEST(EngineSound, TheCacheReadsTheWavFileOnceAndAMissingOneIsSilent) {
  TestPlatform platform;
  FakeRuntime runtime;
  Engine engine(&platform);
  engine.setRuntime(&runtime);
  // The current engine is global state, so the earlier one is kept and put back at the end, before
  // this local engine is destroyed.
  Engine* previous = setCurrentEngine(&engine);
  platform.files["jump.wav"] = wav(fmt(1, 1, 44100, 16) + chunk("data", le16(0x4000)));
  platform.files["bad.wav"] = "not a wav";
  const Sound* jump = engine.sound(runtime.name_index("jump"));
  EXPECT_EQ(jump->data.samples, std::vector<float>{0.5f});
  // A second request must return the same pointer, and the request count below must still be 1:
  // the sound comes from the cache and not from a new read.
  EXPECT_EQ(engine.sound(runtime.name_index("jump")), jump);
  EXPECT_EQ(platform.fileRequests["jump.wav"], 1);
  // A failed load is remembered too. Both names are asked for twice, yet the platform is asked
  // only once whether the file exists, and the caller gets a Sound with no samples instead of a
  // null pointer.
  for (const char* name : {"missing", "bad"}) {
    SCOPED_TRACE(name);
    // Keeps the text a refused file prints out of the test log; what it says is not compared here.
    testing::internal::CaptureStdout();
    const Sound* s = engine.sound(runtime.name_index(name));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(s->data.samples.empty());
    engine.sound(runtime.name_index(name));
    EXPECT_EQ(platform.hasFileRequests[std::string(name) + ".wav"], 1);
  }
  EXPECT_TRUE(platform.outstanding.empty());
  setCurrentEngine(previous);
  engine.setRuntime(nullptr);
}

// Samples are clamped to -1..1, multiplied by 32767 and cut toward zero: 1.5 gives 32767, -2 gives
// -32767, 0.99999 gives 32766.67 and so 32766, and 0.5 gives 16383.5 and so 16383. NaN comes out
// as 32767. The count of 6 is single values, not stereo frames, hence 12 data bytes and a RIFF
// size of 36 + 12.
TEST(Wav, TheWriterClampsAndTruncatesAndItsHeaderIsFixed) {
  const float samples[] = {1.5f, -1.0f, std::nanf(""), 0.99999f, -2.0f, 0.5f};
  const std::vector<uint8_t> file = klu::sound::encodeWav(samples, 6, 22050, 2);
  const std::string want = "RIFF" + le32(36 + 12) + "WAVEfmt " + le32(16) + le16(1) + le16(2) + le32(22050) +
                           le32(22050 * 4) + le16(4) + le16(16) + "data" + le32(12) + le16(32767) +
                           le16(uint16_t(-32767)) + le16(32767) + le16(32766) + le16(uint16_t(-32767)) +
                           le16(16383);
  EXPECT_EQ(std::string(file.begin(), file.end()), want);
  // With a count of zero a null pointer is accepted, and the result is the bare 44-byte header,
  // whose RIFF size is 44 - 8 = 36.
  const std::vector<uint8_t> empty = klu::sound::encodeWav(nullptr, 0, 44100, 1);
  EXPECT_EQ(empty.size(), 44u);
  EXPECT_EQ(std::string(empty.begin() + 4, empty.begin() + 8), le32(36));
}

TEST(Wav, ASampleWrittenAndReadBackIsTruncatedToSixteenBits) {
  const float samples[] = {0.3f, -0.7f, 0.123456f};
  const std::vector<uint8_t> file = klu::sound::encodeWav(samples, 3, 44100, 1);
  klu::sound::SampleBuffer back;
  ASSERT_TRUE(klu::sound::decodeWav(file.data(), file.size(), back));
  ASSERT_EQ(back.samples.size(), 3u);
  // Writing scales by 32767 but reading divides by 32768, so values shrink slightly on the way:
  // 0.3 becomes 9830, which reads back as about 0.29999. Negative values are also cut toward zero,
  // so -0.7 becomes -22936.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(back.samples[i], float(int(samples[i] * 32767.0f)) / 32768.0f);
  EXPECT_EQ(back.sampleRate, 44100);
  EXPECT_EQ(back.channels, 1);
}

TEST(Wav, DecodeWavNeedsBytesARateAndChannels) {
  klu::sound::SampleBuffer out;
  out.samples = {7.0f};
  EXPECT_FALSE(klu::sound::decodeWav(nullptr, 10, out));
  // A well-formed file except for its rate of 0, so the refusal can only come from the rate check.
  // As with the null pointer, the output buffer must keep its old contents.
  const std::string zeroRate = wav16(1, 0, {100});
  EXPECT_FALSE(klu::sound::decodeWav(zeroRate.data(), zeroRate.size(), out));
  EXPECT_EQ(out.samples, std::vector<float>{7.0f});
}

TEST(Wav, PythonsWaveModuleReadsWhatTheWriterWrites) {
  const std::string python = KELTO_PYTHON3;
  if (python.empty()) GTEST_FAIL() << "python3 is not available to read the WAV file";
  const float samples[] = {0.0f, 0.5f, -0.5f, 1.0f};
  const std::vector<uint8_t> file = klu::sound::encodeWav(samples, 4, 8000, 1);
  const std::string path = testing::TempDir() + "wav_writer_test.wav";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  const std::string command = python +
                              " -c \"import wave,struct,sys; w=wave.open(sys.argv[1]); "
                              "print(w.getnchannels(), w.getframerate(), w.getsampwidth(), "
                              "struct.unpack('<4h', w.readframes(4)))\" " + path;
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line[256] = {};
  ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
  // Waits for python to end before the file it reads is removed.
  pclose(p);
  std::remove(path.c_str());
  EXPECT_EQ(std::string(line), "1 8000 2 (0, 16383, -16383, 32767)\n");
}

namespace {

// sox's own samples of a file, as 32-bit floats it writes raw.
std::vector<float> soxSamples(const std::string& path) {
  const std::string raw = path + ".f32";
  std::string ignored;
  if (!fixtures::commandOutput("sox '" + path + "' -t raw -e floating-point -b 32 '" + raw + "'", ignored)) return {};
  const std::string bytes = readFileBytes(raw);
  std::vector<float> samples(bytes.size() / 4);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
  return samples;
}

// A stereo sine of a twentieth of a second that sox writes with `encoding`.
std::string soxWav(const std::string& name, const std::string& encoding) {
  const std::string path = testing::TempDir() + name;
  std::string ignored;
  if (!fixtures::commandOutput("sox -n -r 44100 -c 2 " + encoding + " '" + path + "' synth 0.05 sine 440 vol 0.9",
                               ignored))
    return "";
  return path;
}

}  // namespace

TEST(Wav, FilesSoxWritesReadAsSoxReadsThem) {
  struct Case {
    const char* name;
    const char* encoding;
    uint16_t tag;  // the format tag sox writes
  };
  const Case cases[] = {{"s16.wav", "-b 16", 1},
                        {"s24.wav", "-b 24", 0xFFFE},
                        {"s32.wav", "-b 32", 0xFFFE},
                        {"f32.wav", "-e floating-point -b 32", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = soxWav(c.name, c.encoding);
    ASSERT_FALSE(path.empty()) << "sox did not write the file";
    const std::string bytes = readFileBytes(path);
    ASSERT_GT(bytes.size(), 22u);
    // The tag is the first field of the format chunk: 12 bytes of RIFF header plus 8 of chunk
    // header put it at offset 20. Checking it proves that the 24-bit and 32-bit cases really go
    // through the extensible form.
    EXPECT_EQ(uint16_t(uint8_t(bytes[20]) | uint8_t(bytes[21]) << 8), c.tag);
    const Read r = readWav(bytes);
    ASSERT_TRUE(r.result) << r.printed;
    EXPECT_EQ(r.data.channels, 2);
    EXPECT_EQ(r.data.sampleRate, 44100);
    const std::vector<float> expected = soxSamples(path);
    ASSERT_EQ(r.data.samples.size(), expected.size());
    ASSERT_EQ(expected.size(), 2u * 2205u);
    // The tolerance is far below one 16-bit step of about 0.00003, so a sample off by a single
    // step fails.
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_NEAR(r.data.samples[i], expected[i], 1e-6) << i;
  }
}

TEST(Wav, AnExtensibleFileReadsOnlyAsPcmOrFloat) {
  // sox's stereo float file, its format rewritten in the extensible form.
  const std::string path = soxWav("ext.wav", "-e floating-point -b 32");
  ASSERT_FALSE(path.empty());
  const std::vector<float> expected = soxSamples(path);
  std::string samples(expected.size() * 4, '\0');
  std::memcpy(samples.data(), expected.data(), samples.size());
  // The last 14 bytes of the subformat GUID, whose first two are the format tag. The explicit
  // length is needed because the text contains zero bytes.
  const std::string guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  // Dropping 8 bytes removes the id and size that fmt() wrote, leaving its 16-byte body. The
  // extension then adds its own size of 22, the valid bits, the channel mask and the GUID, 40
  // bytes in all, and chunk() writes a new header with the right size.
  auto extensible = [&](uint16_t subformat) {
    std::string body = fmt(0xFFFE, 2, 44100, 32).substr(8);
    body += le16(22) + le16(32) + le32(3) + le16(subformat) + guidTail;
    return wav(chunk("fmt ", body) + chunk("data", samples));
  };
  const Read asFloat = readWav(extensible(3));
  ASSERT_TRUE(asFloat.result) << asFloat.printed;
  EXPECT_EQ(asFloat.data.samples, expected);
  // A-law behind the extensible tag, and an extensible format too short to name its subformat.
  EXPECT_EQ(readWav(extensible(6)).printed, "Unsupported WAV format\n");
  EXPECT_EQ(readWav(wav(fmt(0xFFFE, 2, 44100, 32) + chunk("data", samples))).printed, "Unsupported WAV format\n");
}
