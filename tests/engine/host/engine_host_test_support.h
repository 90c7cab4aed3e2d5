// What the engine host tests share: engine services that answer from a few
// fields, and a run of one compiled module against a real World and host.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine_draw_command.h"
#include "engine/core/input_snapshot.h"
#include "engine/core/net_session.h"
#include "engine/core/sprite_info.h"
#include "engine/host/engine_host.h"
#include "engine/sound/sound.h"
#include "engine/runtime/engine_services.h"
#include "engine/core/render_effects.h"
#include "engine/world/world.h"
#include "script/syntax/diagnostic.h"
#include "script/vm/heap/heap_objects.h"
#include "script/vm/vm.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace kelto_script::testing {

// Services with a fixed scene size, pick list, input and network session,
// and the project's files, images, sounds and sprite information that a test
// puts in; draw commands and lines are recorded in the order they come, and
// names are interned in order from 1.
class FakeServices : public EngineServices {
 public:
  std::vector<EngineDrawCommand> quads;
  std::vector<std::array<float, 9>> lines;  // x1, y1, x2, y2, width, red, green, blue, alpha
  InputSnapshot input;
  bool touch_flag = false;
  NetSession net;
  int width = 320;
  int height = 180;
  std::vector<Entity> picked;  // what the hit test finds, in its order
  std::vector<Entity> closed_music;
  RenderEffects effects;
  std::map<std::string, std::vector<uint8_t>> files;
  std::map<std::string, std::pair<int, int>> images;  // by name: width, height; ids from 1 in name order
  std::map<std::string, Sound> sounds;                // by asset name
  std::map<uint32_t, SpriteInfo> sprite_infos;        // by image id
  std::vector<std::string> names;
  KlMusicDecoder* decoder = nullptr;  // what plays for every entity, when set

  void scene_size(int& w, int& h) override {
    w = width;
    h = height;
  }
  InputSnapshot* input_state() override { return &input; }
  void run_flags(bool& first, bool& second) override {
    first = true;
    second = touch_flag;
  }
  RenderEffects* render_effects() override { return &effects; }
  NetSession* network_session() override { return &net; }
  void push_draw_command(const EngineDrawCommand& command) override { quads.push_back(command); }
  void draw_line(float x1, float y1, float x2, float y2, float width, float red, float green, float blue,
                 float alpha) override {
    lines.push_back({x1, y1, x2, y2, width, red, green, blue, alpha});
  }
  uint32_t load_image(const std::string& path, int* w, int* h) override {
    uint32_t id = 1;
    for (const auto& [name, size] : images) {
      if (name == path) {
        if (w) *w = size.first;
        if (h) *h = size.second;
        return id;
      }
      ++id;
    }
    return 0;
  }
  KlMusicDecoder* music_decoder(Entity) override { return decoder; }
  const MusicAsset* music_asset(uint64_t) override { return nullptr; }
  bool open_music(Entity, const MusicAsset&, MusicComponent&) override { return false; }
  bool close_music(Entity e) override {
    closed_music.push_back(e);
    return true;
  }
  std::vector<Entity>& pick_entities(std::vector<Entity>& out, PickQuery, PickQuery) override {
    out = picked;
    return out;
  }
  const Sound* sound(uint64_t id) override {
    const auto it = sounds.find(std::string(name_at(id)));
    return it == sounds.end() ? nullptr : &it->second;
  }
  uint64_t intern_name(std::string_view text) override {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == text) return i + 1;
    names.emplace_back(text);
    return names.size();
  }
  std::string_view name_at(uint64_t id) override {
    return id >= 1 && id <= names.size() ? std::string_view(names[id - 1]) : std::string_view();
  }
  bool read_file(const std::string& path, std::vector<uint8_t>& out) override {
    const auto it = files.find(path);
    if (it == files.end() || it->second.empty()) return false;
    out = it->second;
    return true;
  }
  const SpriteInfo* sprite_info(uint32_t id, const std::string&) override {
    const auto it = sprite_infos.find(id);
    return it == sprite_infos.end() ? nullptr : &it->second;
  }
};

// One module "main" compiled and attached: World, services, VM and host as
// the runtime makes them, the layouts built and the top level run.
class HostRun : public ::testing::Test {
 protected:
  Package package;
  Program program;
  World world;
  FakeServices services;
  std::unique_ptr<VM> vm;
  std::unique_ptr<EngineHost> host;
  std::vector<std::string> problems;
  bool layouts_ok = false;

  void load(const std::string& source) {
    program = compile_one(package, "main", source);
    ASSERT_TRUE(package.parse_diagnostics.empty()) << package.parse_diagnostics[0].text;
    for (const Diagnostic& d : program.diagnostics) ASSERT_TRUE(is_warning(d.code)) << d.text;
    vm = std::make_unique<VM>(program, 0x100000);
    host = std::make_unique<EngineHost>(world, &services, vm.get(), &program);
    vm->set_host(host.get());
    layouts_ok = host->build_layouts(problems);
    const RunResult r = vm->run_modules();
    ASSERT_TRUE(r.ok()) << r.failure.message;
  }

  RunResult call(const std::string& function, std::vector<Value> args = {}) {
    return vm->call_by_name("main." + function, args);
  }
  // The call's value; a failed call fails the test.
  Value value_of(const std::string& function, std::vector<Value> args = {}) {
    const RunResult r = call(function, std::move(args));
    EXPECT_TRUE(r.ok()) << function << ": " << r.failure.message;
    return r.value;
  }
  // "ok " and the value's repr, or "fail ", the failure's kind and message
  // and each traceback frame with its line and locals.
  std::string outcome_text(const RunResult& r) {
    if (r.ok()) return "ok " + vm->value_repr(r.value);
    std::string text = "fail " + std::string(failure_kind_name(r.failure.kind)) + ": " + r.failure.message;
    for (const TraceEntry& e : r.failure.trace) {
      text += "\n  " + e.function + " line " + std::to_string(e.line);
      for (const auto& [name, value] : e.locals) text += " " + name + "=" + value;
    }
    return text;
  }
  // The failure's message, empty when the call succeeded.
  std::string failure_of(const std::string& function, std::vector<Value> args = {}) {
    const RunResult r = call(function, std::move(args));
    return r.ok() ? std::string() : r.failure.message;
  }
  Entity entity_of(const Value& v) {
    EXPECT_TRUE(v.is_entity());
    return Entity::fromBits(v.entity_handle());
  }
  std::vector<Entity> entities_of(const Value& v) {
    std::vector<Entity> out;
    const HeapObject* o = v.object();
    EXPECT_TRUE(o && o->kind == ObjectKind::tuple);
    if (!o || o->kind != ObjectKind::tuple) return out;
    const auto* t = static_cast<const TupleObject*>(o);
    for (uint32_t i = 0; i < t->count; ++i) out.push_back(Entity::fromBits(t->items()[i].entity_handle()));
    return out;
  }
  Value str(std::string_view text) {
    Value v;
    VM::Failure failure;
    EXPECT_TRUE(vm->make_str(text.data(), text.size(), &v, &failure));
    return v;
  }
  std::string text_of(const Value& v) {
    const ByteView b = value_as_str(v);
    return std::string(b.data ? b.data : "", b.length);
  }
  static Value ent(Entity e) { return Value::from_entity(e.bits()); }
  std::vector<std::string> console_texts(uint32_t kind) const {
    std::vector<std::string> out;
    for (const auto& line : world.consoleLines())
      if (line.kind == kind) out.push_back(line.text);
    return out;
  }
};

}  // namespace kelto_script::testing
