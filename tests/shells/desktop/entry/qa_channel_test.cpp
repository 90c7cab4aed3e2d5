// The QA channel: key names, and a window started with "--qa-channel"
// steered from another process through its socket.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "shells/desktop/entry/qa_channel.h"
#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

TEST(QaChannel, KeyNames) {
  struct Case {
    const char* name;
    int code;
  };
  // Zero means no such key. Single letters match in either case, but longer names only in
  // capitals. F keys count up from 112, so F24 is 135. Hex stops at 0x7fffffff, and nine digits
  // are refused even when, as in 0x000000041, the value is small.
  const Case cases[] = {
      {"a", 65},    {"A", 65},     {"z", 90},   {"7", 55},     {"-", 0},   {"TAB", 9},  {"tab", 0},
      {"RETURN", 13}, {"ENTER", 13}, {"APPS", 93}, {"F", 70},    {"F1", 112}, {"F10", 121}, {"F24", 135},
      {"F25", 0},   {"F0", 0},     {"F1x", 0},  {"0x41", 65},  {"0x", 0}, {"0x7fffffff", 0x7fffffff}, {"0x80000000", 0}, {"0x000000041", 0},  {"0xZZ", 0}, {"", 0},
      {"PRIOR", 33}, {"NEXT", 34}, {"BACK", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(qaKeyCode(c.name), c.code);
  }
}

TEST(QaChannel, AWindowAnswersCommandsFromAnotherProcess) {
  klu::testing::TempDir runtime;
  chmod(runtime.path().c_str(), 0700);
  // At scale 1 a point is a pixel, so the capture checked below must measure exactly 500 by 400.
  test::Child window = test::startChild(
      {test::keltoProgram(), "--kit", "--qa-channel", "--scale", "1", "--size", "500,400"},
      {"SDL_VIDEODRIVER=offscreen", "XDG_RUNTIME_DIR=" + runtime.path(), "DBUS_SESSION_BUS_ADDRESS"});
  ASSERT_GT(window.pid, 0);
  // The child needs time to open its socket, and a request sent earlier would find nobody
  // listening.
  std::string socket = test::waitForQaSocket(runtime.path(), window.pid);
  ASSERT_TRUE(pathExists(socket));
  std::string shot = runtime.path() + "/a shot with spaces.png";
  struct Case {
    std::string text;
    int64_t reply;
  };
  // The commands run in order against one window, so earlier ones set the state for later ones.
  // The capture path runs to the end of the line, spaces included, without the line ending.
  const Case cases[] = {
      {"focus", 1},
      {"capture " + shot + "\r\n", 1},
      {"capture", 0},
      {"", 0},
      {"   ", 0},
      {"key A", 1},
      {"key z ctrl shift", 1},
      {"key F10", 1},
      {"key F25", 0},
      {"key 0x", 0},
      {"key A meta", 0},
      {"key", 0},
      {"fieldkey TAB", 0},  // no edit box is open
      {"fieldkey", 0},
      {"home", 1},
      {"project", 1},
      {"perform view.kit", 0},  // no project is open
      {"open a.py 1", 0},
      {"save", 0},
      {"unknown", 0},
      {std::string(4097, 'x'), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    // Starts at -1 so that a missing answer cannot pass for a 0.
    int64_t reply = -1;
    bool sent = sendChannelRequest(socket, kQaMark, kQaKind, c.text, 5000, &reply);
    // A command that should succeed must be answered; one that should be refused may also get no
    // answer at all.
    if (c.reply != 0) {
      ASSERT_TRUE(sent);
    }
    if (sent) {
      EXPECT_EQ(reply, c.reply);
    }
  }
  int64_t reply = -1;
  // The same "focus" earned a 1 above, so the 0 comes from the different kind byte alone.
  EXPECT_TRUE(sendChannelRequest(socket, kQaMark, 'B', "focus", 5000, &reply));
  EXPECT_EQ(reply, 0);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(readWholeFile(shot, bytes));
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(klu::decodePng(bytes.data(), int(bytes.size()), pixels, &w, &h));
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 400);
  // A person's "close" (the desktop's quit request) ends it cleanly.
  window.kill(SIGTERM);
  // An exit code of 0 shows the window handled the signal itself, since a child killed by one
  // reports 128 plus its number.
  EXPECT_EQ(window.wait(20000), 0);
  EXPECT_FALSE(pathExists(socket));
}

}  // namespace
}  // namespace klshell
