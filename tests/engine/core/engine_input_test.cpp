// The input edges the Engine derives frame by frame: pressed, released and
// held frames of keys, pointer and gamepad buttons, press positions, and the
// start and held frames of touches.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/test_platform.h"

namespace {

struct Edge {
  bool down;  // what the session says
  uint8_t pressed, released;
  int32_t held;
};

// The table's rows are consecutive frames of one button.
const Edge kHeldThreeFrames[] = {
    {false, 0, 0, 0}, {true, 1, 0, 0}, {true, 0, 0, 1}, {true, 0, 0, 2},
    {false, 0, 1, 0}, {false, 0, 0, 0}, {true, 1, 0, 0}, {false, 0, 1, 0},
};

void expectEdge(const ButtonState& b, const Edge& e) {
  EXPECT_EQ(b.pressed, e.pressed);
  EXPECT_EQ(b.released, e.released);
  EXPECT_EQ(b.heldFrames, e.held);
  EXPECT_EQ(b.down, e.down);
}

}  // namespace

TEST(EngineInput, KeysPointerAndGamepadButtonsGetTheirEdges) {
  TestPlatform platform;
  Engine engine(&platform);
  for (size_t f = 0; f < std::size(kHeldThreeFrames); ++f) {
    SCOPED_TRACE(f);
    const Edge& e = kHeldThreeFrames[f];
    InputSnapshot in;
    in.keys[45].down = e.down;
    in.mouseButtons[2].down = e.down;
    in.pads[3].buttons[16].down = e.down;
    in.keys[46].down = !e.down;  // another key going the other way is its own
    engine.update(in, nullptr);
    expectEdge(engine.input.keys[45], e);
    expectEdge(engine.input.mouseButtons[2], e);
    expectEdge(engine.input.pads[3].buttons[16], e);
    EXPECT_EQ(engine.input.keys[46].down, !e.down);
    EXPECT_EQ(engine.input.keys[1].pressed, 0);
  }
}

TEST(EngineInput, TheSessionsValuesPassThrough) {
  TestPlatform platform;
  Engine engine(&platform);
  InputSnapshot in;
  in.pads[0].buttons[11].value = 0.75f;
  in.pads[0].sticks[1] = -0.5f;
  in.wheel = 3;
  in.textLength = 2;
  in.text[0] = 'h';
  in.text[1] = 'i';
  engine.takeInput(in);
  EXPECT_EQ(engine.input.pads[0].buttons[11].value, 0.75f);
  EXPECT_EQ(engine.input.pads[0].sticks[1], -0.5f);
  EXPECT_EQ(engine.input.wheel, 3);
  EXPECT_STREQ(engine.input.text, "hi");
}

TEST(EngineInput, APressPositionHoldsWhileTheButtonStaysDown) {
  struct Frame {
    bool down;
    float x, y;
    float pressX, pressY;
  };
  const Frame frames[] = {
      {false, 5, 6, 5, 6},    // up: follows the pointer
      {true, 10, 20, 10, 20},  // goes down here
      {true, 40, 50, 10, 20},  // dragged: the press stays
      {true, 60, 70, 10, 20},
      {false, 80, 90, 80, 90},  // released: follows again
      {true, 1, 2, 1, 2},
  };
  TestPlatform platform;
  Engine engine(&platform);
  for (const Frame& f : frames) {
    InputSnapshot in;
    in.pointerX = f.x;
    in.pointerY = f.y;
    in.mouseButtons[0].down = f.down;
    engine.takeInput(in);
    EXPECT_EQ(engine.input.pressX[0], f.pressX);
    EXPECT_EQ(engine.input.pressY[0], f.pressY);
    // A button that is never pressed follows the pointer.
    EXPECT_EQ(engine.input.pressX[1], f.x);
  }
}

TEST(EngineInput, TouchesKeepTheirStartByIdUntilTheyBeginAgain) {
  struct Touch {
    uint32_t id;
    float x, y;
    bool began;
    float startX, startY;
    int32_t held;
  };
  struct Frame {
    std::vector<Touch> touches;
  };
  const Frame frames[] = {
      {{{7, 1, 1, true, 1, 1, 0}}},
      {{{7, 2, 3, false, 1, 1, 1}, {9, 50, 50, true, 50, 50, 0}}},
      // Order in the snapshot does not matter; the id does.
      {{{9, 51, 52, false, 50, 50, 1}, {7, 4, 4, false, 1, 1, 2}}},
      // The same id with the began mark starts over.
      {{{7, 30, 31, true, 30, 31, 0}}},
      // An id not seen before starts here even without the mark.
      {{{12, 8, 9, false, 8, 9, 0}, {7, 32, 33, false, 30, 31, 1}}},
      {{}},
      {{{7, 5, 5, false, 5, 5, 0}}},
  };
  TestPlatform platform;
  Engine engine(&platform);
  for (size_t f = 0; f < std::size(frames); ++f) {
    SCOPED_TRACE(f);
    InputSnapshot in;
    in.touchCount = uint8_t(frames[f].touches.size());
    for (size_t t = 0; t < frames[f].touches.size(); ++t) {
      const Touch& c = frames[f].touches[t];
      in.touches[t].id = c.id;
      in.touches[t].x = c.x;
      in.touches[t].y = c.y;
      in.touches[t].began = c.began;
    }
    engine.takeInput(in);
    ASSERT_EQ(engine.input.touchCount, frames[f].touches.size());
    for (size_t t = 0; t < frames[f].touches.size(); ++t) {
      const Touch& c = frames[f].touches[t];
      EXPECT_EQ(engine.input.touches[t].startX, c.startX);
      EXPECT_EQ(engine.input.touches[t].startY, c.startY);
      EXPECT_EQ(engine.input.touches[t].heldFrames, c.held);
    }
  }
}

TEST(EngineInput, ATouchCountAboveTenConsidersTheFirstTen) {
  TestPlatform platform;
  Engine engine(&platform);
  InputSnapshot in;
  in.touchCount = 200;
  for (int t = 0; t < kMaxTouches; ++t) {
    in.touches[t].id = uint32_t(t + 1);
    in.touches[t].x = float(t);
  }
  engine.takeInput(in);
  engine.takeInput(in);
  for (int t = 0; t < kMaxTouches; ++t) {
    EXPECT_EQ(engine.input.touches[t].heldFrames, 1);
    EXPECT_EQ(engine.input.touches[t].startX, float(t));
  }
}
