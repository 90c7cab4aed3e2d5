// Every row of the engine's names table reached from a script as a game
// author would: each function called with its fewest arguments, each type
// made, each readable value read and each writable one written back. None
// may answer that the engine lacks it or that nothing took the write.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/vm/engine_names_table.h"
#include "tests/engine/host/engine_host_test_support.h"
#include "tests/engine/sound/test_decoder.h"

namespace kelto_script::testing {
namespace {

struct TwoChannels : TestDecoderBase {
  int read(float*, int) override { return 0; }
  void rewind() override {}
  int channelCount() override { return 2; }
};

// Where a script finds an object of each scope: `e` is an entity with every
// builtin component, `h` a tile hit.
std::string scope_path(uint8_t scope) {
  static const std::array<const char*, 22> paths = {
      "",                  "e",              "e.sound",          "e.music",     "e.music.channels[0]",
      "e.camera",          "e.text",         "e.body",           "e.map",       "e.animation",
      "h",                 "render.bloom",   "input.keyboard",   "input.mouse", "input.touches[0]",
      "input.gamepads[0]", "input.keyboard.a", "FloatBuffer(4)", "IntBuffer(4)", "e.mesh",
      "e.tweens",          "e.animations",
  };
  return scope < paths.size() ? paths[scope] : "";
}

// The texts that say a name is listed but not served.
bool unserved(const std::string& failure) {
  for (const char* text : {"the engine has no", "not part of the engine", "entities have no method '",
                           "cannot set '", "is not available"})
    if (failure.find(text) != std::string::npos) return true;
  return false;
}

class HostNames : public HostRun {};

TEST_F(HostNames, EveryRowDoesWhatItSays) {
  TwoChannels decoder;
  services.decoder = &decoder;
  load("pass\n");
  const auto& rows = host->names().rows();
  ASSERT_EQ(rows.size(), 252u);
  std::vector<std::string> statements;
  for (const EngineName& row : rows) {
    const std::string name(row.name);
    if (name.starts_with("<")) continue;  // pseudo-rows scripts cannot name
    const std::string path = row.owner == kScopeGlobal ? name : scope_path(row.owner) + "." + name;
    if (row.kind == kEngineFunction || row.kind == kEngineType) {
      std::string call = path + "(";
      for (uint8_t i = 0; i < row.min_args; ++i) call += i ? ", 0" : "0";
      statements.push_back(call + ")");
    } else if (row.kind == kEngineValue) {
      if (row.flags & kReadable) statements.push_back("v = " + path);
      // A component reference is read only as a reference: the component
      // itself is assigned from its constructor's value, which give() does.
      if ((row.flags & kWritable) && (row.flags & kReadable)) {
        if (row.value_type == 0) statements.push_back(path + " = " + path);
      }
      else if (row.flags & kWritable) statements.push_back(path + " = [0, 0, 0, 0, 0, 0, 0, 0]");
    }
  }
  std::string source =
      "component Tagged:\n  n: int\n"
      "def give(e):\n    e.text = Text('a')\n    e.body = GridBody(size=(8, 8))\n"
      "    e.map = GridMap(rows=2, columns=2)\n    e.mesh = Mesh(points=[0, 0, 1, 1, 2, 2])\n"
      "    e.camera = Camera()\n";
  for (size_t i = 0; i < statements.size(); ++i)
    source += "def s" + std::to_string(i) + "(e, h):\n    " + statements[i] + "\n";
  load(source);
  const Entity e = world.spawn(128);
  world.transform(e.index) = Transform{0, 0, 1, 1, 0};
  ASSERT_TRUE(call("give", {ent(e)}).ok());
  world.sounds()[e] = SoundComponent{};
  world.music()[e] = MusicComponent{};
  const Value hit = vm->new_tile_hit(1, 2, 3);
  for (size_t i = 0; i < statements.size(); ++i) {
    const RunResult r = call("s" + std::to_string(i), {ent(e), hit});
    const std::string failure = r.ok() ? std::string() : r.failure.message;
    EXPECT_FALSE(unserved(failure)) << statements[i] << ": " << failure;
  }
  EXPECT_GT(statements.size(), 250u);
}

}  // namespace
}  // namespace kelto_script::testing
