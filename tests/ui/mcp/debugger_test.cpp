// The run tool and the debugger tools through the JSON-RPC entry: a fixture
// game run headless for 300 frames and read back at chosen frames against
// the run session's own kept frames, comparisons between two runs, pictures
// read back by python3, the scale rule, the run's bounds, and every answer
// checked against its schema.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "project/inspection/shown_frame.h"
#include "project/inspection/world_json.h"
#include "project/session/picture/game_picture.h"
#include "engine/sound/samples/wav.h"
#include "project/session/session.h"
#include "support/json/json_fragments.h"
#include "tests/support/outside_oracle.h"
#include "tests/ui/mcp/mcp_fixture.h"

namespace mcp_test {
namespace {

// The hero walks SPEED pixels a frame; a coin stays; the score counts every
// fourth frame; the right key makes the hero jump up by 5.
std::string game(int speed) {
  return "SPEED = " + std::to_string(speed) +
         "\n"
         "score = 0\n"
         "def start():\n"
         "    world.spawn(name='hero', x=0, y=100)\n"
         "    world.spawn(name='coin', x=50, y=50)\n"
         "def update():\n"
         "    global score\n"
         "    for e in world.all():\n"
         "        if e.name == 'hero':\n"
         "            e.x += SPEED\n"
         "            if input.keyboard.right.down:\n"
         "                e.y -= 5\n"
         "    if time.frame % 4 == 0:\n"
         "        score += 1\n"
         "    if time.frame == 20:\n"
         "        print('twenty')\n"
         "    draw.rect(time.frame % 300, 10, 4, 4, fill=(1, 0, 0))\n";
}

// The scene of 320 by 180 is behind the picture sizes and pixel counts in the tests. A second call
// with another speed puts a new main.py in place, and the next run uses it.
void putGame(McpHarness& h, int speed) {
  h.put("settings.keltoproj", R"({"title":"Walk","sceneSize":{"width":320,"height":180}})");
  h.put("main.py", game(speed));
}

// Fills each quad's box with its first vertex's colour over a grey ground.
bool drawBoxes(const KLUGamePicture& picture, klu::game::Session&, int scale, uint8_t* rgba) {
  const int w = picture.sceneWidth * scale, h = picture.sceneHeight * scale;
  for (int i = 0; i < w * h; ++i) {
    rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = 40;
    rgba[4 * i + 3] = 0;  // the picture comes back opaque all the same
  }
  for (uint32_t c = 0; c < picture.commandCount; ++c) {
    const EngineVertex* v = picture.commands[c].vertices;
    // Vertices 0 and 2 are taken as opposite corners. They are cut to whole scene pixels before
    // scaling, so a box from 30 to 34 covers columns 60 to 67 at scale 2.
    const int x0 = int(v[0].x) * scale, y0 = int(v[0].y) * scale, x1 = int(v[2].x) * scale, y1 = int(v[2].y) * scale;
    // The limits keep a box that reaches outside the scene from writing beyond the buffer.
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
        uint8_t* p = rgba + 4 * (size_t(y) * w + x);
        p[0] = uint8_t(v[0].r * 255);
        p[1] = uint8_t(v[0].g * 255);
        p[2] = uint8_t(v[0].b * 255);
      }
    }
  }
  return true;
}

// The text of the first member of that name in the answer, nested or not.
std::string member(const ToolAnswer& a, const char* name) {
  const size_t at = a.result.find(std::string("\"") + name + "\":");
  if (at == std::string::npos) return "<absent>";
  // Skips the name, its two quotes and the colon, so the value starts right there. It relies on
  // answers written without spaces after the colon.
  size_t start = at + std::strlen(name) + 3, depth = 0, end = start;
  bool quoted = false;
  for (; end < a.result.size(); ++end) {
    const char c = a.result[end];
    if (quoted) {
      // Steps over an escaped character, so that an escaped quote doesn't end the string early.
      if (c == '\\') ++end;
      else if (c == '"') quoted = false;
      continue;
    }
    if (c == '"') quoted = true;
    else if (c == '{' || c == '[') ++depth;
    else if (c == '}' || c == ']') {
      // A closing bracket at depth 0 belongs to the object around the member and so ends the
      // value, as a comma at depth 0 does. In "a":[1,2],"b":3 the comma between 1 and 2 is at
      // depth 1 and stays in the value.
      if (depth == 0) break;
      --depth;
    } else if (c == ',' && depth == 0) break;
  }
  return a.result.substr(start, end - start);
}

