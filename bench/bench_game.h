// A game for a benchmark, through the real pipeline: the module compiled
// with compile_project, an Engine on the test platform with the runtime
// attached, started and stepped a few frames before timing begins.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/runtime/project_build.h"
#include "tests/engine/core/test_platform.h"

struct BenchGame {
  TestPlatform platform;
  std::unique_ptr<kelto_script::CompiledProject> project;
  std::unique_ptr<Engine> engine;
  InputSnapshot input{};
  // The Engine stops the runtime, so it goes before the project.
  ~BenchGame() { engine.reset(); }

  // False, with the benchmark skipped, when the game does not compile or
  // fails in its first frames.
  bool start(benchmark::State& state, const std::string& main, int frames) {
    std::string error;
    project = kelto_script::compile_project({{"main", main}}, &error, nullptr, "");
    if (!project) {
      state.SkipWithError(error.c_str());
      return false;
    }
    project->runtime->set_output_sink(&discardLine, nullptr);
    engine = std::make_unique<Engine>(&platform);
    engine->setRuntime(project->runtime.get());
    engine->start();
    for (int i = 0; i < frames; ++i) frame();
    return !failed(state);
  }
  void frame() { engine->update(input, nullptr); }
  // True, with the benchmark skipped, once the run has failed.
  bool failed(benchmark::State& state) const {
    if (engine->runtimeFailed) state.SkipWithError(engine->runtimeFailure.message);
    return engine->runtimeFailed;
  }

 private:
  static void discardLine(void*, const char*, const char*, uint32_t) {}
};
