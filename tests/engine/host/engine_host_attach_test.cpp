// Builtin components given to entities and read back: assignment of each
// attribute and component, the component attributes of every family, and
// the constructors that look up images, sounds, meshes and tilemaps.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/host/value_objects.h"
#include "tests/engine/host/engine_host_test_support.h"

namespace kelto_script::testing {
namespace {

// Runs short scripts against entities in a test world and checks both what the engine stored and
// what a script reads back. A test registers the images, sounds or files it needs in `services`,
// loads a script, calls its functions with entity handles, then looks at the world's component
// tables, the call's failure message or the console lines. The world outlives a load, so an entity
// made by one script can be handed to the next. Bad input ends in one of three ways: the value is
// converted or clamped, a warning is logged and the script goes on, or the call fails.
class HostAttach : public HostRun {
 protected:
  // Loads `body` as the function f(e) and runs it on a new entity.
  Entity run_on_new(const std::string& body, std::string* failure = nullptr) {
    // The body is pasted under the `def` line as it is, so each of its lines must carry its own
    // four-space indent and end in a newline.
    load("def f(e):\n" + body);
    const Entity e = world.spawn(128);
    // A known pose is written before the script runs, so that attributes the body leaves alone
    // have fixed values.
    world.transform(e.index) = Transform{0, 0, 1, 1, 0};
    const RunResult r = call("f", {ent(e)});
    // A caller that passes `failure` takes over the check: it gets the message, or an empty text
    // when the run succeeded. Without it a failed run is reported here, but the entity is still
    // returned and the test goes on.
    if (failure) *failure = r.ok() ? std::string() : r.failure.message;
    else EXPECT_TRUE(r.ok()) << r.failure.message;
    return e;
  }
  Value run_value(const std::string& body, Entity e) {
    load("def f(e):\n" + body);
    return value_of("f", {ent(e)});
  }
  // Registers a silent sound. `frames` counts moments in time, not samples, so its length in
  // seconds is frames / rate whatever the channel count: 44100 frames at 22050 make 2 seconds.
  void add_sound(const std::string& name, int rate, int channels, size_t frames) {
    Sound s;
    s.data.sampleRate = rate;
    s.data.channels = channels;
    s.data.samples.assign(frames * static_cast<size_t>(channels), 0.0f);
    services.sounds[name] = s;
  }
  // Image 1, "hero": a sheet of 16-pixel cells whose one animation, "walk", shows cells 5 and 6.
  void add_walking_hero() {
    // 64 by 32 pixels in cells of 16 gives four cells per row and two rows, so cells 5 and 6 lie
    // in the second row.
    services.images["hero"] = {64, 32};
    SpriteInfo info;
    info.width = 64;
    info.meta.gridSize = 16;
    klu::sprite::SpriteMetaAnimation walk;
    walk.name = "walk";
    walk.tiles = {5, 6};
    info.meta.animations = {walk};
    // The info is keyed by image id, not by name. Ids follow the name order of the registered
    // images, so 1 is right only while no image with a name sorting before "hero" is added.
    services.sprite_infos[1] = info;
  }
  // `name` is the full file name with its extension, while scripts name the tilemap without it.
  void add_file(const std::string& name, std::string_view text) {
    services.files[name] = std::vector<uint8_t>(text.begin(), text.end());
  }
};

// Assigns values of unexpected types on purpose. None of them fails the run: True becomes 1, a
// text given as rotation becomes 0, and a one-item list given as scale sets both axes.
TEST_F(HostAttach, PlainAttributesAreAssignedByTheirRules) {
  const Entity e = run_on_new(
      "    e.x = 3\n    e.y = True\n    e.rotation = 'a'\n    e.layer = 300\n    e.name = 5\n"
      "    e.scale = [3]\n    e.visible = 0\n    e.flip = Vector2(0, 1)\n    e.color = [0.5]\n");
  const Transform& t = world.transform(e.index);
  EXPECT_EQ(t.x, 3);
  EXPECT_EQ(t.y, 1);
  EXPECT_EQ(t.rotation, 0);
  EXPECT_EQ(t.scaleX, 3);
  EXPECT_EQ(t.scaleY, 3);
  // The layer keeps only its low eight bits: 300 - 256 = 44.
  EXPECT_EQ(world.layerOf(e.index), 44);
  EXPECT_FALSE(world.isVisible(e.index));
  const Sprite& s = std::as_const(world).sprite(e.index);
  EXPECT_EQ(s.flipX, 1);  // a value object is one truth
  EXPECT_EQ(s.flipY, 0);
  // A colour list that is too short is filled up: missing green and blue become 0, but missing
  // alpha becomes 1, so the sprite stays opaque.
  EXPECT_EQ(std::vector<float>(s.color, s.color + 4), (std::vector<float>{0.5f, 0, 0, 1}));
  const Entity f = run_on_new("    e.layer = 'front'\n    e.scale = (2, 0.5)\n    e.flip = []\n");
  // A text is no layer number; the entity stays on 128, the layer it was spawned with.
  EXPECT_EQ(world.layerOf(f.index), 128);
  EXPECT_EQ(world.transform(f.index).scaleY, 0.5f);
}

// The second load replaces the script but not the entity, so these reads see what the first script
// stored.
TEST_F(HostAttach, ReadsGiveTheEntitysOwnState) {
  const Entity e = run_on_new("    e.x = 2\n    e.scale = 2\n    e.flip = (True, False)\n    e.color = Color(0.1, 0.2, 0.3, 0.4)\n");
  load("def f(e):\n    return (e.x, e.scale.y, e.flip.x, e.color.b, e.parent, e.children, e.name, e.animation)\n");
  const Value v = value_of("f", {ent(e)});
  const auto* t = static_cast<const TupleObject*>(v.object());
  ASSERT_EQ(t->count, 8u);
  EXPECT_EQ(t->items()[0].as_float(), 2);
  EXPECT_EQ(t->items()[1].as_float(), 2);
  EXPECT_EQ(t->items()[2].as_float(), 1);
  // Colours are stored as 32-bit floats, so 0.3 comes back as about 0.30000001 and cannot be
  // compared exactly.
  EXPECT_NEAR(t->items()[3].as_float(), 0.3, 1e-6);
  // An entity without a parent may read as None or as the null handle 0; both are accepted.
  EXPECT_TRUE(t->items()[4].is_none() || t->items()[4].entity_handle() == 0);
  EXPECT_EQ(static_cast<const TupleObject*>(t->items()[5].object())->count, 0u);
  EXPECT_EQ(text_of(t->items()[6]), "");
  EXPECT_TRUE(t->items()[7].is_none());
  // Reading the animation of an entity that has none gives None silently, unlike the attributes of
  // a missing sound, map or music, which also warn.
  EXPECT_TRUE(console_texts(2).empty());
}

TEST_F(HostAttach, ParentAssignmentsSayWhyTheyAreRefused) {
  load("def f(a, b):\n    a.parent = b\n"
       "def g(a):\n    a.parent = 5\n"
       "def h(a):\n    a.parent = None\n");
  const Entity a = world.spawn(128);
  const Entity b = world.spawn(128);
  // Makes b a child of a, which sets up the cycle that the next assignment would close.
  EXPECT_TRUE(call("f", {ent(b), ent(a)}).ok());
  EXPECT_EQ(failure_of("f", {ent(a), ent(b)}), "cannot set 'parent': it would make a cycle (the new parent is a child of this entity)");
  EXPECT_EQ(failure_of("f", {ent(a), ent(a)}), "cannot set 'parent': an entity cannot be its own parent");
  const Entity gone = world.spawn(128);
  // The handle is kept after its entity is destroyed, so the script passes on a stale handle
  // rather than a null one.
  world.destroy(gone);
  EXPECT_EQ(failure_of("f", {ent(a), ent(gone)}), "cannot set 'parent': that entity no longer exists");
  EXPECT_EQ(failure_of("g", {ent(a)}), "cannot set 'parent' on an entity");
  // The null handle 0 clears the parent just as None does, and is not refused as an entity that no
  // longer exists.
  EXPECT_TRUE(call("f", {ent(b), Value::from_entity(0)}).ok());
  EXPECT_TRUE(world.parentOf(b.index).isNull());
  // b is attached again so that `h` has a parent to clear. a has none by now, which shows that
  // None is also accepted where there is nothing to remove.
  EXPECT_TRUE(call("f", {ent(b), ent(a)}).ok());
  EXPECT_TRUE(call("h", {ent(a)}).ok());
  EXPECT_TRUE(call("h", {ent(b)}).ok());
  EXPECT_TRUE(world.parentOf(b.index).isNull());
}

TEST_F(HostAttach, ValueObjectsAttachOnlyToTheirOwnName) {
  std::string failure;
  // The run is expected to fail, so the message is collected instead of being reported by the
  // helper.
  run_on_new("    e.sprite = Text('x')\n", &failure);
  EXPECT_EQ(failure, "cannot set 'sprite' on an entity");
  const Entity e = run_on_new(
      "    e.body = GridBody(pos=(4, 5), size=(2, 2))\n    e.shape = Circle(3)\n    e.camera = Camera(zoom=2)\n"
      "    e.text = Text('hello', align='right')\n    e.mesh = Mesh(points=[0, 0, 10, 0, 0, 10])\n");
  EXPECT_EQ(world.body(e.index).x, 4);
  EXPECT_EQ(world.body(e.index).present, 1);
  EXPECT_EQ(std::as_const(world).shape(e.index).radius, 3);
  EXPECT_EQ(world.cameras().at(e).zoom, 2);
  EXPECT_EQ(world.textContents().at(e), "hello");
  EXPECT_EQ(world.texts().at(e).alignment, 2);
  const MeshComponent& m = world.meshes().at(e);
  // Points are read in pairs: six numbers make the vertices (0, 0), (10, 0) and (0, 10). With no
  // colour given alpha is 1, and with no indices given the vertices are numbered in order.
  ASSERT_EQ(m.vertices.size(), 3u);
  EXPECT_EQ(m.vertices[1].x, 10);
  EXPECT_EQ(m.vertices[2].a, 1);
  EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 1, 2}));
  // None takes a component away, and is accepted for `map` although this entity never had one. A
  // tag that was set and then removed reads as false rather than failing.
  load("def f(e):\n    e.map = None\n    e.text = None\n    e.body = None\n    e.Enemy = True\n    e.Enemy = None\n"
       "    return e.Enemy\n");
  EXPECT_FALSE(value_of("f", {ent(e)}).as_bool());
  EXPECT_FALSE(world.hasBuiltin(e, kTextBit));
  EXPECT_EQ(world.body(e.index).present, 0);
}

