// A session killed with SIGKILL in the middle of its autosaves: the folder
// opens again with every file holding one whole version (never a mixture),
// and a project without a place is offered by the unsaved-projects store.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "shells/desktop/session/session_package_disk.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/session/session_unsaved_store.h"
#include "shells/platform/files/file_posix.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using klu::testing::TempDir;

constexpr int kRuns = 50;
constexpr int kFiles = 4;
constexpr size_t kFileBytes = 96 * 1024;

std::string fileName(int i) { return "data" + std::to_string(i) + ".txt"; }

// A file of one version: its version number repeated, so any mixture shows.
std::string versionText(int version, int file) {
  const std::string unit = "v" + std::to_string(version) + "f" + std::to_string(file) + ";";
  std::string text;
  while (text.size() + unit.size() <= kFileBytes) text += unit;
  return text;
}

// The version a file holds, or -1 when it is no whole version.
int versionOf(const std::string& text, int file) {
  if (text.size() < 2 || text[0] != 'v') return -1;
  const int version = std::atoi(text.c_str() + 1);
  return text == versionText(version, file) ? version : -1;
}

// The child: edits every file and saves the folder and an unsaved project, again and again, until killed;
// a byte on `saved` after each round of both saves.
[[noreturn]] void autosaveForever(const std::string& folder, const std::string& store, int saved) {
  std::unique_ptr<ProjectSession> session = ProjectSession::openPlace(folder, nullptr, nullptr, nullptr);
  std::vector<uint8_t> package;
  PackageResult result;
  makePackage(folder, package, result);
  std::unique_ptr<ProjectSession> unsaved = ProjectSession::open(package, "", "Unsaved", nullptr, nullptr);
  if (!session || !unsaved) _exit(3);
  session->save = [s = session.get()] { return s->writeTo(s->place, nullptr); };
  unsaved->save = [u = unsaved.get(), store] {
    std::vector<uint8_t> bytes;
    return u->packageBytes(bytes) && saveUnsavedProject(store, bytes, u->projectId, u->name, nullptr);
  };
  for (int version = 1;; ++version) {
    for (int i = 0; i < kFiles; ++i) {
      const std::string text = versionText(version, i);
      session->setFile(fileName(i), text);
      unsaved->setFile(fileName(i), text);
    }
    session->autosaveNow(steadySeconds());
    unsaved->autosaveNow(steadySeconds());
    const char byte = 1;
    if (write(saved, &byte, 1) < 0) {
      // The parent reads only the first; a full pipe changes nothing.
    }
  }
}

TEST(SessionKill, KilledAutosavesLeaveWholeFilesAndTheUnsavedProject) {
  TempDir dir;
  const std::string folder = dir.path() + "/Game";
  const std::string store = dir.path() + "/Unsaved";
  ensureFolder(folder);
  dir.write("Game/settings.keltoproj", "{\"meta\": {\"projectID\": \"killed\"}}");
  for (int i = 0; i < kFiles; ++i) dir.write("Game/" + fileName(i), versionText(0, i));
  std::mt19937 random(45);
  std::uniform_int_distribution<int> delayMs(20, 120);
  int sawNewer = 0, sawStore = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    int saved[2];
    ASSERT_EQ(pipe(saved), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(saved[0]);
      autosaveForever(folder, store, saved[1]);
    }
    close(saved[1]);
    // Most kills fall after the first round of saves, however slow the machine; every fifth may
    // fall before it.
    if (run % 5 != 0) {
      pollfd ready{saved[0], POLLIN, 0};
      ASSERT_EQ(poll(&ready, 1, 60000), 1) << "the child saved nothing in a minute";
    }
    usleep(useconds_t(delayMs(random)) * 1000);
    kill(child, SIGKILL);
    close(saved[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;

    std::string error;
    std::unique_ptr<ProjectSession> reopened = ProjectSession::openPlace(folder, nullptr, nullptr, &error);
    ASSERT_TRUE(reopened) << error;
    for (int i = 0; i < kFiles; ++i) {
      const int version = versionOf(reopened->readFileText(fileName(i)), i);
      EXPECT_GE(version, 0) << fileName(i) << " is a mixture";
      if (version > 0) ++sawNewer;
    }
    // A kill before the first unsaved save leaves nothing; after it, the store offers a whole package.
    UnsavedProject stored;
    if (findUnsavedProject(store, "killed", &stored)) {
      ++sawStore;
      std::unique_ptr<ProjectSession> offered = ProjectSession::openPlace(stored.path, nullptr, nullptr, &error);
      ASSERT_TRUE(offered) << error;
      for (int i = 0; i < kFiles; ++i) EXPECT_GE(versionOf(offered->readFileText(fileName(i)), i), 0);
    }
    for (const FolderEntry& e : listFolder(folder))
      if (e.name.size() > 7 && e.name.compare(e.name.size() - 7, 7, ".saving") == 0) removeFile(folder + "/" + e.name);
  }
  std::printf("newer files seen %d, unsaved project offered in %d of %d runs\n", sawNewer, sawStore, kRuns);
  // The kills fell while saves were under way, not all before the first.
  EXPECT_GT(sawNewer, 0);
  EXPECT_GT(sawStore, 0);
}

}  // namespace
}  // namespace klshell
