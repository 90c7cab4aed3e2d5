#include "tests/shells/test_support/child_roles.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "shells/desktop/base/instance_channel.h"
#include "shells/platform/files/file_posix.h"

namespace klshell::test {
namespace {

std::string variable(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Writes KELTO_TEST_BYTES bytes of 'n' over KELTO_TEST_TARGET, safely.
int slowWriter() {
  std::vector<uint8_t> bytes(size_t(std::atoll(variable("KELTO_TEST_BYTES").c_str())), uint8_t('n'));
  return writeFileSafely(variable("KELTO_TEST_TARGET"), bytes.data(), bytes.size(), nullptr) ? 0 : 1;
}

// Listens on the instance channel under KELTO_TEST_CHANNEL, takes every
// project it is asked to open, and appends each request to KELTO_TEST_RECORD
// ("1 path" or "2 path"), answering kind 1 for the path in KELTO_TEST_SHOWS.
int listener() {
  std::mutex mutex;
  std::condition_variable woken;
  bool pending = false;
  std::string record = variable("KELTO_TEST_RECORD"), shows = variable("KELTO_TEST_SHOWS");
  auto note = [&](int kind, const std::string& path) {
    std::ofstream(record, std::ios::app) << kind << " " << path << "\n";
  };
  InstanceChannel::Handler handler;
  handler.isOpenHere = [&](const std::string& path) {
    note(1, path);
    return !shows.empty() && path == shows;
  };
  handler.openHere = [&](const std::string& path) {
    note(2, path);
    return true;
  };
  InstanceChannel channel;
  bool ok = channel.listen(variable("KELTO_TEST_CHANNEL"), handler, [&] {
    std::lock_guard<std::mutex> lock(mutex);
    pending = true;
    woken.notify_one();
  });
  // Written whole at once, so the test never reads it half made.
  std::string ready = ok ? (channel.primary() ? "primary\n" : "other\n") : "failed\n";
  writeFileSafely(record + ".ready", ready.data(), ready.size(), nullptr);
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex);
    woken.wait_for(lock, std::chrono::milliseconds(100), [&] { return pending; });
    pending = false;
    lock.unlock();
    channel.serve();
  }
}

int playRole() {
  std::string role = variable("KELTO_TEST_ROLE");
  if (role.empty()) return -1;
  if (role == "slow-writer") return slowWriter();
  if (role == "listener") return listener();
  return 3;
}

// Runs before main, so a helper never starts the tests.
const int kRoleHook = [] {
  int code = playRole();
  if (code >= 0) _exit(code);
  return 0;
}();

}  // namespace

Child startRole(const char* role, std::vector<std::string> environment) {
  environment.push_back(std::string("KELTO_TEST_ROLE=") + role);
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string program(self, n > 0 ? size_t(n) : 0);
  return startChild({program}, environment);
}

}  // namespace klshell::test