TEST_F(HostAttach, SpawnedDictComponentsReadAndWriteTheirFields) {
  // The value given at spawn fixes the kind of each field: `dx` begins as a float and still reads
  // as 1.0 after True is written to it, while `hp` and `n` stay ints.
  load("def f():\n    e = world.spawn(Mover={'dx': 1.0, 'hp': 3}, Tag=True)\n"
       "    e.Mover.dx = e.Mover.dx + 1\n    e.Mover.hp = 7\n    return (e.Mover.dx, e.Mover.hp, e.Tag)\n"
       "def g():\n    e = world.spawn(Walker={'dx': 1.0, 'hp': 3, 'n': 2})\n"
       "    e.Walker.hp = 'x'\n    e.Walker.dx = True\n    e.Walker.n = None\n"
       "    return (e.Walker.dx, e.Walker.hp, e.Walker.n)\n");
  const Value v = value_of("f");
  const auto* t = static_cast<const TupleObject*>(v.object());
  EXPECT_EQ(t->items()[0].as_float(), 2.0);
  EXPECT_EQ(t->items()[1].as_int(), 7);
  EXPECT_TRUE(t->items()[2].as_bool());
  // Written by name, a value that is no number for its field stores as one.
  EXPECT_EQ(vm->value_repr(value_of("g")), "(1.0, 0, 0)");
}

