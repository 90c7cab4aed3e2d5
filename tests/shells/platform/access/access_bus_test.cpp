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

// The session bus the test's children and the code under test find, given back as it was.
struct BusVariable {
  test::KeptEnvironment kept{"DBUS_SESSION_BUS_ADDRESS"};
  explicit BusVariable(const std::string& address) { setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1); }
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
