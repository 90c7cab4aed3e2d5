// What a running game stores reaches the folder once a second of the run's
// clock, without a stop or a save by hand, so that a crash or a kill keeps the
// last second's values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/desktop/base/shell_json.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_run.h"

namespace klshell {
namespace {

// The frame the folder's storage.json holds under "frame"; -1 without one.
double storedFrame(const std::string& folder) {
  std::vector<uint8_t> bytes;
  JsonValue root;
  if (!readWholeFile(folder + "/storage.json", bytes) ||
      !parseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size(), root))
    return -1;
  return jsonNumber(root, "frame.v", -1);
}

TEST(SessionStoredValues, AGameThatStoresEveryFrameIsOnDiskOnceASecondWhileItRuns) {
  klu::testing::TempDir dir;
  const std::string folder = dir.path() + "/Game";
  ensureFolder(folder);
  dir.write("Game/settings.keltoproj", "{\"meta\": {\"projectID\": \"stored-values\"}}");
  dir.write("Game/cover.png", "");  // no cover to capture: only the stored values are the game's own writes
  dir.write("Game/main.py", "def update():\n    storage.save(\"frame\", time.frame)\n");
  std::string error;
  std::unique_ptr<ProjectSession> session = ProjectSession::openPlace(folder, nullptr, nullptr, &error);
  ASSERT_TRUE(session) << error;
  session->save = [s = session.get()] { return s->writeTo(s->place, nullptr); };
  klu_chrome_resize(session->workspace, 1280, 800);
  // The run's clock starts well past the shell's, so an edit stamped now is due for saving at once.
  const double start = steadySeconds() + 1000;
  session->tick(start);
  ASSERT_TRUE(session->runWorkspaceCommand("run.run"));
  ASSERT_EQ(klu_game_state(session->game), 1);
  int checked = 0;
  for (int k = 0; k <= 30 * 5; ++k) {
    const double now = start + k * (1.0 / 30 + 1e-6);
    session->tick(now);
    session->autosaveTick(now);
    if (k % 30 != 15 || k < 45) continue;
    // Half a second into each second of the run from its second on: what the
    // game stored at most a second and a frame ago is in the folder.
    SCOPED_TRACE(k);
    ASSERT_EQ(klu_game_state(session->game), 1);
    const double frames = klu_game_frame_count(session->game);
    const double stored = storedFrame(folder);
    EXPECT_GE(stored, frames - 31);
    EXPECT_LE(stored, frames);
    ++checked;
  }
  EXPECT_EQ(checked, 4);
}

}  // namespace
}  // namespace klshell