TEST_F(HostAttach, SoundsCheckTheirAssetAndKeywords) {
  add_sound("boom", 22050, 1, 44100);
  load("def f():\n    return Sound('boom', pitch=10, delay=2, volume=0.5, pan=-1, loop=1)\n"
       "def g():\n    return Sound('boom', pitch=0, delay=-1)\n"
       "def h():\n    return Sound('nothing')\n"
       "def k():\n    return Sound('boom', speed=2)\n"
       "def m():\n    return Music('song')\n");
  // The result of `value_of` is a temporary, so the payload is copied out of the object within the
  // same expression and no pointer into it is kept.
  const SoundPayload s = [&] {
    SoundPayload p;
    std::memcpy(&p, static_cast<const EngineValueObject*>(value_of("f").object())->data(), sizeof p);
    return p;
  }();
  // Pitch is held between 0.25 and 4: the script's 10 ends at 4, and the 0 given in `g` ends at
  // 0.25.
  EXPECT_EQ(s.pitch, 4);
  // The delay is given in seconds but stored in frames at the sound's own rate: 2 * 22050 = 44100.
  // A negative delay becomes 0.
  EXPECT_EQ(s.delay, 44100u);
  EXPECT_EQ(s.volume, 0.5f);
  EXPECT_EQ(s.pan, -1);
  EXPECT_EQ(s.loop, 1);
  SoundPayload low;
  std::memcpy(&low, static_cast<const EngineValueObject*>(value_of("g").object())->data(), sizeof low);
  EXPECT_EQ(low.pitch, 0.25f);
  EXPECT_EQ(low.delay, 0u);
  EXPECT_EQ(failure_of("h"), "Sound 'nothing' not found. For sounds inside a sound bank, use 'bank/sound'.");
  EXPECT_EQ(failure_of("k"), "extra keyword arguments given");
  EXPECT_EQ(failure_of("m"),
            "Music 'song' not found. Use the asset name without its extension (.ogg, .mid, .mod, .xm, .it, .s3m).");
}

