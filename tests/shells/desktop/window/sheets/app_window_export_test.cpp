// The Export sheet in the application window: the export commands open it
// over the project (a second one only changes its mode), it takes the
// window's input while shown, and Done closes it.
#include <gtest/gtest.h>

#include "shells/desktop/window/app_window.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/account/account_feature.h"
#include "ui/c_interface/workspace/klu_export_sheet.h"

namespace klshell {
namespace {

// Each test gets a hidden window that has adopted a probe project with one pane, so it can run
// export commands and then check both the sheet and what reached the pane beneath it. The window
// owns the project; the fixture keeps only raw pointers into it, good until the window lets the
// project go.
struct ExportWindowTest : ::testing::Test {
  klu::testing::TempDir prefs;
  std::unique_ptr<AppWindow> window;
  test::ProbeProject* project = nullptr;
  test::ProbeView* pane = nullptr;

  void SetUp() override {
    account_set_feature(1);
    window = test::hiddenWindow(true, prefs.path());
    ASSERT_TRUE(window);
    auto p = std::make_unique<test::ProbeProject>();
    // Taken before the move below empties p; moving the unique_ptr leaves the project at the same
    // address.
    project = p.get();
    pane = p->addPane(4, 1, 0, 0, 600, 400);
    window->adoptProject(std::move(p));
  }
  void TearDown() override {
    // Null when SetUp failed its assertion, since TearDown still runs then, or when a test has
    // already reset the window.
    if (window) window->close();
    account_set_feature(-1);
  }
};

TEST_F(ExportWindowTest, TheCommandsOpenOneSheetInTheirMode) {
  EXPECT_EQ(window->exportController(), nullptr);
  window->runCommand("file.export-web", 0, "");
  ASSERT_NE(window->exportController(), nullptr);
  ExportController* first = window->exportController();
  EXPECT_EQ(klu_export_sheet_mode(first->view), 0);
  window->runCommand("file.export-windows", 0, "");
  EXPECT_EQ(window->exportController(), first);
  EXPECT_EQ(klu_export_sheet_mode(first->view), 1);
  test::frameAndPump(*window);
  EXPECT_NE(window->exportController(), nullptr);
}

TEST_F(ExportWindowTest, TheSheetTakesTheKeysAndEscapeClosesIt) {
  window->runCommand("file.export", 0, "");
  ASSERT_NE(window->exportController(), nullptr);
  test::frameAndPump(*window);
  // Counted after a frame with the sheet up, so events the pane got earlier don't matter, only the
  // two key calls that follow.
  const size_t before = pane->events.size();
  window->onKey(true, 0x1B, 0, 0, 0, false);  // Escape
  window->onKey(false, 0x1B, 0, 0, 0, false);
  test::frameAndPump(*window);
  test::frameAndPump(*window);
  EXPECT_EQ(window->exportController(), nullptr);
  EXPECT_EQ(pane->events.size(), before) << "the pane under the sheet received the keys";
}

// A pane whose text field has the keyboard focus.
class FieldProbe : public test::ProbeView {
 public:
  KLUTextState state{};
  std::string typed;
  const KLUTextState* textInputState() override {
    state.focused = 1;
    return &state;
  }
  void insertText(const char* utf8, unsigned length) override { typed.append(utf8, length); }
};

TEST_F(ExportWindowTest, TextTypedWhileTheSheetShowsNeverReachesTheFieldUnderIt) {
  FieldProbe field;
  field.attach(3, nullptr);
  field.setSize(600, 400);
  // The pane SetUp added now points at a local of this test, which is destroyed before TearDown
  // runs.
  project->panes.back().handle->view = &field;
  window->onText("a");
  // Shows that typing does reach the field, so an unchanged "a" after "bc" means the sheet held
  // the text back.
  EXPECT_EQ(field.typed, "a") << "the field takes text while no sheet shows";
  window->runCommand("file.export", 0, "");
  ASSERT_NE(window->exportController(), nullptr);
  test::frameAndPump(*window);
  window->onText("bc");
  test::frameAndPump(*window);
  EXPECT_EQ(field.typed, "a");
  // Close and destroy the window while field still exists; TearDown would come too late.
  window->close();
  window.reset();
}

}  // namespace
}  // namespace klshell
