// The chrome's C interface driven from C.
#include <gtest/gtest.h>

#include "tests/ui/c_interface/workspace/chrome_drive.h"

// Runs the two C drivers as tests; a driver's non-null result is its first failed check, printed
// as the message.
TEST(CInterfaceChrome, AShellInCDrivesTheChromeAndItsLayouts) {
  const char* failed = drive_chrome();
  EXPECT_EQ(failed, nullptr) << failed;
}

TEST(CInterfaceChrome, EveryChromeAndLayoutFunctionTakesANullHandle) {
  const char* failed = drive_null_chrome();
  EXPECT_EQ(failed, nullptr) << failed;
}