// The list of tools, handed to checkWithPython at the end of a test together with the exchanges
// made so far.
std::string listing(McpHarness& h) { return h.send(R"({"jsonrpc":"2.0","id":0,"method":"tools/list"})"); }

TEST(McpDebugger, ReadsOfA300FrameRunAgreeWithItsKeptFrames) {
  McpHarness h;
  putGame(h, 1);
  // The right key goes down at frame 100 and up at frame 110, so it is held for the ten frames 100
  // to 109.
  const ToolAnswer run = h.call("run", R"({"frames":300,"world_at":[10,150,299],"values":true,)"
                                       R"("inputs":[{"frame":100,"keys":{"right":true}},{"frame":110,"keys":{"right":false}}]})");
  ASSERT_FALSE(run.isError) << run.line;
  EXPECT_EQ(run.result.rfind(R"({"ok":true,"frames":300,"console":[{"kind":"print","frame":20,"text":"twenty","file":"main.py","line":16}])", 0), 0u)
      << run.result;
  // Frames 0 to 300 would be 301 worlds, and the first is no longer kept. The shorter run further
  // down still keeps its frame 0.
  EXPECT_NE(run.result.find(R"("kept":{"first":1,"last":300}})"), std::string::npos) << run.result;
  ASSERT_NE(h.server->lastRun, nullptr);
  // The session behind the run, used as the measure for the tool answers. It is read just in the
  // loop below, before another run takes its place as lastRun.
  klu::game::Session& kept = *h.server->lastRun;
  EXPECT_EQ(kept.runState(), 0);
  const std::string worlds = member(run, "worlds");
  // Each of these also has its frame before it kept, which the "changed" check needs.
  for (const uint32_t frame : {10u, 150u, 299u}) {
    SCOPED_TRACE(frame);
    const World* world = kept.keptWorld(frame);
    ASSERT_NE(world, nullptr);
    klu::mcp::WorldFilter all;
    // The call passes no limit, so the 50 here has to equal the tool's default. The worlds in the
    // run's answer are compared with a limit of 200 further down.
    all.limit = 50;
    const ToolAnswer read = h.call("read_world", R"({"source":"run","frame":)" + std::to_string(frame) + "}");
    ASSERT_FALSE(read.isError) << read.line;
    EXPECT_EQ(member(read, "world"), klu::mcp::worldJson(kept, *world, int(frame), all));
    // The run's own description of the frame is the same world, with its values.
    klu::mcp::WorldFilter runFilter;
    runFilter.limit = 200;
    std::string described = klu::mcp::worldJson(kept, *world, int(frame), runFilter);
    // The run writes the values into the same object as the world. The closing brace is therefore
    // cut off and the start of the values member put on before the search.
    EXPECT_NE(worlds.find(described.substr(0, described.size() - 1) + ",\"values\":{\"main\":{\"SPEED\":1,\"score\":"),
              std::string::npos)
        << worlds;

    uint64_t hero = 0;
    ASSERT_TRUE(klu::mcp::findEntity(*world, "hero", &hero));
    const ToolAnswer entity =
        h.call("read_entity", R"({"source":"run","entity":"hero","frame":)" + std::to_string(frame) + "}");
    ASSERT_FALSE(entity.isError) << entity.line;
    std::vector<klu::ComponentLine> lines;
    klu::describeEntityComponents(klu::describeShownFrame(kept), *world, Entity::fromBits(hero),
                                  kept.keptWorld(frame - 1), lines, false);
    EXPECT_EQ(member(entity, "entity"), klu::mcp::entityJson(*world, hero, lines));
    // The hero starts at 0 and walks 1 a frame, so x equals the frame number: at 150 it was 149.0
    // and is 150.0.
    EXPECT_EQ(member(entity, "changed"), R"([{"field":"Entity.x","was":")" + std::to_string(frame - 1) +
                                             R"(.0","now":")" + std::to_string(frame) + R"(.0"}])");

    const std::string x = std::to_string(frame) + ".0";
    // The field is asked for as "X" and comes back as "Entity.x", so a short name in other
    // capitals is accepted and the answer gives the full one.
    const ToolAnswer history = h.call("world_history", R"({"source":"run","entity":"hero","field":"X","from":)" +
                                                           std::to_string(frame) + R"(,"to":)" + std::to_string(frame) + "}");
    EXPECT_EQ(history.result, R"({"source":"run","entity":"hero","field":"Entity.x","kept":{"first":1,"last":300},)"
                              R"("values":[{"from":)" + std::to_string(frame) + R"(,"to":)" + std::to_string(frame) +
                                  R"(,"value":")" + x + R"("}]})");
  }
  // The hero rose from frame 100 to 109, one run a frame, and then held its height.
  const ToolAnswer y = h.call("world_history", R"({"source":"run","entity":"hero","field":"Entity.y"})");
  // Neighbouring frames with the same value share one entry. Ten held frames of 5 take y from 100
  // to 50, first reached at frame 109, and the last entry runs from there to the end.
  EXPECT_EQ(member(y, "values"),
            R"([{"from":1,"to":99,"value":"100.0"},{"from":100,"to":100,"value":"95.0"},{"from":101,"to":101,"value":"90.0"},)"
            R"({"from":102,"to":102,"value":"85.0"},{"from":103,"to":103,"value":"80.0"},{"from":104,"to":104,"value":"75.0"},)"
            R"({"from":105,"to":105,"value":"70.0"},{"from":106,"to":106,"value":"65.0"},{"from":107,"to":107,"value":"60.0"},)"
            R"({"from":108,"to":108,"value":"55.0"},{"from":109,"to":300,"value":"50.0"}])")
      << y.result;
  const ToolAnswer score = h.call("world_history", R"({"source":"run","value":"main.score","from":8,"to":12})");
  // The score has counted frames 4 and 8 by frame 8, which gives 2, and frame 12 makes it 3. Had
  // frame 0 counted as well, these would be 3 and 4.
  EXPECT_EQ(member(score, "values"), R"([{"from":8,"to":11,"value":"2"},{"from":12,"to":12,"value":"3"}])");

  // Stepping from the frame read last, and the reader's place moving with a new run.
  EXPECT_EQ(member(h.call("read_world", R"({"source":"run","frame":40})"), "frame"), "40");
  // A step counts from the frame read last from that source, here 40.
  EXPECT_EQ(member(h.call("read_world", R"({"source":"run","step":-1})"), "frame"), "39");
  EXPECT_FALSE(h.call("run", R"({"frames":60})").isError);
  // The place 39 went along when its run became the previous one, so one step leads to 40. The new
  // run has no place yet, and a read without a frame gives its last one, 60.
  EXPECT_EQ(member(h.call("read_world", R"({"source":"previous_run","step":1})"), "frame"), "40");
  EXPECT_EQ(member(h.call("read_world", R"({"source":"run"})"), "frame"), "60");
  EXPECT_EQ(h.call("read_world", R"({"source":"run","frame":61})").result,
            R"({"refused":"frame 61 isn't kept: frames 0 to 60 are"})");
  EXPECT_EQ(checkWithPython(h.exchanges, listing(h)), "");
}

