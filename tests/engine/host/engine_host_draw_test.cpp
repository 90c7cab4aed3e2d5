// The draw module from scripts, checked by the quads and lines each call
// leaves: fills and strokes, circle segments, polyline joints, and a game
// frame's own draw commands.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/host/engine_host_expressions.h"
#include "tests/engine/runtime/game_test_support.h"

namespace kelto_script::testing {
namespace {

// Draw statements are run from scripts, and the tests compare the exact geometry that they leave
// in the services' queues. HostDraw wraps one statement in a function, empties both queues, loads
// and calls it, so the queues then hold that statement's output alone. Fills and polylines arrive
// as quads of four vertices; strokes and draw.line arrive as nine floats: both end points, the
// width and the four colour parts. The last test runs a whole game frame instead, where fills,
// strokes and circles end up in one ordered command list.
class HostDraw : public HostExpressions {
 protected:
  // Runs the statement in a fresh module; the failure text or "".
  std::string run(const std::string& statement) {
    // The queues outlive a single load, so without clearing them the counts would include the
    // statements before this one.
    services.quads.clear();
    services.lines.clear();
    load("def f():\n    " + statement + "\n");
    const RunResult r = call("f");
    return r.ok() ? std::string() : r.failure.message;
  }
  // Flattens the vertices to x, y pairs in their stored order, so element 2 * i is the x of vertex
  // i and a whole shape can be compared at once.
  static std::vector<float> corners(const EngineDrawCommand& q) {
    std::vector<float> out;
    for (const EngineVertex& v : q.vertices) {
      out.push_back(v.x);
      out.push_back(v.y);
    }
    return out;
  }
  // Reads the first vertex only, and adds its texture coordinates after the colour.
  static std::vector<float> colour(const EngineDrawCommand& q) {
    const EngineVertex& v = q.vertices[0];
    return {v.r, v.g, v.b, v.a, v.u, v.v};
  }
};

TEST_F(HostDraw, RectFillsAndStrokes) {
  // With neither fill nor stroke given, a rect draws nothing; there is no default colour.
  EXPECT_EQ(run("draw.rect(0, 0, 10, 10)"), "");
  EXPECT_TRUE(services.quads.empty());
  EXPECT_TRUE(services.lines.empty());

  EXPECT_EQ(run("draw.rect(1, 2, 10, 20, fill=(1, 0, 0))"), "");
  ASSERT_EQ(services.quads.size(), 1u);
  // Opposite corners are (1, 2) and (1 + 10, 2 + 20) = (11, 22), and the vertices go round the
  // edge from the first.
  EXPECT_EQ(corners(services.quads[0]), (std::vector<float>{1, 2, 11, 2, 11, 22, 1, 22}));
  EXPECT_EQ(colour(services.quads[0]), (std::vector<float>{1, 0, 0, 1, 0, 0}));
  for (const EngineVertex& v : services.quads[0].vertices) EXPECT_EQ(v.a, 1.0f);
  EXPECT_TRUE(services.lines.empty());

  EXPECT_EQ(run("draw.rect(0, 0, 10, 5, stroke=(1, 1, 1))"), "");
  EXPECT_TRUE(services.quads.empty());
  // The sides run head to tail and return to the start. The fifth number is the default width of
  // 1.
  const std::vector<std::array<float, 9>> sides = {
      {0, 0, 10, 0, 1, 1, 1, 1, 1}, {10, 0, 10, 5, 1, 1, 1, 1, 1},
      {10, 5, 0, 5, 1, 1, 1, 1, 1}, {0, 5, 0, 0, 1, 1, 1, 1, 1}};
  EXPECT_EQ(services.lines, sides);

  // A fill with alpha 0 is dropped, and the name 'red' is not taken as a colour, so the stroke is
  // dropped too.
  EXPECT_EQ(run("draw.rect(0, 0, 1, 1, fill=(0, 0, 1, 0), stroke='red', stroke_width=3)"), "");
  EXPECT_TRUE(services.quads.empty());
  EXPECT_TRUE(services.lines.empty());
  // Missing colour parts are filled in: (0.5, 0.25) becomes blue 0 and alpha 1. A negative width
  // is kept as it is, which puts the far corners at x = -2.
  EXPECT_EQ(run("draw.rect(0, 0, -2, 1, fill=(0.5, 0.25), stroke=[0, 1, 0, 0.5], stroke_width=3)"), "");
  ASSERT_EQ(services.quads.size(), 1u);
  EXPECT_EQ(corners(services.quads[0]), (std::vector<float>{0, 0, -2, 0, -2, 1, 0, 1}));
  EXPECT_EQ(colour(services.quads[0]), (std::vector<float>{0.5f, 0.25f, 0, 1, 0, 0}));
  ASSERT_EQ(services.lines.size(), 4u);
  EXPECT_EQ(services.lines[0], (std::array<float, 9>{0, 0, -2, 0, 3, 0, 1, 0, 0.5f}));
}

TEST_F(HostDraw, CircleSegmentsAreClampedAndFillComesBeforeStroke) {
  struct Case {
    const char* segments;
    size_t count;
  };
  // The count is held between 3 and 128. A float is not taken as a count, so 5.0 gives the default
  // of 12, not 5.
  const Case cases[] = {{"", 12}, {", segments=2", 3}, {", segments=1000", 128}, {", segments=5.0", 12},
                        {", segments=7", 7}, {", segments=-9999999999999", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segments);
    ASSERT_EQ(run(std::string("draw.circle(10, 20, 5, fill=(1, 1, 1)") + c.segments + ")"), "");
    ASSERT_EQ(services.quads.size(), c.count);
    const EngineDrawCommand& first = services.quads[0];
    // Each quad is one triangle of a fan: vertices 0 and 3 sit on the centre, 1 and 2 on the rim.
    EXPECT_EQ(first.vertices[0].x, 10.0f);
    EXPECT_EQ(first.vertices[3].y, 20.0f);
    EXPECT_EQ(first.vertices[1].x, 15.0f);  // cos 0 * 5 + 10
    // The comparisons below are exact, so this must stay in float and use the same constant. For
    // 12 segments the step is about 0.5236.
    const float step = 6.2831855f / static_cast<float>(c.count);
    EXPECT_EQ(first.vertices[2].x, std::cos(step) * 5.0f + 10.0f);
    EXPECT_EQ(first.vertices[2].y, std::sin(step) * 5.0f + 20.0f);
  }
  ASSERT_EQ(run("draw.circle(0, 0, 2, stroke=(1, 0, 0), stroke_width=2, segments=4)"), "");
  EXPECT_TRUE(services.quads.empty());
  ASSERT_EQ(services.lines.size(), 4u);
  EXPECT_EQ(services.lines[0][4], 2.0f);
  EXPECT_EQ(services.lines[0][0], 2.0f);
  // The last side's end is worked out at angle 4 * step, not copied from the first point.
  EXPECT_EQ(services.lines[3][2], std::cos(4 * (6.2831855f / 4)) * 2.0f);
}

TEST_F(HostDraw, TriangleAndLine) {
  ASSERT_EQ(run("draw.triangle(0, 0, 4, 0, 0, 3, fill=(0, 1, 0), stroke=(0, 0, 1))"), "");
  ASSERT_EQ(services.quads.size(), 1u);
  // A triangle is sent as a quad whose fourth corner repeats the first.
  EXPECT_EQ(corners(services.quads[0]), (std::vector<float>{0, 0, 4, 0, 0, 3, 0, 0}));
  ASSERT_EQ(services.lines.size(), 3u);
  EXPECT_EQ(services.lines[2], (std::array<float, 9>{0, 3, 0, 0, 1, 0, 0, 1, 1}));

  ASSERT_EQ(run("draw.line(1, 2, 3, 4)"), "");
  EXPECT_EQ(services.lines, (std::vector<std::array<float, 9>>{{1, 2, 3, 4, 1, 1, 1, 1, 1}}));
  // Unlike a rect's fill, a line with alpha 0 is still queued.
  ASSERT_EQ(run("draw.line(1, 2, 3, 4, color=(1, 0, 0, 0), width=4)"), "");
  EXPECT_EQ(services.lines, (std::vector<std::array<float, 9>>{{1, 2, 3, 4, 4, 1, 0, 0, 0}}));
  // A colour that cannot be read falls back to white here, while a rect's stroke given as a name
  // is left out.
  ASSERT_EQ(run("draw.line(1, 2, 3, 4, color='blue')"), "");
  EXPECT_EQ(services.lines, (std::vector<std::array<float, 9>>{{1, 2, 3, 4, 1, 1, 1, 1, 1}}));
}

TEST_F(HostDraw, PolylineJointsUseTheBisectorOfTheNormals) {
  ASSERT_EQ(run("draw.polyline([0, 0, 10, 0, 10, 10])"), "");
  ASSERT_EQ(services.quads.size(), 2u);
  const float h = 0.5f;
  // Half the width is laid along the unit bisector without lengthening it at the corner, so k is
  // 0.5 / 1.4142, about 0.3536, and the joint's corner lies near (9.646, 0.354).
  const float k = h / std::sqrt(2.0f);  // half width along the unit bisector (-1, 1) / sqrt 2
  const float s2 = std::sqrt(0.5f);
  // First segment (0,0)-(10,0): normal (0, 1); its end joins the second.
  const std::vector<float> first = corners(services.quads[0]);
  EXPECT_EQ(first[0], 0.0f);
  // An open end has no neighbour to join, so it uses its segment's plain normal (0, 1) at the full
  // half width.
  EXPECT_EQ(first[1], h);
  // Vertex 2 lies on the opposite side of the joint, at 10 + 0.3536. Vertices 0 and 3 are on the
  // normal's side, 1 and 2 across from them.
  EXPECT_FLOAT_EQ(first[4], 10 + s2 * -1 * -h);
  EXPECT_FLOAT_EQ(first[6], 10 - k);
  EXPECT_FLOAT_EQ(first[7], k);
  // Second segment (10,0)-(10,10): normal (-1, 0); its start is the same joint.
  const std::vector<float> second = corners(services.quads[1]);
  EXPECT_FLOAT_EQ(second[0], 10 - k);
  EXPECT_FLOAT_EQ(second[1], k);
  EXPECT_FLOAT_EQ(second[6], 10 - h);
  EXPECT_FLOAT_EQ(second[7], 10);
  EXPECT_EQ(colour(services.quads[0]), (std::vector<float>{1, 1, 1, 1, 0, 0}));

  ASSERT_EQ(run("draw.polyline([0, 0, 10, 0, 10, 10], closed=True, width=4, color=(1, 0, 0, 0))"), "");
  ASSERT_EQ(services.quads.size(), 3u);
  const std::vector<float> back = corners(services.quads[2]);
  // The closing segment runs from (10, 10) back to (0, 0), both ends joined.
  EXPECT_NEAR(back[2] + back[0], 20.0f, 1e-5);
  EXPECT_NEAR(back[4] + back[6], 0.0f, 1e-5);
  EXPECT_EQ(colour(services.quads[2]), (std::vector<float>{1, 0, 0, 0, 0, 0}));
}

TEST_F(HostDraw, PolylineInputs) {
  struct Case {
    const char* statement;
    const char* failure;
    size_t quads;
  };
  // The last 9 has no partner and is ignored. Repeated points add no segment, so two equal points
  // give nothing even when closed. A plain 5 is passed over quietly, but a str or a dict fails.
  const Case cases[] = {
      {"draw.polyline([0, 0])", "", 0},
      {"draw.polyline(5)", "", 0},
      {"draw.polyline('abc')", "draw.polyline needs a sequence of numbers", 0},
      {"draw.polyline({'a': 1})", "draw.polyline needs a sequence of numbers", 0},
      {"draw.polyline((0, 0, 5, 0, 9))", "", 1},
      {"draw.polyline([0, 0, 0, 0, 5, 0])", "", 1},
      {"draw.polyline([0, 0, 0, 0], closed=True)", "", 0},
      {"draw.polyline(['a', None, 3, 4])", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(run(c.statement), c.failure);
    EXPECT_EQ(services.quads.size(), c.quads);
  }
  // A FloatBuffer gives its filled floats, never its header or spare slots.
  load("def f():\n    b = FloatBuffer(10)\n    for n in (0, 0, 10, 0, 10, 10):\n        b.append(n)\n"
       "    draw.polyline(b)\n");
  // This script is loaded and called without run, so the queue has to be emptied by hand.
  services.quads.clear();
  ASSERT_TRUE(call("f").ok());
  // A copy is needed because the run on the next line clears the queue.
  const std::vector<EngineDrawCommand> from_buffer = services.quads;
  ASSERT_EQ(run("draw.polyline([0, 0, 10, 0, 10, 10])"), "");
  ASSERT_EQ(from_buffer.size(), 2u);
  ASSERT_EQ(services.quads.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(corners(from_buffer[i]), corners(services.quads[i]));
  EXPECT_EQ(run("draw.polyline(FloatBuffer(4))"), "");
  EXPECT_TRUE(services.quads.empty());
  // Only the float buffer counts as a sequence of numbers; an IntBuffer is refused even when
  // nothing has been appended.
  EXPECT_EQ(run("draw.polyline(IntBuffer(4))"), "draw.polyline needs a sequence of numbers");
  // A repeated point is skipped and its neighbours keep their plain normals.
  ASSERT_EQ(run("draw.polyline([0, 0, 0, 0, 5, 0])"), "");
  ASSERT_EQ(services.quads.size(), 1u);
  // Had the repeated point taken part in a joint, the start would not sit exactly half a width
  // above and below (0, 0).
  EXPECT_EQ(corners(services.quads[0]), (std::vector<float>{0, 0.5f, 0, -0.5f, 5, -0.5f, 5, 0.5f}));
}

TEST(GameDraw, AFramesDrawCallsLeaveItsDrawCommands) {
  game_test::GameRun run({{"main",
                           "def update():\n"
                           "    draw.rect(0, 0, 4, 4, fill=(1, 0, 0), stroke=(0, 1, 0))\n"
                           "    draw.line(5, 5, 5, 5)\n"
                           "    draw.circle(0, 0, 3, fill=(1, 1, 1), segments=6)\n"}});
  run.start();
  run.frame();  // start
  run.frame();  // the first update
  ASSERT_TRUE(run.engine->runtimeFailure.message[0] == '\0') << run.engine->runtimeFailure.message;
  // One fill, four stroke sides, the zero-length line dropped, six fan triangles.
  ASSERT_EQ(run.engine->immediateCommands.size(), 11u);
  // Index 0 is the rect's fill, with its far corner at x = 4. The stroke follows from index 1, so
  // fills come before strokes in the list.
  EXPECT_EQ(run.engine->immediateCommands[0].vertices[2].x, 4.0f);
  EXPECT_EQ(run.engine->immediateCommands[1].vertices[0].g, 1.0f);
  // Index 10 is the last of the circle's triangles, and its first vertex is the centre.
  EXPECT_EQ(run.engine->immediateCommands[10].vertices[0].x, 0.0f);
}

}  // namespace
}  // namespace kelto_script::testing
