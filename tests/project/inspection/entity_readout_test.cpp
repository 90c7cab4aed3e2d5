// Component descriptions: which sections an entity gets, in what order, and
// the exact value texts of every kind of field, at the live frame and at a
// kept one.
#include "project/inspection/entity_readout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "project/inspection/readout_format.h"
#include "tests/engine/core/test_platform.h"
#include "tests/engine/sound/test_decoder.h"
#include "tests/engine/world/world_test_support.h"

namespace {

using klu::ComponentLine;

// "Header" for a header line, "field=value" or "field=value|change" else.
std::vector<std::string> shown(const std::vector<ComponentLine>& lines) {
  std::vector<std::string> out;
  for (const ComponentLine& l : lines) {
    if (!l.component.empty()) {
      // EXPECT is needed here because ASSERT does not compile in a function that returns a value.
      EXPECT_TRUE(l.field.empty() && l.value.empty() && l.change.empty());
      out.push_back(l.component);
    } else {
      out.push_back(l.field + "=" + l.value + (l.change.empty() ? "" : "|" + l.change));
    }
  }
  return out;
}

std::vector<std::string> describe(const World& world, Entity e, const klu::DescribedFrame& frame = {},
                                  const World* previous = nullptr, bool withPointerCell = false) {
  // The stale line has to vanish: the described lines replace what the vector held. If they were
  // appended, the tests that expect an empty result for a dead handle would fail.
  std::vector<ComponentLine> lines{ComponentLine{"stale", "", "", ""}};
  klu::describeEntityComponents(frame, world, e, previous, lines, withPointerCell);
  return shown(lines);
}

TEST(ComponentValueTexts, NumbersChangesAndWholeParts) {
  struct Case {
    float x;
    const char* text;
  };
  // Values that are whole to within two decimals get one decimal, others get two, so 10.00004
  // gives 10.0 and 10.25 stays. The short form ends somewhere between 9999999 and 12345678, where
  // the larger number gets two decimals although it is whole. Negative zero keeps its sign.
  const Case numbers[] = {{10.0f, "10.0"},        {10.25f, "10.25"}, {10.00004f, "10.0"}, {-3.0f, "-3.0"},
                          {0.5f, "0.50"},         {2.5f, "2.50"},    {12345678.0f, "12345678.00"},
                          {9999999.0f, "9999999.0"}, {-0.0f, "-0.0"}};
  for (const Case& c : numbers) EXPECT_EQ(klu::numberText(c.x), c.text) << c.x;
  // The change is the first argument minus the second, with an explicit plus sign. Its trailing
  // zero is dropped, so it reads +2.5 where numberText gives 2.50, and a difference too small to
  // show reads as a plain 0.
  EXPECT_EQ(klu::changeText(10.0f, 7.5f), "+2.5");
  EXPECT_EQ(klu::changeText(7.5f, 10.0f), "-2.5");
  EXPECT_EQ(klu::changeText(3.0f, 3.0f), "0");
  EXPECT_EQ(klu::changeText(3.00001f, 3.0f), "0");
  EXPECT_EQ(klu::pairText(-4, 9), "(-4, 9)");
  EXPECT_EQ(klu::secondsText(1.5), "1.50 s");
  // 0.125 is exact in binary and lies halfway between 0.12 and 0.13; the tie goes to the even
  // digit.
  EXPECT_EQ(klu::twoDecimalsText(0.125), "0.12");
  EXPECT_EQ(klu::wholeText(16.9f), "16");
  EXPECT_EQ(klu::wholeText(-0.5f), "0");
  EXPECT_EQ(klu::wholeText(-2.7f), "-2");
  // Far beyond 64-bit integers, so the text cannot pass through one. The digits are the exact
  // value of the float nearest to 3e30.
  EXPECT_EQ(klu::wholeText(3e30f), "2999999894026671207801419726848");
}

TEST(DescribeEntityComponents, DeadStaleAndSlotZeroHandlesGiveNoLines) {
  World world;
  const Entity e = world_test::spawnAt(world, 1, 2);
  EXPECT_TRUE(describe(world, Entity{}).empty());
  // The slot is in use but the generation is not the entity's, so the handle must not describe
  // whoever lives there. The next handles point past the slots in use.
  EXPECT_TRUE(describe(world, Entity{e.index, e.generation + 1}).empty());
  EXPECT_TRUE(describe(world, Entity{999, 1}).empty());
  EXPECT_TRUE(describe(world, Entity::fromBits(~uint64_t(0))).empty());
  world.destroy(e);
  EXPECT_TRUE(describe(world, e).empty());
}

TEST(DescribeEntityComponents, ATransformAloneGivesTheEntityAndFlagsSections) {
  World world;
  const Entity e = world_test::spawnAt(world, 10.0f, 10.00004f, 7);
  EXPECT_EQ(describe(world, e),
            (std::vector<std::string>{"Entity", "x=10.0", "y=10.0", "layer=7", "Flags", "depth=0", "visible=True",
                                      "world_visible=True"}));
  // The scale, the rotation and the first visible line appear only when they differ from 1, 0 and
  // true; the entity above, with those values, has none of them.
  world.transform(e.index) = Transform{10.25f, 0, 2, 1, 90};
  const Entity child = world_test::spawnAt(world, 0, 0);
  world.attach(child, e);
  world.setVisible(e.index, false);
  EXPECT_EQ(describe(world, e),
            (std::vector<std::string>{"Entity", "x=10.25", "y=0.0", "scale=(2.0, 1.0)", "rotation=90.0", "layer=7",
                                      "visible=False", "Flags", "depth=0", "visible=False", "world_visible=False"}));
  // Hiding the parent leaves the child's own visible flag alone and turns off only world_visible.
  // The child's depth of 1 counts its one parent.
  EXPECT_EQ(describe(world, child),
            (std::vector<std::string>{"Entity", "x=0.0", "y=0.0", "layer=128", "Flags", "depth=1", "visible=True",
                                      "world_visible=False"}));
}

TEST(DescribeEntityComponents, ChangesComeFromTheWorldOfTheFrameBefore) {
  World before;
  const Entity e = world_test::spawnAt(before, 7.5f, 3, 0);
  before.transform(e.index).rotation = 45;
  // Copying the world keeps the entity's index and generation, so one handle finds it in both
  // worlds.
  World now = before;
  now.transform(e.index) = Transform{10.0f, 3, 1, 1, 30};
  // A value that stayed the same still carries a change of 0, as y does, while layer has no change
  // text at all. For the rotation, 30 - 45 gives -15.0.
  EXPECT_EQ(describe(now, e, {}, &before),
            (std::vector<std::string>{"Entity", "x=10.0|+2.5", "y=3.0|0", "rotation=30.0|-15.0", "layer=0", "Flags",
                                      "depth=0", "visible=True", "world_visible=True"}));
  World empty;
  // The earlier world does not know the entity, so the value stands without a change.
  EXPECT_EQ(describe(now, e, {}, &empty)[1], "x=10.0");
}

TEST(DescribeEntityComponents, BuiltInComponentsInTheirOrder) {
  World world;
  const Entity e = world_test::spawnAt(world, 0, 0, 1);
  Sprite& s = world.sprite(e.index);
  s.imageId = 3;
  // The tile and pivot texts cut off fractions: 16.9 is shown as 16 and the pivot's 8.5 as 8.
  s.source[0] = 16.9f;
  s.source[2] = 16;
  s.source[3] = 16;
  s.pivot[0] = 8.5f;
  s.flipX = 1;
  world.setText(e, TextComponent{}, "Hi \"there\"");
  GridMapComponent map;
  map.rows = 2;
  map.columns = 3;
  map.tileWidth = 8;
  map.tileHeight = 16;
  map.cells.resize(6);
  // Two of the six cells are given a non-zero first value, here and below, which makes the
  // expected tiles=2.
  map.cells[1] = MapCell{1, 4, 2, 5};
  map.cells[4] = MapCell{2, 0, 0, 0};
  map.wrapY = 1;
  world.gridMaps()[e] = map;
  GridBody& body = world.body(e.index);
  body.present = 1;
  body.type = 3;
  // Bits 0 and 5 are set; the text lists bit numbers, so it reads (0, 5) and not the value 33.
  body.mask = 1u | 1u << 5;
  body.x = -2;
  body.y = 4;
  body.width = 8;
  body.height = 12;
  // The movement is fixed point with 16 fractional bits: 98304 / 65536 = 1.5 and 131072 / 65536 =
  // 2.
  body.moveX = 98304;
  body.moveY = 131072;
  world.cameras()[e] = CameraComponent{};
  world.sounds()[e] = SoundComponent{};

  klu::DescribedFrame frame;
  frame.imageName = [](uint32_t id) { return id == 3 ? std::string("hero") : std::string(); };
  // The map has no tileset id, which gives None, and no sound name lookup is set, which gives a
  // question mark. The quotation marks inside the text are not escaped.
  EXPECT_EQ(describe(world, e, frame),
            (std::vector<std::string>{"Entity", "x=0.0", "y=0.0", "layer=1", "Sprite", "image=hero",
                                      "tile=(16, 0, 16, 16)", "pivot=(8, 0)", "flip=(True, False)", "Text",
                                      "content=\"Hi \"there\"\"", "GridMap", "rows=2", "columns=3", "size=(8, 16)",
                                      "image=None", "tiles=2", "wrap_x=False", "wrap_y=True", "active=True", "Body",
                                      "tag=3", "mask=(0, 5)", "pos=(-2, 4)", "size=(8, 12)", "move=(1.50, 2.0)",
                                      "Camera", "Sound", "name=?", "state=playing", "time=0.00 s", "loop=False",
                                      "volume=1.00", "pan=0.00", "pitch=1.00", "Flags", "depth=0", "visible=True",
                                      "world_visible=True"}));

  // an unknown picture shows an empty name; masks of one bit and none
  s.imageId = 9;
  world.gridMaps()[e].tilesetImageId = 3;
  body.mask = 1u << 2;
  std::vector<std::string> lines = describe(world, e, frame);
  // The indices count lines from the Entity header at 0: 5 is the sprite's image, 15 the map's and
  // 22 the body's mask. A line added before them shifts them all.
  EXPECT_EQ(lines[5], "image=");
  EXPECT_EQ(lines[15], "image=hero");
  // Masks are written like Python tuples, so a single bit keeps its comma.
  EXPECT_EQ(lines[22], "mask=(2,)");
  body.mask = 0;
  EXPECT_EQ(describe(world, e, frame)[22], "mask=()");
  // a sprite without a picture has no section
  s.imageId = 0;
  EXPECT_EQ(describe(world, e, frame)[4], "Text");
}

TEST(DescribeEntityComponents, ThePointerCellIsShownOnlyWhenAsked) {
  World world;
  const Entity e = world_test::spawnAt(world, 0, 0);
  GridMapComponent map;
  map.rows = 2;
  map.columns = 3;
  map.cells.resize(6);
  // Cells are stored row by row, so row 1, column 2 is 1 * 3 + 2 = 5. The tile text puts the
  // fourth value before the third, (4, 2), and the tag is the second.
  map.cells[5] = MapCell{1, 7, 2, 4};
  map.cells[3] = MapCell{0, 6, 0, 0};
  world.gridMaps()[e] = map;
  klu::DescribedFrame frame;
  frame.hasPointerCell = true;
  frame.pointerRow = 1;
  frame.pointerColumn = 2;
  // The frame is captured by reference, so the changes made to it below reach the next call.
  // Filtering by prefix works because this entity has no sprite or body, whose lines also start
  // with tile= and tag=.
  auto cellLines = [&](bool asked) {
    std::vector<std::string> all = describe(world, e, frame, nullptr, asked), out;
    for (const std::string& line : all)
      if (line.rfind("cell=", 0) == 0 || line.rfind("tile=", 0) == 0 || line.rfind("tag=", 0) == 0) out.push_back(line);
    return out;
  };
  EXPECT_EQ(cellLines(true), (std::vector<std::string>{"cell=(1, 2)", "tile=(4, 2)", "tag=7"}));
  EXPECT_TRUE(cellLines(false).empty());
  frame.pointerColumn = 0;  // an empty cell still shows its tag
  EXPECT_EQ(cellLines(true), (std::vector<std::string>{"cell=(1, 0)", "tile=None", "tag=6"}));
  frame.pointerRow = 5;  // past the cells: the cell alone
  EXPECT_EQ(cellLines(true), (std::vector<std::string>{"cell=(5, 0)"}));
  frame.hasPointerCell = false;
  EXPECT_TRUE(cellLines(true).empty());
}

// A decoder with fixed answers that never delivers sound. The numbers mostly differ from each
// other, so a line filled from the wrong method would show.
struct TestTrack : TestDecoderBase {
  int channels = 0;
  int read(float*, int) override { return 0; }
  void rewind() override {}
  int sampleRate() override { return 22050; }
  float duration() override { return 12.5f; }
  int channelCount() override { return channels; }
  float channelVolume(int channel) override { return channel == 1 ? 0.5f : 1; }
  int beat() override { return 9; }
  int bar() override { return 2; }
  int beatsPerBar() override { return 4; }
  float phase() override { return 0.25f; }
  // The expected frames_to_beat=3 means that the description asks with a rate of 30 to 39 frames
  // per second.
  int framesToBeat(int framesPerSecond) override { return framesPerSecond / 10; }
  int bpm() override { return 120; }
  float tempo() override { return 1.5f; }
};

TEST(DescribeEntityComponents, MusicReadsItsDecoderAtTheLiveFrameOnly) {
  TestPlatform platform;
  Engine engine{&platform};
  World& world = engine.world;
  const Entity e = world_test::spawnAt(world, 0, 0);
  // The position is counted in samples. Without a decoder 66150 is divided by 44100, giving 1.50
  // s; with the test decoder's rate of 22050 the same position reads 3.00 s.
  world.music()[e] = MusicComponent{4, 1, 66150, 1, 0, 0.5f, -0.25f};
  klu::DescribedFrame frame;
  frame.musicName = [](uint32_t id) { return id == 4 ? std::string("theme") : std::string(); };
  // Describes the entity afresh on each call and returns the lines strictly between the Music and
  // Flags headers, both of which must be there.
  auto music = [&] {
    std::vector<std::string> all = describe(world, e, frame), out;
    const auto from = std::find(all.begin(), all.end(), "Music"), to = std::find(all.begin(), all.end(), "Flags");
    return std::vector<std::string>(from + 1, to);
  };
  const std::vector<std::string> common = {"name=\"theme\"", "time=1.50 s", "finished=False", "loop=True",
                                           "volume=0.50", "pan=-0.25"};
  // the live frame without a playing track: nothing after pan
  EXPECT_EQ(music(), common);
  // a kept frame: the beat cannot be known
  frame.live = false;
  frame.engine = &engine;
  std::vector<std::string> kept = common;
  kept.push_back("beat=At the live frame only");
  EXPECT_EQ(music(), kept);
  // the live frame with its decoder, at the decoder's own rate
  frame.live = true;
  auto track = std::make_unique<TestTrack>();
  // Ownership moves into the engine's table, keyed by the entity's bits. This plain pointer lets
  // the test change the channel count later and is valid as long as that entry stays.
  TestTrack* decoder = track.get();
  engine.decoders[e.bits()] = std::move(track);
  EXPECT_EQ(music(), (std::vector<std::string>{"name=\"theme\"", "time=3.00 s", "duration=12.50 s", "finished=False",
                                               "loop=True", "volume=0.50", "pan=-0.25", "beat=9", "bar=2",
                                               "phase=0.25", "beats_per_bar=4", "frames_to_beat=3", "bpm=120",
                                               "tempo=1.50", "channels=0"}));
  // Of the 70 channels only the first 64 are listed, so the last line is channel 63.
  decoder->channels = 70;
  const std::vector<std::string> many = music();
  EXPECT_EQ(many.back(), "channels[63]=1.00");
  EXPECT_EQ(std::count_if(many.begin(), many.end(), [](const std::string& l) { return l.rfind("channels[", 0) == 0; }),
            64);
  EXPECT_EQ(*std::find(many.begin(), many.end(), "channels[1]=0.50"), "channels[1]=0.50");
  // a track without a name
  world.music()[e].musicId = 5;
  // The lookup returns an empty name for 5, which is shown as a question mark; an unknown sprite
  // picture above leaves its value empty instead.
  EXPECT_EQ(music()[0], "name=?");
}

TEST(DescribeEntityComponents, ScriptComponentsInKeyOrderWithTypedFields) {
  World world;
  world.setNameHashHook(world_test::hashHook());
  const Entity e = world_test::spawnAt(world, 0, 0);
  const Entity unnamed = world_test::spawnAt(world, 0, 0);
  const Entity named = world_test::spawnAt(world, 0, 0);
  world.setName(named, "boss");
  ASSERT_TRUE(world_test::declare(world, "Stats",
                                  {{"hp", kFieldInt}, {"speed", kFieldFloat}, {"label", kFieldStr},
                                   {"angry", kFieldBool}, {"target", kFieldEntity}, {"friend", kFieldEntity}}));
  ASSERT_TRUE(world_test::declare(world, "Enemy"));
  world_test::give(world, e, "Stats");
  world_test::give(world, e, "Enemy");
  ComponentPool* stats = world.pool(world_test::key("Stats"));
  auto set = [&](const char* name, const void* bytes, size_t size) {
    // Copies raw bytes over the start of the field. The label is passed as three bytes without its
    // terminator, so the expected text counts on the rest of the field being zero.
    std::memcpy(stats->fieldBytes(e, *stats->findField(name)), bytes, size);
  };
  const int32_t hp = -12;
  const float speed = 2.5f;
  const uint32_t angry = 1;
  // Entity fields hold the 64-bit handle. An entity with a name is shown by that name, one without
  // as "entity" and its slot index.
  const uint64_t target = unnamed.bits(), other = named.bits();
  set("hp", &hp, 4);
  set("speed", &speed, 4);
  set("label", "abc", 3);
  set("angry", &angry, 4);
  set("target", &target, 8);
  set("friend", &other, 8);

  std::vector<std::string> lines = describe(world, e);
  const auto flags = std::find(lines.begin(), lines.end(), "world_visible=True");
  const std::vector<std::string> scripted(flags + 1, lines.end());
  const std::vector<std::string> statsLines = {"Stats",         "hp=-12",         "speed=2.50",
                                               "label=\"abc\"", "angry=True",     "target=entity " +
                                                                                      std::to_string(unnamed.index),
                                               "friend=boss"};
  // Which key is smaller depends on how the names hash, so the expected order is worked out here
  // instead of being fixed. Enemy has no fields and adds only its header.
  std::vector<std::string> expected;
  // pools come in ascending key order
  if (world_test::key("Enemy") < world_test::key("Stats")) {
    expected = {"Enemy"};
    expected.insert(expected.end(), statsLines.begin(), statsLines.end());
  } else {
    expected = statsLines;
    expected.push_back("Enemy");
  }
  EXPECT_EQ(scripted, expected);
}

}  // namespace