TEST(McpDebugger, CompareListsExactlyTheChangedValues) {
  McpHarness h;
  putGame(h, 1);
  ASSERT_FALSE(h.call("run", R"({"frames":120})").isError);
  // The same game at double speed. The second run makes the first one previous_run, so a is the
  // slow game and b the fast one.
  h.put("main.py", game(2));
  ASSERT_FALSE(h.call("run", R"({"frames":120})").isError);
  const ToolAnswer a = h.call("compare", R"({"frame":100})");
  // At frame 100 the hero stands at 100 in one run and 200 in the other. Its height and the coin
  // are equal and therefore not listed. Without a renderer the pixels member holds the reason
  // instead of counts.
  EXPECT_EQ(a.result, R"({"a":{"source":"previous_run","frame":100},"b":{"source":"run","frame":100},"same_world":false,)"
                      R"("only_in_a":[],"only_in_b":[],"fields":[{"entity":"hero","field":"Entity.x","a":"100.0","b":"200.0"}],)"
                      R"("pixels":"this Kelto draws no pictures here: read the world instead"})");
  // With no frame given, each side is read at its run's last frame.
  EXPECT_EQ(member(h.call("compare", "{}"), "a"), R"({"source":"previous_run","frame":120})");
  // Setting the renderer after the runs is enough, because pictures are made from the kept frames
  // when a tool asks for them.
  h.server->renderer = drawBoxes;
  const ToolAnswer same = h.call("compare", R"({"a":{"source":"run","frame":30},"b":{"source":"run","frame":30},"image":true})");
  EXPECT_EQ(member(same, "same_world"), "true");
  // 57600 is 320 times 180, so the comparison counts scene pixels and not those of a doubled
  // picture.
  EXPECT_EQ(member(same, "pixels"), R"({"different":0,"of":57600})");
  EXPECT_EQ(h.server->pictures.size(), 0u) << "the entry empties the pictures after each call";
  const ToolAnswer moved = h.call("compare", R"({"a":{"source":"run","frame":30},"b":{"source":"run","frame":31}})");
  // The 4 by 4 rectangle covers columns 30 to 33 in one frame and 31 to 34 in the next. Columns 30
  // and 34 differ over 4 rows, which makes 8 pixels. The box gives its first and last column and
  // row, both included.
  EXPECT_EQ(member(moved, "pixels"), R"({"different":8,"of":57600,"box":[30,10,34,13]})") << moved.result;
  EXPECT_EQ(member(moved, "fields"), R"([{"entity":"hero","field":"Entity.x","a":"60.0","b":"62.0"}])");
  const ToolAnswer far = h.call("compare", R"({"a":{"frame":500}})");
  // The refusal names the side at fault and the source that side falls back to when none is given.
  EXPECT_EQ(far.result, R"({"refused":"a: frame 500 isn't kept in previous_run: frames 0 to 120 are"})");
  EXPECT_EQ(checkWithPython(h.exchanges, listing(h)), "");
}

TEST(McpDebugger, CapturedPngReadsBackAsTheSessionsPictureOfThatFrame) {
  McpHarness h;
  putGame(h, 1);
  EXPECT_EQ(h.call("capture_frame", "{}").result, R"({"refused":"no run yet: call run first"})");
  h.server->renderer = drawBoxes;
  const ToolAnswer run = h.call("run", R"({"frames":40,"capture":[30,500,500]})");
  // Frame 500 lies past the end of the run and is pictured as its last frame, 40. Asking for it
  // twice gives one picture, so there are two images in total.
  EXPECT_EQ(member(run, "captures"), R"([{"frame":30,"source":"run","width":640,"height":360,"image":1},)"
                                     R"({"frame":40,"source":"run","width":640,"height":360,"image":2}])");
  const ToolAnswer shot = h.call("capture_frame", R"({"source":"run","frame":30})");
  ASSERT_FALSE(shot.isError) << shot.line;
  EXPECT_EQ(member(shot, "picture"), R"({"frame":30,"source":"run","width":640,"height":360,"image":1})");
  // The session's own picture of frame 30, drawn the same way, opaque.
  klu::game::GamePictureCopy copy;
  ASSERT_TRUE(h.server->lastRun->renderFrame(30, &copy));
  std::vector<uint8_t> expected(640 * 360 * 4);
  // Scale 2 matches the 640 by 360 picture the tool makes of this scene; with another scale the
  // bytes could not agree.
  ASSERT_TRUE(drawBoxes(copy.picture, *h.server->lastRun, 2, expected.data()));
  // Alpha is the fourth byte of each pixel. drawBoxes leaves it at 0 while the tool's picture is
  // opaque, so it is filled in before comparing.
  for (size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
  const size_t data = shot.line.find("\"data\":\"");
  ASSERT_NE(data, std::string::npos);
  // The 8 is the length of the text searched for, and base64 has no quote in it, so the next quote
  // ends the data.
  const std::string base64 = shot.line.substr(data + 8, shot.line.find('"', data + 8) - data - 8);
  klu::testing::TempDir dir;
  const std::string png = dir.write("shot.b64", base64);
  const std::string raw = dir.write("expected.rgba", expected.data(), expected.size());
  // Decodes the PNG with Python's standard library, so the project's own encoder isn't used to
  // judge itself. It checks each chunk's CRC, asks for 8-bit RGBA, unpacks the IDAT data and
  // undoes the row filters. A row is one filter byte and four bytes a pixel, 2561 bytes at a width
  // of 640.
  const auto out = klu::testing::runPython(dir, R"(
import base64, struct, sys, zlib
png = base64.b64decode(open(sys.argv[1]).read())
assert png[:8] == b"\x89PNG\r\n\x1a\n"
at, chunks = 8, {}
idat = b""
while at < len(png):
    size, kind = struct.unpack(">I4s", png[at:at + 8])
    body = png[at + 8:at + 8 + size]
    crc, = struct.unpack(">I", png[at + 8 + size:at + 12 + size])
    assert zlib.crc32(kind + body) == crc, "bad CRC in " + kind.decode()
    if kind == b"IDAT": idat += body
    chunks[kind] = body
    at += 12 + size
w, h, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
assert (depth, colour) == (8, 6), (depth, colour)
rows, out, prev = zlib.decompress(idat), bytearray(), bytearray(w * 4)
for y in range(h):
    f, line = rows[y * (w * 4 + 1)], bytearray(rows[y * (w * 4 + 1) + 1:(y + 1) * (w * 4 + 1)])
    for i in range(len(line)):
        a = line[i - 4] if i >= 4 else 0
        b = prev[i]
        c = prev[i - 4] if i >= 4 else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    out += line
    prev = line
print(w, h, bytes(out) == open(sys.argv[2], "rb").read())
)",
                                           {png, raw});
  ASSERT_TRUE(out.has_value());
  // True means that the decoded bytes equal the expected picture in full.
  EXPECT_EQ(*out, "640 360 True\n");
  EXPECT_EQ(checkWithPython(h.exchanges, listing(h)), "");
}

// A scene of the given size, run for a frame, pictured at the asked scale.
std::string pictured(int width, int height, const std::string& scale) {
  // Starts a new harness for each size, so no run or setting carries over. The scale argument is a
  // piece of JSON with its own leading comma, or empty to leave the member out.
  McpHarness h;
  h.put("settings.keltoproj",
        R"({"sceneSize":{"width":)" + std::to_string(width) + R"(,"height":)" + std::to_string(height) + "}}");
  h.put("main.py", "def update():\n    pass\n");
  h.server->renderer = drawBoxes;
  h.call("run", R"({"frames":1})");
  const ToolAnswer a = h.call("capture_frame", R"({"source":"run")" + scale + "}");
  // Gives back the refusal itself, so a failed comparison shows the reason instead of two absent
  // members.
  if (a.isError) return a.result;
  return member(a, "width") + "x" + member(a, "height");
}

TEST(McpDebugger, PictureScaleRule) {
  EXPECT_EQ(pictured(320, 180, ""), "640x360");
  // The largest scene here that is doubled without being asked; one column more, in the next line,
  // and it stays at its own size.
  EXPECT_EQ(pictured(480, 360, ""), "960x720");
  EXPECT_EQ(pictured(481, 360, ""), "481x360");
  // Asked for 4 and given 2. The next case asks for 9 and gets 4, and both end at 1280 by 720.
  EXPECT_EQ(pictured(640, 360, R"(,"scale":4)"), "1280x720");
  EXPECT_EQ(pictured(320, 180, R"(,"scale":9)"), "1280x720");
  EXPECT_EQ(pictured(320, 180, R"(,"scale":1)"), "320x180");
  // A scale below 1 gives the same picture as no scale at all.
  EXPECT_EQ(pictured(320, 180, R"(,"scale":-3)"), "640x360");
  // Already larger than 1280 by 720, the scene is pictured at scale 1 and not made smaller.
  EXPECT_EQ(pictured(1920, 1080, R"(,"scale":2)"), "1920x1080");
}

TEST(McpDebugger, RunArgumentsAndBounds) {
  // expect is looked for anywhere in the answer. When it starts with a refusal, the call has to be
  // an error as well.
  struct Case {
    std::string arguments;
    std::string expect;
  };
  // With no frames given, an input at 1770 makes a run of 1800, 30 frames past it; 1771 would make
  // 1801 and is refused. Given frames win: with 100, the input at 500 doesn't lengthen the run.
  // Frame 30 asked for seven times counts as one picture, while seven different frames exceed the
  // limit of 6. Frame 0 is accepted in both lists but adds nothing to the answer.
  const std::vector<Case> cases = {
      {"", R"({"ok":true,"frames":60,"console":[],"worlds":[],"kept":{"first":0,"last":60}})"},
      {R"({"inputs":{"frame":1}})", R"({"refused":"inputs: a list of {frame, keys?, mouse?}"})"},
      {R"({"inputs":[{"frame":0}]})", R"({"refused":"each input needs a frame from 1"})"},
      {R"({"inputs":[{"keys":{"right":true}}]})", R"({"refused":"each input needs a frame from 1"})"},
      {R"({"inputs":[{"frame":3,"keys":{"jump":true}}]})",
       R"({"refused":"not a key name: jump","fix":"the names input.down() takes: \"left\", \"space\", \"a\"…"})"},
      {R"({"inputs":[{"frame":3,"touches":[{"x":10,"y":20}]}]})",
       R"({"refused":"inputs: an input has no member \"touches\"","fix":"an input is {)"},
      {R"({"inputs":[{"frame":3,"mouse":{"x":10,"right":true}}]})",
       R"({"refused":"inputs: a mouse has no member \"right\"","fix":"an input is {)"},
      {R"({"frames":0})", R"({"refused":"frames: from 1 to 1800"})"},
      {R"({"frames":1801})", R"({"refused":"frames: from 1 to 1800"})"},
      {R"({"inputs":[{"frame":1771}]})", R"({"refused":"frames: from 1 to 1800"})"},
      {R"({"inputs":[{"frame":1770}]})", R"("frames":1800,)"},
      {R"({"frames":100,"inputs":[{"frame":500,"keys":{"right":true}}]})", R"("frames":100,)"},
      {R"({"capture":30})", R"({"refused":"capture: a list of frames, as [30, 90]"})"},
      {R"({"capture":[30,30,30,30,30,30,30]})", R"("captures":[{"frame":30,"none":"this Kelto draws no pictures here: read the world instead"}])"},
      {R"({"capture":[1,2,3,4,5,6,7]})", R"({"refused":"capture: at most 6 frames a run","fix":"run again for more"})"},
      {R"({"world_at":[0],"capture":[0]})", R"("worlds":[],"captures":[],)"},
  };
  // Each case has its own harness, so the exchanges are gathered here and checked with one Python
  // call after the loop.
  std::vector<Exchange> all;
  std::string tools;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    McpHarness h;
    h.put("main.py", "def update():\n    pass\n");
    // Asked for once, as the list of tools serves for all cases.
    if (tools.empty()) tools = listing(h);
    // The flag is worked out from pieces of the case's text and is false when one of them occurs,
    // as "7]" does in the list of seven frames. Check a new case against these pieces, since a
    // chance match changes its flag.
    const ToolAnswer a = h.call("run", c.arguments, c.arguments.find("\"capture\":30") == std::string::npos &&
                                                        c.arguments.find("\"inputs\":{") == std::string::npos &&
                                                        c.arguments.find("jump") == std::string::npos &&
                                                        c.arguments.find("touches") == std::string::npos &&
                                                        c.arguments.find("10,\"right\"") == std::string::npos &&
                                                        c.arguments.find("\"frames\":0") == std::string::npos &&
                                                        c.arguments.find("1801") == std::string::npos &&
                                                        c.arguments.find("\"frame\":0") == std::string::npos &&
                                                        c.arguments.find("[{\"keys") == std::string::npos &&
                                                        c.arguments.find("1771") == std::string::npos &&
                                                        c.arguments.find("7]") == std::string::npos &&
                                                        c.arguments.find("30,30,30") == std::string::npos);
    EXPECT_NE(a.result.find(c.expect), std::string::npos) << a.result;
    EXPECT_EQ(a.isError, c.expect.rfind("{\"refused\"", 0) == 0);
    EXPECT_EQ(h.server->lastRun != nullptr, !a.isError) << "a refused run keeps nothing";
    all.insert(all.end(), h.exchanges.begin(), h.exchanges.end());
  }
  EXPECT_EQ(checkWithPython(all, tools), "");
}

