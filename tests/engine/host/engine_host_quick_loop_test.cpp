// Entity attributes, component views and fields, and engine objects' methods
// in loops, through the real engine host: the quick loop (which reads them
// through slots looked up once) and the exact loop (the handlers, one
// bytecode instruction at a time) give the same values, failures with their
// tracebacks, console lines and world afterwards.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/host/script_name_hash.h"
#include "tests/engine/host/engine_host_test_support.h"

namespace kelto_script::testing {
namespace {

// The program both loops run. Its functions change the world they are given and later ones build
// on what earlier ones left, so the order of calls in run_all is part of each expected value. Most
// of the starting numbers, such as 0.25 * i and i * 0.5, are exact as floats, which lets results
// be compared as text.
const char* const kEntityLoopGame =
    "component Body:\n  vx: float\n  hits: int\n  tag: str\n"
    "component Other:\n  vx: float\n"
    "component Link:\n  on: bool\n  to: Entity\n"
    "def make(n):\n"
    "    out = []\n"
    "    for i in range(n):\n"
    "        e = world.spawn(x=i, y=i * 0.5, Body={'vx': 0.25 * i, 'hits': i, 'tag': 'b' + str(i)})\n"
    "        if i % 3 == 0:\n"
    "            e.Other = {'vx': -1.5}\n"
    "        out.append(e)\n"
    "    return tuple(out)\n"
    "def step(es, dt):\n"
    "    total = 0.0\n"
    "    for e in es:\n"
    "        b = e.Body\n"
    "        e.x = e.x + b.vx * dt\n"
    "        e.y = e.y - dt\n"
    "        e.rotation = e.rotation + 1\n"
    "        b.hits = b.hits + 1\n"
    "        e.Body.vx = e.Body.vx * 2\n"
    "        total += e.x + e.y + b.hits + e.rotation + len(b.tag)\n"
    "    return total\n"
    "def views(es):\n"
    "    # One name on views of two components, and a field only one has.\n"
    "    total = 0.0\n"
    "    for e in es:\n"
    "        v = e.Other if e.has(Other) else e.Body\n"
    "        total += v.vx\n"
    "    return total\n"
    "def missing_field(es):\n"
    "    for e in es:\n"
    "        b = e.Body\n"
    "        b.speed = 1\n"
    "    return 0\n"
    "def missing_component(es):\n"
    "    total = 0.0\n"
    "    for e in es:\n"
    "        total += e.Other.vx\n"
    "    return total\n"
    "def bad_value(es, v):\n"
    "    for e in es:\n"
    "        e.Body.hits = v\n"
    "    return 0\n"
    "def bad_view_value(es, v):\n"
    "    for e in es:\n"
    "        b = e.Body\n"
    "        b.hits = v\n"
    "    return 0\n"
    "def gone(es):\n"
    "    world.destroy(es[1])\n"
    "    total = 0.0\n"
    "    for e in es:\n"
    "        e.x = 3\n"
    "        total += e.x\n"
    "    return total\n"
    "def gone_view(es):\n"
    "    b = es[2].Body\n"
    "    world.destroy(es[2])\n"
    "    return b.vx\n"
    "def string_x(es):\n"
    "    for e in es:\n"
    "        e.x = 'left'\n"
    "    return es[0].x\n"
    "def cameras(es, n):\n"
    "    for e in es:\n"
    "        e.camera = Camera()\n"
    "        e.camera.shake(n)\n"
    "        e.camera.flash((1, 0, 0), n)\n"
    "    return 1\n"
    "def camera_arguments(es):\n"
    "    es[0].camera.shake()\n"
    "    return 1\n"
    "def tint():\n"
    "    return (1, 0.5, 0.25)\n"
    "def tints(es, c):\n"
    "    out = []\n"
    "    for e in es:\n"
    "        e.color = c\n"
    "        out.append(e.color)\n"
    "    return out\n"
    "def camera_unknown(es):\n"
    "    es[0].camera.spin(1)\n"
    "    return 1\n"
    "def reattached(es):\n"
    "    # Views read after their component went away and came back in\n"
    "    # another row, the live carriers walked against their order.\n"
    "    total = 0.0\n"
    "    for e in es[:2:-1]:\n"
    "        b = e.Body\n"
    "        v = b.vx\n"
    "        e.Body = None\n"
    "        e.Body = {'vx': v + 1.0, 'hits': 2, 'tag': 'r'}\n"
    "        total += b.vx + e.Body.hits\n"
    "    return total\n"
    "def removed_view(es):\n"
    "    b = es[3].Body\n"
    "    es[3].Body = None\n"
    "    return b.vx\n"
    "def removed_field(es):\n"
    "    total = 0.0\n"
    "    for e in es[3:]:\n"
    "        total += e.Body.hits\n"
    "        if e == es[4]:\n"
    "            es[5].Body = None\n"
    "    return total\n"
    "def write_gives_back(es):\n"
    "    b = es[4].Body\n"
    "    es[4].Body = None\n"
    "    b.hits = 5\n"
    "    return b.hits + b.vx + len(b.tag)\n"
    "def links(es):\n"
    "    # Bool and entity fields, by view and by field.\n"
    "    n = 0\n"
    "    for e in es[3:]:\n"
    "        e.Link = {'on': False}\n"
    "        l = e.Link\n"
    "        l.on = n % 2 == 0\n"
    "        l.to = es[0]\n"
    "        e.Link.on = not e.Link.on\n"
    "        if not l.on and e.Link.to == es[0]:\n"
    "            n += 1\n"
    "    return n\n"
    "def bad_float(es, v):\n"
    "    for e in es:\n"
    "        e.Body.vx = v\n"
    "    return 0\n"
    "def bad_view_float(es, v):\n"
    "    for e in es:\n"
    "        b = e.Body\n"
    "        b.vx = v\n"
    "    return 0\n"
    "def bad_link(es, v):\n"
    "    for e in es:\n"
    "        e.Link.to = v\n"
    "    return 0\n"
    "def local_values(es, v):\n"
    "    # Attributes of locals that are neither entities nor views.\n"
    "    p = Vector2(1, 2)\n"
    "    t = (3, 4)\n"
    "    return p.x + t.y + t.count + len(v.upper())\n"
    "def local_refused(es, v):\n"
    "    v.x = 3\n"
    "    return v\n"
    "def local_view(es, i):\n"
    "    e = es[i] if i >= 0 else world.spawn()\n"
    "    b = e.Body\n"
    "    return b.vx\n"
    "def local_view_of(es, v):\n"
    "    b = v.Body\n"
    "    return b\n"
    "def unbound_local(es):\n"
    "    if len(es) == 0:\n"
    "        q = es\n"
    "    return q.x\n"
    "def grown(es):\n"
    "    # A view kept while new carriers move every row.\n"
    "    b = es[0].Body\n"
    "    v = b.vx\n"
    "    for i in range(300):\n"
    "        world.spawn(Body={'vx': 7.0, 'hits': i, 'tag': 'g'})\n"
    "    b.vx = v + 0.5\n"
    "    return b.vx + es[0].Body.vx + b.hits\n"
    "def reused(es):\n"
    "    # A view whose carrier's row went to an entity spawned after.\n"
    "    b = es[6].Body\n"
    "    v = b.vx\n"
    "    es[6].Body = None\n"
    "    world.spawn(Body={'vx': 9.0, 'hits': 9, 'tag': 'n'})\n"
    "    return v + b.vx\n"
    "held = None\n"
    "def hold(es):\n"
    "    global held\n"
    "    held = es[0].Body\n"
    "    return held.vx\n"
    "def read_held(es):\n"
    "    held.vx = held.vx + 1\n"
    "    return held.vx\n"
    "def spawned_between(es):\n"
    "    # An entity's x read while new entities move every transform.\n"
    "    a = es[3].x\n"
    "    for i in range(300):\n"
    "        world.spawn(x=i)\n"
    "    es[3].x = a + 1\n"
    "    return es[3].x + es[4].x\n"
    "def read_x(es):\n"
    "    return es[3].x + es[3].y\n"
    "def renewed(es, first, gone):\n"
    "    # One view made over the one before for each carrier, its fields\n"
    "    # read and written, then the gone ones.\n"
    "    total = 0.0\n"
    "    for e in list(es[first:]) + list(gone):\n"
    "        b = e.Body\n"
    "        b.vx = b.vx + 0.5\n"
    "        total += b.vx + b.hits\n"
    "    return total\n"
    "def kept_views(es):\n"
    "    # Views that leave their local: each its own.\n"
    "    out = []\n"
    "    for e in es:\n"
    "        b = e.Body\n"
    "        out.append(b)\n"
    "    total = 0.0\n"
    "    for v in out:\n"
    "        total = total * 10 + v.hits\n"
    "    return total\n"
    "def moved_then_near(es):\n"
    "    # Every write seen by the near index, within a query and between.\n"
    "    found = []\n"
    "    for e in es:\n"
    "        e.x = e.x + 1000\n"
    "        e.y = e.y + 1000\n"
    "        a = len(world.near(e.x, e.y, 0.25))\n"
    "        e.y = e.y + 50\n"
    "        found.append(a * 10 + len(world.near(e.x, e.y, 0.25)))\n"
    "    return found\n"
    "def all_moved(es):\n"
    "    for e in es:\n"
    "        e.x = e.x + 2000\n"
    "    return [len(world.near(e.x, e.y, 0.25)) for e in es]\n"
    "def turned(es):\n"
    "    # A parent's turn moves its child for the near index.\n"
    "    p = world.spawn(x=-500, y=-500)\n"
    "    c = world.spawn(x=10, y=0)\n"
    "    c.parent = p\n"
    "    before = len(world.near(-490, -500, 0.5))\n"
    "    p.rotation = p.rotation + 90\n"
    "    return (before, len(world.near(-490, -500, 0.5)), len(world.near(-500, -490, 0.5)) + len(world.near(-500, -510, 0.5)))\n"
    "def kept(es, v):\n"
    "    # Attributes and fields written back where the statement's read of\n"
    "    # them found them.\n"
    "    for e in es:\n"
    "        b = e.Body\n"
    "        e.x = e.x + b.vx * v\n"
    "        b.vx = b.vx - v\n"
    "        e.rotation = -e.rotation\n"
    "        b.hits = b.hits + 1\n"
    "    return es[0].x + es[1].Body.vx + es[2].rotation\n"
    "def kept_refused(es, v):\n"
    "    # A result that is no number goes the store's other way, refused.\n"
    "    es[0].x = es[0].x + 1\n"
    "    e = es[1]\n"
    "    e.x = e.x * v\n"
    "    return e.x\n"
    "def kept_view_refused(es, v):\n"
    "    b = es[2].Body\n"
    "    b.vx = b.vx * v\n"
    "    return b.vx\n"
    "def updated(es, v, w):\n"
    "    # Each form of a whole update, on entities and on views; hits is an\n"
    "    # int field.\n"
    "    out = []\n"
    "    for e in es:\n"
    "        b = e.Body\n"
    "        e.y -= b.vx * v\n"
    "        e.rotation += v * w\n"
    "        b.vx = b.vx - w * v\n"
    "        b.vx += 0.25\n"
    "        e.y -= 2\n"
    "        b.hits += 1\n"
    "        out.append((e.y, e.rotation, b.vx, b.hits))\n"
    "    return out\n"
    "def slot_taken(es):\n"
    "    # A handle whose slot a new entity took: the component found is not\n"
    "    # the new one's.\n"
    "    world.destroy(es[0])\n"
    "    e = world.spawn(x=5, Body={'vx': 9.0, 'hits': 1, 'tag': 'n'})\n"
    "    b = es[0].Body\n"
    "    return (e.Body.vx, b.vx)\n"
    "def updated_gone(es):\n"
    "    world.destroy(es[1])\n"
    "    for e in es:\n"
    "        e.x += 0.5\n"
    "    return 0\n"
    "def ordered(es):\n"
    "    # Attributes and fields ordered against ints as tests; hits is an int field.\n"
    "    out = []\n"
    "    for e in es:\n"
    "        v = e.Body\n"
    "        n = 0\n"
    "        if e.x > 3:\n"
    "            n += 1\n"
    "        if e.y <= 2:\n"
    "            n += 2\n"
    "        if e.x >= -1:\n"
    "            n += 4\n"
    "        if v.vx < 1:\n"
    "            n += 8\n"
    "        if v.hits > 2:\n"
    "            n += 16\n"
    "        out.append(n)\n"
    "    return out\n"
    "def skipped(es):\n"
    "    n = 0\n"
    "    for e in es:\n"
    "        if e.y < 1:\n"
    "            continue\n"
    "        if e.x > 3:\n"
    "            break\n"
    "        n += 1\n"
    "    return n\n"
    "def edges(es):\n"
    "    # Floats next to the int on either side, the int itself, a negative\n"
    "    # zero, the infinities and a NaN.\n"
    "    inf = 1e300 * 1e300\n"
    "    out = []\n"
    "    e = es[0]\n"
    "    for x in [3.0000002, 2.9999998, 3, -0.0, 1e30, inf, -inf, inf - inf, 3.00000001]:\n"
    "        e.x = x\n"
    "        n = 0\n"
    "        if e.x > 3:\n"
    "            n += 1\n"
    "        if e.x >= 3:\n"
    "            n += 2\n"
    "        if e.x < 3:\n"
    "            n += 4\n"
    "        if e.x <= 3:\n"
    "            n += 8\n"
    "        out.append(n)\n"
    "    return out\n"
    "def waited(es):\n"
    "    out = []\n"
    "    for e in es:\n"
    "        n = 0\n"
    "        while n < 3:\n"
    "            if e.x >= 2:\n"
    "                break\n"
    "            n += 1\n"
    "        out.append(n)\n"
    "    return out\n"
    "def ordered_gone(es):\n"
    "    world.destroy(es[1])\n"
    "    n = 0\n"
    "    for e in es:\n"
    "        if e.x > 0:\n"
    "            n += 1\n"
    "    return n\n"
    "def ordered_other(v):\n"
    "    n = 0\n"
    "    for i in range(3):\n"
    "        if v.x > 1:\n"
    "            n += 1\n"
    "        if v.y < 1:\n"
    "            n += 10\n"
    "    return n\n";

// The fields compared at the end of a run.
const std::pair<const char*, const char*> kFieldsKept[] = {
    {"Body", "vx"}, {"Body", "hits"}, {"Body", "tag"}, {"Other", "vx"}, {"Link", "on"}, {"Link", "to"}};

class QuickLoopHostRun : public HostRun {
 protected:
  // Joins a call's result or failure with the console lines it wrote, then clears the console, so
  // each outcome carries only its own lines and a difference points at one case.
  std::string outcome(const std::string& function, std::vector<Value> args) {
    std::string text = outcome_text(call(function, std::move(args)));
    for (const auto& line : world.consoleLines()) text += "\n! " + line.text;
    world.clearConsoleLines();
    return text;
  }

