// Runtime stage: builds a project's scripts for a run and drives the VM and the
// engine host through the hooks of each frame, for the Engine.
//
// The script runtime the Engine drives: it owns the VM, the engine host and
// the engine services while started, runs the modules, the start and update
// hooks, the world-step gate and the hit hooks, and keeps the last failure.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/hook_wiring.h"
#include "engine/runtime/script_runtime.h"
#include "script/compiler/program.h"
#include "script/vm/vm.h"

namespace kelto_script {

class EngineHost;
class EngineServicesForEngine;

// Receives each printed line: the text, the module it was printed from ("" when
// unknown) and the source line there.
using OutputSink = void (*)(void* user, const char* text, const char* module, uint32_t line);

inline constexpr std::uint64_t kRuntimeArenaBlock = 0x100000;

class KeltoScriptRuntime final : public ScriptRuntime {
 public:
  // The program must outlive the runtime.
  explicit KeltoScriptRuntime(const Program* program);
  ~KeltoScriptRuntime() override;
  KeltoScriptRuntime(const KeltoScriptRuntime&) = delete;
  KeltoScriptRuntime& operator=(const KeltoScriptRuntime&) = delete;

  bool start(Engine* engine) override;
  void stop() override;
  void restart() override;
  bool begin_frame(const char* entry_module, uint32_t frame) override;
  bool query_world_step(bool& step_world) override;
  bool deliver_hits(const HitLists& hits) override;
  void end_frame(int64_t time) override;
  bool has_error() const override { return has_error_; }
  const ScriptError* error() const override { return &error_; }
  void clear_error() override;
  ScriptLocation current_location() override;
  uint64_t name_index(const char* name) override;
  const char* name_at(uint64_t id) const override;
  uint64_t hash_name(const char* name) const override;

  // Without a sink, printed lines go to the core's output (support/core_output.h).
  void set_output_sink(OutputSink sink, void* user);

  // The project's mechanics and their wiring; the project build sets the list.
  klu::mechanics::HookDispatcher& hooks() { return hooks_; }
  // The failure behind error(), whole.
  const VM::Failure& last_failure() const { return last_failure_; }
  // The frames of the last error, innermost first, each with its column.
  const std::vector<TraceEntry>& error_frames() const { return last_failure_.trace; }
  bool loaded() const { return loaded_; }
  Engine* engine() const { return engine_; }
  // Null while stopped.
  VM* vm() const { return vm_.get(); }
  EngineHost* host() const { return host_.get(); }
  // What the last start found wrong with the program's components, each
  // prefixed "component field unsupported: ".
  const std::vector<std::string>& layout_problems() const { return layout_problems_; }

 private:
  // Records a failed result; an interrupted or ok one records nothing.
  // Answers whether the result failed.
  bool record_if_failed(const RunResult& result);
  void record(const VM::Failure& failure);
  void flush_output();
  // The ending shared by every phase: record a failure, deliver the output,
  // and answer true when nothing failed.
  bool finish(const RunResult& result);

  const Program* program_;
  Engine* engine_ = nullptr;
  std::unique_ptr<EngineServicesForEngine> services_;
  std::unique_ptr<VM> vm_;
  std::unique_ptr<EngineHost> host_;
  std::vector<std::string> names_;
  klu::mechanics::HookDispatcher hooks_;
  OutputSink sink_ = nullptr;
  void* sink_user_ = nullptr;
  bool loaded_ = false;
  bool has_error_ = false;
  ScriptError error_{};
  std::vector<std::string> layout_problems_;
  VM::Failure last_failure_;
};

// Copies at most 255 bytes of text into a 256-byte field, always terminated.
void copy_error_text(char (&field)[kScriptErrorTextSize], std::string_view text);

// The run error record of a failure: kind name, message and at most 16
// frames, innermost first; the location part stays zero.
void write_error_record(const VM::Failure& failure, ScriptError& out);

}  // namespace kelto_script
