// The script-problems pass: parse the script and its siblings into one
// package, check it when everything parses, and turn the script's own
// diagnostics into ranges of the text model.
#include "script/checker/script_problems.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "script/syntax/block_arena.h"
#include "script/checker/checker.h"
#include "script/syntax/diagnostic.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace kelto_script {

namespace {

using klu::code::ScriptProblem;
using klu::code::TextLines;
using klu::code::TextPos;

constexpr std::uint64_t kSymbolBlockBytes = 0x4000;
constexpr std::uint64_t kArenaBlockBytes = 0x10000;

// Syntax errors spoil a tree; a warning such as an unrecognised escape
// leaves it whole, so the checker still runs.
bool has_error(const std::vector<Diagnostic>& diagnostics) {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& d) { return !is_warning(d.code); });
}

// One character (code point) on within the line, or the start of the next
// line; the end of the text stays where it is. Continuation bytes belong to
// the character before them, as in the text model's clamping.
TextPos position_after(const TextLines& text, TextPos pos) {
  pos = text.clampPosition(pos);
  const std::string& line = text.lines()[std::size_t(pos.line)];
  std::size_t column = std::size_t(pos.column);
  if (column < line.size()) {
    ++column;
    while (column < line.size() && (static_cast<unsigned char>(line[column]) & 0xC0) == 0x80) ++column;
    return {pos.line, std::int32_t(column)};
  }
  if (pos.line + 1 < text.lineCount()) return {pos.line + 1, 0};
  return pos;
}

// One character (code point) back within the line (clamping steps a column
// inside a character back to its first byte), or the end of the previous
// line; the start of the text stays where it is.
TextPos position_before(const TextLines& text, TextPos pos) {
  pos = text.clampPosition(pos);
  if (pos.column > 0) return text.clampPosition({pos.line, pos.column - 1});
  if (pos.line > 0) {
    const std::string& previous = text.lines()[std::size_t(pos.line - 1)];
    return {pos.line - 1, std::int32_t(std::min<std::size_t>(previous.size(), INT32_MAX))};
  }
  return pos;
}

// The range of a byte span of the text, widened to one character when empty.
void place(const TextLines& lines, std::uint64_t start, std::uint64_t end, ScriptProblem& problem) {
  problem.start = lines.positionAtByteOffset(start);
  problem.end = lines.positionAtByteOffset(end);
  if (problem.start == problem.end) {
    problem.end = position_after(lines, problem.end);
    if (problem.start == problem.end && problem.start.column > 0) {
      problem.start = position_before(lines, problem.start);
    }
  }
}

}  // namespace

ScriptProblem script_problem(const Diagnostic& d, std::string_view source, const TextLines& lines) {
  const std::uint64_t size = source.size();
  const std::uint64_t start = std::min<std::uint64_t>(d.span.offset, size);
  const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t(d.span.offset) + d.span.length, size);
  ScriptProblem problem;
  place(lines, start, end, problem);
  std::string_view message_text = d.text;
  if (d.code == diagnostic_code::name_not_defined && message_text.empty()) {
    message_text = source.substr(std::size_t(start), std::size_t(end - start));
  }
  problem.isError = !is_warning(d.code);
  problem.code = d.code;
  problem.message = diagnostic_message(d.code, message_text);
  problem.englishMessage = diagnostic_message_english(d.code, message_text);
  return problem;
}

namespace {

// The whole text however long the module name is: measured first, then filled.
std::string filled(const char* message_template, const std::string& name) {
  const L10nArg arg{"name", false, name.c_str(), 0};
  const unsigned length = l10n_format(nullptr, 0, message_template, &arg, 1);
  std::string out(std::size_t(length) + 1, '\0');
  l10n_format(out.data(), length + 1, message_template, &arg, 1);
  out.resize(std::strlen(out.c_str()));
  return out;
}

// Said at the script's start when a module's syntax error kept the checker
// from running.
ScriptProblem not_checked_problem(const std::string& module, const TextLines& lines) {
  ScriptProblem problem;
  place(lines, 0, 0, problem);
  problem.isError = true;
  problem.code = diagnostic_code::none;
  problem.message = filled(l10n_text(kNotCheckedMessage), module);
  problem.englishMessage = filled(kNotCheckedMessage, module);
  return problem;
}

}  // namespace

std::vector<ScriptProblem> collect_script_problems(const klu::code::ScriptCheckContext& context,
                                                   const TextLines& lines) {
  const std::string source = lines.text();
  SymbolTable symbols(kSymbolBlockBytes);
  BlockArena arena(kArenaBlockBytes, true);

  const ParseResult script = parse(source, symbols, arena);
  std::vector<PackageModule> package;
  package.reserve(context.siblings.size() + 1);
  package.push_back({context.moduleName, script.module});
  // The first module without a whole tree; a script without one (its
  // arena failed) is not checked either, even when it reported nothing.
  const std::string* unparsed = script.module ? nullptr : &context.moduleName;
  for (const klu::code::SiblingScript& sibling : context.siblings) {
    if (sibling.moduleName == context.moduleName) continue;
    const ParseResult parsed = parse(sibling.text, symbols, arena);
    if (!unparsed && (!parsed.module || has_error(parsed.diagnostics))) unparsed = &sibling.moduleName;
    package.push_back({sibling.moduleName, parsed.module});
  }

  std::vector<ScriptProblem> problems;
  // The script's own syntax errors already keep it from passing.
  const bool script_errors = has_error(script.diagnostics);
  if (!script_errors && unparsed) problems.push_back(not_checked_problem(*unparsed, lines));
  for (const Diagnostic& d : script.diagnostics) problems.push_back(script_problem(d, source, lines));

  if (!script_errors && !unparsed) {
    CheckOptions options;
    options.mechanic_modules = context.mechanicModules;
    const CheckResult checked = check(package, symbols, options);
    // An unnecessary import is hidden unless the compiled program would not
    // honour it: then the script means something else in the game.
    auto unhonoured = checked.unhonoured_imports.begin();
    for (std::uint32_t i = 0; i < checked.diagnostics.size(); ++i) {
      const Diagnostic& d = checked.diagnostics[i];
      while (unhonoured != checked.unhonoured_imports.end() && *unhonoured < i) ++unhonoured;
      if (d.module != 0) continue;
      const bool kept_import = unhonoured != checked.unhonoured_imports.end() && *unhonoured == i;
      if (d.code == diagnostic_code::unnecessary_import && !kept_import) continue;
      problems.push_back(script_problem(d, source, lines));
    }
  }

  std::stable_sort(problems.begin(), problems.end(),
                   [](const ScriptProblem& a, const ScriptProblem& b) { return a.start < b.start; });
  return problems;
}

}  // namespace kelto_script
