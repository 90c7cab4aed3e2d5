// A pen through the window's own entry, as the pen reader hands its events
// in: the record it makes (pressure, barrel, eraser), a stroke on the sprite
// editor that paints, a finger after it that pans, and the barrel button's
// press that asks for the menu, is ignored until the pen lifts and draws nothing.
#include <gtest/gtest.h>

#include "support/picture/png_image.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/sprite/sprite_view.h"

namespace klshell {
namespace {

using test::kPaper;
using test::kPaperSide;

// The first is the pane id the sprite editor is added under, the second the device id that goes
// into every pen event here.
constexpr int kPenPane = 9, kPenDevice = 12;

// Builds one pen sample. The eraser has no parameter, so a test that needs it sets the field on
// the result.
WindowEvent penEvent(WindowEventKind kind, int x, int y, bool contact, float pressure = 0.5f, bool barrel = false) {
  WindowEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.fingerId = kPenDevice;
  e.inContact = contact;
  e.pressure = pressure;
  e.barrel = barrel;
  return e;
}

TEST(PenRecord, APensEventBecomesAPenRecordApartFromFingersAndTheMouse) {
  // An input event beside the record expected from it.
  struct Case {
    WindowEvent in;
    bool contact, secondary, eraser;
    float pressure;
  } cases[] = {
      {penEvent(WindowEventKind::penDown, 40, 61, true, 700.0f / 1024), true, false, false, 700.0f / 1024},
      {penEvent(WindowEventKind::penMove, 40, 61, false, 0), false, false, false, 0},
      // The barrel button is the secondary button, as on a desktop with pens.
      {penEvent(WindowEventKind::penDown, 1, 2, true, 0.5f, true), true, true, false, 0.5f},
      // A lift is out of contact whatever the sample said.
      {penEvent(WindowEventKind::penUp, 1, 2, true, 0.2f), false, false, false, 0.2f},
      {penEvent(WindowEventKind::penMove, 1, 2, true, 7.0f), true, false, false, 1},
  };
  // This turns the hover, the second case, into an eraser sample. Input and expectation must
  // change together.
  cases[1].in.eraser = true;
  cases[1].eraser = true;
  for (const Case& c : cases) {
    // Pressure is limited to 1, so the sample of 7.0 comes out as 1. The lift keeps its 0.2
    // although it is out of contact.
    const PointerRecord p = pointerFromPenInfo(c.in);
    EXPECT_EQ(p.kind, kRecordPen);
    EXPECT_EQ(p.x, c.in.x);
    EXPECT_EQ(p.y, c.in.y);
    EXPECT_EQ(p.inContact, c.contact);
    EXPECT_EQ(p.secondary, c.secondary);
    // The barrel flag and the secondary flag both follow from the same button, so one expected
    // value serves for both.
    EXPECT_EQ(p.barrel, c.secondary);
    EXPECT_EQ(p.eraser, c.eraser);
    EXPECT_FLOAT_EQ(p.pressure, c.pressure);
  }
  WindowEvent finger;
  finger.kind = WindowEventKind::fingerDown;
  int32_t largestFinger = 0;
  // Zero, a large id and a negative one, to try the mapping at its edges. The mouse has id 1, so
  // every finger must come out above that.
  for (int64_t id : {int64_t(0), int64_t(0x3FFFFFFF), int64_t(-1)}) {
    finger.fingerId = id;
    const PointerRecord f = pointerFromTouchInfo(finger);
    EXPECT_EQ(f.kind, kRecordTouch);
    EXPECT_GT(f.id, 1) << "clear of the mouse's id";
    largestFinger = std::max(largestFinger, f.id);
  }
  WindowEvent pen = penEvent(WindowEventKind::penMove, 0, 0, false);
  // Each pen id must lie above the largest finger id found in the loop before, so a pen and a
  // finger are not taken for the same pointer.
  for (int64_t device : {0, 2, 255}) {
    pen.fingerId = device;
    EXPECT_GT(pointerFromPenInfo(pen).id, largestFinger) << device;
  }
}

TEST(PenPressure, ThePensPressAndDragsCarryTheirPressureToTheViewAndOtherPointersNone) {
  klu::testing::TempDir prefs;
  std::unique_ptr<AppWindow> window = test::hiddenWindow(false, prefs.path());
  ASSERT_TRUE(window);
  test::ProbeView* probe = nullptr;
  window->setView(test::probeHandle(&probe));
  // The pen hovers in first. That adds no press, so the last press found below is the one that
  // touched.
  window->handleEvent(penEvent(WindowEventKind::penMove, 40, 40, false, 0));
  window->handleEvent(penEvent(WindowEventKind::penDown, 40, 40, true, 700.0f / 1024));
  // The three moves go to x 48, 56 and 64 with pressures of 400, 500 and 600 over 1024.
  for (int i = 1; i <= 3; ++i)
    window->handleEvent(penEvent(WindowEventKind::penMove, 40 + 8 * i, 40, true, float(300 + 100 * i) / 1024));
  window->handleEvent(penEvent(WindowEventKind::penUp, 64, 40, false, 0));
  const KLUEvent* press = probe->last(klu::kEventPointerDown);
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(press->pointerKind, 2);
  EXPECT_FLOAT_EQ(press->pressure, 700.0f / 1024);
  std::vector<float> drags;
  for (const KLUEvent& e : probe->events)
    if (e.type == klu::kEventPointerDrag) drags.push_back(e.pressure);
  // Compared exactly, which works because a whole number this small over 1024 has an exact float
  // value and the pressure is passed on unchanged.
  EXPECT_EQ(drags, (std::vector<float>{400.0f / 1024, 500.0f / 1024, 600.0f / 1024}));
  // A finger's and the mouse's presses carry none, whatever the device said.
  WindowEvent finger;
  finger.kind = WindowEventKind::fingerDown;
  finger.fingerId = 4;
  finger.x = finger.y = 30;
  // The event does carry a pressure, so the 0 expected below comes from the pointer being a
  // finger.
  finger.pressure = 0.5f;
  window->handleEvent(finger);
  EXPECT_EQ(probe->last(klu::kEventPointerDown)->pointerKind, 1);
  EXPECT_EQ(probe->last(klu::kEventPointerDown)->pressure, 0);
  finger.kind = WindowEventKind::fingerUp;
  window->handleEvent(finger);
  window->close();
}

// A main window with one project whose only pane is a sprite editor showing plain paper, so a
// pixel that is not paper has been drawn on.
struct PenWindowTest : ::testing::Test {
  klu::testing::TempDir prefs;
  std::unique_ptr<AppWindow> window;
  // Both pointers lead into the project that the window takes over in SetUp, so they are only good
  // while the window holds it.
  KLUView* sprite = nullptr;
  klu::sprite::SpriteView* view = nullptr;

