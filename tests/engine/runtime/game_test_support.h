// A whole game run as the session runs one: the project compiled from module
// texts, an Engine on the test platform with the runtime attached (or the
// compile failure filled in), printed lines caught by the output sink, and
// frames stepped with input snapshots while the Engine is the current one.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/runtime/kelto_script_runtime.h"
#include "engine/runtime/project_build.h"
#include "tests/engine/core/test_platform.h"

namespace game_test {

struct PrintedLine {
  std::string text;
  std::string module;
  uint32_t line = 0;
  friend bool operator==(const PrintedLine&, const PrintedLine&) = default;
};

inline void catchLine(void* user, const char* text, const char* module, uint32_t line) {
  static_cast<std::vector<PrintedLine>*>(user)->push_back(PrintedLine{text, module, line});
}

class GameRun {
 public:
  using Modules = std::map<std::string, std::string>;
  // A list of (name, text) pairs, so one module in braces is not taken for a copy.
  GameRun(std::initializer_list<Modules::value_type> modules, const std::string& settings = "")
      : GameRun(Modules(modules), settings, 0) {}
  GameRun(const Modules& modules, const std::string& settings, int) {
    project = kelto_script::compile_project(modules, &compileError, &failure, settings);
    engine = std::make_unique<Engine>(&platform);
    if (project) {
      project->runtime->set_output_sink(&catchLine, &printed);
      engine->setRuntime(project->runtime.get());
    } else {
      failure.fill_script_error(&engine->compileFailure);
      engine->compileFailed = true;
    }
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;
  ~GameRun() {
    // The Engine stops the runtime, so it goes before the project.
    engine.reset();
  }

  void start() { current([&] { engine->start(); }); }
  void frame(const InputSnapshot& input = InputSnapshot{}) {
    current([&] { engine->update(input, nullptr); });
  }
  // Everything printed since the last call.
  std::vector<PrintedLine> takePrinted() {
    std::vector<PrintedLine> out;
    out.swap(printed);
    return out;
  }
  std::vector<std::string> takeTexts() {
    std::vector<std::string> out;
    for (PrintedLine& p : takePrinted()) out.push_back(std::move(p.text));
    return out;
  }
  // The texts printed over the next n frames, in order.
  std::vector<std::string> textsOverFrames(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      frame();
      for (std::string& s : takeTexts()) out.push_back(std::move(s));
    }
    return out;
  }
  std::vector<std::string> consoleTexts() const {
    std::vector<std::string> out;
    for (const WorldLogLine& line : engine->world.consoleLines()) out.push_back(line.text);
    return out;
  }
  kelto_script::KeltoScriptRuntime& runtime() { return *project->runtime; }

  TestPlatform platform;
  std::string compileError;
  kelto_script::CompileFailure failure;
  std::unique_ptr<kelto_script::CompiledProject> project;
  std::unique_ptr<Engine> engine;
  std::vector<PrintedLine> printed;

 private:
  template <typename F>
  void current(F&& f) {
    Engine* previous = setCurrentEngine(engine.get());
    f();
    setCurrentEngine(previous);
  }
};

}  // namespace game_test