TEST_F(HostAttach, SoundAttributesReadAndWrite) {
  // Two channels at 44100 with 88200 frames last 2 seconds. The stereo data holds 176400 samples,
  // so a mix-up of frames and samples would show in the duration and position checks.
  add_sound("boom", 44100, 2, 88200);
  load("def give(e):\n    e.sound = Sound('boom', pitch=0.5)\n"
       "def read(e):\n    s = e.sound\n    return (s.volume, s.pitch, s.duration, s.time, s.finished, s.loop)\n"
       "def write(e, v):\n    e.sound.time = v\n    e.sound.pitch = 10\n    e.sound.delay = 0.5\n"
       "def bad(e):\n    e.sound.duration = 3\n"
       "def finish(e):\n    e.sound.finished = True\n");
  const Entity e = world.spawn(128);
  ASSERT_TRUE(call("give", {ent(e)}).ok());
  const Value r = value_of("read", {ent(e)});
  const auto* t = static_cast<const TupleObject*>(r.object());
  EXPECT_EQ(t->items()[0].as_float(), 1.0);
  EXPECT_EQ(t->items()[1].as_float(), 0.5);
  EXPECT_EQ(t->items()[2].as_float(), 2.0);
  EXPECT_EQ(t->items()[3].as_float(), 0.0);
  // Marks the sound as ended by hand, so that the write of `time` below can be seen to clear the
  // mark.
  world.sounds().at(e).finished = 1;
  ASSERT_TRUE(call("write", {ent(e), Value::from_int(100)}).ok());
  // 100 seconds lies past the end, so the position stops at the last frame count, 88200. The -3
  // written later stops at 0.
  EXPECT_EQ(world.sounds().at(e).position, 88200u);
  EXPECT_EQ(world.sounds().at(e).finished, 0);
  EXPECT_EQ(world.sounds().at(e).pitch, 4);
  // Half a second at 44100 frames per second.
  EXPECT_EQ(world.sounds().at(e).delay, 22050u);
  ASSERT_TRUE(call("write", {ent(e), Value::from_int(-3)}).ok());
  EXPECT_EQ(world.sounds().at(e).position, 0u);
  // A write of the duration warns and goes on; the sound keeps its length.
  ASSERT_TRUE(call("bad", {ent(e)}).ok());
  ASSERT_FALSE(console_texts(2).empty());
  EXPECT_TRUE(console_texts(2).back().starts_with("sound.duration is read only\n  in bad, line"))
      << console_texts(2).back();
  EXPECT_EQ(static_cast<const TupleObject*>(value_of("read", {ent(e)}).object())->items()[2].as_float(), 2.0);
  // Unlike the duration, a write to `finished` fails the call instead of only warning.
  EXPECT_EQ(failure_of("finish", {ent(e)}), "sound.finished is read-only");
}

