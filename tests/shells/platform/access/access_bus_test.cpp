// Finding the accessibility bus: the session bus starts Debian's
// accessibility bus service on the first question and gives its address,
// where a registered connection is made; without a session bus, nothing.
#include "shells/platform/access/access_bus.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "shells/platform/services/session_bus.h"
#include "tests/shells/test_support/child_process.h"

namespace klshell {
namespace {

struct BusVariable {
  std::string previous;
  bool had = false;
  explicit BusVariable(const std::string& address) {
    if (const char* p = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
      previous = p;
      had = true;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  ~BusVariable() {
    had ? (void)setenv("DBUS_SESSION_BUS_ADDRESS", previous.c_str(), 1)
        : (void)unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
};

TEST(AccessBus, TheSessionBusGivesTheAccessibilityBusWhereTheWindowRegisters) {
  test::SessionBus session;
  ASSERT_TRUE(session.ok());
  BusVariable variable(session.address());
  const std::string address = accessibilityBusAddress(10000);
  ASSERT_FALSE(address.empty()) << "org.a11y.Bus did not answer";
  EXPECT_EQ(address.rfind("unix:", 0), 0u) << address;
  EXPECT_NE(address, session.address()) << "a bus of its own";
  DBusConnection* bus = openAccessibilityBus(10000);
  ASSERT_NE(bus, nullptr);
  const char* name = dbus_bus_get_unique_name(bus);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name[0], ':');
  closeBus(bus);
}

TEST(AccessBus, WithoutASessionBusThereIsNone) {
  BusVariable variable("");
  EXPECT_EQ(accessibilityBusAddress(1000), "");
  EXPECT_EQ(openAccessibilityBus(1000), nullptr);
}

}  // namespace
}  // namespace klshell
