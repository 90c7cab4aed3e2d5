// The run lifecycle: compiling the project's scripts, starting a run,
// stepping it with a fixed step of 1/30 second, pausing, single steps,
// reloading new code into a running game, stopping, reading globals and
// setting tune() values.
#include <cmath>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/runtime/kelto_script_runtime.h"
#include "engine/runtime/project_build.h"
#include "project/app_settings/app_settings.h"
#include "project/session/clock.h"
#include "project/session/current_engine.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu::game {
namespace {

// Takes a run from compiled scripts to teardown, with runState_ deciding what is allowed: 0 is
// stopped, 1 running, 2 paused. start() releases the old run, compiles into program_, lends its
// runtime to a new Engine and takes the first step. From then on update() turns clock time into
// calls of step(), while stepPaused() calls it directly. reload() swaps the program under the same
// engine. The engine holds a bare pointer to the program's runtime, so the engine must be
// destroyed before the program.
constexpr double kStep = 1.0 / kEngineFps;
// Limits catching up after a stall: half a second is 15 steps behind, so update() takes 4 and
// drops the other 11.
constexpr uint64_t kMostStepsPerUpdate = 4;

// Has to run before the runtime starts, so that prints from the first code reach the session too.
void attachPrints(kelto_script::CompiledProject& program, Session* session) {
  if (program.runtime) program.runtime->set_output_sink(&Session::onScriptPrint, session);
}

}  // namespace

// Compiles with runSettingsText_ as loadRunSettings() last stored it, so a reload does not see
// later edits to the settings. `error` and `failure` may be null.
bool Session::compileScripts(std::unique_ptr<kelto_script::CompiledProject>* out, kelto_script::ScriptError* error,
                             RunError* failure) {
  std::map<std::string, std::string> modules;
  for (const auto& [path, bytes] : files_)
    if (isTopLevelScript(path)) modules[moduleOfFile(path)] = std::string(bytes.begin(), bytes.end());
  std::string errors;
  kelto_script::CompileFailure diagnostic;
  std::unique_ptr<kelto_script::CompiledProject> made =
      kelto_script::compile_project(modules, &errors, &diagnostic, runSettingsText_);
  if (out) *out = std::move(made);
  if (out && *out) {
    // Warnings do not fail the compile; they are logged without a position.
    for (const std::string& problem : (*out)->warnings) log(kLineWarning, problem, "", 0, 0, "");
    return true;
  }
  if (error) diagnostic.fill_script_error(error);
  if (failure) {
    *failure = RunError();
    failure->set = true;
    failure->kind = "SyntaxError";
    failure->message = diagnostic.message;
    failure->file = moduleOfFile(diagnostic.file);
    failure->line = int32_t(diagnostic.line);
    failure->column = int32_t(diagnostic.column);
  }
  return false;
}

void Session::start(double now) {
  // A negative time stands for the last one update() was given.
  if (now < 0) now = lastUpdateTime_;
  // Closes the record of a run that is being replaced; one that has already ended keeps its own
  // ending.
  if (runState_ != 0 && !runRecords_.empty() && runRecords_.back().endKind == kRunOpen) {
    runRecords_.back().endKind = kRunRestarted;
    runRecords_.back().endTime = lastUpdateTime_;
    ++consoleCounter_;
  }
  // Comes first because it still flushes the old run's storage. loadRunSettings() then rereads the
  // project's file, so effects changed with setRenderSettings() but not saved are dropped.
  releaseRun();
  clearFrames();
  loadRunSettings();
  lastError_ = RunError();
  currentFrame_ = 0;
  shownFrame_ = kLiveFrame;
  // Makes the first update() only note the time, so that loading does not count as time to catch
  // up.
  clockRunning_ = false;
  stepsDone_ = 0;
  previousInput_ = InputSnapshot();
  clearInput();
  stepsPerSecond_ = 0;
  rateWindowStart_ = -1;
  rateWindowSteps_ = 0;
  storageFlushTime_ = -1;
  releaseImages();
  resetPictureState();

  RunRecord record;
  record.number = ++runNumber_;
  record.wallClockStart = klu::clockSeconds();
  record.startTime = now;
  // The newest record stays at the back, where start() and stop() look for an open one; the oldest
  // leave from the front.
  runRecords_.push_back(std::move(record));
  while (runRecords_.size() > kMaxRunRecords) runRecords_.erase(runRecords_.begin());
  ++consoleCounter_;

  engine_ = std::make_unique<Engine>(this);
  CurrentEngine current(engine_.get());
  runScriptsHash_ = scriptsHash();
  kelto_script::ScriptError error{};
  RunError failure;
  if (compileScripts(&program_, &error, &failure)) {
    attachPrints(*program_, this);
    engine_->setRuntime(program_->runtime.get());
  } else {
    // A failed compile does not end the start: the engine runs without a runtime and carries the
    // error itself.
    engine_->compileFailure = error;
    engine_->compileFailed = true;
    lastError_ = std::move(failure);
  }
  engine_->effects = renderSettings_;
  // The bank takes long to load: it is read before the first frame, so that
  // no frame of the run waits for it.
  if (hasMidiMusic(files_)) engine_->generalMidiSoundFont();
  engine_->start();
  runState_ = 1;
  audioRunning_.exchange(1);
  ++changeCounter_;
  step();
}