TEST_F(HostAttach, MissingComponentsReadNoneAndWarnOncePerFrame) {
  load("def f(e):\n    return (e.sound.volume, e.map.rows, e.music.beat)\n"
       "def m(e):\n    e.mesh.visible = True\n");
  const Entity e = world.spawn(128);
  const Value v = value_of("f", {ent(e)});
  const auto* t = static_cast<const TupleObject*>(v.object());
  EXPECT_TRUE(t->items()[0].is_none() && t->items()[1].is_none() && t->items()[2].is_none());
  // One warning for each of the three missing components. The second call adds none because no new
  // frame has begun in between.
  EXPECT_EQ(console_texts(2).size(), 3u);
  value_of("f", {ent(e)});
  EXPECT_EQ(console_texts(2).size(), 3u);
  // Only reads fall back to None; writing an attribute of a mesh that is not there fails the call.
  EXPECT_EQ(failure_of("m", {ent(e)}), "entity has no mesh");
}

TEST_F(HostAttach, TextBodyMapAndMeshAttributesFollowTheirRules) {
  load("def give(e):\n    e.text = Text('a')\n    e.body = GridBody(size=(8, 8), mask=[0, 3])\n"
       "    e.map = GridMap(rows=3, columns=4)\n    e.mesh = Mesh(points=[0, 0, 1, 1])\n"
       "def write(e):\n    e.text.align = 'centre'\n    e.text.content = 'b'\n    e.body.pos = (10.7, -0.5)\n"
       "    e.body.move = (1.5, -0.25)\n    e.map.active = 0\n    e.mesh.points = [5, 6, 7, 8, 9, 10, 11]\n"
       "    e.mesh.visible = 0\n"
       "def read(e):\n    return (e.text.align, e.text.content, e.body.mask, e.body.pos.x, e.map.rows, e.map.columns,"
       " e.map.active, e.mesh.visible, e.body.move.x)\n");
  const Entity e = world.spawn(128);
  ASSERT_TRUE(call("give", {ent(e)}).ok());
  // One cell for each place in the grid: 3 rows * 4 columns.
  EXPECT_EQ(world.gridMaps().at(e).cells.size(), 12u);
  ASSERT_TRUE(call("write", {ent(e)}).ok());
  EXPECT_EQ(world.body(e.index).x, 10);
  // Body positions are whole numbers rounded down, not toward zero: 10.7 becomes 10 and -0.5
  // becomes -1.
  EXPECT_EQ(world.body(e.index).y, -1);
  // Setting the body's position also moves the transform, which stands at the middle of the 8 by 8
  // body: 10 + 4 = 14 and -1 + 4 = 3.
  EXPECT_EQ(world.transform(e.index).x, 14);
  EXPECT_EQ(world.transform(e.index).y, 3);
  // Movement is stored in fixed point with 65536 to the unit: 1.5 * 65536 = 98304. Reading it back
  // below gives 1.5 again.
  EXPECT_EQ(world.body(e.index).moveX, 98304);
  EXPECT_EQ(world.meshes().at(e).vertices[0].x, 5);
  EXPECT_EQ(world.meshes().at(e).vertices[1].y, 8);
  // New points overwrite the vertices already there and do not add any. Of the seven numbers, 5 to
  // 8 fill the two vertices and the rest are dropped.
  EXPECT_EQ(world.meshes().at(e).vertices.size(), 2u);
  const Value v = value_of("read", {ent(e)});
  const auto* t = static_cast<const TupleObject*>(v.object());
  // 'centre' is not taken as an alignment; the text reads "left" and the call does not fail.
  EXPECT_EQ(text_of(t->items()[0]), "left");
  EXPECT_EQ(text_of(t->items()[1]), "b");
  const auto* mask = static_cast<const TupleObject*>(t->items()[2].object());
  ASSERT_EQ(mask->count, 2u);
  EXPECT_EQ(mask->items()[1].as_int(), 3);
  EXPECT_EQ(t->items()[3].as_float(), 10);
  EXPECT_EQ(t->items()[4].as_int(), 3);
  EXPECT_EQ(t->items()[5].as_int(), 4);
  EXPECT_FALSE(t->items()[6].as_bool());
  // Writing 0 to `mesh.visible` leaves it reading true, whereas the same 0 written to `map.active`
  // turned the map off.
  EXPECT_TRUE(t->items()[7].as_bool());
  EXPECT_EQ(t->items()[8].as_float(), 1.5);
  // A map made inactive stays so when a new GridMap is given.
  load("def f(e):\n    e.map = GridMap(rows=1, columns=1)\n    return e.map.active\n");
  EXPECT_FALSE(value_of("f", {ent(e)}).as_bool());
}

