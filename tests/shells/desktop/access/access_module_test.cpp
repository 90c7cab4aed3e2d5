// Without an accessibility bus the window's accessibility costs nothing:
// its content is never read and nothing is posted to its thread, however
// many frames it draws.
#include "shells/desktop/access/access_module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace klshell {
namespace {

struct NoSessionBus {
  std::string previous;
  bool had = false;
  NoSessionBus() {
    if (const char* p = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
      previous = p;
      had = true;
    }
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  ~NoSessionBus() {
    if (had) setenv("DBUS_SESSION_BUS_ADDRESS", previous.c_str(), 1);
  }
};

TEST(AccessModule, WithoutABusTheWindowsContentIsNeverRead) {
  NoSessionBus none;
  int read = 0, posted = 0, changed = 0;
  AccessHost host;
  host.window = [&] {
    ++read;
    return AccessWindow{};
  };
  host.contexts = [&] {
    ++read;
    return std::vector<AccessContext>{};
  };
  host.post = [&](std::function<void()>) {
    ++posted;
    return true;
  };
  host.changed = [&] { ++changed; };
  {
    AccessModule module(host);
    module.start();
    for (int frame = 0; frame < 200; ++frame) module.afterFrame();
    module.shutdown();
    module.afterFrame();
  }
  EXPECT_EQ(read, 0);
  EXPECT_EQ(posted, 0);
  EXPECT_EQ(changed, 0);
}

}  // namespace
}  // namespace klshell