// Runs one frame whatever runState_ is; the callers check it. The frame number is copied before
// requestCoverWhenDue() compares it, and a script failure is reported last, after the frame's
// console lines and picture are kept.
void Session::step() {
  if (!engine_) return;
  CurrentEngine current(engine_.get());
  InputSnapshot snapshot;
  engine_->update(*takeInput(&snapshot), audio_.writeSlot());
  audio_.finishSlot();
  previousInput_ = engine_->input;
  currentFrame_ = engine_->frame;
  drainConsole();
  keepFrame();
  ++changeCounter_;
  requestCoverWhenDue();
  if (engine_->runtimeFailed) reportRuntimeError();
}

int Session::update(double now) {
  // Noted even when nothing runs, since start() and stop() use it as the end time of a record.
  lastUpdateTime_ = now;
  retakeBudget();
  if (runState_ != 1 || !engine_) return 0;
  if (settings::pauseNow()) {
    clockRunning_ = false;
    return 0;
  }
  // The first call after a start or a pause, or a clock that went backwards, only sets a new
  // starting point.
  if (!clockRunning_ || now < clockStart_) {
    clockRunning_ = true;
    clockStart_ = now;
    stepsDone_ = 0;
    return 0;
  }
  // A clock far past anything a run reaches counts as no step rather than
  // an overflowing conversion.
  const double elapsed = std::floor((now - clockStart_) / kStep);
  const uint64_t target = elapsed < 1e18 ? uint64_t(elapsed) : uint64_t(1e18);
  if (target <= stepsDone_) return 0;
  // Counting from a fixed start avoids adding up rounding errors. With clockStart_ 10.0 and now
  // 10.25, 7.5 steps fit, so target is 7; if 5 are done, 2 are due and the half step waits for a
  // later call.
  const uint64_t behind = target - stepsDone_;
  int taken = 0;
  // runState_ is tested before each step because a step can change it.
  for (uint64_t i = 0; i < behind && i < kMostStepsPerUpdate && runState_ == 1; ++i) {
    step();
    ++taken;
  }
  if (rateWindowStart_ < 0) {
    rateWindowStart_ = now;
    rateWindowSteps_ = uint32_t(taken);
  } else {
    rateWindowSteps_ += uint32_t(taken);
  }
  // Averages over at least a second: 36 steps in 1.2 seconds give 30.
  if (now - rateWindowStart_ >= 1.0) {
    stepsPerSecond_ = float(rateWindowSteps_ / (now - rateWindowStart_));
    rateWindowStart_ = now;
    rateWindowSteps_ = 0;
  }
  // The first pass, or a clock that went backwards, only starts the one second wait.
  if (storageFlushTime_ < 0 || storageFlushTime_ > now) {
    storageFlushTime_ = now;
  } else if (now - storageFlushTime_ >= 1.0) {
    storageFlushTime_ = now;
    flushStorage();
  }
  // stepsDone_ counts from clockStart_, so both must be reset together.
  if (behind > kMostStepsPerUpdate) {
    clockStart_ = now;
    stepsDone_ = 0;
  } else {
    stepsDone_ = target;
  }
  return taken;
}

// Leaves engine_ and program_ alive until the next releaseRun(). In state 3 the run's record is
// not closed here.
void Session::stop() {
  if (runState_ == 0) return;
  if (runState_ != 3 && !runRecords_.empty() && runRecords_.back().endKind == kRunOpen) {
    runRecords_.back().endKind = kRunStopped;
    runRecords_.back().endTime = lastUpdateTime_;
    ++consoleCounter_;
  }
  flushStorage();
  audioRunning_.exchange(0);
  runState_ = 0;
  shownFrame_ = kLiveFrame;
  // Goes back to the size now in the project's settings, which may have been edited since the
  // start.
  followSceneSize();
  clearInput();
  ++changeCounter_;
}

