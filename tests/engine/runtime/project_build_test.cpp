// Building a project's modules for a run: the report of every error in
// module order, the first error in full, warnings that do not fail, the
// mechanics list's problems, and the run error record of a failure.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "engine/runtime/project_build.h"

namespace kelto_script {
namespace {

using Modules = std::map<std::string, std::string>;

// Compiles small projects through compile_project and checks the three things a caller gets: the
// project or null, the report text, and the first error in detail. `build` fills the two outputs
// with marker text beforehand, so a test can tell a value that was written from one that was left
// alone. The later tests turn a CompileFailure into a ScriptError record, whose texts have a fixed
// size, and check what is filled in, cleared or cut.
struct Build {
  std::unique_ptr<CompiledProject> project;
  std::string error;
  CompileFailure failure;
};

Build build(const Modules& modules, std::string_view settings = "") {
  Build b;
  // The two outputs behave differently on success: the report keeps this text, while the failure's
  // stale message is cleared.
  b.error = "untouched";
  b.failure.message = "stale";
  b.project = compile_project(modules, &b.error, &b.failure, settings);
  return b;
}

TEST(ProjectBuild, AProjectWithoutModulesFails) {
  const Build b = build({});
  EXPECT_EQ(b.project, nullptr);
  EXPECT_EQ(b.error, "the project has no script modules");
  EXPECT_EQ(b.failure.message, "the project has no script modules");
  EXPECT_EQ(b.failure.file, "");
  EXPECT_EQ(b.failure.line, 0u);
}

TEST(ProjectBuild, ASoundProjectOwnsItsProgramAndRuntime) {
  const Build b = build({{"main", "def update():\n    pass\n"}, {"actor", "SPEED = 2\n"}});
  ASSERT_NE(b.project, nullptr);
  EXPECT_EQ(b.error, "untouched");
  EXPECT_EQ(b.failure.message, "");
  EXPECT_EQ(b.project->module_count, 2u);
  // One parsed entry per module.
  EXPECT_EQ(b.project->parsed.size(), 2u);
  ASSERT_NE(b.project->program, nullptr);
  EXPECT_TRUE(b.project->program->diagnostics.empty());
  ASSERT_NE(b.project->runtime, nullptr);
  EXPECT_FALSE(b.project->runtime->has_error());
  EXPECT_TRUE(b.project->warnings.empty());
}

TEST(ProjectBuild, ErrorsAreReportedInTheOrderOfModuleNames) {
  // Modules is a std::map, so actor comes first although main is written first here.
  const Build b = build({{"main", "x = (\n"}, {"actor", "def f(:\n    pass\n"}});
  EXPECT_EQ(b.project, nullptr);
  // actor.py sorts before main.py.
  const std::size_t actor = b.error.find("actor.py line 1, column ");
  const std::size_t main = b.error.find("main.py line ");
  ASSERT_NE(actor, std::string::npos) << b.error;
  // Both lookups are asserted because npos is the largest size_t: a missing main.py line would
  // otherwise pass the order check below.
  ASSERT_NE(main, std::string::npos) << b.error;
  EXPECT_LT(actor, main);
  EXPECT_EQ(b.failure.file, "actor.py");
  EXPECT_EQ(b.failure.line, 1u);
  EXPECT_EQ(b.failure.source_line, "def f(:");
  // One report line per error, each ending in a line feed.
  std::size_t lines = 0;
  // The comparison adds 1 for a line feed and 0 for other characters.
  for (char c : b.error) lines += c == '\n';
  // A lower bound, since one bad line may give more than one error.
  EXPECT_GE(lines, 2u);
  EXPECT_EQ(b.error.back(), '\n');
}

TEST(ProjectBuild, TheFirstErrorCarriesItsSourceLine) {
  const Build b = build({{"enemy", "a = 1\r\nb = 2\r\nc = 3 +\r\nd = 4\r\n"}});
  EXPECT_EQ(b.project, nullptr);
  // Built from the failure's own column and message, so this checks that the report and the record
  // agree without fixing the column. Just the start of the report is compared, as more errors may
  // follow.
  const std::string expected = "enemy.py line 3, column " + std::to_string(b.failure.column) +
                               ": " + b.failure.message + "\n";
  EXPECT_EQ(b.error.substr(0, expected.size()), expected);
  EXPECT_EQ(b.failure.file, "enemy.py");
  EXPECT_EQ(b.failure.line, 3u);
  EXPECT_EQ(b.failure.source_line, "c = 3 +");
  // The editor's message for the problem.
  EXPECT_EQ(b.failure.message, "A value is missing here.");
}

TEST(ProjectBuild, CompileErrorsAreReportedUnderTheirOwnModule) {
  const Build b = build({{"main", "def f():\n    raise ValueError\n"},
                         {"actor", "def g():\n    pass\n\ndef h():\n    try:\n        pass\n"
                                   "    except:\n        pass\n"}});
  EXPECT_EQ(b.project, nullptr);
  const std::string exceptions =
      "Kelto Script has no exceptions: use e.has(Component) to test for a component, and check a "
      "value rather than catching a failure.";
  EXPECT_EQ(b.error, "actor.py line 5, column 5: " + exceptions + "\n" +
                         "main.py line 2, column 5: " + exceptions + "\n");
  EXPECT_EQ(b.failure.file, "actor.py");
  EXPECT_EQ(b.failure.line, 5u);
  EXPECT_EQ(b.failure.column, 5u);
  // The indentation is kept, so the column still points at the right character of this text.
  EXPECT_EQ(b.failure.source_line, "    try:");
}

TEST(ProjectBuild, ParserWarningsNeitherFailNorAppear) {
  std::string error = "untouched";
  // The unknown escape \q gives a warning. It stays among the module's parse diagnostics, and the
  // report is left untouched.
  const auto project = compile_project({{"main", "x = '\\q'\n"}}, &error, nullptr, "");
  ASSERT_NE(project, nullptr) << error;
  EXPECT_EQ(error, "untouched");
  bool warned = false;
  for (const Diagnostic& d : project->parsed[0].diagnostics) warned = warned || is_warning(d.code);
  EXPECT_TRUE(warned);
}

TEST(ProjectBuild, NullErrorAndFailureAreAllowed) {
  EXPECT_EQ(compile_project({{"main", "x = (\n"}}, nullptr, nullptr, ""), nullptr);
  EXPECT_EQ(compile_project({}, nullptr, nullptr, ""), nullptr);
}

TEST(ProjectBuild, MechanicsProblemsBecomeWarningsAndTheListReachesTheRuntime) {
  const Build b = build({{"main", "pass\n"}, {"jump", "def start():\n    pass\n"}},
                        "{\"mechanics\": [{\"id\": \"jump\", \"hooks\": {\"start\": true}}, "
                        "{\"module\": \"main\"}, 4]}");
  ASSERT_NE(b.project, nullptr) << b.error;
  // Refused entries don't fail the build; their messages become warnings in the order of the list.
  EXPECT_EQ(b.project->warnings,
            (std::vector<std::string>{
                "main.py can't be a mechanic: the engine already calls its hooks.",
                "An entry of \"mechanics\" is not an object."}));
  const klu::mechanics::HookDispatcher& hooks = b.project->runtime->hooks();
  ASSERT_EQ(hooks.mechanics.size(), 1u);
  EXPECT_EQ(hooks.mechanics[0].module, "jump");
  // The build hands the list over but doesn't look up the hooks, which is left to rewire.
  EXPECT_FALSE(hooks.wired);
}

TEST(ProjectBuild, AFailureBecomesASyntaxErrorRecordWithItsLocation) {
  CompileFailure f;
  f.file = "enemy.py";
  f.line = 3;
  f.column = 7;
  f.message = "expected an expression";
  f.source_line = "c = 3 +";
  ScriptError e;
  // Fills the record with non-zero bytes, so the zeros and empty strings checked later must have
  // been written by the call, the unused second frame included.
  std::memset(&e, 0x5a, sizeof e);
  f.fill_script_error(&e);
  EXPECT_STREQ(e.kind_name, "SyntaxError");
  EXPECT_STREQ(e.message, "expected an expression");
  EXPECT_EQ(e.frame_count, 1);
  EXPECT_STREQ(e.frames[0].module, "enemy.py");
  EXPECT_STREQ(e.frames[0].function, "<module>");
  EXPECT_EQ(e.frames[0].line, 3);
  EXPECT_EQ(e.frames[1].line, 0);
  EXPECT_EQ(e.location_present, 1);
  EXPECT_STREQ(e.location_file, "enemy.py");
  EXPECT_EQ(e.location_line, 3);
  EXPECT_EQ(e.location_column, 7);
  EXPECT_STREQ(e.source_line, "c = 3 +");
  // A null record is accepted; reaching the end of the test is the whole check.
  f.fill_script_error(nullptr);
}

TEST(ProjectBuild, AFailureWithoutALineHasNoFrameAndNoLocation) {
  const Build b = build({});
  ScriptError e;
  std::memset(&e, 0x5a, sizeof e);
  b.failure.fill_script_error(&e);
  EXPECT_STREQ(e.kind_name, "SyntaxError");
  EXPECT_STREQ(e.message, "the project has no script modules");
  EXPECT_EQ(e.frame_count, 0);
  EXPECT_EQ(e.location_present, 0);
  EXPECT_STREQ(e.location_file, "");
  EXPECT_STREQ(e.source_line, "");
}

TEST(ProjectBuild, LongTextsAreCutTo255BytesInTheRecord) {
  CompileFailure f;
  f.file = std::string(300, 'f');
  f.line = 1;
  f.message = std::string(300, 'm');
  // 256 is the shortest length that gets cut: 255 bytes are kept, followed by the terminator.
  f.source_line = std::string(256, 's');
  ScriptError e;
  f.fill_script_error(&e);
  EXPECT_EQ(std::strlen(e.message), 255u);
  EXPECT_EQ(std::strlen(e.frames[0].module), 255u);
  EXPECT_EQ(std::strlen(e.location_file), 255u);
  EXPECT_EQ(std::strlen(e.source_line), 255u);
  // The first 255 bytes are kept, with no mark to show the cut.
  EXPECT_EQ(std::string(e.message), std::string(255, 'm'));
}

TEST(ProjectBuild, AnErrorOnLineZeroHasNoSourceLine) {
  // A module index past the modules names no file.
  const Build b = build({{"main", "x = (\n"}});
  ASSERT_EQ(b.project, nullptr);
  // A copy of a real failure in which just the line is changed, so the missing frame and location
  // come from the zero line and not from an empty file name.
  CompileFailure f = b.failure;
  f.line = 0;
  ScriptError e;
  f.fill_script_error(&e);
  EXPECT_EQ(e.frame_count, 0);
  EXPECT_EQ(e.location_present, 0);
}

}  // namespace
}  // namespace kelto_script
