// Pens read through XInput2: which devices are pens and erasers, a pen's
// device events (filled by hand as the X server sends them) read into
// samples with pressure, barrel and eraser, the samples' trip through the
// window thread's queue, and SDL's mouse copy of a pen told apart.
#include "shells/platform/devices/pen_xinput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shells/platform/devices/pen_xinput_events.h"
#include "shells/platform/processes/program_run.h"
#include "shells/platform/devices/window_sdl.h"
#include "tests/shells/test_support/xvfb_display.h"

namespace klshell {
namespace {

const std::vector<PenAxis> kTabletAxes = {
    {0, "Abs X", 0, 15200}, {1, "Abs Y", 0, 9500}, {2, "Abs Pressure", 0, 1024}, {3, "Abs Tilt X", -64, 63}};

TEST(PenDevices, APointerWithAPressureAxisIsAPenAndItsEraserIsTold) {
  struct Case {
    const char* name;
    const char* toolType;
    std::vector<PenAxis> axes;
    bool pen, eraser;
  } cases[] = {
      {"Wacom Intuos S Pen stylus", "STYLUS", kTabletAxes, true, false},
      {"Wacom Intuos S Pen eraser", "ERASER", kTabletAxes, true, true},
      // Drivers that name the tool's device after it give no tool type.
      {"Wacom Intuos S Pen Eraser (0x8007a2)", "", kTabletAxes, true, true},
      {"Tablet Monitor Pen (0x0)", "TABLET", kTabletAxes, true, false},
      {"Logitech USB Optical Mouse", "MOUSE", {{0, "Rel X", -1, -1}, {1, "Rel Y", -1, -1}}, false, false},
      {"Virtual core XTEST pointer", "", {{0, "Abs X", 0, 1599}, {1, "Abs Y", 0, 999}}, false, false},
      // An eraser without a pressure axis reads as no pen at all.
      {"Eraser button", "ERASER", {{0, "Abs X", 0, 100}}, false, false},
  };
  for (const Case& c : cases) {
    PenDevice pen;
    EXPECT_EQ(describePen(11, c.name, c.toolType, c.axes, &pen), c.pen) << c.name;
    if (!c.pen) continue;
    EXPECT_EQ(pen.id, 11) << c.name;
    EXPECT_EQ(pen.pressureAxis, 2) << c.name;
    EXPECT_EQ(pen.pressureMax, 1024) << c.name;
    EXPECT_EQ(pen.eraser, c.eraser) << c.name;
  }
}

// One device event as the server sends it: the buttons held before it and the axes it carries.
struct Event {
  int evtype;
  int detail;
  std::vector<int> buttonsBefore;
  std::vector<std::pair<int, double>> axes;  // axis number, value, in increasing number
  double x, y;
};

struct Filled {
  unsigned char buttons[4] = {};
  unsigned char axisMask[4] = {};
  double values[8] = {};
  XIDeviceEvent event{};
};

void fill(const Event& from, int device, Filled* f) {
  f->event = XIDeviceEvent{};
  f->event.type = GenericEvent;
  f->event.evtype = from.evtype;
  f->event.detail = from.detail;
  f->event.deviceid = device;
  f->event.sourceid = device;
  f->event.event_x = from.x;
  f->event.event_y = from.y;
  for (int b : from.buttonsBefore) XISetMask(f->buttons, b);
  f->event.buttons = XIButtonState{int(sizeof f->buttons), f->buttons};
  int slot = 0;
  for (const auto& [axis, value] : from.axes) {
    XISetMask(f->axisMask, axis);
    f->values[slot++] = value;
  }
  f->event.valuators = XIValuatorState{int(sizeof f->axisMask), f->axisMask, f->values};
}

struct Expect {
  bool sample;
  PenAction action;
  bool contact, barrel;
  float pressure;
  int x, y;
};

// Rows run in order on one device: a pen hovers, touches, draws, lifts, and
// presses its barrel button, as a tablet reports it.
void runRows(PenDevice& pen, const std::vector<std::pair<Event, Expect>>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& [in, want] = rows[i];
    Filled f;
    fill(in, pen.id, &f);
    PenSample s;
    ASSERT_EQ(penSampleFromEvent(f.event, pen, &s), want.sample) << "row " << i;
    if (!want.sample) continue;
    EXPECT_EQ(s.action, want.action) << "row " << i;
    EXPECT_EQ(s.inContact, want.contact) << "row " << i;
    EXPECT_EQ(s.barrel, want.barrel) << "row " << i;
    EXPECT_FLOAT_EQ(s.pressure, want.pressure) << "row " << i;
    EXPECT_EQ(s.x, want.x) << "row " << i;
    EXPECT_EQ(s.y, want.y) << "row " << i;
    EXPECT_EQ(s.device, pen.id) << "row " << i;
    EXPECT_EQ(s.eraser, pen.eraser) << "row " << i;
  }
}

TEST(PenEvents, AStrokeReadsItsContactPressureAndBarrel) {
  PenDevice pen;
  ASSERT_TRUE(describePen(12, "Tablet Pen stylus", "STYLUS", kTabletAxes, &pen));
  const std::vector<std::pair<Event, Expect>> rows = {
      // Hovering in range: a move without contact.
      {{XI_Motion, 0, {}, {{0, 100}, {1, 200}, {2, 0}}, 40.4, 60.6}, {true, PenAction::move, false, false, 0, 40, 61}},
      // The tip touches with 700 of 1024.
      {{XI_ButtonPress, 1, {}, {{2, 700}}, 40, 61}, {true, PenAction::down, true, false, 700.0f / 1024, 40, 61}},
      // A move with the tip held, the pressure among other axes.
      {{XI_Motion, 0, {1}, {{0, 110}, {2, 900}, {3, 5}}, 44, 63}, {true, PenAction::move, true, false, 900.0f / 1024, 44, 63}},
      // A move that carries no pressure keeps the last one.
      {{XI_Motion, 0, {1}, {{0, 120}}, 48, 65}, {true, PenAction::move, true, false, 900.0f / 1024, 48, 65}},
      // More than the axis's top reads as 1.
      {{XI_Motion, 0, {1}, {{2, 2048}}, 48, 65}, {true, PenAction::move, true, false, 1, 48, 65}},
      // The tip lifts.
      {{XI_ButtonRelease, 1, {1}, {{2, 0}}, 48, 65}, {true, PenAction::up, false, false, 0, 48, 65}},
      // The barrel button while hovering is a move with the barrel held.
      {{XI_ButtonPress, 2, {}, {}, 30, 20}, {true, PenAction::move, false, true, 0, 30, 20}},
      // The tip touches with the barrel held: a press with the barrel.
      {{XI_ButtonPress, 1, {2}, {{2, 512}}, 30, 20}, {true, PenAction::down, true, true, 0.5f, 30, 20}},
      {{XI_Motion, 0, {1, 2}, {}, 31, 20}, {true, PenAction::move, true, true, 0.5f, 31, 20}},
      {{XI_ButtonRelease, 1, {1, 2}, {{2, 0}}, 31, 20}, {true, PenAction::up, false, true, 0, 31, 20}},
      // The upper barrel button counts the same; its release clears the barrel.
      {{XI_ButtonRelease, 2, {2, 3}, {}, 31, 20}, {true, PenAction::move, false, true, 0, 31, 20}},
      {{XI_ButtonRelease, 3, {3}, {}, 31, 20}, {true, PenAction::move, false, false, 0, 31, 20}},
      // A pen's scroll buttons and other events are not the pen's drawing.
      {{XI_ButtonPress, 4, {}, {}, 31, 20}, {false, PenAction::move, false, false, 0, 0, 0}},
      {{XI_Enter, 0, {}, {}, 31, 20}, {false, PenAction::move, false, false, 0, 0, 0}},
      // Outside the window while the pen is held there, and below the axis's bottom.
      {{XI_Motion, 0, {}, {{2, -5}}, -12.6, -3.2}, {true, PenAction::move, false, false, 0, -13, -3}},
  };
  runRows(pen, rows);
}

TEST(PenEvents, TheEraserEndAndAPenWithoutPressure) {
  PenDevice eraser;
  ASSERT_TRUE(describePen(13, "Tablet Pen eraser", "ERASER", kTabletAxes, &eraser));
  runRows(eraser, {{{XI_ButtonPress, 1, {}, {{2, 256}}, 5, 6}, {true, PenAction::down, true, false, 0.25f, 5, 6}},
                   {{XI_ButtonRelease, 1, {1}, {}, 5, 6}, {true, PenAction::up, false, false, 0.25f, 5, 6}}});
  // An axis whose range is empty says nothing about pressure.
  PenDevice flat;
  ASSERT_TRUE(describePen(14, "Pen", "", {{2, "Abs Pressure", 0, 0}}, &flat));
  runRows(flat, {{{XI_ButtonPress, 1, {}, {{2, 300}}, 1, 1}, {true, PenAction::down, true, false, 0, 1, 1}}});
  // An axis the device has not got (a mask shorter than its number) is read as absent.
  PenDevice far;
  ASSERT_TRUE(describePen(15, "Pen", "", {{40, "Abs Pressure", 0, 100}}, &far));
  runRows(far, {{{XI_ButtonPress, 1, {}, {{2, 300}}, 1, 1}, {true, PenAction::down, true, false, 0, 1, 1}}});
}

TEST(PenEvents, ASampleKeepsEveryFieldThroughTheQueue) {
  const PenSample samples[] = {
      {PenAction::down, 12, 40, 61, true, false, false, 700.0f / 1024},
      {PenAction::move, 255, -13, -3, false, true, false, 0},
      {PenAction::up, 3, 1599, 999, false, true, true, 1},
  };
  for (const PenSample& s : samples) {
    SDL_Event e;
    packPenSample(s, 0x9000, 7, &e);
    EXPECT_EQ(e.type, 0x9000u);
    EXPECT_EQ(e.user.windowID, 7u);
    const PenSample back = unpackPenSample(e.user);
    EXPECT_EQ(back.action, s.action);
    EXPECT_EQ(back.device, s.device);
    EXPECT_EQ(back.x, s.x);
    EXPECT_EQ(back.y, s.y);
    EXPECT_EQ(back.inContact, s.inContact);
    EXPECT_EQ(back.barrel, s.barrel);
    EXPECT_EQ(back.eraser, s.eraser);
    EXPECT_NEAR(back.pressure, s.pressure, 1.0f / 65535);
  }
}

TEST(PenEvents, MouseEventsBesideAPensAreItsCopy) {
  EXPECT_FALSE(penShadowsMouse(0, 5)) << "no pen yet";
  EXPECT_TRUE(penShadowsMouse(1000, 1000));
  EXPECT_TRUE(penShadowsMouse(1000, 1000 + kPenShadowMs));
  EXPECT_FALSE(penShadowsMouse(1000, 1001 + kPenShadowMs)) << "the mouse, once the pen is away";
  EXPECT_TRUE(penShadowsMouse(1000, 950)) << "queued before the pen's event was read";
  EXPECT_FALSE(penShadowsMouse(1000, 800));
}

TEST(PenReading, AWindowWithoutX11ReadsNoPens) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* w = SDL_CreateWindow("pen", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  PenReader reader;
  EXPECT_FALSE(reader.start(w, 0x9000));
  EXPECT_TRUE(reader.pens().empty());
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(PenReading, OnAnXServerWithoutATabletTheReaderRunsAndTheMouseStillArrives) {
  test::XvfbDisplay display;
  ASSERT_TRUE(display.ready());
  SdlWindow window;
  WindowSetup setup;
  setup.title = "pen";
  setup.x = setup.y = 0;
  setup.width = setup.height = 200;
  setup.readPen = true;
  std::string error;
  ASSERT_TRUE(window.open(setup, &error)) << error;
  ASSERT_NE(window.x11Window(), 0u);
  PenReader reader;
  ASSERT_TRUE(reader.start(SDL_GetWindowFromID(window.id()), 0x9000)) << "XInput2 on the X server";
  EXPECT_TRUE(reader.pens().empty()) << "Xvfb has no tablet";
  reader.stop();
  WindowEvent e;
  while (window.waitEvent(50, &e)) {
  }
  ProgramOptions o;
  o.timeoutMs = 20000;
  ASSERT_EQ(runProgram({"xdotool", "mousemove", "60", "70"}, o).exitCode, 0);
  bool moved = false;
  for (int i = 0; i < 200 && !moved; ++i) {
    if (window.waitEvent(20, &e) && e.kind == WindowEventKind::pointerMove) moved = e.x == 60 && e.y == 70;
  }
  EXPECT_TRUE(moved) << "the pen reader's selections left the window its mouse";
  window.close();
}

}  // namespace
}  // namespace klshell
