// The music attributes that the playing decoder answers (bar, beat, tempo and
// the rest) and the seeks and tempo changes that writing them asks for; and
// what a script sees when nothing plays.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/host/engine_host_expressions.h"
#include "tests/engine/sound/test_decoder.h"

namespace kelto_script::testing {
namespace {

// A decoder in the middle of bar 3 of a 3/4 piece at 96 beats a minute,
// recording what the host asks of it.
struct BeatDecoder : TestDecoderBase {
  // Half of 44100, so a position divided by the wrong rate shows: 44100 frames are 2 seconds at
  // this rate and 1 second at 44100.
  int rate = 22050;
  // The frame rate passed to each framesToBeat call, in order, so a test can check both the value
  // and how often the host asked.
  std::vector<int> fps_asked;
  std::vector<std::string> calls;
  int read(float*, int) override { return 0; }
  void rewind() override {}
  int sampleRate() override { return rate; }
  float duration() override { return 61.5f; }
  int beat() override { return 7; }
  int bar() override { return 2; }
  int beatsPerBar() override { return 3; }
  float phase() override { return 0.25f; }
  int framesToBeat(int fps) override {
    fps_asked.push_back(fps);
    return 11;
  }
  void seekBeat(int b) override { calls.push_back("seekBeat " + std::to_string(b)); }
  void seekBar(int b) override { calls.push_back("seekBar " + std::to_string(b)); }
  float tempo() override { return 1.5f; }
  void setTempo(float t) override { calls.push_back("setTempo " + std::to_string(t)); }
  int bpm() override { return 96; }
};

// SetUp leaves services.decoder alone: a test that wants music playing points it at `decoder`, and
// one that doesn't has the entity's record with nothing behind it.
class HostMusic : public HostExpressions {
 protected:
  BeatDecoder decoder;
  Entity e;
  void SetUp() override {
    e = world.spawn(128);
    MusicComponent m;
    m.framesPlayed = 44100;
    m.volume = 0.5f;
    world.music()[e] = m;
  }
  // Each expression of `m`, the entity's music, as its repr or failure.
  std::vector<std::string> read(const std::vector<std::string>& attributes) {
    // One function holds a branch per attribute, chosen by k, so the script is loaded once while
    // each attribute is read in a call of its own. A read that fails becomes a "fail: " entry and
    // the others are still made.
    std::string source = "def f(e, k):\n    m = e.music\n";
    for (size_t i = 0; i < attributes.size(); ++i)
      source += "    if k == " + std::to_string(i) + ": return m." + attributes[i] + "\n";
    load(source);
    std::vector<std::string> out;
    for (size_t i = 0; i < attributes.size(); ++i) {
      const RunResult r = call("f", {ent(e), Value::from_int(static_cast<int64_t>(i))});
      out.push_back(r.ok() ? vm->value_repr(r.value) : "fail: " + r.failure.message);
    }
    return out;
  }
  // Runs one assignment and gives the failure's message, or an empty string when it succeeded. The
  // statement is pasted after `e.music.`, so it must begin with an attribute's name.
  std::string write(const std::string& statement) {
    load("def f(e):\n    e.music." + statement + "\n");
    const RunResult r = call("f", {ent(e)});
    return r.ok() ? std::string() : r.failure.message;
  }
};

TEST_F(HostMusic, ThePlayingDecoderAnswersTheBeatAttributes) {
  services.decoder = &decoder;
  const ExpressionCase cases[] = {
      {"bar", "2"},          {"bpm", "96"},           {"beat", "7"},         {"beats_per_bar", "3"},
      {"frames_to_beat", "11"}, {"phase", "0.25"},    {"tempo", "1.5"},      {"duration", "61.5"},
      // The decoder's rate, not 44100, turns the record's position into seconds.
      {"time", "2.0"},       {"volume", "0.5"},       {"finished", "False"}, {"loop", "False"},
  };
  expect_cases(cases, [&](const std::vector<std::string>& names) { return read(names); });
  // A single 30: the host asks for the beat at 30 frames a second, and reading frames_to_beat
  // reaches the decoder once.
  EXPECT_EQ(decoder.fps_asked, std::vector<int>{30});
  EXPECT_TRUE(console_texts(2).empty());
}

TEST_F(HostMusic, TimeFallsBackTo44100WithoutARate) {
  // With a rate of 0 the position is divided by 44100 instead: 44100 / 44100 = 1.0, the same
  // answer as with no decoder at all.
  decoder.rate = 0;
  services.decoder = &decoder;
  EXPECT_EQ(read({"time"}), std::vector<std::string>{"1.0"});
  services.decoder = nullptr;
  EXPECT_EQ(read({"time"}), std::vector<std::string>{"1.0"});
}

TEST_F(HostMusic, WritesSeekAndChangeTheTempo) {
  services.decoder = &decoder;
  struct Case {
    const char* statement;
    const char* call;
  };
  // Integers past an int's range are clamped to its ends rather than wrapped: 1 << 40 arrives as
  // 2147483647. Values that are not integers seek to 0, so 2.9 is neither truncated to 2 nor
  // refused, while the tempo takes ints and floats alike.
  const Case cases[] = {
      {"bar = 4", "seekBar 4"},
      {"beat = -2", "seekBeat -2"},
      {"beat = 1 << 40", "seekBeat 2147483647"},
      {"bar = -(1 << 40)", "seekBar -2147483648"},
      {"beat = 2.9", "seekBeat 0"},
      {"bar = 'x'", "seekBar 0"},
      {"tempo = 2", "setTempo 2.000000"},
      {"tempo = 0.5", "setTempo 0.500000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // Emptied for each case, so the comparison below also proves that one write makes exactly one
    // call.
    decoder.calls.clear();
    EXPECT_EQ(write(c.statement), "");
    EXPECT_EQ(decoder.calls, std::vector<std::string>{c.call});
  }
  // The record's own attributes never reach the decoder.
  decoder.calls.clear();
  EXPECT_EQ(write("volume = 0.25"), "");
  // 0.25 has an exact binary form, so the stored float can be compared without a tolerance.
  EXPECT_EQ(world.music().at(e).volume, 0.25f);
  EXPECT_TRUE(decoder.calls.empty());
  EXPECT_TRUE(console_texts(2).empty());
}

TEST_F(HostMusic, NothingPlayingReadsNoneAndWarnsEveryTime) {
  const std::vector<std::string> names = {"bar", "bpm", "beat", "beats_per_bar", "frames_to_beat",
                                          "phase", "tempo", "duration"};
  // No decoder is set in this test. The reads still succeed, giving "None" and not a "fail: "
  // entry.
  const std::vector<std::string> got = read(names);
  for (const std::string& v : got) EXPECT_EQ(v, "None");
  const std::vector<std::string> warnings = console_texts(2);
  // Must stop the test on a wrong count, because the loop below indexes the warnings by the names'
  // positions.
  ASSERT_EQ(warnings.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_TRUE(warnings[i].starts_with("music does not exist or is not playing, so '" + names[i] + "' is None"))
        << warnings[i];
  // The record's own attributes still answer.
  EXPECT_EQ(read({"volume"}), std::vector<std::string>{"0.5"});

  for (const char* statement : {"bar = 1", "beat = 1", "tempo = 2"}) {
    SCOPED_TRACE(statement);
    // Warnings from the earlier reads and writes are still in the list, so only the difference
    // shows that this write added one.
    const size_t before = console_texts(2).size();
    EXPECT_EQ(write(statement), "");
    const std::vector<std::string> now = console_texts(2);
    ASSERT_EQ(now.size(), before + 1);
    // Takes the statement's text up to its first space: "bar = 1" gives 3 characters, "bar".
    const std::string name(statement, std::string_view(statement).find(' '));
    EXPECT_TRUE(now.back().starts_with("music does not exist or is not playing, so '" + name + "' was not set"))
        << now.back();
  }
}

TEST_F(HostMusic, ReadOnlyAttributesAreRefusedByTheirRow) {
  services.decoder = &decoder;
  for (const char* name : {"bpm", "phase", "beats_per_bar", "frames_to_beat", "duration", "time"}) {
    SCOPED_TRACE(name);
    // Here the script call itself fails, unlike a write with nothing playing, which only warns and
    // goes on.
    EXPECT_EQ(write(std::string(name) + " = 1"), "music." + std::string(name) + " is read-only");
  }
  EXPECT_TRUE(decoder.calls.empty());
}

}  // namespace
}  // namespace kelto_script::testing
