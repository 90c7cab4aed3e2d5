// The single-instance channel between real processes: a second kelto hands
// its project over and exits; a killed primary's socket is taken over; long
// requests and other users are refused.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "shells/desktop/base/instance_channel.h"
#include "shells/desktop/base/paths.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_roles.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

std::string channelName(const char* what) { return std::string("Test.") + what; }

// Each test has a runtime folder of its own, so that a Kelto running beside
// the tests (or another run of them) is never asked.
class InstanceChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = getenv("XDG_RUNTIME_DIR");
    hadRuntime_ = old != nullptr;
    if (old) oldRuntime_ = old;
    chmod(runtime_.path().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    ASSERT_EQ(channelFolder(), runtime_.path() + "/kelto");
  }
  void TearDown() override {
    if (hadRuntime_) {
      setenv("XDG_RUNTIME_DIR", oldRuntime_.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  klu::testing::TempDir runtime_;
  bool hadRuntime_ = false;
  std::string oldRuntime_;
};

bool waitForFile(const std::string& path, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (pathExists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

struct Listener {
  test::Child child;
  std::string record;
  std::string role;  // "primary" or "other"
  Listener(const std::string& name, const std::string& record, const std::string& shows = "") : record(record) {
    removeFile(record + ".ready");
    child = test::startRole("listener", {"KELTO_TEST_CHANNEL=" + name, "KELTO_TEST_RECORD=" + record,
                                         "KELTO_TEST_SHOWS=" + shows});
    if (waitForFile(record + ".ready", 20000)) {
      std::vector<uint8_t> bytes;
      readWholeFile(record + ".ready", bytes);
      role = std::string(bytes.begin(), bytes.end());
    }
  }
  ~Listener() {
    child.kill(SIGKILL);
    child.wait(5000);
  }
};

std::string text(const std::string& path) {
  std::vector<uint8_t> bytes;
  readWholeFile(path, bytes);
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(InstanceChannelTest, NoInstanceTakesNothing) { EXPECT_EQ(handOff(channelName("none"), "/x.kelto", 1000), 0); }

TEST_F(InstanceChannelTest, ASecondKeltoHandsItsProjectOverAndExits) {
  klu::testing::TempDir dir;
  std::string record = dir.path() + "/record";
  Listener primary("Tolvane.Kelto.Shell", record);
  ASSERT_EQ(primary.role, "primary\n");
  // The project named relative to the working folder goes over as its absolute form.
  test::ChildResult r = test::runChild({test::keltoProgram(), "game.kelto"}, {{"SDL_VIDEODRIVER=offscreen"}});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  std::string game = normalPath("game.kelto");
  EXPECT_EQ(text(record), "1 " + game + "\n2 " + game + "\n");
}

TEST_F(InstanceChannelTest, TheInstanceShowingTheProjectAnswersFirst) {
  klu::testing::TempDir dir;
  std::string name = channelName("shows");
  Listener primary(name, dir.path() + "/a");
  Listener other(name, dir.path() + "/b", "/p/shown.kelto");
  ASSERT_EQ(primary.role, "primary\n");
  ASSERT_EQ(other.role, "other\n");
  EXPECT_EQ(handOff(name, "/p/shown.kelto", 5000), 1);
  // The primary is asked first in both passes; it takes what nobody shows.
  EXPECT_EQ(text(dir.path() + "/a"), "1 /p/shown.kelto\n");
  EXPECT_EQ(handOff(name, "/p/new.kelto", 5000), 2);
  EXPECT_EQ(text(dir.path() + "/a"), "1 /p/shown.kelto\n1 /p/new.kelto\n2 /p/new.kelto\n");
  EXPECT_EQ(text(dir.path() + "/b"), "1 /p/shown.kelto\n1 /p/new.kelto\n");
}

TEST_F(InstanceChannelTest, AKilledPrimarysSocketIsTakenOver) {
  klu::testing::TempDir dir;
  std::string name = channelName("stale");
  std::string socket = channelFolder() + "/" + name + ".primary";
  {
    Listener first(name, dir.path() + "/first");
    ASSERT_EQ(first.role, "primary\n");
    first.child.kill(SIGKILL);
    first.child.wait(5000);
  }
  EXPECT_TRUE(pathExists(socket));  // left behind by the killed process
  EXPECT_EQ(handOff(name, "/p/a.kelto", 2000), 0);
  Listener second(name, dir.path() + "/second");
  EXPECT_EQ(second.role, "primary\n");
  EXPECT_EQ(handOff(name, "/p/a.kelto", 5000), 2);
  EXPECT_EQ(text(dir.path() + "/second"), "1 /p/a.kelto\n2 /p/a.kelto\n");
}

TEST_F(InstanceChannelTest, RequestsAreBoundAndChecked) {
  std::atomic<int> asked{0};
  InstanceChannel::Handler handler;
  handler.openHere = [&](const std::string&) {
    ++asked;
    return true;
  };
  struct Case {
    uint8_t kind;
    std::string text;
    int64_t reply;
  };
  const Case cases[] = {
      {2, std::string(65536, 'a'), 2},
      {2, std::string("/p\0\0", 4), 2},
      {2, std::string("\0\0", 2), 0},
      {2, "", 0},
      {3, "/p", 0},
      {1, "/p", 0},  // no handler for kind 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answerInstanceRequest(handler, ChannelRequest{c.kind, c.text}), c.reply);
  }
  // Over a real socket: the bound refuses before the text is read.
  ChannelServer server;
  std::string path = channelFolder() + "/" + channelName("bound");
  std::atomic<bool> stop{false};
  char mark[3] = {'K', 'L', 'T'};
  ASSERT_TRUE(server.listen(path, mark, 65536, [] {}));
  // The socket is in place under its name alone, for this user only.
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(pathExists(path + "." + std::to_string(getpid())));
  std::thread serving([&] {
    while (!stop) {
      server.serve([&](const ChannelRequest& r) { return answerInstanceRequest(handler, r); });
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  // The sender is this process, so the socket is reached from a child of it.
  auto sendFromChild = [&](const std::string& text, char first) -> int64_t {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
      char m[3] = {first, 'L', 'T'};
      int64_t reply = -1;
      if (!sendChannelRequest(path, m, 2, text, 3000, &reply)) reply = -1;
      (void)!write(fds[1], &reply, sizeof reply);
      _exit(0);
    }
    close(fds[1]);
    int64_t reply = -9;
    (void)!read(fds[0], &reply, sizeof reply);
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return reply;
  };
  asked = 0;
  EXPECT_EQ(sendFromChild(std::string(65536, 'a'), 'K'), 2);
  EXPECT_EQ(asked, 1);
  int64_t tooLong = sendFromChild(std::string(65537, 'a'), 'K');
  EXPECT_TRUE(tooLong == 0 || tooLong == -1) << tooLong;
  EXPECT_EQ(sendFromChild("/p", 'X'), 0);
  EXPECT_EQ(asked, 1);
  // This process's own socket is never sent to.
  int64_t reply = 7;
  EXPECT_FALSE(sendChannelRequest(path, mark, 2, "/p", 1000, &reply));
  stop = true;
  serving.join();
  server.close();
  EXPECT_FALSE(pathExists(path));
}

TEST_F(InstanceChannelTest, AnotherUsersProcessIsNeverRead) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  // A socket in a folder everyone may enter, so that only the peer check stands.
  klu::testing::TempDir dir;
  chmod(dir.path().c_str(), 0777);
  std::string path = dir.path() + "/open.sock";
  std::atomic<int> asked{0};
  ChannelServer server;
  char mark[3] = {'K', 'L', 'T'};
  ASSERT_TRUE(server.listen(path, mark, 65536, [] {}));
  chmod(path.c_str(), 0777);
  std::atomic<bool> stop{false};
  std::thread serving([&] {
    while (!stop) {
      server.serve([&](const ChannelRequest&) {
        ++asked;
        return int64_t(2);
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  pid_t pid = fork();
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(9);
    int64_t reply = -1;
    bool sent = sendChannelRequest(path, mark, 2, "/p", 3000, &reply);
    _exit(sent ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  stop = true;
  serving.join();
  EXPECT_EQ(asked, 0);
  // And the channel folder itself is closed to others.
  struct stat st {};
  ASSERT_EQ(stat(channelFolder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace klshell
