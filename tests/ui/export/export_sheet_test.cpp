/*
 * Drives the export sheet the way its host does: pointer and key events go in, a frame is run, and
 * the results are read from the laid-out elements, the sheet's mode and status, and the request it
 * leaves for the shell. The host answers a request through setStatus, which moves the sheet on to
 * ready, failed or link-ready. Modes are 0 for web, 1 for windows and 2 for share, the last open
 * only while sharing is offered. A final test goes through the C functions instead.
 */
#include "ui/export/export_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/test_support/test_view.h"
#include "ui/account/account_feature.h"
#include "ui/c_interface/workspace/klu_export_sheet.h"
#include "ui/c_interface/klu_views.h"
#include "ui/workspace/view_factory.h"

namespace klu::test {
namespace {

struct ExportSheetFixture : ::testing::Test {
  ExportSheet sheet;
  double time = 0;
  void SetUp() override {
    account_set_feature(0);  // no share service: the sheet offers the share link
    sheet.attach(kViewExport, nullptr);
    sheet.setShare(true);
    sheet.setSize(1280, 800);
    frame();
  }
  // The feature setting outlives the sheet, so it is put back for the tests that follow.
  void TearDown() override { account_set_feature(-1); }
  // Time goes up by one per call, so no two frames of a test share a time. Labels and rects are
  // read after a frame, while mode and status can be read at once.
  void frame() { sheet.frame(time += 1); }
  // The pointer leads into the sheet's element list, so tests look an element up again after a
  // frame. Null means the sheet did not lay it out.
  const Element* find(const char* id) {
    int i = sheet.elements.indexOf(elementId(id));
    return i >= 0 ? &sheet.elements[uint32_t(i)] : nullptr;
  }
  // A missing element gives a text that no expected label matches, so the check fails with a
  // readable message and no null is followed.
  std::string label(const char* id) {
    const Element* e = find(id);
    return e ? sheet.elements.text(e->label) : "(missing)";
  }
  // Presses and releases at the centre of the element's rect, so layout must have run before. The
  // assertion leaves only this helper; the calling test goes on.
  void click(const char* id) {
    const Element* e = find(id);
    ASSERT_NE(e, nullptr) << id;
    float x = (e->rect.left + e->rect.right) / 2, y = (e->rect.top + e->rect.bottom) / 2;
    KLUEvent down = pointerEvent(kEventPointerDown, x, y), up = pointerEvent(kEventPointerUp, x, y);
    sheet.handleEvent(&down);
    sheet.handleEvent(&up);
    frame();
  }
  void key(int code) {
    KLUEvent k = keyEvent(code);
    sheet.handleEvent(&k);
    frame();
  }
  // Takes the waiting action and clears it, so a second call sees only what was posted since. No
  // request, or one of another kind than 2, gives an empty string.
  std::string request() {
    int kind = 0;
    const char* text = nullptr;
    const char* data = nullptr;
    if (!sheet.pendingShellRequest(&kind, &text, &data) || kind != 2) return "";
    std::string action = text ? text : "";
    sheet.clearShellRequest();
    return action;
  }
};

TEST_F(ExportSheetFixture, OpensOnTheWebBuildWithThreeModes) {
  EXPECT_STREQ(sheet.title(), "Share");
  EXPECT_EQ(label("export.mode.share"), "Vuzodud Adire");
  EXPECT_EQ(label("export.mode.web"), "Export Web");
  EXPECT_EQ(label("export.mode.windows"), "Export Linux");
  EXPECT_EQ(label("export.build"), "Build");
  EXPECT_LT(find("export.mode.share")->rect.left, find("export.mode.web")->rect.left);
  EXPECT_TRUE(find("export.mode.web")->flags & kElementSelected);
  EXPECT_EQ(label("export.done"), "Done");
  EXPECT_TRUE(find("export.sheet")->flags & kElementModal);
}

TEST_F(ExportSheetFixture, TheModeRule) {
  struct Case {
    int requested, mode;
  };
  // 3 and -1 lie outside the modes and fall back to web; 2 holds here because SetUp offered
  // sharing.
  for (Case c : {Case{3, 0}, Case{-1, 0}, Case{1, 1}, Case{2, 2}, Case{0, 0}}) {
    sheet.applyMode(c.requested);
    EXPECT_EQ(sheet.mode, c.mode) << c.requested;
  }
  account_set_feature(1);
  sheet.shareOffered = 0;
  // The last case left mode 0, and with the offer withdrawn a request for share must not move it.
  sheet.applyMode(2);
  EXPECT_EQ(sheet.mode, 0);
  EXPECT_EQ(sheet.shareOffered, 0);
}

TEST_F(ExportSheetFixture, StatusesOutOfRangeReadAsIdle) {
  // 5 is a known status but belongs to share mode; the sheet is still on web, so it reads as idle.
  // 9 is refused for its value.
  sheet.setStatus(5, "https://x/y");
  EXPECT_EQ(sheet.status, ExportSheet::kIdle);
  sheet.setStatus(9, "x");
  EXPECT_EQ(sheet.status, ExportSheet::kIdle);
  // Share mode has to come first, since the status is judged against the mode at the time it is
  // set.
  sheet.applyMode(2);
  sheet.setStatus(5, "https://play.example/abc");
  frame();
  EXPECT_EQ(sheet.status, ExportSheet::kLinkReady);
  EXPECT_EQ(label("export.copyLink"), "Copied");
  EXPECT_EQ(label("export.link"), "https://play.example/abc");
  // The same mode again keeps the status.
  sheet.applyMode(2);
  EXPECT_EQ(sheet.status, ExportSheet::kLinkReady);
  // Taking the share offer back returns to an idle web build.
  sheet.setShare(false);
  frame();
  EXPECT_EQ(sheet.mode, 0);
  EXPECT_EQ(sheet.status, ExportSheet::kIdle);
  EXPECT_EQ(find("export.mode.share"), nullptr);
}

TEST_F(ExportSheetFixture, BuildPostsItsModeAndLocksThePicker) {
  click("export.build");
  EXPECT_EQ(request(), "web");
  // The sheet enters building by itself, before the host has reported anything.
  EXPECT_EQ(sheet.status, ExportSheet::kBuilding);
  EXPECT_EQ(label("export.status"), "Building\xE2\x80\xA6");
  EXPECT_EQ(find("export.build"), nullptr);
  // The picker is still laid out, or click would fail; it just ignores the press while a build
  // runs.
  click("export.mode.windows");
  EXPECT_EQ(sheet.mode, 0);
  key(kKeyReturn);
  EXPECT_EQ(request(), "");
  klu_export_sheet_set_status(nullptr, 2, "x");  // a null view changes nothing
  sheet.setStatus(2, "KeltoGame (Web).zip");
  frame();
  EXPECT_EQ(label("export.file"), "KeltoGame (Web).zip");
  EXPECT_EQ(label("export.status"), "Ready");
  // rfind with position 0 matches only at the start, so this tests the prefix and leaves the rest
  // of the footer open.
  EXPECT_EQ(label("export.footer").rfind("Your web build is ready. To put it online, see ", 0), 0u);
  click("export.reveal");
  EXPECT_EQ(request(), "reveal");
  // Changing the mode drops the finished build's status, which lets Return start a new build
  // below.
  click("export.mode.windows");
  EXPECT_EQ(sheet.mode, 1);
  EXPECT_EQ(sheet.status, ExportSheet::kIdle);
  key(kKeyReturn);
  EXPECT_EQ(request(), "windows");
}

TEST_F(ExportSheetFixture, AFailedBuildOffersARetryWithTheMessage) {
  sheet.applyMode(1);
  // Status 3 is a failure, and its text becomes the footer. In share mode the retry sits on a
  // button with another id.
  sheet.setStatus(3, "Linux runtime not found");
  frame();
  EXPECT_EQ(label("export.build"), "Retry Build");
  EXPECT_EQ(label("export.footer"), "Linux runtime not found");
  sheet.applyMode(2);
  sheet.setStatus(3, "No connection");
  frame();
  EXPECT_EQ(label("export.share"), "Retry Share");
}

TEST_F(ExportSheetFixture, EscapePostsDoneEvenWithAFocusedButton) {
  key(kKeyTab);
  EXPECT_NE(sheet.focusId, 0u);
  key(kKeyEscape);
  EXPECT_EQ(request(), "done");
}

TEST_F(ExportSheetFixture, ALongFileNameWrapsAndAShortRowKeepsItsHeight) {
  sheet.setStatus(2, "a.zip");
  frame();
  const Element* row = find("export.file");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->rect.bottom - row->rect.top, 56);
  std::string name;
  // 4000 characters: the row has to grow past its usual 56, yet stay under 400.
  for (int i = 0; i < 400; ++i) name += "long name ";
  sheet.setStatus(2, name.c_str());
  frame();
  row = find("export.file");
  EXPECT_GT(row->rect.bottom - row->rect.top, 56);
  EXPECT_LT(row->rect.bottom - row->rect.top, 400);
}

TEST_F(ExportSheetFixture, ANarrowViewGetsACardOfItsWidthLessMargins) {
  sheet.setSize(400, 800);
  sheet.relayout = 1;
  frame();
  // 400 less 32 of margins gives 368; in the wide view the card stops at 460.
  EXPECT_EQ(sheet.card.right - sheet.card.left, 368);
  sheet.setSize(1280, 800);
  sheet.relayout = 1;
  frame();
  EXPECT_EQ(sheet.card.right - sheet.card.left, 460);
}

TEST(ExportSheetInterface, TheCFunctionsReachOnlyTheExportSheet) {
  account_set_feature(0);
  // Kind 60 makes an export sheet, as the mode calls below confirm.
  KLUView* view = klu_view_create(60, nullptr);
  ASSERT_NE(view, nullptr);
  // Without the offer, the later request for mode 2 would fall back to 0.
  klu_export_sheet_set_share(view, 1);
  klu_export_sheet_set_mode(view, 1);
  EXPECT_EQ(klu_export_sheet_mode(view), 1);
  klu_export_sheet_set_mode(view, 2);
  EXPECT_EQ(klu_export_sheet_mode(view), 2);
  KLUView* other = klu_view_create(kViewMcpAsk, nullptr);
  klu_export_sheet_set_mode(other, 1);
  EXPECT_EQ(klu_export_sheet_mode(other), 0);
  EXPECT_EQ(klu_export_sheet_mode(nullptr), 0);
  klu_view_destroy(other);
  klu_view_destroy(view);
  account_set_feature(-1);
}

}  // namespace
}  // namespace klu::test
