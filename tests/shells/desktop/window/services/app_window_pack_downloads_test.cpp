// A pack a view asks the window for is downloaded on a worker thread, and
// its message brings it into the open project on the window thread; a pack
// the catalogue does not offer only beeps.
#include <gtest/gtest.h>

#include <chrono>

#include "shells/desktop/packs/pack_downloads.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "support/sha256.h"
#include "support/zip/zip_writer.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/shells/test_support/loopback_http.h"
#include "tests/support/bytes_of.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/game/klu_packs.h"

namespace klshell {
namespace {

using klu::testing::bytesOf;

// A probe project whose shell session is a real one, so the window can bring packs into it.
class SessionProbe : public test::ProbeProject {
 public:
  // Null until the test opens a session. The probe owns it and projectSession() only lends the
  // pointer, so the pointer must not be kept longer than the project.
  std::unique_ptr<ProjectSession> session;
  ProjectSession* projectSession() override { return session.get(); }
};

// Plays both ends of a download: a loopback server holds the pack, and a probe pane asks for it as
// a view would. The proof is that a file inside the pack becomes readable through the project's
// own session.
TEST(AppWindowPackDownloads, ARequestedPackArrivesInTheOpenProject) {
  klu::testing::TempDir prefs, packs;
  test::LoopbackHttp server;
  ASSERT_TRUE(server.ok());
  const std::string manifest = R"({"id":"forest","title":"Forest"})";
  const std::vector<uint8_t> zip = klu::writeStoredZip({{"oak.txt", bytesOf("oak")}}, 1700000000);
  const std::string archive(zip.begin(), zip.end());
  server.set("/forest.json", test::replyOf(200, manifest));
  server.set("/forest.keltopack", test::replyOf(200, archive));
  // Sizes and hashes are computed from the same strings the server replies with, so the catalogue
  // still describes the served bytes if either string is edited. The manifest here is 32 bytes, so
  // manifestSize becomes 32.
  const std::string catalogue = R"({"base":")" + server.base() +
                                R"(","packs":[{"id":"forest","path":"forest.keltopack","manifest":"forest.json",)" +
                                R"("size":)" + std::to_string(archive.size()) + R"(,"manifestSize":)" +
                                std::to_string(manifest.size()) + R"(,"sha256":")" +
                                klu::sha256Hex(archive.data(), archive.size()) + R"(","manifestSha256":")" +
                                klu::sha256Hex(manifest.data(), manifest.size()) + R"("}]})";
  // The pack registry belongs to the process and not to a window, so the test starts by emptying
  // it and empties it again at the end. Otherwise packs registered by another test could answer
  // here.
  klu_packs_clear();
  klu_packs_set_base("");
  ASSERT_EQ(klu_packs_set_catalogue(catalogue.data(), int(catalogue.size())), 1);
  setPacksFolder(packs.path());

  std::unique_ptr<AppWindow> window = test::hiddenWindow(true, prefs.path());
  ASSERT_TRUE(window);
  auto project = std::make_unique<SessionProbe>();
  // The project refers to the pack by the alias trees. The archive's oak.txt is therefore read as
  // trees/oak.txt, while the registry and the server know the pack as forest.
  const std::vector<uint8_t> package = klu::writeStoredZip(
      {{"settings.keltoproj", bytesOf(R"({"packs": [{"id": "forest", "alias": "trees"}]})")},
       {"main.py", bytesOf("def update():\n    pass\n")}},
      1700000000);
  project->session = ProjectSession::open(package, "", "Game", nullptr, nullptr);
  ASSERT_TRUE(project->session);
  // Taken before the project moves into the window. The session lives on the heap behind a
  // unique_ptr, so moving the project's pointer leaves this reference valid for as long as the
  // window keeps the project.
  ProjectSession& session = *project->session;
  test::ProbeView* pane = project->addPane(4, 1, 0, 0, 300, 400);
  window->adoptProject(std::move(project));
  // Starts as true so that the assertion below proves the read itself reported the file missing.
  bool found = true;
  session.readFileText("trees/oak.txt", &found);
  ASSERT_FALSE(found) << "the pack is not on the device yet";

  // Arms the probe pane with a request, then clicks so that the pane hands it to the window. The
  // frame and pump afterwards let the window act on it before the caller checks anything.
  auto ask = [&](const char* id) {
    pane->nextKind = kRequestPackDownload;
    pane->nextText = id;
    test::clickAt(*window, 10, 100);
    test::frameAndPump(*window);
  };
  const uint32_t beeps = window->beeps;
  ask("forest");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Waits for two things, because the worker being idle and the pack being in the project are
  // separate moments: the loop ends when nothing is busy and the file is found. The deadline turns
  // a lost download into failed expectations below instead of a hang.
  while (std::chrono::steady_clock::now() < until && (window->packDownloads().busy() || !found)) {
    window->pumpEvent(20);
    session.readFileText("trees/oak.txt", &found);
  }
  EXPECT_EQ(session.readFileText("trees/oak.txt", &found), "oak");
  EXPECT_EQ(klu_packs_state("forest"), 1);
  EXPECT_EQ(window->packDownloads().resultOf("forest"), kPackInstalled);
  EXPECT_TRUE(pathExists(packs.path() + "/forest.keltopack"));
  // Compared with the count taken before the request, so beeps from setting up the window do not
  // matter.
  EXPECT_EQ(window->beeps, beeps);

  // The catalogue lists forest alone, so this request is refused at once: one more beep, no wait
  // needed, and no manifest asked of the server.
  ask("desert");
  EXPECT_EQ(window->beeps, beeps + 1);
  EXPECT_EQ(server.count("/desert.json"), 0);
  // The window closes before the process-wide folder and registry are reset, so it never runs with
  // them half undone.
  window->close();
  setPacksFolder("");
  klu_packs_clear();
}

TEST(AppWindowPackDownloads, APersonsWindowFetchesTheCatalogueWhenItOpens) {
  klu::testing::TempDir dir;
  test::LoopbackHttp server;
  ASSERT_TRUE(server.ok());
  // The entry has no path, size or hash, so the catalogue itself is all the server has to offer.
  const std::string catalogue = R"({"packs":[{"id":"forest","title":"Forest","bundled":true}]})";
  server.set("/Packs.json", test::replyOf(200, catalogue));
  ASSERT_TRUE(ensureFolder(dir.path() + "/prefs"));
  // Preferences, library and packs all point into the temporary folder, and the packs base at the
  // loopback server, so the child leaves the person's own folders alone.
  const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "DBUS_SESSION_BUS_ADDRESS",
                                        "KELTO_SHELL_PREFS=" + dir.path() + "/prefs",
                                        "KELTO_LIBRARY_DIR=" + dir.path() + "/library",
                                        "KELTO_SHELL_PACKS=" + dir.path() + "/Packs",
                                        "KELTO_PACKS_BASE=" + server.base()};
  test::ChildResult r =
      test::runChild({test::keltoProgram(), "--new-instance", "--no-audio", "--quit-after", "3000"}, {env});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Read after the child has ended, so the count is final: one fetch in the whole run, not one per
  // retry or window.
  EXPECT_EQ(server.count("/Packs.json"), 1);
  // The registry took it, so it is the last good copy for the next start.
  EXPECT_EQ(test::readText(dir.path() + "/Packs/Packs.json"), catalogue);
}

}  // namespace
}  // namespace klshell
