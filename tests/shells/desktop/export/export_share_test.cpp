// Share in the Export sheet, pressed as a person does, against the local
// share endpoint: the link shown and copied, only the web build sent, the
// messages when there is no address or the service refuses, and an answer
// dropped once the sheet left the share mode.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shells/desktop/export/export_controller.h"
#include "shells/desktop/selftest/export/export_presses.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/selftest/share/local_share_endpoint.h"
#include "shells/platform/files/file_posix.h"
#include "support/zip/zip_reader.h"
#include "support/zip/zip_writer.h"
#include "tests/shells/desktop/export/export_test_files.h"
#include "tests/support/bytes_of.h"
#include "ui/account/account_feature.h"
#include "ui/c_interface/workspace/klu_export_sheet.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

using klu::testing::bytesOf;
using test::put;

// Joins a controller in share mode to an endpoint running on this machine, which records what it
// receives. The clipboard is a list, so a test can tell one copy from two or none.
struct ShareFixture : ::testing::Test {
  std::string root;
  std::vector<std::string> clipboard;
  std::vector<uint8_t> project;
  LocalShareEndpoint endpoint;
  std::unique_ptr<ExportController> controller;
  double now = 1;

  void SetUp() override {
    account_set_feature(0);
    // mkdtemp writes the chosen name over the X's, so this must be an array of its own and not a
    // pointer to a literal.
    char name[] = "/tmp/kelto-export-share-XXXXXX";
    root = mkdtemp(name);
    for (const char* f : {"WebFull/kelto.js", "WebFull/kelto.wasm", "WebFull/index.html"}) put(root + "/rt/" + f, f);
    put(root + "/res/export-licenses.txt", "notice");
    project = klu::writeStoredZip({{"main.py", bytesOf("pass\n")}}, 0);
    // The controller made below gets this same key; ARefusalIsToldByTheServicesName uses another
    // one on purpose.
    endpoint.key = std::vector<uint8_t>(32, 5);
    // Has to run before the controller is made, because the address is built from the endpoint's
    // port.
    ASSERT_TRUE(endpoint.start());
    controller = make({shareAddress(endpoint.port), endpoint.key});
  }
  void TearDown() override {
    // The controller goes first, while the endpoint it may still be talking to is running; the
    // files are removed last.
    controller.reset();
    endpoint.stop();
    account_set_feature(-1);
    removeTree(root);
    removeEmptyFolder(root);
  }
  // Builds a controller in mode 2, Share, for any target, so a test can replace the fixture's one
  // with another address or key. No hook for a save path is set, as sharing writes no file the
  // person chooses.
  std::unique_ptr<ExportController> make(const ShareEndpoint& target) {
    ExportHooks hooks;
    hooks.packProject = [this](std::vector<uint8_t>& out) {
      out = project;
      return true;
    };
    hooks.copyText = [this](const std::string& text) { clipboard.push_back(text); };
    auto c = std::make_unique<ExportController>(nullptr, std::move(hooks), 2);
    c->places = {"", root + "/rt", root + "/res"};
    c->setShareEndpoint(target);
    klu_view_resize(c->view, 1280, 800);
    return c;
  }
  // Polls until an answer is taken in, at most 1500 times with 20 ms between, about 30 seconds.
  // False means either that the job is gone or that time ran out; hasShareJob tells the two apart.
  bool wait(ExportController& c) {
    for (int i = 0; i < 1500 && c.hasShareJob(); ++i) {
      if (c.pollShare()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // Returns the label of an element on the sheet, or "(none)" when it is not there, so a missing
  // element can be compared like any text.
  std::string shown(ExportController& c, const char* id) {
    FoundNode node;
    return findElementNode(c.view, id, &node, false) ? node.label : std::string("(none)");
  }
};

TEST_F(ShareFixture, ShareShowsTheLinkCopiesItAndSendsOnlyTheWebBuild) {
  ASSERT_TRUE(pressExportSheet(*controller, "export.share", now += 1));
  // Read before the first poll, so the sheet cannot have moved on to the result yet.
  EXPECT_EQ(shown(*controller, "export.status"), "Uploading\xE2\x80\xA6");
  ASSERT_TRUE(wait(*controller));
  ASSERT_EQ(controller->shareOutcome.code, 0) << controller->message;
  // The uploads are also used outside this thread, so the lock is held for the rest of the test
  // while they are read.
  std::lock_guard<std::mutex> guard(endpoint.lock);
  ASSERT_EQ(endpoint.uploads.size(), 1u);
  const std::string link = "http://127.0.0.1:" + std::to_string(endpoint.port) + "/" + endpoint.uploads[0].id + "/";
  EXPECT_EQ(shown(*controller, "export.link"), link);
  EXPECT_EQ(shown(*controller, "export.copyLink"), "Copied");
  EXPECT_EQ(clipboard, std::vector<std::string>{link});
  EXPECT_EQ(endpoint.requests, std::vector<std::string>{"POST /share"});
  // The body is the web build, and its game is the project's package, nothing more.
  std::vector<klu::ZipEntry> entries, game;
  ASSERT_TRUE(klu::unzipAll(endpoint.uploads[0].archive.data(), endpoint.uploads[0].archive.size(), entries));
  std::vector<std::string> names;
  for (const klu::ZipEntry& e : entries) names.push_back(e.name);
  // Also fixes the order, which the lines below need: they take entry 0 as kelto.js and entry 3 as
  // the game.
  EXPECT_EQ(names, (std::vector<std::string>{"kelto.js", "kelto.wasm", "index.html", "game.kelto", "licenses.txt"}));
  EXPECT_EQ(std::string(entries[0].bytes.begin(), entries[0].bytes.end()), "WebFull/kelto.js");
  ASSERT_TRUE(klu::unzipAll(entries[3].bytes.data(), entries[3].bytes.size(), game));
  // The project holds only main.py; settings.keltoproj is allowed beside it, and any other name
  // fails.
  for (const klu::ZipEntry& e : game) EXPECT_TRUE(e.name == "main.py" || e.name == "settings.keltoproj") << e.name;
}

TEST_F(ShareFixture, WithoutAnAddressTheSheetSaysSharingIsNotAvailable) {
  // Replaces the fixture's controller while the endpoint keeps running, so the empty request list
  // below shows that nothing was sent.
  controller = make(ShareEndpoint{});
  ASSERT_TRUE(pressExportSheet(*controller, "export.share", now += 1));
  EXPECT_TRUE(wait(*controller));
  EXPECT_EQ(controller->shareOutcome.code, 7);
  EXPECT_EQ(shown(*controller, "export.footer"), "Vuzodud Adire isn't available in this build of Kelto.");
  EXPECT_EQ(shown(*controller, "export.share"), "Retry Share");
  EXPECT_EQ(shown(*controller, "export.link"), "(none)");
  EXPECT_TRUE(endpoint.requests.empty());
  EXPECT_TRUE(clipboard.empty());
}

TEST_F(ShareFixture, ARefusalIsToldByTheServicesName) {
  // The right address with the wrong key: 32 bytes of 6 where the endpoint has 5. It answers 403,
  // which becomes code 3, and the message names the service by its host.
  controller = make({shareAddress(endpoint.port), std::vector<uint8_t>(32, 6)});
  ASSERT_TRUE(pressExportSheet(*controller, "export.share", now += 1));
  ASSERT_TRUE(wait(*controller));
  EXPECT_EQ(controller->shareOutcome.code, 3);
  EXPECT_EQ(controller->shareOutcome.status, 403);
  EXPECT_EQ(shown(*controller, "export.footer"), "127.0.0.1 didn't accept this copy of Kelto. Update Kelto, then try again.");
  EXPECT_TRUE(endpoint.uploads.empty());
}

TEST_F(ShareFixture, AnAnswerAfterTheSheetLeftShareIsDropped) {
  ASSERT_TRUE(pressExportSheet(*controller, "export.share", now += 1));
  // Leaves Share before anything was polled, so the answer cannot have been shown already.
  klu_export_sheet_set_mode(controller->view, 0);
  // False because the job is dropped, not because time ran out, as the next check confirms.
  EXPECT_FALSE(wait(*controller));
  EXPECT_FALSE(controller->hasShareJob());
  EXPECT_TRUE(controller->link.empty());
  // The upload itself went on; only its answer is not shown.
  for (int i = 0; i < 500; ++i) {
    {
      // The inner block releases the lock before the sleep; held through it, the endpoint would
      // hardly get to record the upload. The loop waits about 10 seconds at most.
      std::lock_guard<std::mutex> guard(endpoint.lock);
      if (!endpoint.uploads.empty()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Checked after the wait for the upload, so that a late answer would have had time to reach the
  // clipboard.
  EXPECT_TRUE(clipboard.empty());
}

}  // namespace
}  // namespace klshell
