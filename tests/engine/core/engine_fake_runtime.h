// A script runtime for the Engine's tests: it records each call the Engine
// makes, in order, and answers with results the test sets.
#pragma once

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/host/script_name_hash.h"
#include "engine/runtime/script_runtime.h"

struct FakeRuntime : ScriptRuntime {
  std::vector<std::string> calls;  // "start", "begin_frame main 0", "gate", "hits 1 0", "end_frame", ...
  bool startResult = true;
  bool beginResult = true;
  bool gateResult = true;
  bool gateSteps = true;  // what the gate leaves in the step flag
  bool hitsResult = true;
  std::vector<HitLists> delivered;
  kelto_script::ScriptError failure{};
  std::vector<std::string> names;  // id n is names[n - 1]
  ScriptLocation location;
  std::function<void()> onStop;  // runs inside stop(), to see what came before it
  std::function<void()> onBeginFrame;  // runs inside begin_frame(), as a script's update would

  // Sets the failure the next false result reports.
  void fail(const char* kind, const char* message) {
    failure = {};
    std::snprintf(failure.kind_name, sizeof failure.kind_name, "%s", kind);
    std::snprintf(failure.message, sizeof failure.message, "%s", message);
  }

  bool start(Engine*) override {
    calls.push_back("start");
    return startResult;
  }
  void stop() override {
    calls.push_back("stop");
    if (onStop) onStop();
  }
  void restart() override { calls.push_back("restart"); }
  bool begin_frame(const char* entry, uint32_t frame) override {
    calls.push_back("begin_frame " + std::string(entry) + " " + std::to_string(frame));
    if (onBeginFrame) onBeginFrame();
    return beginResult;
  }
  bool query_world_step(bool& stepWorld) override {
    calls.push_back("gate");
    stepWorld = gateSteps;
    return gateResult;
  }
  bool deliver_hits(const HitLists& hits) override {
    calls.push_back("hits " + std::to_string(hits.tiles.size()) + " " + std::to_string(hits.bodies.size()));
    delivered.push_back(hits);
    return hitsResult;
  }
  void end_frame(int64_t) override { calls.push_back("end_frame"); }
  bool has_error() const override { return failure.kind_name[0] != 0; }
  const kelto_script::ScriptError* error() const override { return &failure; }
  void clear_error() override { failure = {}; }
  ScriptLocation current_location() override { return location; }
  uint64_t name_index(const char* name) override {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return i + 1;
    names.push_back(name);
    return names.size();
  }
  const char* name_at(uint64_t id) const override {
    return id >= 1 && id <= names.size() ? names[id - 1].c_str() : "";
  }
  uint64_t hash_name(const char* name) const override { return kelto_script::script_name_hash(name); }
};
