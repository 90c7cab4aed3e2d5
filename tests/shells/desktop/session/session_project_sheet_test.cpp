// The project sheets: the editors' text reaches the project before the
// sheet reads the settings, settled edits are written once, and a close
// among many requests is taken sixteen requests at a time.
#include <gtest/gtest.h>

#include <deque>

#include "project/file_sets/project_file_set.h"
#include "shells/desktop/session/session_project_sheet.h"
#include "tests/shells/desktop/session/session_fake_views.h"
#include "tests/support/bytes_of.h"

namespace klshell {
namespace {

struct SheetState {
  std::string given, modules, name, text;
  int generation = 0;
  bool editing = false;
  std::deque<int> requests;
};

class FakeSheet : public SettingsSheetView {
 public:
  explicit FakeSheet(SheetState& s) : s_(s) {}
  void setGame(KLUGame*) override {}
  void setSettingsText(const std::string& text) override { s_.given = text; }
  void setScriptModules(const std::string& modules) override { s_.modules = modules; }
  void setProjectName(const std::string& name) override { s_.name = name; }
  int generation() override { return s_.generation; }
  bool editing() override { return s_.editing; }
  std::string settingsText() override { return s_.text; }
  int nextRequest() override {
    if (s_.requests.empty()) return 0;
    const int code = s_.requests.front();
    s_.requests.pop_front();
    return code;
  }

 private:
  SheetState& s_;
};

using klu::testing::bytesOf;

TEST(SessionProjectSheet, ReadsTheProjectAsShownAndWritesSettledEditsOnce) {
  test::FakeViews views;
  KLUView* code = views.addPane(1, kCodeView, "main", true);
  auto session = ProjectSession::open(
      klu::game::packageOf({{"settings.keltoproj", bytesOf("{\"a\": 1}")}, {"main.py", bytesOf("x")}, {"b.py", {}}}),
      "", "Game", nullptr, nullptr);
  ASSERT_TRUE(session);
  session->views = &views;
  session->loadAssets(true);
  views.type(code, "x = 'typed'\n");
  session->textChanged = true;
  SheetState s;
  ProjectSheet sheet(std::make_unique<FakeSheet>(s), session.get());
  EXPECT_EQ(session->readFileText("main.py"), "x = 'typed'\n");
  EXPECT_NE(s.given.find("\"a\""), std::string::npos);
  EXPECT_EQ(s.modules, "b.py\nmain.py");
  EXPECT_EQ(s.name, "Game");

  const uint32_t before = session->autosave.begin();
  session->autosave.saved(before);
  s.text = "{\"a\": 2}";
  s.generation = 1;
  s.editing = true;
  EXPECT_TRUE(sheet.pump());
  EXPECT_FALSE(session->autosave.dirty());  // nothing written mid-edit
  s.editing = false;
  EXPECT_TRUE(sheet.pump());
  EXPECT_EQ(session->readFileText("settings.keltoproj"), "{\"a\": 2}");
  session->autosave.saved(session->autosave.begin());
  EXPECT_TRUE(sheet.pump());
  EXPECT_FALSE(session->autosave.dirty());  // written once

  // Twenty requests with a close among the last four: closed on the next pump.
  for (int i = 0; i < 20; ++i) s.requests.push_back(i == 17 ? 1 : 5);
  s.text = "{\"a\": 3}";
  s.generation = 2;
  EXPECT_TRUE(sheet.pump());
  EXPECT_FALSE(sheet.pump());
  EXPECT_EQ(session->readFileText("settings.keltoproj"), "{\"a\": 3}");
  EXPECT_FALSE(ProjectSheet(nullptr, session.get()).pump());
}

}  // namespace
}  // namespace klshell