TEST_F(HostAttach, SpritesLookUpTheirImageAndAnimation) {
  add_walking_hero();
  load("def f():\n    return Sprite('hero', pivot=(0.5, 1), flip=True)\n"
       "def g():\n    return Sprite()\n"
       "def h():\n    return Sprite('nobody')\n"
       "def anim():\n    return world.spawn(sprite=Sprite('hero', animation='walk', loop=False))\n"
       "def missing():\n    return Sprite('hero', animation='run', tile=(1, 2, 3, 4))\n");
  Sprite s;
  std::memcpy(&s, static_cast<const EngineValueObject*>(value_of("f").object())->data(), sizeof s);
  EXPECT_EQ(s.imageId, 1u);
  // With neither tile nor animation given, the source rectangle is the whole 64 by 32 image.
  EXPECT_EQ(s.source[2], 64);
  EXPECT_EQ(s.source[3], 32);
  EXPECT_EQ(s.pivot[1], 1);
  EXPECT_EQ(s.flipX, 1);
  EXPECT_EQ(s.color[3], 1);
  // These two calls are made for their warnings alone. A missing or unknown image does not fail
  // the constructor, and the list is copied before later calls add more lines.
  value_of("g");
  value_of("h");
  const std::vector<std::string> warnings = console_texts(2);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_TRUE(warnings[0].starts_with("Sprite needs an image\n  in g, line "));
  EXPECT_TRUE(warnings[1].starts_with("no image named 'nobody'\n  in h, line "));
  const Entity e = entity_of(value_of("anim"));
  const Sprite& given = std::as_const(world).sprite(e.index);
  // Cell 5 is column 5 % 4 = 1 and row 5 / 4 = 1, and each step is 16 pixels, so the source begins
  // at (16, 16).
  EXPECT_EQ(given.source[0], 16);  // frame 5 of 4 per row
  EXPECT_EQ(given.source[1], 16);
  EXPECT_EQ(given.source[2], 16);
  const SpriteAnimation* running = world.findSpriteAnimation(e);
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->loop, 0);
  // The constructor runs before there is an entity to animate, so the host holds the animation as
  // pending until the spawn takes it. Anything left here could reach a later sprite.
  EXPECT_EQ(host->pending_animation().pending, 0);
  std::memcpy(&s, static_cast<const EngineValueObject*>(value_of("missing").object())->data(), sizeof s);
  // An animation that is not found only warns; the sprite is still made, with the source taken
  // from `tile`, whose fourth number is the height.
  EXPECT_EQ(s.source[3], 4);
  EXPECT_TRUE(console_texts(2).back().starts_with("animation 'run' not found in 'hero'\n"));
}

TEST_F(HostAttach, AnEntitysSpriteAnimationReadsItsNameFrameAndWhetherItPlays) {
  add_walking_hero();
  load("def spawn():\n    return world.spawn(sprite=Sprite('hero', animation='walk', loop=False))\n"
       "def read(e):\n    a = e.animation\n    return (a.name, a.frame, a.playing, a.finished)\n"
       "def kept(e):\n    a = e.animation\n    world.destroy(e)\n    return a.frame\n");
  const Entity e = entity_of(value_of("spawn"));
  // Runs the script again on each use, so the values come from the present state of the animation
  // and not from an earlier tuple.
  const auto read = [&] { return static_cast<const TupleObject*>(value_of("read", {ent(e)}).object()); };
  const TupleObject* first = read();
  ASSERT_EQ(first->count, 4u);
  EXPECT_EQ(text_of(first->items()[0]), "walk");
  // `frame` is the position within the animation, not the cell in the sheet: position 0 of "walk"
  // shows cell 5.
  EXPECT_EQ(first->items()[1].as_int(), 0);
  EXPECT_TRUE(first->items()[2].as_bool());
  EXPECT_FALSE(first->items()[3].as_bool());
  SpriteAnimation* running = world.findSpriteAnimation(e);
  ASSERT_NE(running, nullptr);
  // The end of the animation is set by hand, since no frames are run here. `playing` then turns
  // false as `finished` turns true.
  running->frame = 1;
  running->finished = 1;
  const TupleObject* last = read();
  EXPECT_EQ(last->items()[1].as_int(), 1);
  EXPECT_FALSE(last->items()[2].as_bool());
  EXPECT_TRUE(last->items()[3].as_bool());
  // The animation object a script holds refers to its entity and is no copy, so reading it after
  // the entity is destroyed fails.
  const RunResult gone = call("kept", {ent(e)});
  EXPECT_FALSE(gone.ok());
  EXPECT_EQ(gone.failure.message, "entity no longer exists");
}