void Session::setPaused(bool paused) {
  if (paused && runState_ == 1) {
    flushStorage();
    runState_ = 2;
    audioRunning_.exchange(0);
    clearInput();
    ++changeCounter_;
  } else if (!paused && runState_ == 2) {
    runState_ = 1;
    shownFrame_ = kLiveFrame;
    // Without a new clock start the paused time would count as steps to catch up, and without a
    // new window it would lower the measured rate.
    clockRunning_ = false;
    rateWindowStart_ = -1;
    audioRunning_.exchange(1);
    ++changeCounter_;
  }
}

void Session::stepPaused() {
  if (runState_ != 2 || !engine_) return;
  shownFrame_ = kLiveFrame;
  step();
}

// Keeps the engine and changes only its program. If the compile fails, the old program has not
// been touched and plays on.
void Session::reload() {
  if (!engine_ || (runState_ != 1 && runState_ != 2)) return;
  CurrentEngine current(engine_.get());
  runScriptsHash_ = scriptsHash();
  std::unique_ptr<kelto_script::CompiledProject> made;
  kelto_script::ScriptError error{};
  RunError failure;
  if (!compileScripts(&made, &error, &failure)) {
    log(kLineError, failure.message, failure.file, failure.line, failure.column, "");
    ++changeCounter_;
    return;
  }
  if (engine_->runtime) engine_->runtime->stop();
  attachPrints(*made, this);
  engine_->setRuntime(made->runtime.get());
  made->runtime->start(engine_.get());
  // Sounds and fonts are cached by the old program's name ids, which name
  // other things in the new one.
  engine_->sounds.clear();
  engine_->fonts.clear();
  engine_->restart();
  // Kept until releaseRun(), so that anything still pointing into the old program stays valid.
  if (program_) retiredPrograms_.push_back(std::move(program_));
  program_ = std::move(made);
  static L10nCachedText reloaded;
  log(kLineInfo, l10n_cached_lookup(reloaded, klu::fnv1a64("Reloaded"), "Reloaded"), "", 0, 0, "");
  ++changeCounter_;
}

// Gives a bool as 1 or 0 and an int as a double, exact up to 2^53; any other kind returns false
// and leaves `out` alone.
bool Session::readGlobal(const std::string& name, double* out) {
  if (!engine_ || !program_ || !program_->runtime || (runState_ != 1 && runState_ != 2)) return false;
  kelto_script::VM* vm = program_->runtime->vm();
  if (!vm || !vm->has_global(name)) return false;
  const kelto_script::Value v = vm->get_global(name);
  double number = 0;
  if (v.is_bool())
    number = v.as_bool() ? 1 : 0;
  else if (v.is_int())
    number = double(v.as_int());
  else if (v.is_float())
    number = v.as_float();
  else
    return false;
  if (out) *out = number;
  return true;
}

bool Session::setTune(const std::string& name, double value, bool isSwitch, std::string* error) {
  if (!engine_ || !program_ || !program_->runtime || (runState_ != 1 && runState_ != 2)) return false;
  kelto_script::VM* vm = program_->runtime->vm();
  if (!vm) return false;
  CurrentEngine current(engine_.get());
  kelto_script::Value v;
  // A whole number goes in as an int: 3.0 becomes 3, while 0.5 and anything from 1e15 up stay
  // floats.
  if (isSwitch)
    v = kelto_script::Value::from_bool(value != 0);
  else if (value == std::floor(value) && std::fabs(value) < 1e15)
    v = kelto_script::Value::from_int(int64_t(value));
  else
    v = kelto_script::Value::from_float(value);
  int code = vm->set_tune(name, v);
  // On these two codes the same number is tried once more as a float, so 3 can still go in as 3.0.
  if ((code == 4 || code == 5) && !isSwitch) code = vm->set_tune(name, kelto_script::Value::from_float(value));
  if (error && code != 0) *error = kelto_script::tune_result_text(code);
  return code == 0;
}

void Session::releaseRun() {
  audioRunning_.exchange(0);
  if (engine_) {
    flushStorage();
    Engine* ending = engine_.get();
    // The engine is made current for its own shutdown and destructor. Afterwards the previous one
    // returns, unless it was this engine, whose pointer is now dead.
    Engine* previous = setCurrentEngine(ending);
    engine_->shutdown();
    engine_.reset();
    setCurrentEngine(previous == ending ? nullptr : previous);
  }
  // Only after the engine is gone, since it was using a runtime these programs own.
  program_.reset();
  retiredPrograms_.clear();
  for (void* buffer : lentBuffers_) std::free(buffer);
  lentBuffers_.clear();
}

}  // namespace klu::game
