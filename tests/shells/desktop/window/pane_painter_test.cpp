// The pane painter: owners by view and serial, what is advanced and drawn,
// the chrome and the view on top, game pictures in panes.
#include "shells/desktop/window/pane_painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/cpu_render/game_renderer.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"

namespace klshell {
namespace {

// Probe panes under a real chrome of 400 x 300 points.
class ChromeProject : public test::ProbeProject {
 public:
  // Created before the constructor's body runs, which already resizes it, and owned by this class:
  // the destructor gives it back.
  KLUChrome* chrome = klu_chrome_create(nullptr);
  ChromeProject() { klu_chrome_resize(chrome, 400, 300); }
  ~ChromeProject() override { klu_chrome_destroy(chrome); }
  KLUChrome* workspace() override { return chrome; }
};

// A pane that shows the game's picture in its left half.
class GamePane : public test::ProbeView {
 public:
  // The area is set after the base class has drawn, in each draw, and follows the view's width: a
  // pane 160 wide gives the game the columns from 0 to 80.
  void draw(double now) override {
    test::ProbeView::draw(now);
    gameArea.mode = 1;
    gameArea.rect[0] = 0;
    gameArea.rect[1] = 0;
    gameArea.rect[2] = width / 2;
    gameArea.rect[3] = height;
    gameArea.layerIndex = 1;
  }
};

struct Calls {
  std::vector<KLUView*> panes;  // null for the chrome's call
};

// The callback handed to paint(). It gets the Calls back through the untyped user pointer and adds
// one entry per call, so the list also tells the order in which things were drawn.
void note(void* user, const PaneSpot* pane, const KLUFrame*) {
  static_cast<Calls*>(user)->panes.push_back(pane ? pane->view : nullptr);
}

// The owner numbers of the renderer's retained layers.
std::vector<unsigned> ownersIn(const PanePainter& painter, const ChromeProject& p) {
  // Keeps the order of the project's panes, so entry i belongs to pane i; a pane that has not been
  // drawn yet gives 0.
  std::vector<unsigned> out;
  for (const auto& pane : p.panes) out.push_back(painter.ownerOf(pane.handle.get()));
  return out;
}

TEST(PanePainter, AProjectWithoutAChromeHasItsPanesDrawnOverBlack) {
  test::ProbeProject p;  // no chrome
  test::ProbeView* a = p.addPane(1, 3, 10, 0, 20, 20);
  CpuRenderer r;
  // The target starts white, so the black found at pixel 0 must come from the painter. The pane
  // covers columns 10 to 29, which puts pixel 15 inside it.
  ASSERT_TRUE(r.beginTarget(50, 50, 0xFFFFFFFFu));
  PanePainter painter(&r, nullptr);
  PaintResult result;
  Calls calls;
  EXPECT_TRUE(painter.paint(p, 1, 1, &result, note, &calls, nullptr));
  EXPECT_EQ(result.panesDrawn, 1u);
  EXPECT_EQ(calls.panes, (std::vector<KLUView*>{p.panes[0].handle.get()})) << "no call for a chrome";
  EXPECT_EQ(a->frameCounter, 1u);
  EXPECT_EQ(r.pixels()[0], 0x000000FFu);
  EXPECT_EQ(r.pixels()[15], 0x336699FFu);
  // A place that gives no size: the pane is as large as its view's frame.
  test::ProbeView* b = p.addPane(2, 3, 0, 30, 0, 0);
  b->setSize(10, 10);
  b->background = 0xAA0000FFu;
  // A negative size stands for "not given", so the view's own 10 x 10 counts. In row 35, column 5
  // then lies in the pane and column 15 is black.
  p.panes[1].spot.width = p.panes[1].spot.height = -1;
  EXPECT_TRUE(painter.paint(p, 2, 1, &result, nullptr, nullptr, nullptr));
  EXPECT_EQ(result.panesDrawn, 2u);
  EXPECT_EQ(b->frameCounter, 1u);
  EXPECT_EQ(r.pixels()[35 * 50 + 5], 0x336699FFu);
  EXPECT_EQ(r.pixels()[35 * 50 + 15], 0x000000FFu);
}

TEST(PanePainter, HiddenAndEmptyPanesAreNotAdvancedAndKeepTheirOwners) {
  ChromeProject p;
  test::ProbeView* a = p.addPane(1, 3, 0, 40, 100, 100);
  test::ProbeView* hidden = p.addPane(2, 3, 100, 40, 100, 100);
  // Shown, but with a width of 0: it must be treated like a hidden pane, with no frame counted and
  // no owner given.
  test::ProbeView* flat = p.addPane(3, 3, 200, 40, 0, 100);
  p.panes[1].spot.shown = false;
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(400, 300, 0));
  PanePainter painter(&r, nullptr);
  PaintResult result;
  Calls calls;
  ASSERT_TRUE(painter.paint(p, 1, 1, &result, note, &calls, nullptr));
  EXPECT_EQ(result.panesDrawn, 1u);
  // The null entry comes first: the chrome is painted before the pane.
  EXPECT_EQ(calls.panes, (std::vector<KLUView*>{nullptr, p.panes[0].handle.get()}));
  EXPECT_EQ(a->frameCounter, 1u);
  EXPECT_EQ(hidden->frameCounter, 0u);
  EXPECT_EQ(flat->frameCounter, 0u);
  // Owner numbers are given out at a pane's first drawing, not when it is added, so the two panes
  // left out have 0.
  EXPECT_EQ(ownersIn(painter, p), (std::vector<unsigned>{kFirstPaneOwner, 0, 0}));
  // Hidden now, the pane keeps its owner and is shown again under it.
  p.panes[0].spot.shown = false;
  p.panes[1].spot.shown = true;
  ASSERT_TRUE(painter.paint(p, 2, 1, &result, nullptr, nullptr, nullptr));
  EXPECT_EQ(a->frameCounter, 1u);
  // The pane now hidden is not advanced, as its frame counter is still 1, but its number stays
  // taken and the newly shown pane gets the next one.
  EXPECT_EQ(ownersIn(painter, p), (std::vector<unsigned>{kFirstPaneOwner, kFirstPaneOwner + 1, 0}));
  p.panes[0].spot.shown = true;
  ASSERT_TRUE(painter.paint(p, 3, 1, &result, nullptr, nullptr, nullptr));
  EXPECT_EQ(ownersIn(painter, p), (std::vector<unsigned>{kFirstPaneOwner, kFirstPaneOwner + 1, 0}));
  EXPECT_EQ(result.panesDrawn, 2u);
}

TEST(PanePainter, AClosedPaneLosesItsLayersAndANewViewBehindAnOldHandleGetsANewOwner) {
  ChromeProject p;
  p.addPane(1, 3, 0, 40, 100, 100);
  p.addPane(2, 3, 100, 40, 100, 100);
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(400, 300, 0));
  PanePainter painter(&r, nullptr);
  PaintResult result;
  ASSERT_TRUE(painter.paint(p, 1, 1, &result, nullptr, nullptr, nullptr));
  const size_t withBoth = r.retainedLayers();
  (void)painter.takeDropped();
  // The list of dropped owners was emptied just before, so the check below sees only what closing
  // this pane drops.
  p.panes.pop_back();
  ASSERT_TRUE(painter.paint(p, 2, 1, &result, nullptr, nullptr, nullptr));
  EXPECT_EQ(r.retainedLayers(), withBoth - 1) << "the closed pane's one layer went";
  EXPECT_EQ(painter.takeDropped(), (std::vector<unsigned>{kFirstPaneOwner + 1}));
  // Another view behind the same handle: a new serial, so a new owner, never a reused one.
  auto replacement = std::make_unique<test::ProbeView>();
  replacement->attach(3, nullptr);
  replacement->setSize(100, 100);
  // The handle keeps its address and gets another view. An owner looked up by handle alone would
  // be found again, and the new view could be drawn with the old one's layers.
  p.panes[0].handle->view = replacement.get();
  ASSERT_TRUE(painter.paint(p, 3, 1, &result, nullptr, nullptr, nullptr));
  // The closed pane's number, kFirstPaneOwner + 1, is free by now but is passed over, so layers
  // cannot be mixed up between an old owner and a new one.
  EXPECT_EQ(painter.ownerOf(p.panes[0].handle.get()), kFirstPaneOwner + 2);
  EXPECT_EQ(painter.takeDropped(), (std::vector<unsigned>{kFirstPaneOwner}));
}