TEST_F(HostAttach, MeshesGatherTheirNumbersAndIndices) {
  load("def f():\n    return world.spawn(mesh=Mesh(vertices=list(range(9)), mode=QUADS, indices=[4, 'x']))\n"
       "def g():\n    return Mesh()\n"
       "def h():\n    b = IntBuffer(4)\n    return world.spawn(mesh=Mesh(points=[1, 2], indices=b, fill=[1, 0, 0]))\n");
  const Entity e = entity_of(value_of("f"));
  const MeshComponent& m = world.meshes().at(e);
  // A full vertex takes eight numbers with alpha last, so of 0 to 8 the first eight make one
  // vertex whose alpha is 7, and the ninth is left over.
  ASSERT_EQ(m.vertices.size(), 1u);
  EXPECT_EQ(m.vertices[0].a, 7);
  EXPECT_EQ(m.mode, 1);
  // An index that is no number becomes 0 and keeps its place in the list.
  EXPECT_EQ(m.indices, (std::vector<uint32_t>{4, 0}));
  EXPECT_EQ(failure_of("g"), "Mesh needs points= or vertices=");
  const Entity f = entity_of(value_of("h"));
  // A list is read item by item, but an IntBuffer given as indices leaves the mesh without any.
  EXPECT_TRUE(world.meshes().at(f).indices.empty());
  EXPECT_EQ(world.meshes().at(f).vertices[0].g, 0);
}

// A grid of 2 rows and 3 columns with entries that test the edges: the cell at (9, 9) and the
// thing "far" in column 7 lie outside it, and the tile [-1, 300] does not fit in a byte.
constexpr std::string_view kLevel = R"({
  "cell" : [8, 12],
  "cells" : [
    {"c" : 1, "r" : 0, "tag" : 2, "tile" : [3, 4]},
    {"c" : 9, "r" : 9, "tile" : [1, 1]},
    {"c" : 0, "r" : 1, "tile" : [-1, 300]}
  ],
  "columns" : 3,
  "image" : "tiles",
  "rows" : 2,
  "things" : [
    {"column" : 2, "name" : "coin", "props" : {"gold" : 5, "note" : "hi", "door" : {"column" : 1, "row" : 0}}, "row" : 1},
    {"column" : 7, "name" : "far", "row" : 0}
  ],
  "version" : 1
})";

