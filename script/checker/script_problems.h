// The problems of one script as the code editor and the MCP server show them:
// its parse diagnostics and the checker's findings over the whole package,
// as ranges of the editor's text model with their messages in two languages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/syntax/diagnostic.h"
#include "support/text/text_lines.h"

namespace klu::code {

// Another script of the project, by module name and its text.
struct SiblingScript {
  std::string moduleName;
  std::string text;
};

// What surrounds the script being checked.
struct ScriptCheckContext {
  std::string moduleName;  // the module the script is checked as
  std::vector<SiblingScript> siblings;
  std::vector<std::string> mechanicModules;
};

struct ScriptProblem {
  TextPos start;  // its first character
  TextPos end;    // after its last character
  bool isError = false;
  std::int16_t code = 0;  // the diagnostic code; 0 when the package was not checked
  std::string message;         // in the current language
  std::string englishMessage;  // the same in English
  // Filled only by the asset-reference check.
  std::string suggestion;
  std::string assetKind;
  std::string assetName;
};

}  // namespace klu::code

namespace kelto_script {

// Parses the script and its siblings (a sibling named like the script is
// left out) and, when none of them has a syntax error, checks the package.
// A sibling's syntax error keeps the checker from running: the result then
// says so with an error of code 0 at the script's start, so an unchecked
// script never looks clean. Unnecessary imports are left out unless the
// game would not honour them. Sorted by start; equal starts keep parse
// problems before the checker's.
std::vector<klu::code::ScriptProblem> collect_script_problems(
    const klu::code::ScriptCheckContext& context, const klu::code::TextLines& text);

// One diagnostic of the script as a problem: its span clamped to the source
// (the LF-joined text of `lines`) and widened to one character when empty.
// An undefined name reported without text is named as the source writes it.
klu::code::ScriptProblem script_problem(const Diagnostic& diagnostic, std::string_view source,
                                        const klu::code::TextLines& lines);

// The English wording of the problem that says the package was not checked;
// {name} is the module with the syntax error.
inline constexpr const char* kNotCheckedMessage =
    "This script wasn't checked: “{name}” has a syntax error. Fix it to see this script's problems.";

}  // namespace kelto_script