  // Every case on a fresh world, in order; each outcome, then the
  // entities' transforms and fields at the end.
  std::vector<std::string> run_all(bool exact) {
    // Both runs must start from the same empty world, or entity numbers and slots, which appear in
    // the texts, would differ for reasons other than the loop.
    world = World();
    load(kEntityLoopGame);
    // Having a step observer installed is what makes the machine take the exact loop; the observer
    // itself does nothing but return false. Nothing in run_all removes it again, and the test
    // makes the quick run first.
    if (exact) vm->set_step_observer([](void*, const VM&) { return false; }, nullptr);
    std::vector<std::string> out;
    // Seven entities with x = i, y = i / 2, vx = i / 4 and hits = i. Numbers 0, 3 and 6 also get
    // an Other.
    const Value es = value_of("make", {Value::from_int(7)});
    // Puts the entities in front of a case's own arguments. The list is taken by value, so the
    // insert changes only the copy.
    const auto with = [&](std::vector<Value> rest) {
      rest.insert(rest.begin(), es);
      return rest;
    };
    // Entity 2 as an example: x = 2 + 0.5 * 0.5 = 2.25, y = 1 - 0.5 = 0.5, rotation 1, hits 3, and
    // with a tag of two characters it adds 8.75 to the total. Its vx doubles to 1.
    out.push_back(outcome("step", with({Value::from_float(0.5)})));
    // The second step doubles vx again, so from here entity i has vx = i and hits = i + 2, the
    // numbers the cases below start from.
    out.push_back(outcome("step", with({Value::from_int(2)})));
    // Entities 0, 3 and 6 answer from Other with -1.5 each and the rest from Body with 1, 2, 4 and
    // 5, giving 7.5. One place in the code thus meets views of two components in turn.
    out.push_back(outcome("views", with({})));
    out.push_back(outcome("missing_field", with({})));
    // Entity 0 has an Other, so the loop reads one value before entity 1 stops it: the failure
    // comes after the lookup has already succeeded once.
    out.push_back(outcome("missing_component", with({})));
    out.push_back(outcome("bad_value", with({str("many")})));
    // An integer, but too large for the int field, so it is refused like the text before it.
    out.push_back(outcome("bad_value", with({Value::from_int(1ll << 40)})));
    // No fixed outcome is asserted for 2.5 in an int field; the two loops must only do the same
    // with it.
    out.push_back(outcome("bad_view_value", with({Value::from_float(2.5)})));
    out.push_back(outcome("bad_view_value", with({str("x")})));
    out.push_back(outcome("cameras", with({Value::from_int(4)})));
    out.push_back(outcome("camera_arguments", with({})));
    out.push_back(outcome("camera_unknown", with({})));
    out.push_back(outcome("string_x", with({})));
    // Destroys entity 1, so the loop writes entity 0 and then fails. Entities 1 and, after
    // gone_view, 2 are gone for all that follows, which is why later functions start at es[3:] or
    // stop their slice short of them.
    out.push_back(outcome("gone", with({})));
    out.push_back(outcome("gone_view", with({})));
    out.push_back(outcome("tints", with({value_of("tint", {})})));
    out.push_back(outcome("tints", with({str("not a colour")})));
    out.push_back(outcome("tints", with({Value{}})));
    // The slice es[:2:-1] walks 6, 5, 4, 3, passing over the destroyed entities. Each view is made
    // before its component is removed and added again, so the last read must find the new row and
    // not the remembered one.
    out.push_back(outcome("reattached", with({})));
    out.push_back(outcome("removed_view", with({})));
    out.push_back(outcome("removed_field", with({})));
    // The write through the view brings the component back with its other fields at their
    // defaults: hits 5, vx 0.0 and an empty tag add up to 5.0. Entity 4 keeps this Body to the
    // end.
    out.push_back(outcome("write_gives_back", with({})));
    // On entity 3, on is set to True and then flipped to False, so n becomes 1. With n odd the
    // others are set to False and flipped to True, so they don't count and 1 comes back.
    out.push_back(outcome("links", with({})));
    out.push_back(outcome("bad_float", with({str("fast")})));
    out.push_back(outcome("bad_view_float", with({Value{}})));
    out.push_back(outcome("bad_link", with({Value::from_int(3)})));
    // 1 from the vector's x, 4 from the pair's y, 2 from its count and 2 for the length of "AB"
    // make 9.0. With an int as v, the next case fails at upper.
    out.push_back(outcome("local_values", with({str("ab")})));
    out.push_back(outcome("local_values", with({Value::from_int(3)})));
    out.push_back(outcome("local_refused", with({str("s")})));
    out.push_back(outcome("local_refused", with({value_of("tint", {})})));
    // The list has seven entities, so the branch that would bind q is not taken and the read finds
    // a local without a value.
    out.push_back(outcome("unbound_local", with({})));
    out.push_back(outcome("local_view", with({Value::from_int(0)})));
    out.push_back(outcome("local_view", with({Value::from_int(1)})));
    // -1 makes the function spawn an entity without a Body, so the handle is live and only the
    // component is missing.
    out.push_back(outcome("local_view", with({Value::from_int(-1)})));
    out.push_back(outcome("local_view_of", with({str("x")})));
    // Entity 0 has vx 0 and hits 2. After 300 new carriers the view writes 0.5, which must land in
    // entity 0's row: 0.5 by the view, 0.5 by the entity and 2 hits give 3.0.
    out.push_back(outcome("grown", with({})));
    // The view of entity 6 outlives its component while a new carrier is added with vx 9. The read
    // must fail and not answer with the newcomer's value.
    out.push_back(outcome("reused", with({})));
    // A view kept between runs, its carrier's rows changed by the engine
    // in between: moved by carriers added, then the carrier gone.
    out.push_back(outcome("hold", with({})));
    ComponentPool* bodies = world.pool(script_name_hash("Body"));
    // A row of zero bytes in the pool's own size, to add carriers without a script. Without the
    // pool it stays empty and the loop below adds nothing.
    std::vector<uint8_t> row(bodies ? bodies->rowSize() : 0, 0);
    for (int i = 0; i < 500 && bodies; ++i) bodies->add(world.spawn(0), row);
    // held was at 0.5, so the script must add 1 to that and give 1.5, wherever the 500 new
    // carriers have put the row.
    out.push_back(outcome("read_held", with({})));
    // Removes the carrier from outside the script, between two runs, so the view kept in the
    // global has to notice it on its next use.
    world.destroy(entities_of(es)[0]);
    out.push_back(outcome("read_held", with({})));
    out.push_back(outcome("spawned_between", with({})));
    out.push_back(outcome("read_x", with({})));
    // The same entity's x read again after the engine moved it and every
    // transform with new entities.
    for (int i = 0; i < 2000; ++i) world.spawn(0);
    // Written straight into the transform after 2000 spawns. A slot remembered from the last
    // read_x would give the old x, or read storage that has since moved.
    world.transform(entities_of(es)[3].index).x = 42;
    out.push_back(outcome("read_x", with({})));
    // Views made over the old ones pay as new ones: the frame's bytes come
    // out as the exact loop's.
    const Value fresh = value_of("make", {Value::from_int(7)});
    // Taken before the argument list is built, so the empty tuple that make(0) returns is counted
    // too, the same way in both runs.
    const std::uint64_t before = vm->heap().frame_bytes();
    out.push_back(outcome("renewed", {fresh, Value::from_int(0), value_of("make", {Value::from_int(0)})}));
    // Stored as an outcome of its own: the bare difference in bytes, without the "ok " the others
    // carry. Comparing the runs then shows whether the quick loop accounts for its reused views as
    // the exact loop does.
    out.push_back(std::to_string(vm->heap().frame_bytes() - before));
    // The fresh entities from 3 on are read and written first; then the walk reaches the old list,
    // whose first entity is gone, and fails there.
    out.push_back(outcome("renewed", {fresh, Value::from_int(3), es}));
    // The hits 0 to 6 are strung together as decimal digits, so a view that had been made over for
    // a later carrier would change the number: it must be 123456.0.
    out.push_back(outcome("kept_views", {fresh}));
    // Attributes written in place: the near index told of each entity.
    out.push_back(outcome("moved_then_near", {fresh}));
    // Moves everyone first and asks afterwards, where moved_then_near asks after each write. The
    // index has to take in a whole batch of moves at once.
    out.push_back(outcome("all_moved", {fresh}));
    out.push_back(outcome("turned", {fresh}));
    // Attributes ordered against ints where they lie, and the values no
    // row holds: an int field, a Vector2's x, a dict's, a gone entity.
    const Value placed = value_of("make", {Value::from_int(7)});
    // Entity 4 sits on three of the limits: x = 4 adds 1, y = 2 still adds 2, x >= -1 adds 4, vx =
    // 1 is not below 1, and hits 4 adds 16, together 23.
    out.push_back(outcome("ordered", {placed}));
    // Entities 0 and 1 have y below 1 and are skipped, 2 and 3 are counted, and 4 has x above 3
    // and ends the loop, giving 2.
    out.push_back(outcome("skipped", {placed}));
    // Leaves its mark on entity 0: the last value tried, 3.00000001, stays as its x, and the next
    // case depends on it.
    out.push_back(outcome("edges", {placed}));
    // Entity 0 now has x = 3 and breaks out at once. Entity 1, at x = 1, is the one that goes
    // through all three turns; the others start at 2 or more.
    out.push_back(outcome("waited", {placed}));
    // Vector2(2, 0.5) passes both tests, so each of the three turns adds 11, giving 33.
    out.push_back(outcome("ordered_other", {Value::from_vector2(2, 0.5f)}));
    // A tuple of three values has no x to read and is refused, though local_values reads y from a
    // pair.
    out.push_back(outcome("ordered_other", {value_of("tint", {})}));
    out.push_back(outcome("ordered_gone", {placed}));
    // Attributes and fields written back where their reads found them, and
    // results that are no number.
    out.push_back(outcome("kept", {fresh, Value::from_float(0.5)}));
    out.push_back(outcome("kept", {fresh, Value::from_int(3)}));
    // A number times a vector is no number, so the multiplied x can't be written back where it was
    // read. The call before the multiplication has already added 1 to entity 0's x.
    out.push_back(outcome("kept_refused", {fresh, Value::from_vector2(1, 2)}));
    out.push_back(outcome("kept_refused", {fresh, Value::from_float(2)}));
    out.push_back(outcome("kept_view_refused", {fresh, Value::from_vector2(1, 2)}));
    out.push_back(outcome("kept_view_refused", {fresh, Value::from_float(2)}));
    // Whole updates: floats, ints (two multiply as ints), values no
    // number, a sum past a float's range, and an entity gone on the way.
    out.push_back(outcome("updated_gone", {value_of("make", {Value::from_int(3)})}));
    // The new entity takes the destroyed one's slot and has a Body with vx 9. The old handle must
    // fail and not find that Body, so a check by slot number alone would not do.
    out.push_back(outcome("slot_taken", {value_of("make", {Value::from_int(2)})}));
    // With 3 and 2, entity 1 starts at y 0.5 and vx 0.25: y goes to 0.5 - 0.75 - 2 = -2.25,
    // rotation to 6, vx to 0.25 - 6 + 0.25 = -5.5 and hits to 2. The pair of 1e30 makes a product
    // of 1e60, far past a float's range, and the vector is the one value that must be refused.
    for (const auto& [v, w] : std::initializer_list<std::pair<Value, Value>>{
             {Value::from_float(0.5), Value::from_float(2)},
             {Value::from_int(3), Value::from_int(2)},
             {Value::from_int(3), Value::from_float(0.1)},
             {Value::from_float(1e30), Value::from_float(1e30)},
             {Value::from_bool(true), Value::from_float(0.5)},
             {Value::from_vector2(1, 2), Value::from_float(1)}})
      out.push_back(outcome("updated", {value_of("make", {Value::from_int(4)}), v, w}));
    // Covers only the first seven entities, on which the early cases worked. It catches a wrong
    // write that no function returned.
    std::string state;
    for (const Entity& e : entities_of(es)) {
      // Must come before the reads below: they go by slot index, and a destroyed entity's slot may
      // since hold another entity.
      if (!world.isAlive(e)) {
        state += "gone;";
        continue;
      }
      const Transform& t = world.transform(e.index);
      // Called on a const World, so the colour is read without asking for a sprite that can be
      // written.
      const float* tint = std::as_const(world).sprite(e.index).color;
      state += std::to_string(t.x) + "," + std::to_string(t.y) + "," + std::to_string(t.rotation) + "," +
               std::to_string(tint[0]) + "," + std::to_string(tint[1]) + "," + std::to_string(tint[2]);
      for (const auto& [component, field] : kFieldsKept) {
        Value v;
        // A component the entity lacks shows as "-", as for entity 3, whose Body removed_view took
        // away. A missing component and one holding zeros thus read differently.
        state += "," + (host->get_field(e.bits(), component, field, &v) ? vm->value_repr(v) : "-");
      }
      state += ";";
    }
    out.push_back(state);
    return out;
  }
};

TEST_F(QuickLoopHostRun, EntityAttributesFieldsAndEngineMethodsAgreeWithTheExactLoop) {
  // The outcomes are numbered in the order run_all pushes them. A case added in the middle shifts
  // every index used below.
  const std::vector<std::string> quick = run_all(false);
  const std::vector<std::string> exact = run_all(true);
  ASSERT_EQ(quick.size(), exact.size());
  // This is the real comparison. The checks after it fix what the outcomes are, since two loops
  // that were wrong in the same way would pass here.
  for (size_t i = 0; i < quick.size(); ++i) EXPECT_EQ(quick[i], exact[i]) << "case " << i;
  // Both successes and failures were among the outcomes compared.
  EXPECT_EQ(quick[0].rfind("ok ", 0), 0u) << quick[0];
  EXPECT_EQ(quick[2].rfind("ok ", 0), 0u) << quick[2];
  EXPECT_EQ(quick[9].rfind("ok 1", 0), 0u) << quick[9];
  for (size_t i : {3, 4, 5, 6, 8, 10, 11}) EXPECT_EQ(quick[i].rfind("fail ", 0), 0u) << i << ": " << quick[i];
  // The message is checked too, so that the failure is known to come from the destroyed entity and
  // not from the write of x.
  EXPECT_NE(quick[13].find("entity that isn't there"), std::string::npos) << quick[13];
  // Tints set and read by slot, refused values leaving them as they were.
  EXPECT_EQ(quick[15].rfind("ok [<Color>", 0), 0u) << quick[15];
  for (size_t i : {16, 17}) EXPECT_EQ(quick[i].rfind("fail AttributeError", 0), 0u) << i << ": " << quick[i];
  // The tint from the first tints call is still there at the end, so the two refused colours
  // changed nothing.
  EXPECT_NE(quick.back().find(",1.000000,0.500000,0.250000,"), std::string::npos) << quick.back();
  // Views and fields of components that went away and came back: read anew,
  // refused once gone, a write through a view giving the component back.
  EXPECT_EQ(quick[18].rfind("ok ", 0), 0u) << quick[18];
  for (size_t i : {19, 20, 23, 24, 25}) EXPECT_EQ(quick[i].rfind("fail ", 0), 0u) << i << ": " << quick[i];
  EXPECT_EQ(quick[21], "ok 5.0") << quick[21];
  EXPECT_EQ(quick[22].rfind("ok ", 0), 0u) << quick[22];
  // A value of the wrong kind is a TypeError by field as by view.
  for (size_t i : {23, 24}) EXPECT_EQ(quick[i].rfind("fail TypeError: cannot store a ", 0), 0u) << i << ": " << quick[i];
  // Attributes of locals of other kinds: read, refused, or of no value yet.
  EXPECT_EQ(quick[26], "ok 9.0") << quick[26];
  for (size_t i : {27, 28, 29, 30}) EXPECT_EQ(quick[i].rfind("fail ", 0), 0u) << i << ": " << quick[i];
  EXPECT_NE(quick[30].find("q"), std::string::npos) << quick[30];
  // Views made from one local into another: of a live carrier, a gone
  // entity, one without the component, and a value that is no entity.
  EXPECT_EQ(quick[31].rfind("ok ", 0), 0u) << quick[31];
  for (size_t i : {32, 33, 34}) EXPECT_EQ(quick[i].rfind("fail ", 0), 0u) << i << ": " << quick[i];
  // Views kept while the rows moved or went to others: written and read
  // where the carrier's row now is, refused once it has none.
  EXPECT_EQ(quick[35], "ok 3.0") << quick[35];
  EXPECT_EQ(quick[36].rfind("fail ", 0), 0u) << quick[36];
  EXPECT_EQ(quick[37], "ok 0.5") << quick[37];
  EXPECT_EQ(quick[38], "ok 1.5") << quick[38];
  EXPECT_EQ(quick[39].rfind("fail ", 0), 0u) << quick[39];
  // Transforms moved by new entities, within a run and between runs.
  EXPECT_EQ(quick[40].rfind("ok ", 0), 0u) << quick[40];
  // The engine's own write between the two reads must show in the second.
  EXPECT_NE(quick[41], quick[42]);
  // x is 42 and y is 1.5 - 0.5 - 2 = -1 after the two steps, so the sum is 41.
  EXPECT_EQ(quick[42].rfind("ok 4", 0), 0u) << quick[42];
  // Views made over the one before: every carrier's fields, a gone one
  // refused after them; views that leave their local each their own.
  EXPECT_EQ(quick[43].rfind("ok ", 0), 0u) << quick[43];
  // Making a view over the one before still has to count towards the frame's bytes; a reuse that
  // cost nothing would show as 0 here.
  EXPECT_NE(quick[44], "0");
  EXPECT_EQ(quick[45].rfind("fail ", 0), 0u) << quick[45];
  EXPECT_EQ(quick[46], "ok 123456.0") << quick[46];
  // The tens are the entity found at its new place and the ones the same entity found again 50
  // further on. Neighbours lie more than 1 apart, so a radius of 0.25 finds no one else.
  EXPECT_EQ(quick[47], "ok [11, 11, 11, 11, 11, 11, 11]") << quick[47];
  EXPECT_EQ(quick[48], "ok [1, 1, 1, 1, 1, 1, 1]") << quick[48];
  // The child starts at (-490, -500) and leaves it when its parent turns by 90. It lands 10 above
  // or below the parent depending on which way a turn goes, so the two places are counted
  // together.
  EXPECT_EQ(quick[49], "ok (1, 0, 1)") << quick[49];
  EXPECT_EQ(quick[50], "ok [14, 14, 14, 30, 23, 21, 21]") << quick[50];
  EXPECT_EQ(quick[51], "ok 2") << quick[51];
  // The values are kept as floats: 3.0000002 and 2.9999998 stay on their own sides of 3 (3 and
  // 12), but 3.00000001 rounds to exactly 3 and gives 2 + 8 = 10. A NaN fails all four tests and
  // gives 0, so none of them may be answered by negating another.
  EXPECT_EQ(quick[52], "ok [3, 12, 10, 12, 3, 3, 12, 0, 10]") << quick[52];
  EXPECT_EQ(quick[53], "ok [0, 3, 0, 0, 0, 0, 0]") << quick[53];
  EXPECT_EQ(quick[54], "ok 33") << quick[54];
  EXPECT_EQ(quick[55].rfind("fail AttributeError", 0), 0u) << quick[55];
  EXPECT_EQ(quick[56].rfind("fail ", 0), 0u) << quick[56];
  // Written back where they were read; a result that is no number takes
  // the store's own way: an entity's x takes what the engine makes of it,
  // a float field refuses it.
  for (size_t i : {57, 58, 60, 62}) EXPECT_EQ(quick[i].rfind("ok ", 0), 0u) << i << ": " << quick[i];
  // Compared with string_x, where text was assigned to x: a vector must end in the same outcome,
  // whatever the engine makes of such a value.
  EXPECT_EQ(quick[59], quick[12]) << quick[59];
  EXPECT_EQ(quick[61].rfind("fail TypeError", 0), 0u) << quick[61];
  // Whole updates: a gone entity's failure, a component not found through
  // a handle whose slot was taken again, then each pair of values.
  EXPECT_NE(quick[63].find("entity that isn't there"), std::string::npos) << quick[63];
  EXPECT_EQ(quick[64].rfind("fail ", 0), 0u) << quick[64];
  // Five of the six pairs succeed, among them the product past a float's range and the bool, which
  // counts as a number here.
  for (size_t i = 65; i < 70; ++i) EXPECT_EQ(quick[i].rfind("ok [(", 0), 0u) << i << ": " << quick[i];
  EXPECT_EQ(quick[70].rfind("fail TypeError", 0), 0u) << quick[70];
}

}  // namespace
}  // namespace kelto_script::testing
