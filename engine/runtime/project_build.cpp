// compile_project and the failure record it fills.
#include "engine/runtime/project_build.h"

#include <charconv>

#include "engine/runtime/mechanics_list.h"
#include "script/checker/compile_package.h"
#include "script/compiler/compiler.h"
#include "script/syntax/diagnostic.h"

namespace kelto_script {

namespace {

// Turns a map of module sources into one compiled program with its runtime, in stages that each
// need the one before: copy the texts, parse them all, stop on syntax errors, compile the package,
// stop again on diagnostics, then build the runtime and load the mechanics list. Both error stages
// write to one Report, which adds a line per error and copies only the first into the
// CompileFailure. fill_script_error later reshapes that failure into the fixed-size record a run
// uses.
constexpr const char* kNoModules = "the project has no script modules";
constexpr const char* kDidNotCompile = "the project did not compile";

void append_decimal(std::string& out, std::uint32_t n) {
  // A 32-bit number has at most 10 digits, so to_chars cannot run out of room and its error code
  // can go unread.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

// Line n (from 1) of the text without its line break or a trailing carriage
// return; empty for line 0 or a line the text does not reach.
std::string source_line(std::string_view text, std::uint32_t line) {
  if (line == 0) return {};
  std::size_t start = 0;
  for (std::uint32_t i = 1; i < line; ++i) {
    const std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) return {};
    start = nl + 1;
  }
  std::size_t end = text.find('\n', start);
  if (end == std::string_view::npos) end = text.size();
  std::string_view found = text.substr(start, end - start);
  if (!found.empty() && found.back() == '\r') found.remove_suffix(1);
  return std::string(found);
}

// Collects the report lines and the first error of a build.
struct Report {
  // names and sources run parallel by module index and are held by reference, so both must outlive
  // the report.
  const std::vector<std::string>& names;
  const std::vector<std::string>& sources;
  CompileFailure* failure;
  std::string text;

  void add(const Diagnostic& d, std::size_t module) {
    // An index beyond the names means no module is known: the failure then gets neither a file nor
    // a source line.
    const bool named = module < names.size();
    const std::string file = named ? names[module] + ".py" : std::string();
    // The editor's words for the problem; the place goes before them.
    const std::string message = diagnostic_message(d.code, d.text);
    text += file;
    text += " line ";
    append_decimal(text, d.span.line);
    text += ", column ";
    append_decimal(text, d.span.column);
    text += ": ";
    text += message;
    text += '\n';
    // An empty message marks a failure not yet filled, so later errors reach only the text.
    if (failure && failure->message.empty()) {
      failure->file = file;
      failure->line = d.span.line;
      failure->column = d.span.column;
      failure->message = message;
      failure->source_line = named ? source_line(sources[module], d.span.line) : std::string();
    }
  }
};

}  // namespace

void CompileFailure::fill_script_error(ScriptError* out) const {
  if (!out) return;
  *out = ScriptError{};
  copy_error_text(out->kind_name, "SyntaxError");
  copy_error_text(out->message, message);
  if (line == 0) return;
  out->frame_count = 1;
  copy_error_text(out->frames[0].module, file);
  copy_error_text(out->frames[0].function, "<module>");
  out->frames[0].line = static_cast<int32_t>(line);
  out->location_present = 1;
  copy_error_text(out->location_file, file);
  out->location_line = static_cast<int32_t>(line);
  out->location_column = static_cast<int32_t>(column);
  copy_error_text(out->source_line, source_line);
}

std::unique_ptr<CompiledProject> compile_project(const std::map<std::string, std::string>& modules,
                                                 std::string* error, CompileFailure* failure,
                                                 std::string_view settings) {
  if (failure) *failure = CompileFailure{};
  if (modules.empty()) {
    if (error) *error = kNoModules;
    if (failure) failure->message = kNoModules;
    return nullptr;
  }
  auto project = std::make_unique<CompiledProject>();
  project->symbols = std::make_unique<SymbolTable>(kProjectSymbolBlock);
  project->arena = std::make_unique<BlockArena>(kProjectArenaBlock, true);
  project->module_count = modules.size();
  std::vector<std::string> names;
  names.reserve(modules.size());
  project->sources.reserve(modules.size());
  for (const auto& [name, source] : modules) {
    names.push_back(name);
    project->sources.push_back(source);
  }
  // Parsing waits until every text is copied, because the diagnostics hold views into these
  // strings and a growing vector could move them.
  for (const std::string& source : project->sources)
    project->parsed.push_back(parse(source, *project->symbols, *project->arena));

  Report report{names, project->sources, failure, {}};
  // All modules are checked before the build gives up, so one attempt lists every module's syntax
  // errors.
  for (std::size_t i = 0; i < project->parsed.size(); ++i)
    for (const Diagnostic& d : project->parsed[i].diagnostics)
      if (!is_warning(d.code)) report.add(d, i);
  if (!report.text.empty()) {
    if (error) *error = std::move(report.text);
    return nullptr;
  }

  std::vector<PackageModule> package;
  package.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    package.push_back(PackageModule{names[i], project->parsed[i].module});
  project->program = std::make_unique<Program>(compile(package, *project->symbols));
  if (!project->program->diagnostics.empty()) {
    // One program covers all modules, so the module index comes from the diagnostic here, not from
    // the loop.
    for (const Diagnostic& d : project->program->diagnostics)
      if (!is_warning(d.code)) report.add(d, d.module);
    // Program diagnostics end the build even if all are warnings; no line was collected then, so a
    // general message fills the gap.
    if (report.text.empty()) {
      report.text = kDidNotCompile;
      if (failure && failure->message.empty()) failure->message = kDidNotCompile;
    }
    if (error) *error = std::move(report.text);
    return nullptr;
  }

  project->runtime = std::make_unique<KeltoScriptRuntime>(project->program.get());
  klu::mechanics::HookDispatcher& hooks = project->runtime->hooks();
  // Faults in the settings become warnings and do not fail the build.
  hooks.mechanics = klu::mechanics::readProjectMechanics(settings.data(), settings.size(),
                                                         &project->warnings);
  hooks.wired = false;
  return project;
}

}  // namespace kelto_script