TEST(PanePainter, PanesAreFilledWithTheirBackgroundAtTheirPixelRectangle) {
  ChromeProject p;
  test::ProbeView* a = p.addPane(1, 3, 10.4f, 40, 50.2f, 30);
  a->background = 0xCC2211FFu;
  a->setSize(0, 0);  // the view draws nothing of its own: only its background shows
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(400, 300, 0));
  PanePainter painter(&r, nullptr);
  PaintResult result;
  // The scale is 2, so the spot's points are doubled into pixels. Downwards the pane runs from 40
  // x 2 = 80 to (40 + 30) x 2 = 140, hence the pair of checks at rows 79 and 80.
  ASSERT_TRUE(painter.paint(p, 1, 2, &result, nullptr, nullptr, nullptr));
  const std::vector<uint32_t> px = r.pixels();
  // Pixels lie row by row, so the 400 here has to match the target's width.
  auto at = [&](int x, int y) { return px[size_t(y) * 400 + size_t(x)]; };
  // 10.4 x 2 rounds to 21 and (10.4 + 50.2) x 2 to 121.
  EXPECT_NE(at(20, 100), 0xCC2211FFu);
  // The left edge is part of the pane and the right edge is not: columns 21 to 120 are filled and
  // 121 is the first one outside.
  EXPECT_EQ(at(21, 100), 0xCC2211FFu);
  EXPECT_EQ(at(120, 100), 0xCC2211FFu);
  EXPECT_NE(at(121, 100), 0xCC2211FFu);
  EXPECT_EQ(at(50, 80), 0xCC2211FFu);
  EXPECT_NE(at(50, 79), 0xCC2211FFu);
}