TEST_F(HostAttach, GridMapsComeFromTilemapFiles) {
  services.images["tiles"] = {64, 64};
  add_file("level.tilemap", kLevel);
  load("def f():\n    return world.spawn(map=GridMap(tilemap='level', wrap_x=True))\n"
       "def resized():\n    return world.spawn(map=GridMap(tilemap='level', rows=5))\n"
       "def missing():\n    return world.spawn(map=GridMap(tilemap='nowhere'))\n");
  const Entity e = entity_of(value_of("f"));
  // An entity spawned with a map and no layer of its own lands on layer 0.
  EXPECT_EQ(world.layerOf(e.index), 0);
  const GridMapComponent& m = world.gridMaps().at(e);
  EXPECT_EQ(m.rows, 2);
  EXPECT_EQ(m.columns, 3);
  EXPECT_EQ(m.tileWidth, 8);
  EXPECT_EQ(m.tileHeight, 12);
  EXPECT_EQ(m.tilesetImageId, 1u);
  EXPECT_EQ(m.wrapX, 1);
  ASSERT_EQ(m.cells.size(), 6u);
  // Cells are stored row by row, at row * columns + column: row 0, column 1 is cell 1, and row 1,
  // column 0 is cell 3.
  EXPECT_EQ(m.cells[1].type, 1);
  EXPECT_EQ(m.cells[1].tag, 2);
  EXPECT_EQ(m.cells[1].tileColumn, 3);
  EXPECT_EQ(m.cells[1].tileRow, 4);
  // Tile numbers keep their low eight bits: -1 becomes 255 and 300 becomes 44.
  EXPECT_EQ(m.cells[3].tileColumn, 255);
  EXPECT_EQ(m.cells[3].tileRow, 44);
  EXPECT_EQ(m.cells[0].type, 0);
  // The thing outside the grid is dropped without failing the load, so only "coin" is left.
  ASSERT_EQ(m.things.size(), 1u);
  EXPECT_EQ(m.things[0].name, "coin");
  EXPECT_EQ(m.things[0].row, 1);
  EXPECT_EQ(m.things[0].column, 2);
  ASSERT_EQ(m.things[0].properties.size(), 3u);
  EXPECT_EQ(m.things[0].properties[0].number, 5);
  EXPECT_EQ(m.things[0].properties[0].whole, 1);
  EXPECT_EQ(m.things[0].properties[1].text, "hi");
  EXPECT_EQ(m.things[0].properties[2].type, kMapPropertyPair);
  const Entity r = entity_of(value_of("resized"));
  // A `rows` that differs from the file keeps its column count but not its contents: 5 * 3 = 15
  // empty cells and no things.
  EXPECT_EQ(world.gridMaps().at(r).cells.size(), 15u);
  EXPECT_EQ(world.gridMaps().at(r).cells[1].type, 0);
  EXPECT_TRUE(world.gridMaps().at(r).things.empty());
  const Entity n = entity_of(value_of("missing"));
  // When the file is missing the entity still gets a map, with no cells and a tile width of 16,
  // and the reason goes to the console.
  EXPECT_EQ(world.gridMaps().at(n).cells.size(), 0u);
  EXPECT_EQ(world.gridMaps().at(n).tileWidth, 16);
  EXPECT_TRUE(console_texts(2).back().starts_with("tilemap 'nowhere' does not exist\n  in missing"));
}

TEST_F(HostAttach, TilemapTilesetsAreNamedWithOrWithoutTheirExtension) {
  services.images["tiles"] = {64, 64};
  services.images["other"] = {8, 8};
  struct Case {
    const char* image;
    uint32_t id;
  };
  // Image ids follow name order, so "other" is 1 and "tiles" is 2 although "tiles" was registered
  // first. A bare ".png" leaves no name to look up and gives 0, no image.
  const Case cases[] = {{"tiles", 2}, {"tiles.png", 2}, {"other.png", 1}, {".png", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    add_file("level.tilemap", std::string(R"({"rows" : 1, "columns" : 1, "image" : ")") + c.image + "\"}");
    load("def f():\n    return world.spawn(map=GridMap(tilemap='level'))\n");
    EXPECT_EQ(world.gridMaps().at(entity_of(value_of("f"))).tilesetImageId, c.id);
  }
}

TEST_F(HostAttach, DamagedTilemapsAreRefusedWithTheirReason) {
  // This file has two faults, a cell count that does not match its size and an unknown image. The
  // count is the one reported last.
  add_file("broken.tilemap", R"({"rows" : 1, "columns" : 1, "cells" : [{}, {}], "image" : "gone"})");
  add_file("lost.tilemap", R"({"rows" : 1, "columns" : 1, "image" : "gone"})");
  load("def f():\n    return world.spawn(map=GridMap(tilemap='broken'))\n"
       "def g():\n    return world.spawn(map=GridMap(tilemap='lost'))\n");
  const Entity e = entity_of(value_of("f"));
  // A refused tilemap leaves the entity with an empty map; the spawn itself does not fail.
  EXPECT_TRUE(world.gridMaps().at(e).cells.empty());
  EXPECT_TRUE(console_texts(2).back().starts_with(
      "tilemap 'broken' cannot be used: the file declares 1 x 1 cells but holds 2\n  in f, line"));
  value_of("g");
  EXPECT_TRUE(console_texts(2).back().starts_with("tilemap 'lost' references missing image 'gone'\n  in g"));
}

}  // namespace
}  // namespace kelto_script::testing
