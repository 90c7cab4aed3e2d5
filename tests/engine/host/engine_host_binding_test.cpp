// The engine host as it stands after construction: builtin bindings per
// module, input codes, console output, liveness of entity handles, the
// pending message and the per-frame counters.
#include <cmath>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/host/host_name_tables.h"
#include "engine/core/input_codes.h"
#include "tests/engine/host/engine_host_test_support.h"

namespace kelto_script::testing {
namespace {

// Checks the tables and small services the host offers to scripts: which builtin belongs to which
// module, the codes of keys and buttons, console lines, handle liveness, the pending message, and
// the time and render globals. Tests that use the host load a script first, even if it is only
// `pass`. The name tables and their code tables run in parallel, so an index found by name in one
// is used directly in the other.
class HostBinding : public HostRun {};

TEST_F(HostBinding, BindsEveryGlobalFunctionToItsModule) {
  load("pass\n");
  std::map<BuiltinModule, int> counts;
  const auto& rows = host->names().rows();
  // Row i of the names and entry i of the bindings describe the same builtin. Names without a
  // module are left out of the counts, so a new bound builtin changes exactly one number below.
  for (size_t i = 0; i < rows.size(); ++i)
    if (host->bindings()[i].module != BuiltinModule::none) ++counts[host->bindings()[i].module];
  EXPECT_EQ(counts[BuiltinModule::world], 6);
  EXPECT_EQ(counts[BuiltinModule::math], 29);
  EXPECT_EQ(counts[BuiltinModule::draw], 5);
  EXPECT_EQ(counts[BuiltinModule::storage], 5);
  EXPECT_EQ(counts[BuiltinModule::random], 6);
  EXPECT_EQ(counts[BuiltinModule::structs], 3);
  EXPECT_EQ(counts[BuiltinModule::constructor], 22);
  EXPECT_EQ(host->bindings().size(), rows.size());

  struct Case {
    const char* name;
    BuiltinModule module;
    uint8_t code;
  };
  // The codes count from 0 within each module, so the last one is the module's count less one:
  // math.dist is 28 of 29 and Vector4i is 21 of 22. Unbound names also carry code 0, so a code
  // means something only together with its module.
  const Case cases[] = {
      {"world.spawn", BuiltinModule::world, 0}, {"world.get", BuiltinModule::world, 5},
      {"world.pick", BuiltinModule::world, 4},  {"math.sin", BuiltinModule::math, 0},
      {"math.dist", BuiltinModule::math, 28},   {"math.log", BuiltinModule::math, 10},
      {"draw.polyline", BuiltinModule::draw, 0}, {"storage.clear", BuiltinModule::storage, 0},
      {"random.shuffle", BuiltinModule::random, 0}, {"struct.calcsize", BuiltinModule::structs, 0},
      {"log", BuiltinModule::none, 0},          {"net.connect", BuiltinModule::none, 0},
      {"net.recv", BuiltinModule::none, 0},     {"math.pi", BuiltinModule::none, 0},
      {"Sprite", BuiltinModule::constructor, 0}, {"Vector4i", BuiltinModule::constructor, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int row = host->names().find(c.name);
    ASSERT_GE(row, 0);
    EXPECT_EQ(host->bindings()[static_cast<size_t>(row)].module, c.module);
    EXPECT_EQ(host->bindings()[static_cast<size_t>(row)].code, c.code);
  }
  // Covers the whole `net.` family, so a network function that gains a binding fails here even if
  // it is not among the cases above.
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].name.substr(0, 4) == "net.") {
      EXPECT_EQ(host->bindings()[i].module, BuiltinModule::none);
    }
}

TEST_F(HostBinding, EveryInputNameGetsItsCode) {
  load("pass\n");
  EXPECT_TRUE(host->unmapped_inputs().empty());
  ASSERT_EQ(host->keyboard_codes().size(), 103u);
  // 103 different codes with 1 as the smallest and 103 as the largest mean that each number in
  // that range is used exactly once.
  std::set<int16_t> seen(host->keyboard_codes().begin(), host->keyboard_codes().end());
  EXPECT_EQ(seen.size(), 103u);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 103);
  const std::pair<const char*, int16_t> keys[] = {
      {"a", 1},       {"z", 26},          {"num_0", 27},    {"left_shift", 37}, {"space", 45},
      {"delete", 59}, {"f1", 60},         {"f12", 71},      {"slash", 82},      {"keypad_9", 92},
      {"keypad_decimal", 98}, {"caps_lock", 99}, {"pause", 103}};
  for (const auto& [name, code] : keys) {
    SCOPED_TRACE(name);
    // The code table is indexed by the key's place in the name table, which need not equal its
    // code.
    const int at = key_index(name);
    ASSERT_GE(at, 0);
    EXPECT_EQ(host->keyboard_codes()[static_cast<size_t>(at)], code);
  }
  // Names must match in case: "Space" is unknown and gives 0, which no key uses. For the mouse, by
  // contrast, 0 is a real code, the left button.
  EXPECT_EQ(input_code(kKeyboardCodes, "Space", 0), 0);
  ASSERT_EQ(host->mouse_codes().size(), 3u);
  EXPECT_EQ(host->mouse_codes()[static_cast<size_t>(mouse_button_index("left"))], 0);
  EXPECT_EQ(host->mouse_codes()[static_cast<size_t>(mouse_button_index("right"))], 1);
  EXPECT_EQ(host->mouse_codes()[static_cast<size_t>(mouse_button_index("middle"))], 2);
  ASSERT_EQ(host->gamepad_codes().size(), 17u);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(host->gamepad_codes()[static_cast<size_t>(i)], i);
}

