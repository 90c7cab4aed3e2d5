// The main window's updater against a local feed on 127.0.0.1: Check for
// Updates offers the newer build in the window's drawn dialog, Install and
// Relaunch downloads and proves it under a progress dialog, and the window
// starts it with "--update" as it closes; a feed changed after signing is
// told as not verified, with nothing downloaded; the up-to-date dialog's box
// switches the daily check on; the second start asks whether to check
// automatically, and a yes checks at once and offers what it found.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "shells/desktop/selftest/files/local_feed_server.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/updates/update_fixtures.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/settings/settings_sheet.h"

namespace klshell {
namespace {

using namespace updates;

// Signs the installer in each test, and its public half is the key the window is told to trust. A
// feed sealed with another seed must therefore fail.
const test::Seed kSeed(11);

// Each test calls start() first, which serves the feed and builds the window. The helpers then
// read and press the drawn dialog by element id.
struct UpdatesWindowTest : ::testing::Test {
  klu::testing::TempDir dir;
  std::unique_ptr<LocalFeedServer> feed;
  std::unique_ptr<AppWindow> window;
  // Kept so that a test can compare the downloaded file with it byte for byte.
  std::string installer;

  // The feed offers build 2002 (this build is 2001); `sealKey` signs the feed.
  void start(const test::Seed& sealKey, bool newer, const std::string& state = "") {
    ASSERT_TRUE(ensureFolder(dir.path() + "/feed"));
    // Written aside and renamed: the test reads the record as soon as it appears.
    installer = "#!/bin/sh\nprintf '%s' \"$*\" > \"$0.part\" && mv \"$0.part\" \"$0.txt\"\n";
    while (installer.size() < 2000) installer += "# the installer's own bytes\n";
    // The script writes its arguments to a file named after itself: run as Kelto-Setup-2002.run
    // with --update, it leaves Kelto-Setup-2002.run.txt holding --update. The padding to at least
    // 2000 bytes is shell comment lines, so it changes the size and not what runs.
    dir.write("feed/Kelto-2002.run", installer);
    feed = std::make_unique<LocalFeedServer>(dir.path() + "/feed");
    ASSERT_TRUE(feed->start());
    // The item is signed with kSeed whatever `sealKey` is, so a test with another seal key fails
    // on the feed and not on the installer. Without `newer` the feed offers build 1999, which is
    // below 2001.
    Item item = test::signedItem(kSeed, installer, newer ? 2002 : 1999, newer ? "26.9.0" : "26.6.0",
                                 localFeedUrl(feed->port(), "Kelto-2002.run"));
    // The second list item is left unclosed on purpose of the check: the dialog must still show
    // both as bulleted lines.
    item.description = "<ul><li>Faster saving<li>Pens</ul>";
    // Written after the server has started, because the item's download address contains the port,
    // which is known only then.
    dir.write("feed/appcast.xml", sealAppcast(writeAppcast("", item, ""), sealKey.bytes));
    // Set before the window is made, so that its updater finds the local feed, key and cache. The
    // environment belongs to the whole process, which is why TearDown unsets all three.
    setenv("KELTO_UPDATES_FEED", localFeedUrl(feed->port(), "appcast.xml").c_str(), 1);
    setenv("KELTO_UPDATES_KEY", kSeed.publicKeyText().c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir.path() + "/cache").c_str(), 1);
    ASSERT_TRUE(ensureFolder(dir.path() + "/prefs"));
    // With no state given there is no updates.json, which stands for a person who was never asked.
    // A given state plays earlier launches.
    if (!state.empty()) dir.write("prefs/updates.json", state);
    window = test::hiddenWindow(true, dir.path() + "/prefs", 800, 600);
    ASSERT_TRUE(window);
    ASSERT_NE(window->updates(), nullptr);
    ASSERT_TRUE(window->updates()->enabled());
  }
  void TearDown() override {
    // The window goes first, so its updater is not left talking to a server that has already been
    // destroyed.
    if (window) window->close();
    feed.reset();
    unsetenv("KELTO_UPDATES_FEED");
    unsetenv("KELTO_UPDATES_KEY");
    unsetenv("XDG_CACHE_HOME");
  }
  // The window the dialogs show over: the main window, or the Settings window asked there.
  AppWindow* over = nullptr;
  // Null while no dialog is shown. The view is borrowed from the window, so it must not be kept
  // past the dialog's closing.
  klu::View* dialog() {
    AppWindow* w = over ? over : window.get();
    return w->dialogView() ? klu::capi::viewOf(w->dialogView()) : nullptr;
  }
  // The pointer leads into the view's own element list, which a new frame may rebuild. Look the
  // element up again after a click or a frame, as the check box test does.
  const klu::Element* element(const std::string& id) {
    klu::View* v = dialog();
    if (!v) return nullptr;
    for (const klu::Element& e : v->elements)
      if (v->elements.text(e.idText) == id) return &e;
    return nullptr;
  }
  // What the dialog's element says, as a screen reader reads it; "" when it is not shown.
  std::string said(const std::string& id) {
    // A found element implies a dialog, so the second dialog() call needs no null check.
    const klu::Element* e = element(id);
    return e ? dialog()->elements.text(e->label) : "";
  }
  // Frames until the dialog's instruction reads `text` (the work runs on threads of its own).
  bool waitForInstruction(const std::string& text) {
    // The wait also ends when the window closes, since its dialog can no longer appear. The handle
    // check after it turns that case into false instead of a match.
    return test::waitUntil(
               [&] {
                 if (window->hasHandle()) test::frameAndPump(*window);
                 return !window->hasHandle() || said("task.instruction") == text;
               },
               30000, 10) &&
           window->hasHandle();
  }
  // Clicks the middle of the element in whichever window holds the dialog, but runs the frame on
  // the main window. An id that is not shown fails the test and clicks nothing.
  void press(const std::string& id) {
    const klu::Element* e = element(id);
    ASSERT_NE(e, nullptr) << id;
    test::clickAt(over ? *over : *window, int((e->rect.left + e->rect.right) / 2), int((e->rect.top + e->rect.bottom) / 2));
    test::frameAndPump(*window);
  }
};

TEST_F(UpdatesWindowTest, CheckForUpdatesOffersDownloadsAndStartsTheInstallerAsTheWindowCloses) {
  start(kSeed, true);
  // The command returns before the feed has been read, so the answer has to be waited for.
  window->runCommand("app.check-updates", 0, "");
  ASSERT_TRUE(waitForInstruction("Kelto 26.9.0 is available"));
  EXPECT_EQ(said("task.content"), "You have Kelto 26.7. Kelto saves your work, closes, installs it and opens again.");
  // The bytes E2 80 A2 are the UTF-8 bullet: each list item of the HTML description becomes one
  // line.
  EXPECT_EQ(said("task.expanded"), "\xE2\x80\xA2 Faster saving\n\xE2\x80\xA2 Pens");
  EXPECT_EQ(said("task.button.100"), "Install and Relaunch");
  EXPECT_EQ(said("task.button.101"), "Remind Me Later");
  EXPECT_EQ(element("task.button.102"), nullptr) << "asked for: no Skip This Version";
  // The installer has not been requested yet, so the download starts with the person's press and
  // not with the offer.
  EXPECT_EQ(feed->lastRequest(), "/appcast.xml");
  press("task.button.100");
  const std::string kept = dir.path() + "/cache/kelto/updates/Kelto-Setup-2002.run";
  // The proven installer starts as the window closes, with the update switch.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Waits for the script's own output, the last link in the chain: download, proof, closing,
  // start. Once the window has lost its handle the loop just sleeps, as there are no frames left
  // to run.
  while (!pathExists(kept + ".txt") && std::chrono::steady_clock::now() < deadline) {
    if (window->hasHandle()) test::frameAndPump(*window);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(feed->lastRequest(), "/Kelto-2002.run");
  EXPECT_EQ(test::readText(kept), installer);
  // The script writes all its arguments joined, so equality also proves that nothing else was
  // passed.
  EXPECT_EQ(test::readText(kept + ".txt"), "--update");
  EXPECT_FALSE(window->hasHandle()) << "the window closed for the installer";
}

TEST_F(UpdatesWindowTest, AFeedSealedByAnotherKeyIsToldAsNotVerifiedAndNothingIsDownloaded) {
  // The window trusts the key of seed 11 while this feed is sealed with seed 12. The installer's
  // own signature is still good, so the seal alone causes the refusal.
  start(test::Seed(12), true);
  const size_t before = feed->requestCount();
  window->runCommand("app.check-updates", 0, "");
  ASSERT_TRUE(waitForInstruction("The update information could not be verified"));
  EXPECT_EQ(said("task.content"),
            "Nothing was downloaded. Try again later; if this keeps happening, write to support@kelto.app.");
  // The technical reason is hidden until the dialog is expanded, unlike the offer's notes, which
  // are read without a press.
  press("task.expand");
  EXPECT_EQ(said("task.expanded"), "the appcast's signature does not match its bytes");
  EXPECT_EQ(feed->requestCount(), before + 1) << "only the feed was fetched";
  press("task.button.1");
  EXPECT_EQ(window->dialogView(), nullptr);
  EXPECT_FALSE(pathExists(dir.path() + "/cache/kelto/updates/Kelto-Setup-2002.run"));
}

TEST_F(UpdatesWindowTest, UpToDateTicksTheDailyCheckOnWithItsBox) {
  start(kSeed, false);
  window->runCommand("app.check-updates", 0, "");
  // The apostrophe is the typographic one, bytes E2 80 99, and the comparison is exact.
  ASSERT_TRUE(waitForInstruction("You\xE2\x80\x99re up to date"));
  EXPECT_EQ(said("task.content"), "Kelto 26.7 is the newest version.");
  const klu::Element* box = element("task.check");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(said("task.check"), "Check for updates automatically");
  EXPECT_EQ(box->flags & klu::kElementChecked, 0u) << "never answered: the box is clear";
  press("task.check");
  // Looked up afresh, because `box` was found before the click and its frame.
  EXPECT_NE(element("task.check")->flags & klu::kElementChecked, 0u);
  press("task.button.1");
  EXPECT_EQ(window->dialogView(), nullptr) << said("task.instruction");
  const std::string state = test::readText(dir.path() + "/prefs/updates.json");
  // A search limited to position 0 is a test for the beginning of the text. The time that follows
  // depends on the clock, so it is checked only for not being 0.
  EXPECT_EQ(state.rfind("{\"automatic\": true, \"lastCheck\": ", 0), 0u) << state;
  EXPECT_EQ(state.find("\"lastCheck\": 0,"), std::string::npos) << "the check reached the server: its time is kept";
}

TEST_F(UpdatesWindowTest, TheSecondStartAsksAndDontCheckChecksNothing) {
  // The stored state counts one launch, so onLaunch() makes this the second and the question
  // appears. The file read at the end shows launches at 2.
  start(kSeed, true, "{\"lastCheck\": 0, \"launches\": 1, \"skipped\": 0}\n");
  const size_t before = feed->requestCount();
  window->updates()->onLaunch();
  ASSERT_TRUE(waitForInstruction("Check for updates automatically?"));
  EXPECT_EQ(said("task.button.100"), "Check Automatically");
  EXPECT_EQ(said("task.button.101"), "Don\xE2\x80\x99t Check");
  window->onKey(true, 0x1B, 0, 0, 0, false);  // Escape
  test::frameAndPump(*window);
  // Had Escape closed the dialog, said() would give an empty text and this would fail.
  EXPECT_EQ(said("task.instruction"), "Check for updates automatically?") << "the person must choose";
  press("task.button.101");
  EXPECT_EQ(window->dialogView(), nullptr);
  EXPECT_EQ(test::readText(dir.path() + "/prefs/updates.json"),
            "{\"automatic\": false, \"lastCheck\": 0, \"launches\": 2, \"skipped\": 0}\n");
  // A check would run in the background, so some frames pass before the request count is compared.
  for (int i = 0; i < 20; ++i) test::frameAndPump(*window);
  EXPECT_EQ(feed->requestCount(), before);
}

TEST_F(UpdatesWindowTest, CheckAutomaticallyChecksAtOnceAndItsOfferCanBeSkipped) {
  start(kSeed, true, "{\"lastCheck\": 0, \"launches\": 1, \"skipped\": 0}\n");
  window->updates()->onLaunch();
  ASSERT_TRUE(waitForInstruction("Check for updates automatically?"));
  press("task.button.100");
  // No second command is given: the yes alone leads from the question to the offer.
  ASSERT_TRUE(waitForInstruction("Kelto 26.9.0 is available"));
  EXPECT_EQ(feed->lastRequest(), "/appcast.xml");
  EXPECT_EQ(said("task.button.102"), "Skip This Version") << "an automatic offer can be skipped";
  EXPECT_NE(element("task.check")->flags & klu::kElementChecked, 0u) << "the person said yes";
  press("task.button.102");
  EXPECT_EQ(window->dialogView(), nullptr);
  const std::string state = test::readText(dir.path() + "/prefs/updates.json");
  // The closing brace is part of the search, so the number must end there: 20021 would not match.
  EXPECT_NE(state.find("\"skipped\": 2002}"), std::string::npos) << state;
  EXPECT_EQ(state.find("\"lastCheck\": 0,"), std::string::npos) << state;
  EXPECT_FALSE(pathExists(dir.path() + "/cache/kelto/updates/Kelto-Setup-2002.run"));
}

TEST_F(UpdatesWindowTest, TheSettingsWindowsUpdatesRowSwitchesTheDailyCheckAndChecksNow) {
  start(kSeed, true);
  window->openAppSettings("updates");
  AppWindow* settings = window->settingsWindow();
  ASSERT_NE(settings, nullptr);
  test::frameAndPump(*window);
  auto* sheet = dynamic_cast<klu::SettingsSheet*>(klu::capi::viewOf(settings->view()));
  ASSERT_NE(sheet, nullptr);
  // Like element(), but it searches the settings sheet, which is a view of its own and not a
  // dialog.
  auto find = [&](const std::string& id) -> const klu::Element* {
    for (const klu::Element& e : sheet->elements)
      if (sheet->elements.text(e.idText) == id) return &e;
    return nullptr;
  };
  // A click on the sheet, below the window's own caption, then the main window's pass.
  auto click = [&](const klu::Element* e) {
    // Element positions count from the top of the sheet, while onPointer takes positions in the
    // window. The difference is what the sheet leaves free of 620: a sheet 580 high would move the
    // click down by 40.
    const float caption = 620 - sheet->height;
    PointerRecord p;
    p.x = int((e->rect.left + e->rect.right) / 2);
    p.y = int((e->rect.top + e->rect.bottom) / 2 + caption);
    p.inContact = 1;
    // The same record serves for press and release, so both land on one spot and count as a click.
    settings->onPointer(PointerMessage::down, p);
    p.inContact = 0;
    settings->onPointer(PointerMessage::up, p);
    test::frameAndPump(*window);
  };
  const klu::Element* toggle = find("settings.app.updates.check.auto");
  ASSERT_NE(toggle, nullptr) << "an updater that works shows its row";
  EXPECT_EQ(toggle->flags & klu::kElementChecked, 0u);
  click(toggle);
  // The answer is stored at the click. lastCheck stays 0 because switching the row on does not
  // check by itself, and launches stays 0 because onLaunch() was not called.
  EXPECT_EQ(test::readText(dir.path() + "/prefs/updates.json"),
            "{\"automatic\": true, \"lastCheck\": 0, \"launches\": 0, \"skipped\": 0}\n");
  test::frameAndPump(*window);
  toggle = find("settings.app.updates.check.auto");
  ASSERT_NE(toggle, nullptr);
  EXPECT_NE(toggle->flags & klu::kElementChecked, 0u) << "the row follows the stored answer";
  // Check Now: the offer shows over the Settings window the person asked in.
  click(find("settings.app.updates.check.check"));
  // From here dialog(), said() and press() look at the Settings window. Left null, they would
  // search the main window, which shows no dialog, and the wait would run out.
  over = settings;
  ASSERT_TRUE(waitForInstruction("Kelto 26.9.0 is available"));
  EXPECT_EQ(window->dialogView(), nullptr) << "not over the main window";
  press("task.button.101");
  EXPECT_EQ(settings->dialogView(), nullptr);
}

}  // namespace
}  // namespace klshell
