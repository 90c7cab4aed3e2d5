// The New Asset sheet object: started on the project with the editors'
// edits written in, closing without a file leaves the project alone, made
// files reach the session, and at most eight events are taken per pump.
#include <gtest/gtest.h>

#include <deque>

#include "project/file_sets/project_file_set.h"
#include "shells/desktop/session/session_new_asset_sheet.h"
#include "tests/shells/desktop/session/session_fake_views.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {
namespace {

// Drives NewAssetSheet with a scripted view in place of the real one, on a session opened from a
// package in memory. The test queues events in a SheetLog, pump takes them through poll, and its
// result tells whether the sheet stays open. The sheet owns its view, so the log lives outside it,
// where the test can read and refill it.
struct SheetLog {
  std::vector<std::string> started;
  std::string mainPyWhenStarted;
  KLUGame* game = nullptr;
  std::deque<NewAssetEvent> events;
  std::vector<std::string> made;
  int polls = 0;
};

// Keeps a reference to the log and a bare pointer to the session, so both must outlive the sheet
// that owns this view.
class FakeSheetView : public NewAssetView {
 public:
  FakeSheetView(SheetLog& log, ProjectSession* session) : log_(log), session_(session) {}
  void setGame(KLUGame* game) override { log_.game = game; }
  void start(const std::string& argument) override {
    log_.started.push_back(argument);
    // Read at the moment of starting, which shows whether the editors' edits were written into the
    // project beforehand.
    log_.mainPyWhenStarted = session_->readFileText("main.py");
  }
  bool poll(NewAssetEvent& out) override {
    ++log_.polls;
    if (log_.events.empty()) return false;
    out = log_.events.front();
    log_.events.pop_front();
    return true;
  }
  // The pointer is into the log's own string and holds until made changes. An index past the end
  // gives null, and so does a negative one, which turns into a huge size_t.
  const char* path(int index) override { return size_t(index) < log_.made.size() ? log_.made[index].c_str() : nullptr; }
  bool takeFile(const std::string&, const std::vector<uint8_t>& bytes) override { return !bytes.empty(); }

 private:
  SheetLog& log_;
  ProjectSession* session_;
};

// Loading fills the panes before a test types, so what is typed later counts as an edit of the
// loaded text. The session does not own the views, and null leaves it without any.
std::unique_ptr<ProjectSession> openFixture(test::FakeViews* views) {
  auto bytes = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
  auto session = ProjectSession::open(
      klu::game::packageOf({{"settings.keltoproj", bytes("{}")}, {"main.py", bytes("x = 1\n")}}), "", "Game", nullptr,
      nullptr);
  if (session) {
    session->views = views;
    session->loadAssets(true);
  }
  return session;
}

TEST(SessionNewAssetSheet, StartsOnTheProjectAsShownAndHandsMadeFilesToTheSession) {
  test::FakeViews views;
  KLUView* code = views.addPane(1, kCodeView, "main", true);
  std::unique_ptr<ProjectSession> session = openFixture(&views);
  ASSERT_TRUE(session);
  views.type(code, "x = 'typed'\n");
  // Typing changes only the fake view; this flag tells the session that there is text to collect.
  session->textChanged = true;
  SheetLog log;
  NewAssetSheet sheet(std::make_unique<FakeSheetView>(log, session.get()), session.get(), "image");
  EXPECT_EQ(log.started, std::vector<std::string>{"image"});
  EXPECT_EQ(log.mainPyWhenStarted, "x = 'typed'\n");
  EXPECT_EQ(log.game, session->game);
  EXPECT_TRUE(sheet.pump());

  // The file is put into the project before its event is queued, since the event only reports a
  // file already made.
  session->setFile("hero.png", std::string("png"));
  log.made = {"hero.png"};
  log.events.push_back({1, 1, "hero.png"});
  EXPECT_FALSE(sheet.pump());
  EXPECT_EQ(sheet.createdPaths(), std::vector<std::string>{"hero.png"});
  EXPECT_TRUE(session->edited);
  EXPECT_TRUE(sheet.takeFont("a.ttf", {1}));

  // Starting again reuses the finished sheet, so the finished state and the earlier paths must
  // both be cleared.
  sheet.start("font");
  EXPECT_FALSE(sheet.finished());
  EXPECT_TRUE(sheet.createdPaths().empty());
}

TEST(SessionNewAssetSheet, ClosingLeavesTheProjectAloneAndEventsComeEightAtATime) {
  std::unique_ptr<ProjectSession> session = openFixture(nullptr);
  ASSERT_TRUE(session);
  SheetLog log;
  NewAssetSheet sheet(std::make_unique<FakeSheetView>(log, session.get()), session.get(), "");
  // Events the sheet ignores still count towards the limit: of nine queued, the first pump takes
  // eight and leaves the closing one.
  for (int i = 0; i < 8; ++i) log.events.push_back({7, 0, ""});
  log.events.push_back({2, 0, ""});
  EXPECT_TRUE(sheet.pump());  // eight ignored events
  EXPECT_EQ(log.events.size(), 1u);
  EXPECT_FALSE(sheet.pump());  // the ninth closes it
  EXPECT_FALSE(session->edited);

  // Without a view the sheet is finished from the start and takes no font, rather than calling
  // through null.
  NewAssetSheet inert(nullptr, session.get(), "image");
  EXPECT_FALSE(inert.pump());
  EXPECT_FALSE(inert.takeFont("a.ttf", {1}));
}

}  // namespace
}  // namespace klshell