TEST_F(HostBinding, FixedNameTablesCompareWholeNames) {
  EXPECT_EQ(builtin_component_bit("sprite"), 1u);
  // Each component has one bit of its own, 256 being bit 8. A different case or a mere prefix
  // gives 0, no bit at all.
  EXPECT_EQ(builtin_component_bit("mesh"), 256u);
  EXPECT_EQ(builtin_component_bit("Sprite"), 0u);
  EXPECT_EQ(builtin_component_bit("spr"), 0u);
  // "alpha" and "a" are two names for the same property; a name that cannot be animated gives -1.
  EXPECT_EQ(animatable_property("alpha"), 8);
  EXPECT_EQ(animatable_property("a"), 8);
  EXPECT_EQ(animatable_property("zoom"), 9);
  EXPECT_EQ(animatable_property("scale"), -1);
}

TEST_F(HostBinding, PrintsAreConsoleLinesOfTheirKinds) {
  load("pass\n");
  host->print("careful");
  // A plain print carries entity 0, while this one records the handle it was given. The entity was
  // never spawned, so the line does not depend on it being alive.
  host->print_from(Entity{3, 1}.bits(), "from three");
  ASSERT_EQ(world.consoleLines().size(), 2u);
  EXPECT_EQ(world.consoleLines()[0].kind, 2u);
  EXPECT_EQ(world.consoleLines()[0].text, "careful");
  EXPECT_EQ(world.consoleLines()[0].entity, 0u);
  EXPECT_EQ(world.consoleLines()[1].kind, 3u);
  EXPECT_EQ(world.consoleLines()[1].entity, (Entity{3, 1}.bits()));
}

TEST_F(HostBinding, LivenessFollowsSlotAndGeneration) {
  load("pass\n");
  EXPECT_FALSE(host->is_alive(0));
  const Entity first = world.spawn(128);
  EXPECT_TRUE(host->is_alive(first.bits()));
  // The same slot with the next generation is a different entity, and a slot past the capacity
  // must be answered with false rather than looked up.
  EXPECT_FALSE(host->is_alive(Entity{first.index, first.generation + 1}.bits()));
  EXPECT_FALSE(host->is_alive(Entity{world.capacity() + 5, 1}.bits()));
  world.destroy(first);
  EXPECT_FALSE(host->is_alive(first.bits()));
  const Entity reused = world.spawn(128);
  // The last two checks mean something only if the slot really is reused: then the generation
  // alone tells the new entity from the old handle.
  ASSERT_EQ(reused.index, first.index);
  EXPECT_TRUE(host->is_alive(reused.bits()));
  EXPECT_FALSE(host->is_alive(first.bits()));
}

