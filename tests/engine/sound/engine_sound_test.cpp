// Sounds of a run: the WAV reader's formats, chunk walk and refusals, and
// the Engine's sound cache reading "<name>.wav" once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/engine.h"
#include "tests/engine/core/engine_fake_runtime.h"
#include "tests/engine/core/test_platform.h"

namespace {

// Builds WAV files byte by byte and checks what the reader makes of them. The small helpers nest:
// little-endian numbers go into chunks, and chunks into a RIFF file. The local readWav() runs the
// reader on such a string and returns its result, decoded sound and printed text together, so a
// test can compare all three. The last test hands the same kind of bytes to a fake platform and
// goes through the engine's cache, which needs a runtime for its name indices.
std::string le16(uint32_t v) { return {char(v & 0xFF), char(v >> 8 & 0xFF)}; }
std::string le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }
// The size field holds the length without the pad byte that follows an odd body: "abc" is stored
// as size 3 but takes 12 bytes in all.
std::string chunk(const std::string& id, const std::string& body) {
  std::string c = id + le32(uint32_t(body.size())) + body;
  if (body.size() & 1) c += '\0';
  return c;
}
std::string fmt(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits) {
  // The body is 16 bytes. Byte rate and block size follow from the other values: 44100 Hz stereo
  // at 16 bits gives 176400 and 4.
  return chunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8) +
                           le16(channels * bits / 8) + le16(bits));
}
// The RIFF size leaves out its own 8-byte header but counts the 4 bytes of "WAVE".
std::string wav(const std::string& chunks) { return "RIFF" + le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks; }

struct Read {
  int result;
  SoundData data;
  std::string printed;
};

Read readWav(const std::string& bytes) {
  Read r;
  // The reader reports problems on stdout, so its text is captured around the call and nothing
  // else.
  testing::internal::CaptureStdout();
  r.result = r.data.readWav(bytes.data(), bytes.size());
  r.printed = testing::internal::GetCapturedStdout();
  return r;
}

}  // namespace

TEST(EngineSound, TheWavReaderDecodesEachFormat) {
  float one = 0.25f;
  std::string floatBytes(4, '\0');
  std::memcpy(floatBytes.data(), &one, 4);
  struct Case {
    const char* name;
    std::string file;
    std::vector<float> samples;
    int32_t channels;
  };
  // Integer samples are divided by 2^(bits - 1): 0x8000 is -32768 / 32768 = -1 and 0x4000 is 0.5.
  // The 24-bit bytes need an explicit length because they contain zeros. Of two data chunks the
  // later replaces the earlier, so the result has two samples, not three.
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Read r = readWav(c.file);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.printed, "");
    // Exact comparison works because these quotients are all representable as floats, even 8388607
    // / 8388608 with its 23 significant bits.
    EXPECT_EQ(r.data.samples, c.samples);
    EXPECT_EQ(r.data.channels, c.channels);
  }
  EXPECT_EQ(readWav(cases[0].file).data.sampleRate, 22050);
}

TEST(EngineSound, TheWavReaderRefusesWhatItCannotPlay) {
  struct Case {
    std::string file;
    const char* printed;
  };
  const std::string data = chunk("data", le16(1) + le16(2));
  // 44 bytes is the least the reader takes: 43 are too small, while the header with empty data in
  // the test above is exactly 12 + 24 + 8 = 44 and passes. The other files here are at least that
  // long, so each reaches the check it is meant for. Without a format chunk the channel warning
  // comes first and the format refusal second.
  const Case cases[] = {
      {std::string(43, 'x'), "Invalid WAV: too small\n"},
      {"RIFX" + std::string(40, '\0'), "Invalid WAV: missing RIFF/WAVE\n"},
      {wav(fmt(1, 1, 8000, 16) + chunk("junk", std::string(20, '\0'))), "Invalid WAV: no data chunk\n"},
      // A data chunk claiming more than the file holds is never seen.
      {wav(fmt(1, 1, 8000, 16) + "data" + le32(1000) + "abcd"), "Invalid WAV: no data chunk\n"},
      {wav(fmt(1, 1, 8000, 8) + data), "Unsupported PCM bit depth\n"},
      {wav(fmt(0xFFFE, 1, 8000, 16) + data), "Unsupported WAV format\n"},
      {wav(fmt(3, 1, 8000, 64) + data), "Unsupported WAV format\n"},
      {wav(chunk("junk", std::string(20, '\0')) + data), "Only mono or stereo supported\nUnsupported WAV format\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    const Read r = readWav(c.file);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.printed, c.printed);
    EXPECT_TRUE(r.data.samples.empty());
  }
}

TEST(EngineSound, MoreThanTwoChannelsAreReadAfterTheWarning) {
  // The channel count alone does not refuse a file: the warning is printed, the result is still 1,
  // and the one frame of three samples is kept.
  const Read r = readWav(wav(fmt(1, 3, 8000, 16) + chunk("data", le16(0x4000) + le16(0) + le16(0))));
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.printed, "Only mono or stereo supported\n");
  EXPECT_EQ(r.data.channels, 3);
  EXPECT_EQ(r.data.samples.size(), 3u);
}

TEST(EngineSound, AFileWrittenByPythonsWaveModuleReadsBack) {
  const std::string python = KELTO_PYTHON3;
  if (python.empty()) GTEST_SKIP() << "python3 is not available to write the WAV file";
  const std::string path = testing::TempDir() + "engine_sound_test.wav";
  // Writes three stereo frames as six little-endian 16-bit values, an independent check on the
  // headers built by the helpers above.
  const std::string command = python +
                              " -c \"import wave,struct,sys; w=wave.open(sys.argv[1],'wb'); w.setnchannels(2); "
                              "w.setsampwidth(2); w.setframerate(11025); "
                              "w.writeframes(struct.pack('<6h',0,-32768,16384,32767,-1,100)); w.close()\" " +
                              path;
  ASSERT_EQ(std::system(command.c_str()), 0);
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string bytes(4096, '\0');
  // Cuts the buffer to what was read, so the reader gets the true file size and not 4096.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  std::remove(path.c_str());
  const Read r = readWav(bytes);
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(r.data.sampleRate, 11025);
  EXPECT_EQ(r.data.channels, 2);
  const std::vector<float> want = {0, -1, 0.5f, 32767 / 32768.0f, -1 / 32768.0f, 100 / 32768.0f};
  EXPECT_EQ(r.data.samples, want);
}

TEST(EngineSound, TheCacheReadsTheWavFileOnceAndAMissingOneIsSilent) {
  TestPlatform platform;
  FakeRuntime runtime;
  Engine engine(&platform);
  engine.setRuntime(&runtime);
  // The previous engine is put back at the end, since this one is a local and the global pointer
  // must not outlive it.
  Engine* previous = setCurrentEngine(&engine);
  platform.files["jump.wav"] = wav(fmt(1, 1, 44100, 16) + chunk("data", le16(0x4000)));
  platform.files["bad.wav"] = "not a wav";
  const Sound* jump = engine.sound(runtime.name_index("jump"));
  EXPECT_EQ(jump->data.samples, std::vector<float>{0.5f});
  // The same index gives the same pointer, and the single file request shows that the second call
  // came from the cache.
  EXPECT_EQ(engine.sound(runtime.name_index("jump")), jump);
  EXPECT_EQ(platform.fileRequests["jump.wav"], 1);
  // One name has no file, the other a file the reader refuses. Both yield a sound without samples,
  // and that result is cached too: the second lookup does not ask the platform again.
  for (const char* name : {"missing", "bad"}) {
    SCOPED_TRACE(name);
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