// A Sound in a run's world shows what the Inspector shows: its name, whether
// it waits, plays or has finished, and how far it has played at its own rate.
TEST(McpDebugger, ASoundInTheWorldShowsItsNameStateAndTime) {
  McpHarness h;
  const std::vector<float> silence(33075, 0.0f);  // a second and a half at 22050 a second
  const std::vector<uint8_t> wav = klu::sound::encodeWav(silence.data(), uint32_t(silence.size()), 22050, 1);
  h.put("beep.wav", std::string(wav.begin(), wav.end()));
  // One sound for each state at the end of the run. The second waits 5 seconds, longer than the
  // run lasts. The third plays four times as fast, so its 1.5 seconds are over after 0.375.
  h.put("main.py",
        "def start():\n"
        "    world.spawn(name='now', sound=Sound('beep'))\n"
        "    world.spawn(name='later', sound=Sound('beep', delay=5))\n"
        "    world.spawn(name='once', sound=Sound('beep', pitch=4))\n");
  const ToolAnswer a = h.call("run", R"({"frames":30,"world_at":[30],"entities":["now","later","once"]})");
  auto sound = [&](const char* name) {
    const std::string from = std::string(R"("name":")") + name + "\"";
    // Finds the entity by name and then the first Sound after it, so the helper suits entities
    // that have one. The cut ends at the first closing brace, which works while the Sound object
    // holds no other object.
    const size_t at = a.result.find(from), sounds = a.result.find(R"("Sound":)", at);
    return at == std::string::npos || sounds == std::string::npos
               ? std::string()
               : a.result.substr(sounds, a.result.find('}', sounds) + 1 - sounds);
  };
  // The start frame and thirty more, each mixing a thirtieth of a second.
  EXPECT_EQ(sound("now"), R"("Sound":{"name":"\"beep\"","state":"playing","time":"1.03 s","duration":"1.50 s",)"
                          R"("loop":"False","volume":"1.00","pan":"0.00","pitch":"1.00"})")
      << a.result;
  EXPECT_EQ(sound("later").rfind(R"("Sound":{"name":"\"beep\"","state":"waiting","time":"0.00 s","duration":)", 0), 0u)
      << a.result;
  EXPECT_EQ(sound("once").rfind(R"("Sound":{"name":"\"beep\"","state":"finished",)", 0), 0u) << a.result;
  EXPECT_EQ(checkWithPython(h.exchanges, listing(h)), "");
}

TEST(McpDebugger, AScriptThatNeverEndsItsFrameCannotHoldTheServer) {
  McpHarness h;
  h.put("main.py", "def update():\n    while True:\n        pass\n");
  const ToolAnswer spin = h.call("run", R"({"frames":1800})");
  // The loop is cut off inside its first frame and reported as an error with a type. The slow game
  // below ends with "stopped" instead.
  EXPECT_EQ(spin.result.rfind(R"({"ok":false,"frames":1,)", 0), 0u) << spin.result;
  EXPECT_NE(spin.result.find(R"("error":{"type":)"), std::string::npos);

  // A game slow in every frame is stopped by the wall clock at the frame said.
  static int64_t fake = 0;
  // The static variable outlives the test body, so a repeated test in the same process would
  // otherwise start from the old time.
  fake = 0;
  // Each reading moves the clock on by a thousand million nanoseconds, one second, so the limit of
  // 10 seconds is met without waiting. With this clock the run ends at frame 11 of the 1800 asked
  // for.
  h.server->wallClock = [] { return fake += 1'000'000'000; };
  h.put("main.py", "def update():\n    pass\n");
  const ToolAnswer slow = h.call("run", R"({"frames":1800})");
  EXPECT_EQ(slow.result.rfind(R"({"ok":false,"frames":11,"console":[],"stopped":"after 10 seconds of wall time, at the frame said",)", 0), 0u)
      << slow.result;
  EXPECT_EQ(checkWithPython(h.exchanges, listing(h)), "");
}

TEST(McpDebugger, SourcesStateAndConsole) {
  McpHarness h;
  putGame(h, 1);
  EXPECT_EQ(h.call("game_state", "").result,
            R"({"game":{"state":"not run","note":"the game hasn't run in Kelto since it opened"},"run":null,)"
            R"("previous_run":null,"note":"read_world, capture_frame and world_history read these frames; nothing moves the person's game"})");
  // With no source given and the person's game not run, the read turns to the headless run and is
  // refused for lack of one. Naming the game outright, as in the next call, gives a different
  // refusal.
  EXPECT_EQ(h.call("read_world", "{}").result, R"({"refused":"no run yet: call run first"})");
  EXPECT_EQ(h.call("read_world", R"({"source":"game"})").result,
            R"({"refused":"the game hasn't run in Kelto: run it headless (run), then read source \"run\""})");
  EXPECT_EQ(h.call("read_world", R"({"source":"elsewhere"})", false).result,
            R"({"refused":"source: \"game\", \"run\" or \"previous_run\""})");
  // Side a is looked up first and stands for the previous run, so the refusal is about that one
  // although no run exists at all.
  EXPECT_EQ(h.call("compare", R"({"frame":60})").result,
            R"({"refused":"a: no run before the last one: run again after your change"})");
  EXPECT_EQ(h.call("read_console", "{}").result, R"({"refused":"no run yet","fix":"call run first"})");

  // The person's game: scrubbed back, the tools read the shown frame and never move it.
  h.session.start(0);
  for (int i = 0; i < 60; ++i) h.session.step();
  // Leaves the game with 60 frames played and frame 30 on show, so the two numbers can be told
  // apart in the answers.
  h.session.seek(30);
  const ToolAnswer state = h.call("game_state", "");
  EXPECT_EQ(member(state, "game"), R"({"state":"paused","frame":60,"kept":{"first":0,"last":60},"shown":30,"rewound":true})");
  const ToolAnswer world = h.call("read_world", R"({"limit":0})", false);
  // Now that the person's game has run, it is the source used by default, read at the frame on
  // show. A limit of 0 still lists one of the two entities.
  EXPECT_EQ(world.result.rfind(R"({"source":"game","frame":30,"kept":{"first":0,"last":60},"person_sees":30,"world":{"frame":30,"alive":2,"shown":1,)", 0), 0u)
      << world.result;
  // Five on from the 30 just read. The check after it shows that the person's view stayed at 30
  // while the reader moved.
  EXPECT_EQ(member(h.call("read_world", R"({"step":5})"), "frame"), "35");
  EXPECT_EQ(h.session.shownFrame(), 30u);
  // Frame 0 has none before it, so a sentence stands in place of the list. At frame 5 the coin can
  // be compared, and as it doesn't move, the list is empty.
  EXPECT_EQ(member(h.call("read_entity", R"({"entity":"coin","frame":0})"), "changed"), R"("the frame before isn't kept")");
  EXPECT_EQ(member(h.call("read_entity", R"({"entity":"coin","frame":5})"), "changed"), "[]");
  // Without a frame the entity is looked for at the frame on show, 30, and not at 5, which was
  // read just before.
  EXPECT_EQ(h.call("read_entity", R"({"entity":"ghost"})").result,
            R"({"refused":"no entity ghost is alive at frame 30","fix":"read_world {\"frame\":30} lists those that are"})");
  const ToolAnswer console = h.call("read_console", R"({"level":"warning"})");
  // The level drops the plain print, so the lines are empty though the run did print.
  EXPECT_EQ(console.result, R"({"source":"game","run":1,"state":"running","runs":[1],"lines":[]})");
  // since_frame includes its own frame: the print of frame 20 is left out from 21 on and returned
  // from 20 on.
  EXPECT_EQ(member(h.call("read_console", R"({"since_frame":21})"), "lines"), "[]");
  EXPECT_EQ(member(h.call("read_console", R"({"since_frame":20})"), "lines"),
            R"([{"kind":"print","frame":20,"text":"twenty","file":"main.py","line":16}])");
  EXPECT_EQ(h.call("read_console", R"({"run":4})").result, R"({"refused":"run 4 isn't kept: runs 1 to 1 are"})");

  // A headless run that fails keeps its error for read_console, also once it is the previous run.
  h.put("main.py", "def update():\n    x = 1 / 0\n");
  const ToolAnswer failed = h.call("run", R"({"frames":10})");
  // The division fails in the first update, so one frame is counted.
  EXPECT_EQ(failed.result.rfind(R"({"ok":false,"frames":1,)", 0), 0u) << failed.result;
  h.put("main.py", "def update(:\n");
  const ToolAnswer broken = h.call("run", "");
  // The script doesn't compile, so no frame is counted. The attempt still takes the place of the
  // last run and moves the failed one to previous_run, where the next call finds its error.
  EXPECT_EQ(broken.result.rfind(R"({"ok":false,"frames":0,"console":[)", 0), 0u) << broken.result;
  EXPECT_NE(broken.result.find(R"("error":{"type":"SyntaxError",)"), std::string::npos);
  const ToolAnswer before = h.call("read_console", R"({"source":"previous_run"})");
  EXPECT_NE(before.result.find(R"("state":"error")"), std::string::npos) << before.result;
  EXPECT_NE(before.result.find(R"("error":{"type":"ZeroDivisionError")"), std::string::npos) << before.result;
  EXPECT_EQ(checkWithPython(h.exchanges, listing(h)), "");
}

}  // namespace
}  // namespace mcp_test