TEST_F(HostBinding, PendingMessageAndMarkAreTakenOnce) {
  load("pass\n");
  std::string out = "kept";
  // With nothing pending the call returns false and leaves the caller's text as it was.
  EXPECT_FALSE(host->take_pending(&out));
  EXPECT_EQ(out, "kept");
  int32_t n = 0;
  // 1 << 40 is 1099511627776, beyond 32 bits. The conversion returns false and leaves its reason
  // as the pending message, with the given "a test" naming the target. Taking the message clears
  // it.
  EXPECT_FALSE(host->to_int32(Value::from_int(int64_t{1} << 40), "a test", &n));
  EXPECT_TRUE(host->take_pending(&out));
  EXPECT_EQ(out, "1099511627776 does not fit a test: the engine stores ints in 32 bits "
                 "(-2147483648 to 2147483647)");
  EXPECT_FALSE(host->take_pending(&out));
  EXPECT_FALSE(host->take_flag());
  EXPECT_FALSE(host->take_flag());
}

TEST_F(HostBinding, FrameStartRenewsCountersAndTheFrameNumber) {
  load("def frame():\n    return time.frame\n"
       "def t():\n    return time.t\n"
       "def fixed():\n    return (time.dt, time.fps, screen.width, screen.height)\n");
  host->begin_frame(45);
  EXPECT_EQ(value_of("frame").as_int(), 45);
  // Time is derived from the frame number at 30 frames per second: 45 / 30 = 1.5.
  EXPECT_DOUBLE_EQ(value_of("t").as_float(), 1.5);
  // `time.dt` is a 32-bit float widened for the script, which is why 1/30 prints as 0.033333335.
  EXPECT_EQ(vm->value_repr(value_of("fixed")), "(0.033333335, 30, 320, 180)");
  EXPECT_GT(host->builtin_call_count(), 0u);
  host->begin_frame(46);
  // The calls counted while the scripts above ran are dropped when the next frame begins, so the
  // counter covers one frame only.
  EXPECT_EQ(host->builtin_call_count(), 0u);
  EXPECT_EQ(host->frame(), 46u);
}

TEST_F(HostBinding, ReadOnlyGlobalsRefuseWrites) {
  load("def write():\n    time.t = 3\n");
  EXPECT_EQ(failure_of("write"), "time.t is read-only");
}

TEST_F(HostBinding, RenderEffectsAreReadAndWrittenInPlace) {
  load("def bloom(v):\n    render.bloom.intensity = v\n    return render.bloom.intensity\n"
       "def vignette_on():\n    render.vignette.enabled = 1\n    return render.vignette.enabled\n"
       "def switch(v):\n    render.enabled = v\n    return render.enabled\n"
       "def constants():\n    return (math.pi, math.tau, QUADS, TRIANGLES)\n");
  // Intensity is held between 0 and 1: 1.5 becomes 1 and -1 becomes 0. NaN, which a plain
  // comparison could let through, also becomes 0.
  EXPECT_EQ(value_of("bloom", {Value::from_float(1.5)}).as_float(), 1.0);
  EXPECT_EQ(value_of("bloom", {Value::from_int(-1)}).as_float(), 0.0);
  EXPECT_EQ(value_of("bloom", {Value::from_float(std::nan(""))}).as_float(), 0.0);
  EXPECT_EQ(value_of("bloom", {Value::from_float(0.25)}).as_float(), 0.25);
  EXPECT_EQ(services.effects.effects[0].intensity, 0.25f);
  EXPECT_TRUE(value_of("vignette_on").as_bool());
  // An effect's own `enabled` changes that effect alone: vignette, at index 3, is on while index 1
  // stays off. `render.enabled` is a separate switch for the whole set.
  EXPECT_TRUE(services.effects.effects[3].on);
  EXPECT_FALSE(services.effects.effects[1].on);
  EXPECT_FALSE(value_of("switch", {Value::from_int(0)}).as_bool());
  EXPECT_FALSE(services.effects.enabled);
  EXPECT_EQ(vm->value_repr(value_of("constants")), "(3.141592653589793, 6.283185307179586, 1, 0)");
  EXPECT_EQ(EngineHost::render_effect_index("render.aberration"), 4);
  // `render.enabled` shares the prefix but names no effect, so it has no index.
  EXPECT_EQ(EngineHost::render_effect_index("render.enabled"), -1);
}

}  // namespace
}  // namespace kelto_script::testing