TEST(PanePainter, AChangedTopViewIsForgottenBeforeItsFirstFrame) {
  ChromeProject p;
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(400, 300, 0));
  PanePainter painter(&r, nullptr);
  test::ProbeView* first = nullptr;
  std::unique_ptr<KLUView> firstHandle(test::probeHandle(&first));
  first->setSize(400, 300);
  first->pointerShape = 5;
  PaintResult result;
  ASSERT_TRUE(painter.paint(p, 1, 1, &result, nullptr, nullptr, firstHandle.get()));
  ASSERT_NE(result.topFrame, nullptr);
  EXPECT_EQ(result.cursorKind, 5) << "the top view's cursor";
  const size_t withFirst = r.retainedLayers();
  // Going from no top view to the first one already counts as a change, so the owner is reported
  // as dropped although nothing was drawn under it before.
  EXPECT_EQ(painter.takeDropped(), (std::vector<unsigned>{kTopViewOwner}));
  const uint64_t converted = r.counters().conversions;
  // Painting the same view again must convert nothing: the kept layer still fits its id and
  // version.
  ASSERT_TRUE(painter.paint(p, 1, 1, &result, nullptr, nullptr, firstHandle.get()));
  EXPECT_TRUE(painter.takeDropped().empty()) << "the same view on top keeps its layers";
  EXPECT_EQ(r.counters().conversions, converted);
  test::ProbeView* second = nullptr;
  std::unique_ptr<KLUView> secondHandle(test::probeHandle(&second));
  second->setSize(400, 300);
  // The second view's layer has the first one's id and version: kept, it would draw the old one.
  ASSERT_TRUE(painter.paint(p, 1, 1, &result, nullptr, nullptr, secondHandle.get()));
  EXPECT_EQ(painter.takeDropped(), (std::vector<unsigned>{kTopViewOwner}));
  // Exactly one more conversion shows that the second view's layer was made anew, and the
  // unchanged layer count below shows that it took the old one's place instead of being added to
  // it.
  EXPECT_EQ(r.counters().conversions, converted + 1);
  EXPECT_EQ(r.retainedLayers(), withFirst);
  // Without a top view the result must clear topFrame, since the same PaintResult is used again
  // and still holds the second view's frame.
  ASSERT_TRUE(painter.paint(p, 1, 1, &result, nullptr, nullptr, nullptr));
  EXPECT_EQ(result.topFrame, nullptr);
  // The unique pointers own the handles, not the views behind them, so the views are deleted by
  // hand while the handles can still be used to reach them.
  delete firstHandle->view;
  delete secondHandle->view;
}

