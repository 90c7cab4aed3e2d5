// Runs the C shell's drive of the fixture game (game_session_drive.c,
// compiled as C).
#include <gtest/gtest.h>

#include "tests/ui/c_interface/game/game_session_drive.h"

namespace {

TEST(CInterfaceDrive, ACShellOpensRunsStepsPausesReloadsStopsAndDestroysAGame) {
  const char* failure = drive_fixture_game(KELTO_TEST_DATA_DIR "/fixtures/bouncer.kelto");
  EXPECT_EQ(failure, nullptr) << failure;
}

}  // namespace