  void SetUp() override {
    window = test::hiddenWindow(true, prefs.path());
    ASSERT_TRUE(window);
    auto p = std::make_unique<test::CoreViewProject>();
    sprite = p->add(kPenPane, kViewSprite, 0);
    ASSERT_NE(sprite, nullptr);
    // One colour throughout, which lets a test name the painted pixels by comparing with it.
    std::vector<uint32_t> paper(kPaperSide * kPaperSide, kPaper);
    std::vector<uint8_t> png = klu::encodePng(paper.data(), kPaperSide, kPaperSide);
    ASSERT_EQ(klu_view_image_load(sprite, png.data(), unsigned(png.size()), nullptr, 0), 1);
    // The project moves into the window here. The sprite pointer was taken before, as p is empty
    // afterwards.
    window->adoptProject(std::move(p));
    // The frame lays out the pane, so zoom and origin are read only after it.
    test::frameAndPump(*window);
    view = static_cast<klu::sprite::SpriteView*>(klu::capi::viewOf(sprite));
    ASSERT_GT(view->zoom, 1.0f) << "the picture is shown enlarged";
  }
  void TearDown() override {
    if (window) window->close();
  }
  // The window pixel over the middle of a picture pixel (the pane is at the window's top left, scale 1).
  int atX(int px) const { return int(view->originX + (float(px) + 0.5f) * view->zoom); }
  // Works from the current origin and zoom. With an origin of 20 and a zoom of 8, row 3 is at 20 +
  // 3.5 * 8 = 48. A pan or zoom changes the answer, so a gesture test takes its points once
  // beforehand.
  int atY(int py) const { return int(view->originY + (float(py) + 0.5f) * view->zoom); }
  std::vector<uint8_t> png() const {
    // The first call has no buffer and returns only the size. The second fills a buffer of that
    // size, so the picture must not change between the two.
    std::vector<uint8_t> bytes(klu_view_image_png(sprite, nullptr, 0));
    klu_view_image_png(sprite, reinterpret_cast<char*>(bytes.data()), unsigned(bytes.size()));
    return bytes;
  }
  // Reads the picture itself through its PNG and not the screen, so panning and zooming do not
  // shift the coordinates. It gives 0 if decoding fails or the point lies beyond the right or
  // bottom edge.
  uint32_t pixel(int x, int y) const {
    const std::vector<uint8_t> bytes = png();
    std::shared_ptr<std::vector<uint32_t>> pixels;
    int w = 0, h = 0;
    if (!klu::decodePng(bytes.data(), int(bytes.size()), pixels, &w, &h) || x >= w || y >= h) return 0;
    return (*pixels)[size_t(y * w + x)];
  }
  // A pen stroke along a picture row, hovering in first, through the window's event entry.
  void penStroke(int row, int from, int to, bool barrel = false) {
    window->handleEvent(penEvent(WindowEventKind::penMove, atX(from), atY(row), false, 0, barrel));
    window->handleEvent(penEvent(WindowEventKind::penDown, atX(from), atY(row), true, 0.7f, barrel));
    // One move for each picture pixel after the first, so from 2 to 7 makes five moves. With equal
    // ends there is only the press and the lift.
    for (int x = from + 1; x <= to; ++x) {
      window->handleEvent(penEvent(WindowEventKind::penMove, atX(x), atY(row), true, 0.9f, barrel));
    }
    window->handleEvent(penEvent(WindowEventKind::penUp, atX(to), atY(row), false, 0, barrel));
  }
};

TEST_F(PenWindowTest, APenStrokePaintsAndAFingerAfterItPansInstead) {
  penStroke(3, 2, 7);
  EXPECT_EQ(window->lastEvent.pointerKind, 2) << "the core hears a pen";
  EXPECT_EQ(window->lastEvent.type, klu::kEventPointerUp);
  // The view remembers that a pen was used, and this is what changes the finger's part below from
  // drawing to panning.
  EXPECT_TRUE(view->penSeen);
  for (int x = 2; x <= 7; ++x) EXPECT_NE(pixel(x, 3), kPaper) << x;
  // The neighbours at both ends stay paper, so the stroke covers exactly pixels 2 to 7.
  EXPECT_EQ(pixel(1, 3), kPaper);
  EXPECT_EQ(pixel(8, 3), kPaper);
  EXPECT_EQ(pixel(4, 9), kPaper);

  // The palm or a finger on the picture once a pen drew there moves the picture.
  WindowEvent finger;
  finger.fingerId = 4;
  finger.x = atX(2);
  finger.y = atY(9);
  finger.kind = WindowEventKind::fingerDown;
  window->handleEvent(finger);
  for (int x = 3; x <= 7; ++x) {
    finger.kind = WindowEventKind::fingerMove;
    finger.x = atX(x);
    window->handleEvent(finger);
  }
  finger.kind = WindowEventKind::fingerUp;
  window->handleEvent(finger);
  // The finger crossed this row from 2 to 7 on screen, and no pixel of it may have changed.
  for (int x = 0; x < kPaperSide; ++x) EXPECT_EQ(pixel(x, 9), kPaper) << x;
}

TEST_F(PenWindowTest, ASecondFingerTakesTheStrokeBackAndThePairZoomsAndPansWithoutDrawing) {
  const std::vector<uint8_t> before = png();
  WindowEvent a, b;
  a.fingerId = 4;
  b.fingerId = 5;
  // Changes and resends the same record for each finger, so its finger id stays fixed over the
  // whole gesture.
  auto touch = [&](WindowEvent& f, WindowEventKind kind, int x, int y) {
    f.kind = kind;
    f.x = x;
    f.y = y;
    window->handleEvent(f);
  };
  touch(a, WindowEventKind::fingerDown, atX(2), atY(6));
  for (int x = 3; x <= 6; ++x) touch(a, WindowEventKind::fingerMove, atX(x), atY(6));
  // No pen has touched this window, so the finger draws. The stroke is still unfinished, so the
  // pixel is read from the document directly.
  EXPECT_NE(view->document.pixel(4, 6), kPaper) << "the first finger draws on the canvas";
  touch(b, WindowEventKind::fingerDown, atX(12), atY(6));
  // The whole encoded picture is compared, so a stray pixel anywhere would fail, not only one on
  // row 6.
  EXPECT_TRUE(png() == before) << "the second finger takes the unfinished stroke back";
  EXPECT_EQ(window->eventsByKind[klu::kEventPointerCancel], 1u);
  // Spread apart about the same middle: the picture grows.
  const float zoom0 = view->zoom;
  // Taken once before the pinch. atX follows the zoom, so calling it inside the loops would give
  // moving targets.
  const int ax = atX(6), bx = atX(12), y = atY(6);
  // Five steps of 6 pixels take each finger 30 outward, so the gap grows by 60 while the middle
  // stays put.
  for (int i = 1; i <= 5; ++i) {
    touch(a, WindowEventKind::fingerMove, ax - 6 * i, y);
    touch(b, WindowEventKind::fingerMove, bx + 6 * i, y);
  }
  test::frameAndPump(*window);
  EXPECT_GT(view->zoom, zoom0 * 1.2f);
  // Moved together: the picture follows them, as large as it was.
  const float zoom1 = view->zoom, x0 = view->originX, y0 = view->originY;
  // Starts from where the pinch ended, 30 out on each side. Four steps of 5 and 4 move both
  // fingers by 20 and 16 with the gap unchanged, which is the shift expected of the origin.
  for (int i = 1; i <= 4; ++i) {
    touch(a, WindowEventKind::fingerMove, ax - 30 + 5 * i, y + 4 * i);
    touch(b, WindowEventKind::fingerMove, bx + 30 + 5 * i, y + 4 * i);
  }
  test::frameAndPump(*window);
  EXPECT_FLOAT_EQ(view->zoom, zoom1);
  EXPECT_NEAR(view->originX - x0, 20, 1.5f);
  EXPECT_NEAR(view->originY - y0, 16, 1.5f);
  // The lifts are at the last places of the moves: -30 + 20 is -10 for the first finger and 30 +
  // 20 is 50 for the second.
  touch(a, WindowEventKind::fingerUp, ax - 10, y + 16);
  touch(b, WindowEventKind::fingerUp, bx + 50, y + 16);
  test::frameAndPump(*window);
  EXPECT_TRUE(png() == before) << "neither the pinch nor the pan drew";
}

TEST_F(PenWindowTest, TheBarrelButtonsPressAsksForTheMenuAndDrawsNothing) {
  // Counting the events sent on shows what was swallowed, even for records that would leave no
  // mark on the picture.
  const uint32_t before = window->eventsDispatched;
  window->handleEvent(penEvent(WindowEventKind::penMove, atX(3), atY(10), false, 0, true));
  window->handleEvent(penEvent(WindowEventKind::penDown, atX(3), atY(10), true, 0.5f, true));
  EXPECT_EQ(window->lastEvent.type, klu::kEventSecondaryPress);
  EXPECT_EQ(window->lastEvent.pointerKind, 2);
  const uint32_t afterPress = window->eventsDispatched;
  EXPECT_EQ(afterPress, before + 2) << "the hover and the secondary press";
  // Its moves while it touches, and its lift, are swallowed.
  for (int x = 4; x <= 9; ++x) {
    window->handleEvent(penEvent(WindowEventKind::penMove, atX(x), atY(10), true, 0.5f, true));
  }
  window->handleEvent(penEvent(WindowEventKind::penUp, atX(9), atY(10), false, 0, true));
  // The six moves and the lift add nothing to the count taken after the press.
  EXPECT_EQ(window->eventsDispatched, afterPress);
  for (int x = 0; x < kPaperSide; ++x) EXPECT_EQ(pixel(x, 10), kPaper) << x;
  // The press only asked for the menu, and this frame opens it.
  test::frameAndPump(*window);
  EXPECT_TRUE(window->drawnMenuOpen()) << "the picture's context menu";
  window->onKey(true, 0x1B, 0, 0, 0, false);  // Escape
  EXPECT_FALSE(window->drawnMenuOpen());
  // Lifted, the pen draws again.
  penStroke(12, 3, 5);
  for (int x = 3; x <= 5; ++x) EXPECT_NE(pixel(x, 12), kPaper) << x;
}

}  // namespace
}  // namespace klshell
