// The run log: console lines with repeats on consecutive frames merged, the
// Engine's console drained after every frame, and the report of the script
// error that ends a run, placed in the person's own code.
#include <set>

#include "engine/core/engine.h"
#include "engine/runtime/kelto_script_runtime.h"
#include "engine/runtime/project_build.h"
#include "project/session/clock.h"
#include "project/session/engine_error_text.h"
#include "project/session/mechanic_lookup.h"
#include "project/session/session.h"
#include "project/settings/project_settings.h"
#include "support/fnv1a.h"
#include "support/json/json_reader.h"
#include "support/json/json_value.h"
#include "support/l10n/l10n.h"

namespace klu::game {
namespace {

constexpr unsigned kDetailBytes = 256;

// Null and empty module names both become "main", so a frame can be compared with the module names
// held in the settings.
std::string moduleOrMain(const char* module) { return module && *module ? module : "main"; }

}  // namespace

// A line logged before any run opens a record of its own, already marked stopped, so that neither
// reportRuntimeError nor clearConsole takes it for a run in progress.
void Session::log(int level, const std::string& text, const std::string& source, int line, int column,
                  const std::string& detail) {
  if (runRecords_.empty()) {
    RunRecord record;
    record.number = ++runNumber_;
    record.wallClockStart = klu::clockSeconds();
    record.endKind = kRunStopped;
    runRecords_.push_back(std::move(record));
  }
  RunRecord& record = runRecords_.back();
  if (level == kLineError) ++record.errorCount;
  // Errors are never merged. Other lines merge only if the newest line matches and was last seen
  // exactly one frame ago: a print in frames 10, 11 and 12 stays one line with firstFrame 10,
  // lastFrame 12 and a repeatCount raised by two. A second equal print within the same frame fails
  // the frame test and gets its own line.
  if (level != kLineError && !record.lines.empty()) {
    ConsoleLine& last = record.lines.back();
    if (last.level == level && last.text == text && last.source == source && last.line == line &&
        last.lastFrame + 1 == currentFrame_) {
      ++last.repeatCount;
      last.lastFrame = currentFrame_;
      ++consoleCounter_;
      return;
    }
  }
  ConsoleLine added;
  added.level = uint8_t(level);
  added.firstFrame = added.lastFrame = currentFrame_;
  added.text = text;
  added.source = source;
  added.line = line;
  added.column = column;
  added.detail = detail;
  record.lines.push(std::move(added));
  ++consoleCounter_;
}

// A callback without an object of its own: user has to be the Session, and a null one drops the
// print.
void Session::onScriptPrint(void* user, const char* text, const char* source, uint32_t line) {
  Session* session = static_cast<Session*>(user);
  if (!session) return;
  // Prints happen inside a frame, before the step takes its number.
  if (session->engine_) session->currentFrame_ = session->engine_->frame;
  session->log(kLineInfo, text ? text : "", source ? source : "", int(line), 0, "");
}

// Entries of a kind below kLogEngine keep their text as info lines; the rest are put through
// engineErrorText and become warnings.
void Session::drainConsole() {
  if (!engine_) return;
  for (const WorldLogLine& entry : engine_->world.consoleLines()) {
    const std::string source = moduleOfFile(Engine::nameText(entry.location.fileNameId));
    if (entry.kind < kLogEngine)
      log(kLineInfo, entry.text, source, int(entry.location.line), 0, "");
    else
      log(kLineWarning, engineErrorText(entry.text), source, int(entry.location.line), 0, "");
  }
}

// Gathers the modules whose frames reportRuntimeError may skip when it places an error. Settings
// that are absent or can't be parsed give an empty set, which leaves the error at its innermost
// frame.
std::set<std::string> Session::unchangedMechanicModules() const {
  std::set<std::string> modules;
  const std::vector<uint8_t>* settings = fileBytes(kSettingsFileName);
  JsonValue root;
  if (!settings || !klu::parseJson(reinterpret_cast<const char*>(settings->data()), settings->size(), root))
    return modules;
  const JsonValue* mechanics = klu::jsonMember(root, "mechanics");
  if (!mechanics || mechanics->type != JsonValue::kArray) return modules;
  for (const JsonValue& entry : mechanics->items) {
    if (entry.type != JsonValue::kObject) continue;
    const std::string module = klu::jsonString(entry, "module", "");
    if (module.empty()) continue;
    const std::string base = klu::jsonString(entry, "base", "");
    const std::vector<uint8_t>* text = fileBytes(module + ".py");
    // Without a script file or a base there is nothing to compare, so the module counts as
    // unchanged; only a definite changed state keeps it out of the set.
    if (text && !base.empty()) {
      const MechanicModuleState state =
          mechanicModuleState(klu::jsonString(entry, "id", ""), std::string(text->begin(), text->end()), base);
      if (state == MechanicModuleState::changed) continue;
    }
    modules.insert(module);
  }
  return modules;
}

void Session::reportRuntimeError() {
  if (!engine_) return;
  flushStorage();
  const kelto_script::ScriptError& err = engine_->runtimeFailure;
  // Clamped to the range 0 to kScriptErrorMaxFrames, because the count bounds the indexing of
  // err.frames below.
  const int frames = err.frame_count < 0 ? 0 : err.frame_count > kelto_script::kScriptErrorMaxFrames
                                                   ? kelto_script::kScriptErrorMaxFrames
                                                   : err.frame_count;
  const kelto_script::KeltoScriptRuntime* runtime = program_ ? program_->runtime.get() : nullptr;
  const std::vector<kelto_script::TraceEntry>* columns = runtime ? &runtime->error_frames() : nullptr;
  // A SyntaxError already recorded keeps its own message and place; only its frame number and
  // traceback are filled in further down.
  if (!(lastError_.set && lastError_.kind == "SyntaxError")) {
    lastError_ = RunError();
    lastError_.set = true;
    lastError_.kind = err.kind_name;
    lastError_.message = err.message;
    if (frames > 0) {
      lastError_.file = err.frames[0].module;
      lastError_.function = err.frames[0].function;
      lastError_.line = err.frames[0].line;
    }
    if (columns && !columns->empty()) lastError_.column = (*columns)[0].column;
    // An explicit location overrides the line and column taken from the innermost frame, but not
    // the file or function.
    if (err.location_present) {
      lastError_.line = err.location_line;
      lastError_.column = err.location_column;
    }
    if (lastError_.file.empty() && lastError_.line != 0) lastError_.file = "main";
  }
  lastError_.frame = currentFrame_;
  for (int i = 0; i < frames; ++i) {
    lastError_.traceback.push_back(std::string(err.frames[i].function) + " (" + moduleOrMain(err.frames[i].module) +
                                   ":" + std::to_string(err.frames[i].line) + ")");
  }

  // Index of the frame that called the reported function. It starts at 1 because frame 0 is the
  // innermost, and moves along with the report below.
  int caller = 1;
  if (lastError_.kind != "SyntaxError" && frames >= 2) {
    const std::set<std::string> mechanics = unchangedMechanicModules();
    // If the error arose in an unchanged mechanic, the report moves out to the nearest frame that
    // isn't in one, and the original place is kept in innerFile and innerLine. With frames 0 and 1
    // in such a module and frame 2 in main, the report names frame 2 and caller becomes 3. If
    // every frame is in a mechanic, nothing moves.
    if (mechanics.count(moduleOrMain(err.frames[0].module))) {
      for (int i = 1; i < frames; ++i) {
        if (mechanics.count(moduleOrMain(err.frames[i].module))) continue;
        lastError_.innerFile = moduleOrMain(err.frames[0].module);
        lastError_.innerLine = err.frames[0].line;
        lastError_.file = moduleOrMain(err.frames[i].module);
        lastError_.function = err.frames[i].function;
        lastError_.line = err.frames[i].line;
        // The column list can be shorter than the frame list, so a frame without an entry gets
        // column 0.
        lastError_.column = columns && columns->size() > size_t(i) ? (*columns)[size_t(i)].column : 0;
        caller = i + 1;
        break;
      }
    }
  }

  std::string detail;
  // Code at module level has no function to name, so its detail stays empty.
  if (!lastError_.function.empty() && lastError_.function != "<module>") {
    static L10nCachedText calledBy, calledByLoop;
    const char* byCaller = "in {function}(), called by {caller}()";
    const char* byLoop = "in {function}(), called by the game loop";
    const bool hasCaller = caller < frames;
    const L10nArg args[] = {{"function", false, lastError_.function.c_str(), 0},
                            {"caller", false, hasCaller ? err.frames[caller].function : "", 0}};
    const char* wording = hasCaller ? l10n_cached_lookup(calledBy, klu::fnv1a64(byCaller), byCaller)
                                    : l10n_cached_lookup(calledByLoop, klu::fnv1a64(byLoop), byLoop);
    char text[kDetailBytes];
    l10n_format(text, kDetailBytes, wording, args, hasCaller ? 2 : 1);
    detail = text;
  }
  log(kLineError, lastError_.message, lastError_.file, lastError_.line, lastError_.column, detail);
  // Only an open run is closed here; a record that log() made for itself is already marked stopped
  // and keeps that mark.
  if (!runRecords_.empty() && runRecords_.back().endKind == kRunOpen) {
    runRecords_.back().endKind = kRunEndedByError;
    runRecords_.back().endTime = lastUpdateTime_;
    ++consoleCounter_;
  }
  // State 3 is outside the states 1 and 2 in which runFlags compares script hashes, so later edits
  // no longer raise that flag.
  runState_ = 3;
  audioRunning_.exchange(0);
  clearInput();
  ++changeCounter_;
}

// A run in progress keeps its number and times but loses its lines and error count; otherwise
// every record goes. runNumber_ isn't reset, so numbering carries on after a clear.
void Session::clearConsole() {
  if (!runRecords_.empty()) {
    const RunRecord& newest = runRecords_.back();
    if (newest.endKind == kRunOpen) {
      RunRecord kept;
      kept.number = newest.number;
      kept.wallClockStart = newest.wallClockStart;
      kept.startTime = newest.startTime;
      kept.endTime = newest.endTime;
      kept.endKind = newest.endKind;
      runRecords_.assign(1, std::move(kept));
    } else {
      runRecords_.clear();
    }
  }
  ++consoleCounter_;
}

}  // namespace klu::game
