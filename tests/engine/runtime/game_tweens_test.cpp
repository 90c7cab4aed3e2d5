// Tweens a game's script starts: once their time is up the field holds the
// value the script gave as `to`, whatever the start, the easing or the frame
// the time runs out in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/runtime/game_test_support.h"

namespace {

using game_test::GameRun;

TEST(GameTweens, AFinishedTweenHoldsItsToValueExactly) {
  // Each `want` is what the field reads after the script sets it to `to`
  // itself, so the check holds for every `to` a 32-bit field can take.
  GameRun run({{"main",
                "doors = []\n"
                "eases = ['linear', 'in_quad', 'out_quad', 'in_out_cubic', 'out_back',\n"
                "         'in_elastic', 'out_bounce', 'in_out_expo']\n"
                "def field(e, name):\n"
                "    if name == 'x': return e.x\n"
                "    if name == 'y': return e.y\n"
                "    return e.rotation\n"
                "def start():\n"
                "    door = world.spawn(name='door', x=-499.9)\n"
                "    door.tween('x', to=-199.7, duration=1.0)\n"
                "    probe = world.spawn()\n"
                "    for i in range(600):\n"
                "        name = ['x', 'y', 'rotation'][i % 3]\n"
                "        to = -199.7 + i * 0.731\n"
                "        probe.x = to\n"
                "        probe.y = to\n"
                "        probe.rotation = to\n"
                "        e = world.spawn(x=-499.9 + i * 1.37, y=3.3 * i, rotation=i * 0.1)\n"
                "        e.tween(name, to=to, duration=0.25 + (i % 7) * 0.13,\n"
                "                ease=eases[i % len(eases)])\n"
                "        doors.append((e, name, field(probe, name)))\n"
                "def update():\n"
                "    door = world.get('door')\n"
                "    if time.frame in (30, 31, 90):\n"
                "        print(time.frame, door.x, door.x == -199.7)\n"
                "    if time.frame == 90:\n"
                "        missed = [(name, field(e, name), want) for e, name, want in doors\n"
                "                  if field(e, name) != want]\n"
                "        print(len(doors), 'tweens', len(missed), 'missed', missed[:3])\n"}});
  ASSERT_TRUE(run.project) << run.compileError;
  run.start();
  const std::vector<std::string> texts = run.textsOverFrames(91);
  EXPECT_FALSE(run.engine->runtimeFailed);
  EXPECT_EQ(texts, (std::vector<std::string>{"30 -199.7 True", "31 -199.7 True", "90 -199.7 True",
                                             "600 tweens 0 missed []"}));
}

}  // namespace
