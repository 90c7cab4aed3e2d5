// Entity methods (has, all, tween, animate, cancel) and the methods of the
// map, mesh and camera components from scripts: the records they leave in
// the World and their exact failures; and the buffers' append and clear.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/host/value_objects.h"
#include "tests/engine/host/engine_host_expressions.h"

namespace kelto_script::testing {
namespace {

// Script functions that pick one call by number, so the tests send keyword arguments just as a
// script writes them and then inspect what the call left in the World. Three fixtures share this
// pattern: one for entity methods, one for map, mesh and camera components, and one for buffers,
// which reads the bytes of the returned object instead. World records last from one call to the
// next within a test, so the order of the steps matters and the tests cancel old tweens before
// counting new ones. A number in a test has to be looked up in these scripts.
constexpr const char* kMethods =
    "component Player:\n  score: int\n"
    "def run(e, k):\n"
    "    if k == 0: return e.tween('x', to=10, duration=0)\n"
    "    if k == 1: return e.tween('x', to=10, delay=-1)\n"
    "    if k == 2: return e.tween('x', by=5)\n"
    "    if k == 3: return e.tween('x', by=5, delay=0.5)\n"
    "    if k == 4: return e.tween('x', start=0, to=10, delay=1, ease='out_bounce')\n"
    "    if k == 5: return e.tween(x=100)\n"
    "    if k == 6: return e.tween(alpha=0.5, x=1, duration=2)\n"
    "    if k == 7: return e.tween(duration=2)\n"
    "    if k == 8: return e.tween('x')\n"
    "    if k == 9: return e.tween('x', 'wobble', to=1)\n"
    "    if k == 10: return e.animate('rotation', speed=2)\n"
    "    if k == 11: return e.animate('rotation', by=10)\n"
    "    if k == 12: return e.animate('spin', by=1)\n"
    "    if k == 13: return e.animate()\n"
    "    if k == 14: return e.tween('x', to=1, duration=math.nan)\n"
    "    if k == 15: return e.tween('y', to=1, delay=math.nan)\n"
    "    if k == 16: return e.tween('x', 'y', to=4, ease='Linear')\n"
    "def cancel(e, what, name):\n"
    "    if what == 0: return e.cancel()\n"
    "    if what == 1: return e.tweens.cancel(name)\n"
    "    if what == 2: return e.animations.cancel(name)\n"
    "    if what == 3: return e.tweens.cancel()\n"
    "def has(e, name):\n    return e.has(name)\n"
    "def all_of(e, name, me):\n    return e.all(name, include_self=me)\n"
    "def every(e):\n    return e.all()\n";

class HostMethods : public HostExpressions {
 protected:
  void SetUp() override { load(kMethods); }
  // The x given here is the value a relative tween starts from.
  Entity spawn(float x = 0) {
    const Entity e = world.spawn(128);
    world.transform(e.index).x = x;
    world.transform(e.index).scaleX = 1;
    return e;
  }
  // A call that succeeds without a value answers "None", so that text stands for success in the
  // tests below.
  std::string run(Entity e, int k) {
    const RunResult r = call("run", {ent(e), Value::from_int(k)});
    return r.ok() ? vm->value_repr(r.value) : "fail: " + r.failure.message;
  }
};

TEST_F(HostMethods, TweenArgumentsAndTheRecordsTheyMake) {
  const Entity e = spawn(3);
  // The refused calls come first, while the World has no tweens, so the empty list afterwards
  // proves that none of them left a record behind. NaN is refused with the same words as a
  // duration of 0 or a negative delay.
  EXPECT_EQ(run(e, 0), "fail: duration must be > 0");
  EXPECT_EQ(run(e, 1), "fail: delay must be >= 0");
  EXPECT_EQ(run(e, 14), "fail: duration must be > 0");
  EXPECT_EQ(run(e, 15), "fail: delay must be >= 0");
  EXPECT_EQ(run(e, 7), "fail: tween requires a property");
  EXPECT_EQ(run(e, 8), "fail: tween requires 'to' or 'by'");
  EXPECT_TRUE(world.tweens().empty());

  // With no delay the current value is read at once: x is 3, so by=5 is stored as a run from 3 to
  // 8 with no flags. The duration falls back to 1.
  EXPECT_EQ(run(e, 2), "None");
  ASSERT_EQ(world.tweens().size(), 1u);
  // A copy, so it does not depend on the list that the next steps cancel and refill.
  const Tween by = world.tweens()[0];
  EXPECT_EQ(by.property, kPropertyX);
  EXPECT_EQ(by.start, 3.0f);
  EXPECT_EQ(by.end, 8.0f);
  EXPECT_EQ(by.flags, 0);
  EXPECT_EQ(by.duration, 1.0f);

  world.cancelAllTweens(e);
  // With a delay the end cannot be fixed yet, as x may change in the meantime. The record keeps
  // the bare offset 5, not 8, and its two flags mark the end as relative and the start as still to
  // be taken.
  EXPECT_EQ(run(e, 3), "None");
  ASSERT_EQ(world.tweens().size(), 1u);
  EXPECT_EQ(world.tweens()[0].end, 5.0f);
  EXPECT_EQ(world.tweens()[0].flags, kTweenRelativeEnd | kTweenStartFromCurrent);
  EXPECT_EQ(world.tweens()[0].delay, 0.5f);

  world.cancelAllTweens(e);
  // Giving start= leaves nothing to look up later, so the flags stay 0 even though there is a
  // delay.
  EXPECT_EQ(run(e, 4), "None");
  ASSERT_EQ(world.tweens().size(), 1u);
  EXPECT_EQ(world.tweens()[0].flags, 0);
  EXPECT_EQ(world.tweens()[0].start, 0.0f);
  EXPECT_EQ(world.tweens()[0].easing, 17);

  world.cancelAllTweens(e);
  // The property may also be named by the keyword itself, with the target as its value.
  EXPECT_EQ(run(e, 5), "None");
  ASSERT_EQ(world.tweens().size(), 1u);
  EXPECT_EQ(world.tweens()[0].end, 100.0f);

  world.cancelAllTweens(e);
  // The script names alpha before x, but the records come out with x first: their order does not
  // follow the order of the keywords.
  EXPECT_EQ(run(e, 6), "None");
  ASSERT_EQ(world.tweens().size(), 2u);
  EXPECT_EQ(world.tweens()[0].property, kPropertyX);
  EXPECT_EQ(world.tweens()[1].property, kPropertyAlpha);
  EXPECT_EQ(world.tweens()[1].end, 0.5f);
  EXPECT_EQ(world.tweens()[1].duration, 2.0f);

  world.cancelAllTweens(e);
  // Names are handled one after another and an unknown one does not undo those before it. The call
  // fails, yet its x tween has already been made.
  EXPECT_EQ(run(e, 9), "fail: tween cannot animate 'wobble'");
  EXPECT_EQ(world.tweens().size(), 1u);  // the x tween stays

  world.cancelAllTweens(e);
  // Several names in one call share the same target and easing, and each gets a record of its own.
  EXPECT_EQ(run(e, 16), "None");
  ASSERT_EQ(world.tweens().size(), 2u);
  EXPECT_EQ(world.tweens()[1].property, kPropertyY);
  EXPECT_EQ(world.tweens()[1].easing, 0);
}

TEST_F(HostMethods, AnimateSpinsOrSwings) {
  const Entity e = spawn();
  world.transform(e.index).rotation = 30;
  // Without by= the property turns steadily: spin is set, the amplitude is 0 and speed is used as
  // given.
  EXPECT_EQ(run(e, 10), "None");
  ASSERT_EQ(world.oscillations().size(), 1u);
  EXPECT_EQ(world.oscillations()[0].spin, 1);
  EXPECT_EQ(world.oscillations()[0].amplitude, 0.0f);
  EXPECT_EQ(world.oscillations()[0].speed, 2.0f);
  // With by= it swings around the value it has now, 30, by 10 either way, at the default speed of
  // 1. The list still has one entry, because a second animation of the same property replaces the
  // first.
  EXPECT_EQ(run(e, 11), "None");
  ASSERT_EQ(world.oscillations().size(), 1u);
  EXPECT_EQ(world.oscillations()[0].spin, 0);
  EXPECT_EQ(world.oscillations()[0].base, 30.0f);
  EXPECT_EQ(world.oscillations()[0].amplitude, 10.0f);
  EXPECT_EQ(world.oscillations()[0].speed, 1.0f);
  EXPECT_EQ(run(e, 12), "fail: animate cannot animate 'spin'");
  // Naming no property is not an error for animate, unlike tween. It changes nothing.
  EXPECT_EQ(run(e, 13), "None");
  EXPECT_EQ(world.oscillations().size(), 1u);
}

TEST_F(HostMethods, CancelOfTheEntityAndOfItsLists) {
  const Entity e = spawn();
  // Starts from two tweens, x and alpha, and one oscillation on rotation, so that each cancel can
  // be seen to leave the others alone.
  ASSERT_EQ(run(e, 6), "None");
  ASSERT_EQ(run(e, 10), "None");
  // Gives an empty text on success and the message on failure.
  const auto cancel = [&](int what, Value name) {
    const RunResult r = call("cancel", {ent(e), Value::from_int(what), name});
    return r.ok() ? std::string() : r.failure.message;
  };
  EXPECT_EQ(cancel(1, str("wobble")), "cannot cancel 'wobble'");
  EXPECT_EQ(cancel(1, str("alpha")), "");
  ASSERT_EQ(world.tweens().size(), 1u);
  EXPECT_EQ(world.tweens()[0].property, kPropertyX);
  // x is a known property but has no oscillation, so cancelling it there is silent. A name that is
  // no property at all fails, as above.
  EXPECT_EQ(cancel(2, str("x")), "");
  EXPECT_EQ(world.oscillations().size(), 1u);
  EXPECT_EQ(cancel(2, str("rotation")), "");
  EXPECT_TRUE(world.oscillations().empty());
  // The rotation animation is put back so that the next step can show that cancelling the tweens
  // does not touch it.
  ASSERT_EQ(run(e, 10), "None");
  EXPECT_EQ(cancel(3, Value{}), "");
  EXPECT_TRUE(world.tweens().empty());
  EXPECT_EQ(world.oscillations().size(), 1u);
  ASSERT_EQ(run(e, 6), "None");
  // On the entity itself, cancel clears both lists.
  EXPECT_EQ(cancel(0, Value{}), "");
  EXPECT_TRUE(world.tweens().empty());
  EXPECT_TRUE(world.oscillations().empty());
}

// An entity call that no entity method answers names the method the way
// the other names do.
TEST_F(HostMethods, AnEntityCallNoMethodAnswersSaysEntitiesHaveNoSuchMethod) {
  load("pass\n");
  const Entity e = world.spawn(128);
  for (const std::string name : {"log", "draw.rect", "math.sin"}) {
    // These names exist as ordinary functions, so the lookup finds them. It is the entity set as
    // receiver below that turns the call into a method call and makes it fail.
    const std::int32_t row = host->names().find(name);
    NativeCall call;
    call.receiver = ent(e);
    Value out;
    std::string message;
    EXPECT_FALSE(host->dispatch_builtin({row, -1, -1, -1, -1}, row, call, &out, &message)) << name;
    EXPECT_EQ(message, "entities have no method '" + name + "'");
  }
}

TEST_F(HostMethods, HasAndAllWalkTheSubtree) {
  const Entity root = spawn();
  const Entity a = spawn();
  const Entity b = spawn();
  const Entity c = spawn();
  // The tree is root with children a and b, and c under a. The walk goes down before it goes
  // across, giving a, c, b, where a walk level by level would give a, b, c.
  ASSERT_TRUE(world.attach(a, root));
  ASSERT_TRUE(world.attach(c, a));
  ASSERT_TRUE(world.attach(b, root));
  // Sounds are added in the order a, root, c, which is not the order expected from the walk, so a
  // result in storage order would be noticed. b gets none.
  world.sounds()[a] = SoundComponent{};
  world.sounds()[root] = SoundComponent{};
  world.sounds()[c] = SoundComponent{};
  EXPECT_EQ(vm->value_repr(value_of("has", {ent(a), str("sound")})), "True");
  EXPECT_EQ(vm->value_repr(value_of("has", {ent(b), str("sound")})), "False");
  // Player is declared by the loaded script but was not given to b, so this is a plain False and
  // not an unknown name.
  EXPECT_EQ(vm->value_repr(value_of("has", {ent(b), str("Player")})), "False");
  // Turns a returned list into entity indices. If the value is not a list, the check is reported
  // and the loop does not run.
  const auto indices = [&](const Value& v) {
    std::vector<uint32_t> out;
    const ListObject* l = as_list_object(v);
    EXPECT_NE(l, nullptr);
    for (uint32_t i = 0; l && i < l->count; ++i) out.push_back(Entity::fromBits(l->items[i].entity_handle()).index);
    return out;
  };
  EXPECT_EQ(indices(value_of("all_of", {ent(root), str("sound"), Value::from_bool(true)})),
            (std::vector<uint32_t>{root.index, a.index, c.index}));
  EXPECT_EQ(indices(value_of("all_of", {ent(root), str("sound"), Value::from_bool(false)})),
            (std::vector<uint32_t>{a.index, c.index}));
  // Without arguments the entity itself is left out.
  EXPECT_EQ(indices(value_of("every", {ent(root)})), (std::vector<uint32_t>{a.index, c.index, b.index}));
  EXPECT_EQ(indices(value_of("every", {ent(c)})), std::vector<uint32_t>{});
}

TEST_F(HostMethods, ADeadEntityWarnsAndDoesNothing) {
  const Entity e = spawn();
  world.destroy(e);
  EXPECT_EQ(vm->value_repr(value_of("has", {ent(e), str("body")})), "False");
  // Counted after the has call, so a warning from that call would not be mistaken for the one
  // tween gives.
  const size_t warnings = console_texts(2).size();
  EXPECT_EQ(run(e, 5), "None");
  const std::vector<std::string> after = console_texts(2);
  ASSERT_EQ(after.size(), warnings + 1);
  // rfind with position 0 can match only at the start, so this tests the beginning of the message
  // and leaves the rest free.
  EXPECT_EQ(after.back().rfind("calling 'tween' on an entity that isn't there", 0), 0u) << after.back();
  EXPECT_TRUE(world.tweens().empty());
}

// Numbered calls on the three components. They mix positional and keyword arguments on purpose:
// hit, for one, is given its box size by position, as w= and h=, and as width= and height=.
constexpr const char* kComponents =
    "def m(e, k):\n"
    "    if k == 0: return e.map.set(row=0)\n"
    "    if k == 1: return e.map.set(row=-1, column=0)\n"
    "    if k == 2: return e.map.set(row=1, column=2)\n"
    "    if k == 3: return e.map.get(1, 2)\n"
    "    if k == 4: return e.map.set(row=1, column=2, tile=(3, 4), tag=5, type=2)\n"
    "    if k == 5: return e.map.get(row=1, column=2)\n"
    "    if k == 6: return e.map.get(-1, 0)\n"
    "    if k == 7: return e.map.get(0, 0)\n"
    "    if k == 8: return e.map.hit(32, 16)\n"
    "    if k == 9: return e.map.hit(33, 17, 1, 1, 4)\n"
    "    if k == 10: return e.map.hit(33, 17, tag=5)\n"
    "    if k == 11: return e.map.hit(0, 0, w=1e30, h=1e30)\n"
    "    if k == 12: return e.map.hit(math.nan, 0)\n"
    "    if k == 13: return e.map.hit(-1e30, -1e30, width=2e30, height=2e30, tag=5)\n"
    "    if k == 14: return e.map.things()\n"
    "    if k == 15: return e.map.props(2, 3)\n"
    "    if k == 16: return e.map.props(0, 0)\n"
    "    if k == 17: return e.map.set(row=1, column=2, tile=(1e30, math.nan))\n"
    "    if k == 18: return e.map.hit(-16, 16)\n"
    "    if k == 19: return e.map.set(row=0, column=4, tile=(255, 1))\n"
    "    if k == 20: return e.map.get(0, 4)\n"
    "def mesh(e, k):\n"
    "    if k == 0: return e.mesh.count()\n"
    "    if k == 1: return e.mesh.set_vertex(3, 1, 2)\n"
    "    if k == 2: return e.mesh.set_vertex(1, 1, 2)\n"
    "    if k == 3: return e.mesh.set_vertex(2, 1, 2, 3, 4, 5, 6, 7, 8)\n"
    "    if k == 4: return e.mesh.set_vertex(0, 9, 9, 0.5, 0.25)\n"
    "    if k == 5: return e.mesh.set_vertex(True, 0, 0)\n"
    "def cam(e, k):\n"
    "    if k == 0: return e.camera.shake(3)\n"
    "    if k == 1: return e.camera.shake(2, 4.9)\n"
    "    if k == 2: return e.camera.flash('white')\n"
    "    if k == 3: return e.camera.flash((1, 0, 0, 0.5), 20)\n"
    "    if k == 4: return e.camera.shake(1, math.nan)\n";

class HostComponentMethods : public HostExpressions {
 protected:
  Entity e;
  void SetUp() override {
    load(kComponents);
    e = world.spawn(128);
    GridMapComponent map;
    map.rows = 3;
    map.columns = 5;
    map.tileWidth = 16;
    map.tileHeight = 16;
    // 3 rows of 5 columns, stored row by row, so cell (row, column) is at row * 5 + column. Cell
    // (1, 2) is therefore cells[7], the index the tests use directly.
    map.cells.resize(15);
    // The second field is the tag, and the last two are the tile's row and then its column.
    // Scripts see the tile the other way round, column first: ((8, 9), 7).
    map.cells[1 * 5 + 2] = MapCell{1, 7, 9, 8};
    // A first field of 0 marks a cell without a tile. Reading it gives -1 for the tile but still
    // its tag, 6.
    map.cells[0] = MapCell{0, 6, 1, 1};
    // The last column of row 1, which the wrapping test reaches from the left edge.
    map.cells[1 * 5 + 4] = MapCell{1, 3, 0, 0};
    MapThing thing;
    thing.name = "door";
    thing.row = 2;
    thing.column = 3;
    // One property for each form a script can get back: whole number, text, pair, truth value and
    // fraction. The whole flag makes 3.0 read as 3, while 2.5 stays a float.
    MapProperty whole;
    whole.name = "n";
    whole.type = kMapPropertyNumber;
    whole.number = 3.0;
    whole.whole = 1;
    MapProperty text;
    text.name = "to";
    text.text = "cave";
    MapProperty pair;
    pair.name = "p";
    pair.type = kMapPropertyPair;
    pair.pair[0] = 4;
    pair.pair[1] = -5;
    MapProperty flag;
    flag.name = "open";
    flag.type = kMapPropertyBool;
    flag.flag = 1;
    MapProperty fraction;
    fraction.name = "f";
    fraction.type = kMapPropertyNumber;
    fraction.number = 2.5;
    thing.properties = {whole, text, pair, flag, fraction};
    map.things = {thing};
    world.gridMaps()[e] = map;
  }
  // Takes the entity as an argument so that the same calls can be made on one that lacks the
  // component.
  std::string run(const char* function, int k, Entity target) {
    const RunResult r = call(function, {ent(target), Value::from_int(k)});
    return r.ok() ? vm->value_repr(r.value) : "fail: " + r.failure.message;
  }
  std::string m(int k) { return run("m", k, e); }
};

TEST_F(HostComponentMethods, MapSetGetAndTheirFailures) {
  EXPECT_EQ(m(0), "fail: map.set needs row= and column=");
  EXPECT_EQ(m(1), "fail: map.set is outside the map");
  EXPECT_EQ(m(3), "((8, 9), 7)");
  EXPECT_EQ(m(2), "None");  // paints only: tile and tag stay
  EXPECT_EQ(m(3), "((8, 9), 7)");
  EXPECT_EQ(m(4), "None");
  EXPECT_EQ(m(5), "((3, 4), 5)");
  EXPECT_EQ(world.gridMaps()[e].cells[7].type, 2);
  // Reading outside the map is allowed and answers as an empty cell with tag 0, while set fails
  // there.
  EXPECT_EQ(m(6), "(-1, 0)");
  EXPECT_EQ(m(7), "(-1, 6)");
  EXPECT_EQ(m(17), "None");
  EXPECT_EQ(world.gridMaps()[e].cells[7].tileColumn, 255);  // 1e30 kept to 32 bits, then its low byte
  EXPECT_EQ(world.gridMaps()[e].cells[7].tileRow, 0);
  EXPECT_EQ(m(19), "None");
  // A tile column of 255 reads back as no tile, even though the set itself succeeded.
  EXPECT_EQ(m(20), "(-1, 0)");
}

TEST_F(HostComponentMethods, MapHitTestsTheCellsOfTheBoxClampedToTheMap) {
  // A cell is 16 wide and high, so the point (32, 16) is in column 32 / 16 = 2 and row 16 / 16 =
  // 1.
  EXPECT_EQ(m(8), "True");   // cell (1, 2)
  EXPECT_EQ(m(9), "False");  // tag 4 asked, 7 there
  world.gridMaps()[e].cells[7].tag = 5;
  EXPECT_EQ(m(10), "True");
  // A box far larger than the map is cut down to its 3 by 5 cells before they are visited. A NaN
  // position hits nothing.
  EXPECT_EQ(m(11), "True");
  EXPECT_EQ(m(12), "False");
  EXPECT_EQ(m(13), "True");
  EXPECT_EQ(m(18), "False");  // left of column 0, no wrapping
  // x = -16 is column -1. With wrapping on, it becomes -1 + 5 = 4, and cell (1, 4) has a tile.
  world.gridMaps()[e].wrapX = 1;
  EXPECT_EQ(m(18), "True");  // wraps to the last column, painted with tag 3
}

TEST_F(HostComponentMethods, MapThingsAndProps) {
  EXPECT_EQ(m(14), "[('door', 2, 3)]");
  EXPECT_EQ(m(15), "{'n': 3, 'to': 'cave', 'p': (4, -5), 'open': True, 'f': 2.5}");
  // A cell without a thing gives an empty dict and no failure.
  EXPECT_EQ(m(16), "{}");
}

TEST_F(HostComponentMethods, MeshAndCamera) {
  const Entity other = world.spawn(128);
  // Asked before the components are added, so that each kind reports its own absence.
  EXPECT_EQ(run("mesh", 0, other), "fail: entity has no mesh");
  EXPECT_EQ(run("cam", 0, other), "fail: entity has no camera");
  EXPECT_EQ(run("m", 14, other), "fail: entity has no map");
  MeshComponent mesh;
  // Every field starts at 1, so a field that a call leaves out can be told from one it sets to 0.
  mesh.vertices.resize(3, MeshVertex{1, 1, 1, 1, 1, 1, 1, 1});
  world.meshes()[other] = mesh;
  world.cameras()[other] = CameraComponent{};
  EXPECT_EQ(run("mesh", 0, other), "3");
  EXPECT_EQ(run("mesh", 1, other), "fail: vertex index out of range");
  // True is not taken as index 1, though that vertex exists.
  EXPECT_EQ(run("mesh", 5, other), "fail: vertex index out of range");
  // Only x and y are given, so the texture position keeps its old value. The full call below goes
  // on with u, v and then the colour, ending in a = 8.
  EXPECT_EQ(run("mesh", 2, other), "None");
  const MeshVertex& v1 = world.meshes()[other].vertices[1];
  EXPECT_EQ(v1.x, 1.0f);
  EXPECT_EQ(v1.y, 2.0f);
  EXPECT_EQ(v1.u, 1.0f);
  EXPECT_EQ(run("mesh", 3, other), "None");
  const MeshVertex& v2 = world.meshes()[other].vertices[2];
  EXPECT_EQ(v2.a, 8.0f);
  EXPECT_EQ(v2.u, 3.0f);
  EXPECT_EQ(run("mesh", 4, other), "None");
  EXPECT_EQ(world.meshes()[other].vertices[0].v, 0.25f);
  EXPECT_EQ(world.meshes()[other].vertices[0].r, 1.0f);

  // The length defaults to 10 frames, and the frames left start equal to the total.
  EXPECT_EQ(run("cam", 0, other), "None");
  const CameraComponent& c = world.cameras()[other];
  EXPECT_EQ(c.shakeStrength, 3.0f);
  EXPECT_EQ(c.shakeFramesLeft, 10u);
  EXPECT_EQ(c.shakeFramesTotal, 10u);
  EXPECT_EQ(c.shakeSeed, 0x2545F491u);
  // A fractional length is cut to whole frames, 4.9 to 4, and NaN further down becomes 0.
  EXPECT_EQ(run("cam", 1, other), "None");
  EXPECT_EQ(world.cameras()[other].shakeFramesLeft, 4u);
  EXPECT_EQ(run("cam", 4, other), "None");
  EXPECT_EQ(world.cameras()[other].shakeFramesLeft, 0u);
  EXPECT_EQ(run("cam", 2, other), "None");
  EXPECT_EQ(world.cameras()[other].flashColor[1], 1.0f);
  EXPECT_EQ(world.cameras()[other].flashFramesLeft, 10u);
  // The fourth part of the colour, 0.5, becomes the strength of the flash, and the second argument
  // is its length in frames.
  EXPECT_EQ(run("cam", 3, other), "None");
  EXPECT_EQ(world.cameras()[other].flashColor[1], 0.0f);
  EXPECT_EQ(world.cameras()[other].flashStrength, 0.5f);
  EXPECT_EQ(world.cameras()[other].flashFramesTotal, 20u);
}

// Buffers filled by append and emptied by clear, read back as the slots the
// value object holds.
class HostBuffers : public HostExpressions {
 protected:
  // Runs `body` (which ends by returning a buffer) and reads its filled
  // slots as `T`; the failure's message or "".
  template <class T>
  std::string filled(const std::string& body, std::vector<T>* slots) {
    load("def f():\n" + body);
    const RunResult r = call("f");
    if (!r.ok()) return r.failure.message;
    const auto* o = static_cast<const EngineValueObject*>(r.value.object());
    // The object must be an engine value at least as long as the header, or the copy below would
    // read past its end.
    if (!o || o->kind != ObjectKind::engine_value || o->length < sizeof(BufferHeader)) return "no buffer";
    BufferHeader h;
    std::memcpy(&h, o->data(), sizeof h);
    // The space for every slot exists from the start, 4 bytes each, whatever the count is.
    EXPECT_EQ(o->length, sizeof h + 4 * size_t{h.capacity});
    slots->resize(h.count);
    // An empty vector may have a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (h.count) std::memcpy(slots->data(), o->data() + sizeof h, 4 * size_t{h.count});
    return "";
  }
};

TEST_F(HostBuffers, AppendFillsUpToTheCapacityAndClearStartsAgain) {
  std::vector<float> floats;
  EXPECT_EQ(filled("    b = FloatBuffer(2)\n    b.append(1.5)\n    b.append(2)\n    return b\n", &floats), "");
  EXPECT_EQ(floats, (std::vector<float>{1.5f, 2.0f}));
  // The third append fails the whole call, so no buffer comes back and the slots read earlier are
  // left as they were.
  EXPECT_EQ(filled("    b = FloatBuffer(2)\n    b.append(1)\n    b.append(2)\n    b.append(3)\n    return b\n",
                   &floats),
            "FloatBuffer is full");
  // After clear the next append goes to slot 0 again, and the full capacity of 2 is free. True is
  // stored as 1.
  EXPECT_EQ(filled("    b = FloatBuffer(2)\n    b.append(1)\n    b.append(2)\n    b.clear()\n"
                   "    b.append(7)\n    b.append(True)\n    return b\n",
                   &floats),
            "");
  EXPECT_EQ(floats, (std::vector<float>{7.0f, 1.0f}));
  // What is not a number is stored as 0 and does not fail.
  EXPECT_EQ(filled("    b = FloatBuffer(3)\n    b.append(None)\n    b.append('x')\n    b.append(-0.25)\n    return b\n",
                   &floats),
            "");
  EXPECT_EQ(floats, (std::vector<float>{0.0f, 0.0f, -0.25f}));

  std::vector<int32_t> ints;
  // An integer too wide for a slot keeps its low 32 bits, so 2^32 + 9 is stored as 9. A float is
  // not rounded or cut: 2.9 becomes 0, as None does.
  EXPECT_EQ(filled("    b = IntBuffer(5)\n    b.append(3)\n    b.append(-1)\n    b.append((1 << 32) + 9)\n"
                   "    b.append(2.9)\n    b.append(None)\n    return b\n",
                   &ints),
            "");
  EXPECT_EQ(ints, (std::vector<int32_t>{3, -1, 9, 0, 0}));
  EXPECT_EQ(filled("    b = IntBuffer(1)\n    b.append(1)\n    b.append(2)\n    return b\n", &ints),
            "IntBuffer is full");
}

TEST_F(HostBuffers, ClearKeepsTheSlotsBytes) {
  load("def f():\n    b = IntBuffer(2)\n    b.append(5)\n    b.append(6)\n    b.clear()\n    return b\n");
  const Value v = value_of("f");
  const auto* o = static_cast<const EngineValueObject*>(v.object());
  // 16 bytes are the 8 of the header and two slots of 4. This has to hold before four words are
  // copied out.
  ASSERT_TRUE(o && o->length == 16u);
  int32_t words[4];
  std::memcpy(words, o->data(), sizeof words);
  EXPECT_EQ(words[0], 0);  // count
  EXPECT_EQ(words[1], 2);  // capacity
  EXPECT_EQ(words[2], 5);
  EXPECT_EQ(words[3], 6);
}

// len, reads, writes and negative indexes over both buffer types, made by
// their constructors: only the filled elements count, never the header, and
// the quick loop answers as the exact one does.
TEST_F(HostBuffers, LenAndSubscriptsSeeOnlyTheFilledElements) {
  // written returns the length with the first and last elements, so a write that hits the wrong
  // slot or changes the count shows. then_append puts a write between two appends, to show that
  // neither disturbs the other.
  static constexpr const char* kPrelude =
      "def fb():\n    b = FloatBuffer(4)\n    b.append(1.5)\n    b.append(-2)\n    return b\n"
      "def ib():\n    b = IntBuffer(4)\n    b.append(7)\n    b.append(9)\n    return b\n"
      "def written(b, i, v):\n    b[i] = v\n    return (len(b), b[0], b[-1])\n"
      "def then_append(b):\n    b.append(3)\n    b[0] = 5\n    b.append(4)\n    return (len(b), b[0], b[1])\n";
  // The bound is the count and not the capacity: an empty buffer of 4 refuses index 0 for reading
  // and writing. With two elements, -2 is the first and -3 is out of range. Writing 1 << 40 into
  // an IntBuffer fails, whereas append would keep the low bits.
  static constexpr ExpressionCase kCases[] = {
      {"len(FloatBuffer(4))", "0"},
      {"len(IntBuffer())", "0"},
      {"len(fb())", "2"},
      {"len(ib())", "2"},
      {"(fb()[0], fb()[1])", "(1.5, -2.0)"},
      {"(ib()[0], ib()[1])", "(7, 9)"},
      {"(fb()[-1], fb()[-2])", "(-2.0, 1.5)"},
      {"(ib()[-1], ib()[-2])", "(9, 7)"},
      {"(fb()[True], ib()[None])", "(-2.0, 9)"},
      {"fb()[2]", "fail: index out of range"},
      {"ib()[2]", "fail: index out of range"},
      {"fb()[-3]", "fail: index out of range"},
      {"ib()[-3]", "fail: index out of range"},
      {"FloatBuffer(4)[0]", "fail: index out of range"},
      {"written(FloatBuffer(4), 0, 5.0)", "fail: index out of range"},
      {"written(IntBuffer(4), 0, 5)", "fail: index out of range"},
      {"written(fb(), 0, 0.25)", "(2, 0.25, -2.0)"},
      {"written(fb(), -1, 8)", "(2, 1.5, 8.0)"},
      {"written(ib(), -2, -4)", "(2, -4, 9)"},
      {"written(ib(), 1, 1 << 40)", "fail: 1099511627776 does not fit an IntBuffer, whose elements are 32-bit"},
      {"then_append(FloatBuffer(2))", "(2, 5.0, 4.0)"},
      {"then_append(IntBuffer(2))", "(2, 5, 4)"},
  };
  // The quick loop goes first, as nothing here takes the observer off again once it is set.
  for (const bool exact : {false, true}) {
    SCOPED_TRACE(exact ? "exact loop" : "quick loop");
    expect_cases(kCases, [&](const std::vector<std::string>& expressions) {
      // The steps of results are repeated here because the observer has to be set between loading
      // the module and calling its functions.
      load_expressions(expressions, kPrelude);
      if (exact) vm->set_step_observer([](void*, const VM&) { return false; }, nullptr);
      std::vector<std::string> out;
      for (size_t i = 0; i < expressions.size(); ++i) out.push_back(result(i));
      return out;
    });
  }
}

}  // namespace
}  // namespace kelto_script::testing
