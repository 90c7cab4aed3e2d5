// The gamepad poller: which slots it reads when, what it hands the game,
// and the pad check mode's report over a fake reader.
#include "shells/desktop/input/gamepads.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shells/desktop/entry/pad_check.h"
#include "tests/shells/test_support/child_process.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"

namespace klshell {
namespace {

// Pads in the slots that have one, counting reads per slot.
struct FakePads {
  // A slot left false here answers reads with an error, so a test names just the slots it wants
  // filled.
  bool present[kPadSlots] = {};
  RawPad raw[kPadSlots];
  int reads[kPadSlots] = {};
  // A plain static function, because the poller takes a function pointer with a context; the
  // context must be the FakePads itself. The slot indexes the arrays without a check, so it has to
  // be below kPadSlots.
  static int read(void* context, unsigned slot, RawPad* out) {
    auto* self = static_cast<FakePads*>(context);
    // Counted before the presence check, so an attempt on an empty slot counts too. The retry test
    // depends on that.
    ++self->reads[slot];
    if (!self->present[slot]) return 1167;  // XInput's "device not connected"
    *out = self->raw[slot];
    return 0;
  }
};

TEST(PadConversion, DeadZonesAreCutAndTheRestStretched) {
  struct Case {
    int16_t raw;
    float left, right;
  };
  // The left stick's dead zone ends at 7849 and the right one's at 8689, and the rest is divided
  // by what remains up to 32767: 24918 and 24078. So 8690 gives 841 / 24918 on the left but just 1
  // / 24078 on the right. For -32768 the left quotient would be -24919 / 24918, so the expected -1
  // also needs a clamp.
  const Case cases[] = {
      {0, 0, 0},
      {7848, 0, 0},
      {-7848, 0, 0},
      {7849, 0, 0},
      {8688, (8688 - 7849) / 24918.0f, 0},
      {8690, (8690 - 7849) / 24918.0f, 1 / 24078.0f},
      {32767, 1, 1},
      {-32768, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    RawPad raw;
    // One raw value goes to all four axes, so a single row shows both dead zones side by side.
    raw.leftX = raw.leftY = raw.rightX = raw.rightY = c.raw;
    GamepadState s;
    padFromRaw(raw, s);
    EXPECT_EQ(s.connected, 1);
    EXPECT_FLOAT_EQ(s.sticks[0], c.left);
    EXPECT_FLOAT_EQ(s.sticks[1], c.left);
    EXPECT_FLOAT_EQ(s.sticks[2], c.right);
    EXPECT_FLOAT_EQ(s.sticks[3], c.right);
  }
}

TEST(PadConversion, ButtonsFollowTheirBitsAndTriggersTheirBytes) {
  RawPad raw;
  raw.buttons = kPadB | kPadRb | kPadDown;
  raw.leftTrigger = 255;
  raw.rightTrigger = 51;
  GamepadState s;
  padFromRaw(raw, s);
  // The three button bits must land at 1, 10 and 14 and the triggers at 11 and 12, scaled by 255,
  // so 51 gives 0.2. The other twelve entries have to stay 0.
  for (int b = 0; b < 17; ++b) {
    float expected = (b == 1 || b == 10 || b == 14) ? 1.0f : 0.0f;
    if (b == 11) expected = 1.0f;
    if (b == 12) expected = 0.2f;
    EXPECT_FLOAT_EQ(s.buttons[b], expected) << b;
  }
}

TEST(GamepadPolling, AnEmptySlotIsAskedAgainOnlyAfterASecond) {
  FakePads fake;
  fake.present[0] = true;
  Gamepads pads{.getState = FakePads::read, .context = &fake};
  pads.poll(10.0, true);
  // The first poll asks all four slots. At 10.5 only the connected slot 0 is read, making 5, and
  // at 11.0 the three empty ones are due again beside it, making 9. A wait of exactly one second
  // is enough.
  EXPECT_EQ(pads.polls, 4u);
  pads.poll(10.5, true);
  EXPECT_EQ(fake.reads[0], 2);
  EXPECT_EQ(fake.reads[1], 1);
  pads.poll(11.0, true);
  EXPECT_EQ(fake.reads[1], 2);
  EXPECT_EQ(pads.polls, 9u);
  EXPECT_TRUE(pads.connected[0]);
  EXPECT_FALSE(pads.connected[1]);
  pads.poll(20.0, false);  // an inactive window reads nothing
  EXPECT_EQ(pads.polls, 9u);
}

TEST(GamepadPolling, WithoutAReaderNoSlotConnects) {
  Gamepads pads;
  pads.poll(0, true);
  for (bool c : pads.connected) EXPECT_FALSE(c);
  // The four attempts are counted even with no reader set, and all slots are due at time 0.
  EXPECT_EQ(pads.polls, 4u);
}

struct RunningGame {
  KLUGame* game = klu_game_create();
  RunningGame() {
    const char* main = "def update():\n    pass\n";
    klu_game_set_file(game, "main.py", reinterpret_cast<const uint8_t*>(main), int(std::strlen(main)));
    klu_game_run(game);
    // The first update comes at time 0, so the later updates in a test must use times after it.
    klu_game_update(game, 0);
  }
  ~RunningGame() { klu_game_destroy(game); }
  GamepadReport report(int slot) {
    // Zeroed first, so a report the game does not fill in reads as no pad connected.
    GamepadReport r{};
    klu_game_gamepad_report(game, slot, &r);
    return r;
  }
};

TEST(GamepadPolling, TheGameSeesThePadAndLosesAllOnceTheWindowIsLeft) {
  RunningGame g;
  FakePads fake;
  fake.present[2] = true;
  fake.raw[2].buttons = kPadA;
  fake.raw[2].leftX = 32767;
  Gamepads pads{.getState = FakePads::read, .context = &fake};
  double now = 0;
  for (int i = 1; i <= 3; ++i) {
    // The extra millisecond puts the time just past a multiple of 1/30, so rounding can't leave it
    // short of one.
    now = i / 30.0 + 0.001;
    // The feed comes before the update, so the update already works with the new pad state.
    pads.feed(g.game, now, true);
    klu_game_update(g.game, now);
  }
  GamepadReport r = g.report(2);
  EXPECT_EQ(r.connected, 1u);
  EXPECT_FLOAT_EQ(r.sticks[0], 1.0f);
  EXPECT_TRUE(r.buttons[0].down);
  EXPECT_EQ(g.report(0).connected, 0u);

  pads.feed(g.game, now + 0.04, false);
  EXPECT_TRUE(pads.cleared);
  // Clearing reaches the script's view of the pad through an update, just as a press does, so the
  // report is read after one.
  klu_game_update(g.game, now + 0.04);
  EXPECT_EQ(g.report(2).connected, 0u);
  fake.present[2] = false;  // told once only: nothing is read while away
  pads.feed(g.game, now + 0.08, false);
  // Three reads from the three active feeds; the two feeds while away added none.
  EXPECT_EQ(fake.reads[2], 3);
  fake.present[2] = true;
  // This is well under a second after the last read, so leaving the window must not put slot 2 on
  // the wait that an empty slot gets.
  pads.feed(g.game, now + 0.12, true);
  EXPECT_FALSE(pads.cleared);
  klu_game_update(g.game, now + 0.12);
  EXPECT_EQ(g.report(2).connected, 1u);
}

std::string padCheck(double seconds, FakePads* fake) {
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  EXPECT_EQ(runPadCheck(seconds, out, fake ? FakePads::read : nullptr, fake), 0);
  // The stream must be closed before text and size are used, as open_memstream settles them on a
  // flush or close. The buffer is then ours to free.
  std::fclose(out);
  std::string result(text, size);
  std::free(text);
  return result;
}

TEST(PadCheck, WithoutPadsEveryLineShowsFourEmptySlots) {
  const std::string out = padCheck(1.5, nullptr);
  // Searching backwards from position 0 can match only at the start, so this checks a prefix. The
  // 1.5 seconds show as 2 in the heading.
  EXPECT_EQ(out.rfind("pad-check: 2 s, XInput slots 0-3, logging once a second\n", 0), 0u) << out;
  EXPECT_NE(out.find("t= 0.0 frame "), std::string::npos) << out;
  EXPECT_NE(out.find(": [0: none] [1: none] [2: none] [3: none]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("t= 1.0 frame "), std::string::npos) << out;
  EXPECT_NE(out.find("pad-check: 0 pad(s) seen by the engine, "), std::string::npos) << out;
}

TEST(PadCheck, AHeldButtonShowsWithItsValueAndAGrowingFrameCount) {
  FakePads fake;
  fake.present[1] = true;
  fake.raw[1].buttons = kPadStart;
  fake.raw[1].rightTrigger = 255;
  fake.raw[1].leftY = 32767;
  // The extra 0.2 seconds leave room for the line at t= 2.0, which the comparison below needs.
  const std::string out = padCheck(2.2, &fake);
  EXPECT_NE(out.find("[1: L(0.00,1.00) R(0.00,0.00) start(1.00, "), std::string::npos) << out;
  EXPECT_NE(out.find(" rt(1.00, "), std::string::npos) << out;
  EXPECT_NE(out.find("pad-check: 1 pad(s) seen by the engine, "), std::string::npos) << out;
  // The counts on the second and third line: about 30 frames apart.
  const size_t first = out.find("start(1.00, ", out.find("t= 1.0"));
  const size_t second = out.find("start(1.00, ", out.find("t= 2.0"));
  ASSERT_NE(first, std::string::npos) << out;
  ASSERT_NE(second, std::string::npos) << out;
  // The searched text "start(1.00, " is 12 characters long, so atoi begins at the frame count and
  // stops at the first character that is no digit.
  const int a = std::atoi(out.c_str() + first + 12), b = std::atoi(out.c_str() + second + 12);
  // More than 20 instead of the nominal 30 leaves room for a slow machine.
  EXPECT_GT(b, a + 20) << out;
}

TEST(PadCheck, NoTimeGivesOnlyTheFirstAndLastLines) {
  const std::string out = padCheck(0, nullptr);
  // Compared whole, so a stray log line or a single read would fail it.
  EXPECT_EQ(out, "pad-check: 0 s, XInput slots 0-3, logging once a second\n"
                 "pad-check: 0 pad(s) seen by the engine, 0 XInput reads\n");
}

TEST(PadCheck, TheProgramsModeLogsEverySecondAndExitsWithZero) {
  const test::ChildResult r = test::runChild({test::keltoProgram(), "--pad-check", "3"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("pad-check: 3 s, XInput slots 0-3, logging once a second\n", 0), 0u) << r.out;
  int lines = 0;
  // The heading comes first, so even the first log line has a newline before it. Going on from at
  // + 1 steps past the match just counted.
  for (size_t at = r.out.find("\nt="); at != std::string::npos; at = r.out.find("\nt=", at + 1)) ++lines;
  EXPECT_GE(lines, 2) << r.out;
  // Lines at 0, 1 and 2 seconds are expected; the range allows for one lost or one more at the
  // end.
  EXPECT_LE(lines, 4) << r.out;
  EXPECT_NE(r.out.find(" pad(s) seen by the engine, "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace klshell
