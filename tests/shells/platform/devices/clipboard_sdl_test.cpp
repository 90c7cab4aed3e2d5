// The clipboard under a private X server: text placed by SDL read by
// another program and the other way round, and PNG pictures through xclip.
#include "shells/platform/devices/clipboard_sdl.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "shells/platform/processes/program_run.h"
#include "tests/shells/test_support/xvfb_display.h"

namespace klshell {
namespace {

bool haveXclip() { return access("/usr/bin/xclip", X_OK) == 0; }

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display_.ready());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("clipboard", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // Another program's reading, while this window answers for its selection.
  static ProgramRun xclipOut(const char* target) {
    ProgramOptions o;
    o.timeoutMs = 20000;  // a loaded machine can be slow to start it
    o.whileWaiting = [](void*) { SDL_PumpEvents(); };
    return runProgram({"xclip", "-selection", "clipboard", "-t", target, "-o"}, o);
  }
  // Another program placing text; true once it serves it (xclip's server
  // takes the selection a moment after xclip itself ends).
  static bool xclipIn(const char* target, std::string_view bytes) {
    ProgramOptions o;
    o.input = bytes;
    o.readOutput = false;
    if (runProgram({"xclip", "-selection", "clipboard", "-t", target, "-i"}, o).exitCode != 0) return false;
    for (int tries = 0; tries < 200; ++tries) {
      if (xclipOut(target).out == bytes) return true;
      SDL_Delay(10);
    }
    return false;
  }
  test::XvfbDisplay display_;
  SDL_Window* window_ = nullptr;
};

TEST_F(Clipboard, TextRoundTripsWithLfLineEnds) {
  ASSERT_TRUE(setClipboardText("Zeile 1\nzweite — ✓ 😀"));
  std::string back;
  ASSERT_TRUE(getClipboardText(back));
  EXPECT_EQ(back, "Zeile 1\nzweite — ✓ 😀");
  if (!haveXclip()) GTEST_FAIL() << "xclip is not installed";
  const ProgramRun seen = xclipOut("UTF8_STRING");
  EXPECT_EQ(seen.exitCode, 0);
  EXPECT_EQ(seen.out, "Zeile 1\nzweite — ✓ 😀") << "another program sees LF, never CR LF";
}

TEST_F(Clipboard, ACarriageReturnFromAnotherProgramIsLeftOut) {
  if (!haveXclip()) GTEST_FAIL() << "xclip is not installed";
  ASSERT_TRUE(xclipIn("UTF8_STRING", "a\r\nb\rc"));
  std::string back;
  ASSERT_TRUE(getClipboardText(back));
  EXPECT_EQ(back, "a\nbc");
}

TEST_F(Clipboard, PngPicturesRoundTripThroughXclip) {
  if (!haveXclip()) GTEST_FAIL() << "xclip is not installed";
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (int i = 0; i < 70000; ++i) png.push_back(uint8_t(i * 7));  // more than one pipe's worth
  ASSERT_TRUE(setClipboardData(png));
  std::vector<uint8_t> back;
  ASSERT_TRUE(getClipboardData(back));
  EXPECT_EQ(back, png);
  const ProgramRun seen = xclipOut("image/png");
  EXPECT_EQ(seen.out.size(), png.size()) << "exit " << seen.exitCode << (seen.timedOut ? ", timed out" : "");

  // An empty picture is refused and the picture stays.
  EXPECT_FALSE(setClipboardData({}));
  ASSERT_TRUE(getClipboardData(back));
  EXPECT_EQ(back.size(), png.size());
}

TEST_F(Clipboard, TextOnTheClipboardIsNoPicture) {
  if (!haveXclip()) GTEST_FAIL() << "xclip is not installed";
  ASSERT_TRUE(setClipboardText("just text"));
  std::vector<uint8_t> back = {1, 2, 3};
  EXPECT_FALSE(getClipboardData(back));
  EXPECT_TRUE(back.empty());
}

}  // namespace
}  // namespace klshell
