// The script runtime: start and stop, the frame's phases, failures, printed
// output and interned names.
#include "engine/runtime/kelto_script_runtime.h"

#include <cstring>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/host/engine_host.h"
#include "engine/runtime/engine_services_for_engine.h"
#include "engine/host/script_name_hash.h"
#include "support/core_output.h"

namespace kelto_script {

namespace {

// Runs a project's scripts for the Engine, phase by phase. start builds the services, the VM and
// the host, and the first begin_frame runs the modules, wires the hooks and calls the start hooks;
// later frames call the update hooks. query_world_step and deliver_hits do nothing until the
// modules have loaded. Each phase ends by recording a failure, if there is one, and flushing the
// printed lines to the sink or the core's output. Names are interned in one list that lasts until
// stop, so ids from before a stop or restart must not be used after it.
constexpr const char* kLayoutProblemPrefix = "component field unsupported: ";

// The part after the first ".", or the whole text without one.
std::string_view after_first_dot(std::string_view text) {
  const std::size_t dot = text.find('.');
  return dot == std::string_view::npos ? text : text.substr(dot + 1);
}

}  // namespace

void copy_error_text(char (&field)[kScriptErrorTextSize], std::string_view text) {
  // One byte is kept for the terminator: a 300-byte message is cut to 255 bytes, with the zero at
  // index 255.
  constexpr auto kMax = static_cast<std::size_t>(kScriptErrorTextSize - 1);
  const std::size_t n = text.size() < kMax ? text.size() : kMax;
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (n > 0) std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

// Fills the fixed-size record from the VM's failure. A trace entry with module "jump" and function
// "jump.update" becomes "jump" and "update"; with an empty module, the part before the dot stands
// in for it. Frames beyond kScriptErrorMaxFrames are dropped from the end of the trace.
void write_error_record(const VM::Failure& failure, ScriptError& out) {
  out = ScriptError{};
  copy_error_text(out.kind_name, failure_kind_name(failure.kind));
  copy_error_text(out.message, failure.message);
  int32_t count = 0;
  for (const TraceEntry& entry : failure.trace) {
    if (count == kScriptErrorMaxFrames) break;
    ScriptErrorFrame& frame = out.frames[count++];
    const std::string_view function = entry.function;
    const std::size_t dot = function.find('.');
    const std::string_view before =
        dot == std::string_view::npos ? std::string_view{} : function.substr(0, dot);
    copy_error_text(frame.module, entry.module.empty() ? before : std::string_view(entry.module));
    // A module's own code is named after the module.
    const bool top_level = !entry.module.empty() && function == entry.module;
    copy_error_text(frame.function, top_level ? std::string_view("<module>") : after_first_dot(function));
    frame.line = entry.line;
  }
  out.frame_count = count;
}

KeltoScriptRuntime::KeltoScriptRuntime(const Program* program) : program_(program) {}

KeltoScriptRuntime::~KeltoScriptRuntime() {
  // The host borrows the VM and the services, so it goes first.
  host_.reset();
  vm_.reset();
  services_.reset();
}

bool KeltoScriptRuntime::start(Engine* engine) {
  // On a start without a stop, the old host and VM must go before services_ is replaced, because
  // the host holds a pointer to the services.
  host_.reset();
  vm_.reset();
  engine_ = engine;
  services_ = std::make_unique<EngineServicesForEngine>(engine, this);
  layout_problems_.clear();
  // Without an engine or a program, start still answers true but vm_ stays null, and begin_frame
  // then returns false.
  if (engine && program_) {
    vm_ = std::make_unique<VM>(*program_, kRuntimeArenaBlock);
    host_ = std::make_unique<EngineHost>(engine->world, services_.get(), vm_.get(), program_);
    vm_->set_host(host_.get());
    std::vector<std::string> problems;
    host_->build_layouts(problems);
    for (const std::string& p : problems) layout_problems_.push_back(kLayoutProblemPrefix + p);
  }
  loaded_ = false;
  clear_error();
  return true;
}

void KeltoScriptRuntime::stop() {
  // Detaches the host first, so the VM holds no pointer to it once it is destroyed.
  if (vm_) vm_->set_host(nullptr);
  host_.reset();
  vm_.reset();
  services_.reset();
  names_.clear();
  loaded_ = false;
  engine_ = nullptr;
}

void KeltoScriptRuntime::restart() {
  if (engine_) {
    // Kept in a local because stop sets engine_ to null.
    Engine* engine = engine_;
    stop();
    start(engine);
  }
  loaded_ = false;
  clear_error();
}

bool KeltoScriptRuntime::begin_frame(const char* entry_module, uint32_t frame) {
  if (!vm_) return false;
  const std::string_view entry = entry_module ? entry_module : "";
  // Drops lines left over from before this frame, so they are not delivered with its output.
  vm_->clear_printed_lines();
  host_->begin_frame(frame);
  if (!loaded_) {
    const RunResult modules = vm_->run_modules();
    // Modules cut short stay unloaded, so the next frame runs them again.
    if (!modules.ok()) return finish(modules);
    loaded_ = true;
    // Wiring looks up the modules' functions among the VM's globals, so it has to follow a
    // successful run_modules.
    hooks_.rewire(*vm_);
    // Said in the first frame, after the engine cleared the console for it,
    // so that the author sees which fields were left out.
    for (const std::string& problem : layout_problems_) host_->print(problem);
    for (const std::string& problem : hooks_.wiring.problems) host_->print(problem);
    return finish(hooks_.runStart(*vm_, entry));
  }
  return finish(hooks_.runUpdate(*vm_, entry));
}

bool KeltoScriptRuntime::query_world_step(bool& step_world) {
  step_world = true;
  if (!vm_ || !loaded_) return true;
  const RunResult gate = hooks_.evaluateGate(*vm_);
  const bool ok = finish(gate);
  // An interrupted gate call is no failure and gets here too. After a failure step_world stays
  // true, so the caller must look at the returned value first.
  if (ok) step_world = hooks_.gateOpen;
  return ok;
}

bool KeltoScriptRuntime::deliver_hits(const HitLists& hits) {
  if (!vm_ || !loaded_) return true;
  // Settled before prepareHits, so a frame whose hits nobody listens to does not call the gate.
  const bool tiles = !hits.tiles.empty() && hooks_.wantsTileHits(*vm_);
  const bool bodies = !hits.bodies.empty() && hooks_.wantsBodyHits(*vm_);
  if (!tiles && !bodies) return true;
  // One gate answer covers the whole batch: a hit hook that pauses the game does not hold back the
  // remaining hits of this call.
  if (record_if_failed(hooks_.prepareHits(*vm_))) {
    flush_output();
    return false;
  }
  if (tiles) {
    for (const TileHit& hit : hits.tiles) {
      const Value tile = vm_->new_tile_hit(hit.row, hit.column, hit.tag);
      const RunResult r = hooks_.deliverTileHit(*vm_, Value::from_entity(hit.mover.bits()), tile);
      // The first failure ends the batch; later tile hits and the body hits are dropped, and what
      // was printed so far is still delivered.
      if (record_if_failed(r)) {
        flush_output();
        return false;
      }
    }
  }
  if (bodies) {
    for (const BodyHit& hit : hits.bodies) {
      const RunResult r = hooks_.deliverBodyHit(*vm_, Value::from_entity(hit.mover.bits()),
                                                Value::from_entity(hit.other.bits()));
      if (record_if_failed(r)) {
        flush_output();
        return false;
      }
    }
  }
  flush_output();
  return true;
}

void KeltoScriptRuntime::end_frame(int64_t) {
  if (vm_) vm_->end_frame();
}

void KeltoScriptRuntime::clear_error() {
  last_failure_ = VM::Failure{};
  error_ = ScriptError{};
  has_error_ = false;
}

ScriptLocation KeltoScriptRuntime::current_location() {
  ScriptLocation at;
  if (!vm_ || vm_->frames().empty()) return at;
  const FrameInfo inner = vm_->describe_frame(vm_->frames().back());
  // The std::string supplies the terminator a view lacks. The temporaries on this line and the
  // next live until their full statement ends, and name_index copies the text before that.
  at.functionNameId = name_index(std::string(after_first_dot(inner.function)).c_str());
  at.fileNameId = name_index(inner.source.empty() ? "" : (inner.source + ".py").c_str());
  at.line = static_cast<uint32_t>(inner.line);
  return at;
}

// Ids are positions plus one, which leaves 0 for a null name: the first name gets 1, and asking
// for it again gives 1. The search is linear, so the cost grows with the number of distinct names.
uint64_t KeltoScriptRuntime::name_index(const char* name) {
  if (!name) return 0;
  const std::string_view text(name);
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == text) return i + 1;
  names_.emplace_back(text);
  return names_.size();
}

// Id 0 and ids past the end give "". Other results point into names_, so use them before another
// name is added or the runtime stops.
const char* KeltoScriptRuntime::name_at(uint64_t id) const {
  if (id == 0 || id > names_.size()) return "";
  return names_[id - 1].c_str();
}

uint64_t KeltoScriptRuntime::hash_name(const char* name) const {
  return name ? script_name_hash(name) : 0;
}

void KeltoScriptRuntime::set_output_sink(OutputSink sink, void* user) {
  sink_ = sink;
  sink_user_ = user;
}

bool KeltoScriptRuntime::record_if_failed(const RunResult& result) {
  // Tests the failure kind, not ok(), because an interrupted result is not ok and yet must not be
  // recorded as an error.
  if (result.failure.kind == kFailNone) return false;
  record(result.failure);
  return true;
}

void KeltoScriptRuntime::record(const VM::Failure& failure) {
  last_failure_ = failure;
  // error_ holds the shortened copy for the Engine, while last_failure_ keeps the full message and
  // trace. A newer failure replaces both.
  write_error_record(failure, error_);
  has_error_ = true;
}

void KeltoScriptRuntime::flush_output() {
  if (!vm_) return;
  const std::vector<std::string>& lines = vm_->printed_lines();
  const std::vector<std::uint64_t>& places = vm_->printed_locations();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::uint64_t place = i < places.size() ? places[i] : 0;
    const auto module_index = static_cast<std::uint32_t>(place & 0xFFFFFFFFu);
    const auto line = static_cast<std::uint32_t>(place >> 32);
    if (sink_) {
      sink_(sink_user_, lines[i].c_str(), vm_->string_at(module_index).c_str(), line);
    } else {
      klu::writeCoreOutput(lines[i] + "\n");
    }
  }
  // Cleared once delivered, so the next phase's flush does not repeat these lines.
  vm_->clear_printed_lines();
}

bool KeltoScriptRuntime::finish(const RunResult& result) {
  const bool failed = record_if_failed(result);
  flush_output();
  return !failed;
}

}  // namespace kelto_script
