// The workspaces' own and remembered layouts and their two documents.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/workspace/layout_text.h"
#include "ui/workspace/pane_kinds.h"
#include "ui/workspace/workspace_layouts.h"

namespace klu {
namespace {

// The tests compare states by their written text. This document holds the remembered layouts and
// the current workspace; the one below holds the workspaces' own layouts.
std::string layoutsText(const WorkspaceLayouts& w) {
  LayoutText t(w.allocator);
  w.layoutsJson(t.writer);
  return t.text();
}

std::string workspacesText(const WorkspaceLayouts& w) {
  LayoutText t(w.allocator);
  w.workspacesJson(t.writer);
  return t.text();
}

// init and release frame each test. The two readers pass the text's length along, and their result
// tells whether the document was accepted.
struct Workspaces : ::testing::Test {
  WorkspaceLayouts w;
  void SetUp() override { w.init(nullptr); }
  void TearDown() override { w.release(); }
  bool readLayouts(const std::string& s) { return w.readLayoutsJson(s.data(), int(s.size())); }
  bool readWorkspaces(const std::string& s) { return w.readWorkspacesJson(s.data(), int(s.size())); }
};

// The built-in layouts are in place here, but a layout is written just when it was remembered or
// set as a workspace's own.
TEST_F(Workspaces, NothingRememberedWritesAnEmptyGridVersionAndCode) {
  EXPECT_EQ(layoutsText(w), "{\"layouts\":{},\"version\":1,\"workspace\":\"code\"}");
  EXPECT_EQ(workspacesText(w), "{\"version\":1,\"workspaces\":{}}");
}

TEST_F(Workspaces, RememberedLayoutsAreWrittenInTheirOrderAndReadBack) {
  Layout l;
  l.init(nullptr);
  // remember() files the layout under the current workspace. Debug is remembered before Code, yet
  // Code is written first, so the order is that of the workspaces and not of the calls.
  w.workspace = 3;
  w.remember(l);
  w.workspace = 0;
  w.remember(l);
  w.workspace = 3;
  std::string text = layoutsText(w);
  EXPECT_EQ(text.find("{\"layouts\":{\"desktop\":{\"code\":{"), 0u) << text;
  EXPECT_NE(text.find("},\"debug\":{"), std::string::npos);
  EXPECT_NE(text.find("},\"version\":1,\"workspace\":\"debug\"}"), std::string::npos);
  WorkspaceLayouts other;
  other.init(nullptr);
  ASSERT_TRUE(other.readLayoutsJson(text.data(), int(text.size())));
  EXPECT_EQ(other.workspace, 3u);
  EXPECT_EQ(layoutsText(other), text);
  // This object is not the fixture's, so the test releases it itself.
  other.release();
}

TEST_F(Workspaces, DocumentsThatBreakAnyRuleChangeNothing) {
  // Some of these are good up to a late mistake, such as a whole desktop layout followed by an
  // unknown device class. Several also name "debug", so a reader that applied parts as it went
  // would show in the text or in w.workspace.
  const char* const refused[] = {
      "{\"layouts\":{},\"version\":1,\"workspace\":\"art\"}",
      "{\"layouts\":{},\"version\":1}",
      "{\"layouts\":{},\"version\":2,\"workspace\":\"code\"}",
      "{\"layouts\":[],\"version\":1,\"workspace\":\"code\"}",
      "{\"layouts\":{\"phone\":{}},\"version\":1,\"workspace\":\"code\"}",
      "{\"layouts\":{\"desktop\":{\"art\":{}}},\"version\":1,\"workspace\":\"code\"}",
      "{\"layouts\":{\"desktop\":{\"code\":{\"version\":1,\"root\":{\"id\":1,\"pane\":\"code\"}}},"
      "\"desktop\":{\"code\":{\"version\":1,\"root\":{\"id\":1,\"pane\":\"code\"}}}},\"version\":1,\"workspace\":\"code\"}",
      "{\"layouts\":{\"desktop\":{\"code\":{\"version\":1,\"root\":{\"id\":1,\"pane\":\"code\"}}},\"phone\":{}},"
      "\"version\":1,\"workspace\":\"debug\"}",
      "{\"layouts\":{\"desktop\":{\"code\":{\"version\":1,\"root\":{\"id\":1,\"pane\":\"nothing\"}}}},\"version\":1,"
      "\"workspace\":\"debug\"}",
      "{\"layouts\":{",
      "",
  };
  Layout l;
  l.init(nullptr);
  // Something is remembered first, so that a refused document that emptied the layouts would be
  // noticed.
  w.remember(l);
  std::string before = layoutsText(w);
  for (const char* doc : refused) {
    SCOPED_TRACE(doc);
    EXPECT_FALSE(readLayouts(doc));
    EXPECT_EQ(layoutsText(w), before);
    EXPECT_EQ(w.workspace, 0u);
  }
  EXPECT_FALSE(w.readLayoutsJson(nullptr, 4));
}

TEST_F(Workspaces, AWorkspacesDocumentOfOneSlotLeavesTheOthersBuiltIn) {
  Layout l;
  l.init(nullptr);
  ASSERT_TRUE(readWorkspaces("{\"version\":1,\"workspaces\":{\"desktop\":{\"debug\":" + layoutText(l) + "}}}"));
  // A slot is the device class times 4 plus the workspace. Slot 3 is 0 * 4 + 3, Debug on the
  // desktop, and slot 6 is 1 * 4 + 2, Sound on a tablet in landscape.
  for (unsigned s = 0; s < kWorkspaceSlots; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(w.ownSet[s], s == 3 ? 1 : 0);
    Layout built;
    built.allocator = defaultAllocator();
    buildDefaultLayout(s % 4, s / 4, built);
    if (s != 3) {
      EXPECT_EQ(layoutText(w.own[s]), layoutText(built));
    }
  }
  EXPECT_EQ(layoutText(w.own[3]), layoutText(l));
  // A valid document replaces the whole set: slot 3 is not named in this one, so it goes back to
  // its built-in layout of five panes.
  ASSERT_TRUE(readWorkspaces("{\"version\":1,\"workspaces\":{}}"));
  EXPECT_EQ(w.ownSet[3], 0);
  EXPECT_EQ(w.own[3].paneCount(), 5);
}

TEST_F(Workspaces, OwnLayoutsDifferOnlyBeyondTheTolerance) {
  Layout l;
  w.layoutFor(0, l);
  w.updateOwn(l);
  EXPECT_FALSE(w.differsFromOwn(l));
  // A shift of 0.01 is within the tolerance. The next step makes it 0.03 in all, which is beyond
  // it.
  l.root->ratio += 0.01;
  EXPECT_FALSE(w.differsFromOwn(l));
  l.root->ratio += 0.02;
  EXPECT_TRUE(w.differsFromOwn(l));
  l.root->ratio -= 0.03;
  // With the ratio back in place, an added document does not count as a difference, but another
  // kind of pane does.
  l.addTab(1, "player");
  EXPECT_FALSE(w.differsFromOwn(l));
  l.setKind(4, kPaneHelp);
  EXPECT_TRUE(w.differsFromOwn(l));
}

TEST_F(Workspaces, ResettingKeepsTheMainPanesDocuments) {
  Layout l;
  w.layoutFor(0, l);
  l.addTab(1, "player");
  // The reset has to bring back this pane, for four again, and still keep the tab added above.
  l.close(4);
  w.resetToOwn(l);
  EXPECT_EQ(l.paneCount(), 4);
  LayoutPane* m = l.mainPane();
  ASSERT_EQ(m->tabCount, 2u);
  EXPECT_STREQ(m->tab(0), "main");
  EXPECT_STREQ(m->tab(1), "player");
  EXPECT_EQ(m->selectedTab, 1u);
  // The reset also remembers its result for the current workspace, documents included.
  EXPECT_EQ(w.rememberedSet[0], 1);
  EXPECT_EQ(layoutText(w.remembered[0]), layoutText(l));
}

TEST_F(Workspaces, IdsTitlesAndOutOfRange) {
  EXPECT_STREQ(workspaceId(2), "sound");
  // A number out of range gives an empty string, not null, so callers can compare or print it.
  EXPECT_STREQ(workspaceId(4), "");
  EXPECT_STREQ(deviceClassId(1), "tablet-landscape");
  EXPECT_STREQ(deviceClassId(3), "");
  EXPECT_EQ(workspaceFromId("pixel-art"), 1);
  // Ids are matched by exact case, and a title is not an id. Unknown and null ids both give -1.
  EXPECT_EQ(workspaceFromId("Code"), -1);
  EXPECT_EQ(workspaceFromId(nullptr), -1);
  EXPECT_EQ(deviceClassFromId("tablet-portrait"), 2);
  EXPECT_STREQ(workspaceTitle(1), "Pixel Art");
  EXPECT_STREQ(workspaceTitle(4), "");
}

}  // namespace
}  // namespace klu