TEST(PanePainter, TwoPanesShowingTheGameEachDrawItInTheirOwnRectangle) {
  ChromeProject p;
  KLUGame* game = p.gameHandle;
  const std::string script = "def update():\n    draw.rect(0, 0, 320, 180, fill=(1, 0, 0))\n";
  klu_game_set_file(game, "main.py", reinterpret_cast<const uint8_t*>(script.data()), int(script.size()));
  klu_game_run(game);
  klu_game_update(game, 10);
  klu_game_update(game, 10.1);
  // Holds the views for the length of the test, because a handle has just a plain pointer to its
  // view.
  std::vector<std::unique_ptr<GamePane>> views;
  for (int i = 0; i < 2; ++i) {
    auto v = std::make_unique<GamePane>();
    v->attach(3, nullptr);
    v->setSize(160, 90);
    test::ProbeProject::Pane pane;
    pane.handle = std::make_unique<KLUView>(KLUView{v.get(), 0});
    // The spot keeps a plain pointer to the handle. It stays valid when the pane is moved into the
    // list, as moving a unique_ptr does not move the object it owns. The panes start at x 0 and
    // 200, so they do not overlap.
    pane.spot = PaneSpot{pane.handle.get(), i + 1, 3, float(200 * i), 100, 160, 90};
    klu_view_set_game(pane.handle.get(), game);
    p.panes.push_back(std::move(pane));
    views.push_back(std::move(v));
  }
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(400, 300, 0));
  GameRenderer game2d;
  PanePainter painter(&r, &game2d);
  PaintResult result;
  ASSERT_TRUE(painter.paint(p, 11, 1, &result, nullptr, nullptr, nullptr));
  EXPECT_EQ(result.gameShown, 1);
  // The one game picture is composited once for each of the two panes.
  EXPECT_EQ(game2d.counters().composites, 2u);
  EXPECT_GT(painter.timings().game, 0.0);
  const std::vector<uint32_t> px = r.pixels();
  auto at = [&](int x, int y) { return px[size_t(y) * 400 + size_t(x)]; };
  for (int left : {0, 200}) {
    SCOPED_TRACE(left);
    // The shift drops alpha, so only the colour is compared. The game's half is 80 wide, so left +
    // 40 is its middle column and left + 120 the middle of the other half.
    EXPECT_EQ(at(left + 40, 140) >> 8, 0xFF0000u) << "the game in the pane's left half";
    EXPECT_EQ(at(left + 120, 140), 0x336699FFu) << "the pane's own box in its right half";
  }
}

TEST(PanePainter, TimingsSumTheCoreByViewKind) {
  ChromeProject p;
  p.addPane(1, 7, 0, 40, 100, 100);
  p.addPane(2, 70, 100, 40, 100, 100);
  CpuRenderer r;
  ASSERT_TRUE(r.beginTarget(400, 300, 0));
  PanePainter painter(&r, nullptr);
  PaintResult result;
  ASSERT_TRUE(painter.paint(p, 1, 1, &result, nullptr, nullptr, nullptr));
  const PanePainter::Timings& t = painter.timings();
  EXPECT_GT(t.coreByKind[7], 0.0);
  // Kind 70 has no sum of its own and is counted at index 63, which keeps the index inside the
  // array.
  EXPECT_GT(t.coreByKind[63], 0.0) << "kinds past 63 share the last sum";
  EXPECT_EQ(t.coreByKind[3], 0.0);
  EXPECT_GE(t.core, t.coreByKind[7] + t.coreByKind[63]);
  // Exactly 0, not just small: no game renderer was given and neither pane shows a game.
  EXPECT_EQ(t.game, 0.0);
}

}  // namespace
}  // namespace klshell
