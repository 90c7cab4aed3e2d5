// Every MCP tool of the project, settings, mechanics, storage, file and
// journal families through the JSON-RPC entry, each with a table of valid,
// missing, wrong-typed and hostile arguments; python3 checks every answer
// against the tool's input schema and its answer's shape.
#include <gtest/gtest.h>

#include <string>

#include "project/assets/asset_registry.h"
#include "project/packs/pack_registry.h"
#include "tests/ui/mcp/mcp_fixture.h"

namespace mcp_test {
namespace {

// validInput and refused are independent. The first says whether the arguments meet the tool's
// published schema, the second whether the tool turns them down. Many cases break the schema and
// are still answered, because the tool ignores the odd member.
struct Case {
  const char* tool;
  std::string arguments;
  bool validInput;
  bool refused;
  std::string expect;  // a piece of the structured result
};

// Runs the table on a fresh sample project each case; the files named in
// `untouched` must keep their bytes whenever a case is refused.
void runTable(const std::vector<Case>& cases, void (*prepare)(McpHarness&) = nullptr) {
  // The exchanges of all the cases are gathered here so that Python is started once for the table
  // and not once for each case.
  std::vector<Exchange> all;
  std::string listing;
  // A fresh harness for each case keeps one case's writes, journal and remembered versions out of
  // the next, so rows can be added or moved freely.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
    McpHarness h;
    putSampleProject(h);
    // Runs after the sample files are in place, so it can add to them or replace them. What it
    // writes is already part of the revision noted below.
    if (prepare) prepare(h);
    // A package project's server (one with a save callback) notes in each write's answer that only save
    // writes the file; the tables are of a folder project's, but for the save tool itself.
    h.server->save = [](std::string*) { return true; };
    // Taken once, while the callback is set, so that the listing holds the save tool's schema too;
    // the Python check needs it for the Save table.
    if (listing.empty()) listing = h.send(R"({"jsonrpc":"2.0","id":0,"method":"tools/list"})");
    if (std::string(c.tool) != "save") h.server->save = nullptr;
    // Noted after the setup and just before the call, so any difference afterwards comes from the
    // tool itself.
    const uint32_t revision = h.session.revision();
    const ToolAnswer a = h.call(c.tool, c.arguments, c.validInput);
    EXPECT_EQ(a.isError, c.refused) << a.line;
    // expect is a piece to be found, not the whole result, so a row pins down only the part it is
    // about.
    EXPECT_NE(a.result.find(c.expect), std::string::npos) << a.result;
    // A refusal must leave nothing behind: no new revision of the session and no step in the
    // journal. Rows with refused set to true check this without saying so.
    if (c.refused) {
      EXPECT_EQ(h.session.revision(), revision) << "a refusal changed the project";
      EXPECT_TRUE(h.server->journal.empty());
    }
    all.insert(all.end(), h.exchanges.begin(), h.exchanges.end());
  }
  // An empty string means that the whole table passed; otherwise the script's own message becomes
  // the failure text.
  EXPECT_EQ(checkWithPython(all, listing), "");
}

// 125 letters and ".py" make 128 characters, the longest file name accepted. The WriteFile table
// puts one more letter in front to get a name of 129, which is refused.
const std::string kLongName = std::string(125, 'a') + ".py";

// read_project takes no arguments, so unknown members break the schema but change nothing. Even a
// file member with a path leading out of the project is ignored, and the usual listing comes back.
TEST(McpTools, ReadProject) {
  // The first row runs from the start of the result through the first effect, so it fixes the
  // order of the members. sceneSize, projectID and the first entry sit beside the settings object,
  // which repeats the scene size and the entry under its own names.
  runTable({
      {"read_project", "", true, false,
       R"({"name":"sample.kelto","sceneSize":{"width":320,"height":180},"projectID":"P-1","entry":"main.py","settings":{"title":"Sample","creator":"","scene_size":[320,180],"palette":"pico8","entry":"main.py","render":true,"effects":{"bloom":{"on":false,"amount":0.5})"},
      {"read_project", "{}", true, false, R"("mechanics":["bounce"])"},
      {"read_project", R"({"extra":[1,2,{"x":null}]})", false, false, R"({"file":"hero.png","kind":"sprite","bytes":16,)"},
      {"read_project", R"({"file":"../../etc/passwd"})", false, false, R"("file":"storage.json","kind":"other")"},
  });
  // A settings file that is no JSON still gives the name, defaults, files and mechanics.
  McpHarness h;
  // Put in place of a valid settings file: the name is followed at once by settings here, without
  // the sceneSize and projectID that the sample project shows, and the title and creator are
  // empty.
  h.put("settings.keltoproj", "{not json");
  h.put("main.py", "");
  const ToolAnswer a = h.call("read_project", "");
  EXPECT_EQ(a.result.rfind(R"({"name":"sample.kelto","settings":{"title":"","creator":"","scene_size":[320,180])", 0), 0u)
      << a.result;
  // A script with no bytes is still listed, with a version like any other file.
  EXPECT_NE(a.result.find(R"({"file":"main.py","kind":"script","bytes":0,"version":"e3b0c44298fc1c14"})"),
            std::string::npos);
  EXPECT_EQ(a.result.find("levels/"), std::string::npos);
}

// Covers three things: how text is numbered and cut by lines, which names count as files, and what
// is remembered after a read.
TEST(McpTools, ReadFile) {
  // Line numbers are set in a field of five, followed by "| ". "3-4" takes both ends, "6" runs
  // from there to the end, and a value that can't be read, such as "x" or the number 7, gives the
  // file from its first line. The newline at the end of a file shows as one more empty line:
  // notes.md has two lines of text and gets a third number. levels/boss.py is in the sample
  // project and still refused, because it lies in a folder.
  runTable({
      {"read_file", R"({"file":"notes.md"})", true, false,
       R"("kind":"page","version":")"},
      {"read_file", R"({"file":"notes.md"})", true, false, R"("text":"    1| line one\n    2| line two\n    3| \n")"},
      {"read_file", R"({"file":"main.py","lines":"3-4"})", true, false, R"("text":"    3| def start():\n    4|     pass\n","check":[])"},
      {"read_file", R"({"file":"main.py","lines":"6"})", true, false, R"("text":"    6| def update():\n    7|     pass\n    8| \n")"},
      {"read_file", R"({"file":"main.py","lines":"x"})", true, false, R"("text":"    1| SPEED = 2\n)"},
      {"read_file", R"({"file":"hero.png"})", true, false, R"("kind":"sprite","version":")"},
      {"read_file", "", false, true, R"({"refused":"no such file: ","fix":"read_project lists them"})"},
      {"read_file", R"({"file":5})", false, true, R"({"refused":"no such file: ")"},
      {"read_file", R"({"file":"missing.py"})", true, true, "no such file: missing.py"},
      {"read_file", R"({"file":"levels/boss.py"})", true, true, "no such file: levels/boss.py"},
      {"read_file", R"({"file":"../main.py"})", true, true, "no such file: ../main.py"},
      {"read_file", R"({"file":"/etc/passwd"})", true, true, "no such file: /etc/passwd"},
      {"read_file", R"({"file":".hidden"})", true, true, "no such file: .hidden"},
      {"read_file", R"({"file":"main.py\\x"})", true, true, R"(no such file: main.py\\x)"},
      // A NUL in a name is part of the name: no file has it.
      {"read_file", R"({"file":"main\u0000.py"})", true, true, R"({"refused":"no such file: main\u0000.py")"},
      {"read_file", R"({"file":"main.py\u0000"})", true, true, R"({"refused":"no such file: main.py\u0000")"},
      {"read_file", R"({"file":"main.py","lines":7})", false, false, R"("    1| SPEED = 2)"},
  });
  McpHarness h;
  putSampleProject(h);
  const ToolAnswer png = h.call("read_file", R"({"file":"hero.png"})");
  // A picture comes back without any text, just with its kind, version and size in bytes. The
  // version must equal the one worked out from the bytes the harness put in.
  EXPECT_EQ(png.result, R"({"file":"hero.png","kind":"sprite","version":")" + h.version("hero.png") + R"(","bytes":16})");
  // Reading remembers the version, and this holds for a picture as well as for text.
  EXPECT_EQ(h.server->versions.count(h.version("hero.png")), 1u);
}

// The extra script bad.py has one error, so the error count tells which files a call looked at: 1
// when it was among them, 0 when it was not.
TEST(McpTools, Check) {
  // No list means the project's scripts, while an empty list means nothing to check. A plain
  // string in place of the list is taken as no list, hence the one error; a number inside the list
  // is skipped. One name that is no script refuses the whole call, even beside a good one. Columns
  // count from 1: four spaces and "return " fill 11, so nowhere starts at 12.
  runTable({
      {"check", "{}", true, false, R"({"errors":1,"warnings":0,"diagnostics":[{"file":"bad.py","line":2,"column":12,)"},
      {"check", R"({"files":["main.py","enemy.py"]})", true, false, R"({"errors":0,"warnings":0,"diagnostics":[]})"},
      {"check", R"({"files":[]})", true, false, R"({"errors":0,"warnings":0,"diagnostics":[]})"},
      {"check", R"({"files":["main.py",7]})", false, false, R"("errors":0)"},
      {"check", R"({"files":"main.py"})", false, false, R"("errors":1)"},
      {"check", R"({"files":["bad.py"]})", true, false, R"({"errors":1,"warnings":0,"diagnostics":[{"file":"bad.py","line":2,)"},
      {"check", R"({"files":["bad.py","notes.md"]})", true, true, R"({"refused":"not a script of the project: notes.md")"},
      {"check", R"({"files":["levels/boss.py"]})", true, true, "not a script of the project: levels/boss.py"},
      {"check", R"({"files":["../x.py"]})", true, true, "not a script of the project: ../x.py"},
  },
           [](McpHarness& h) { h.put("bad.py", "def f():\n    return nowhere\n"); });
}

// A module is named without .py. The prepared bad.py can't be parsed, so it shows the refusal for
// a module that exists but has no interface to give.
TEST(McpTools, Interface) {
  // "main.py" and "main" sit side by side on purpose: the first is refused as no module and the
  // second answered. A missing name or one of the wrong type reads as empty, so the message ends
  // after its colon. A path into a folder names no module either.
  runTable({
      {"interface", R"({"module":"bounce"})", true, false, R"("doc": "Bounces.")"},
      {"interface", R"({"module":"main.py"})", true, true,
       R"({"refused":"no such module: main.py","fix":"a script's name without .py, as read_project lists it"})"},
      {"interface", "", false, true, R"("refused":"no such module: ")"},
      {"interface", R"({"module":["main"]})", false, true, "no such module: "},
      {"interface", R"({"module":"levels/boss"})", true, true, "no such module: levels/boss"},
      {"interface", R"({"module":"main"})", true, false, "\"functions\""},
      {"interface", R"({"module":"bad"})", true, true, R"({"refused":"the module doesn't parse","fix":"check it first"})"},
  },
           [](McpHarness& h) { h.put("bad.py", "def f(:\n"); });
}

// Three gates stand before a write: the name must be one a project file can have, the text must be
// given as a string, and a script must parse. Writing over an existing file also needs the version
// from a read. Each refusal leaves the project as it was, which runTable checks.
TEST(McpTools, WriteFile) {
  // Errors and warnings differ: broken.py doesn't parse and is refused, while look.py is written
  // with its warning. That warning is at column 12, the opening quote, since s = Sprite( fills 11.
  // A new file needs no version; main.py is refused without one and with one that doesn't match.
  // Main.py and MAIN.PY clash with main.py although the case differs. A control character is
  // refused in a name but kept in a text. The long name of 128 characters passes, 129 does not.
  runTable({
      {"write_file", R"({"file":"fresh.py","text":"def go():\n    return 2\n"})", true, false,
       R"("changed":true,"created":true,"merged":false,"check":[]})"},
      {"write_file", R"({"file":"todo.txt","text":"a\u00e9\n"})", true, false, R"("created":true)"},
      // A misspelt picture name is written, with the warning the code editor shows for it.
      {"write_file", R"({"file":"look.py","text":"s = Sprite(\"heor\")\n"})", true, false,
       R"("line":1,"column":12,"severity":"warning","code":-511)"},
      {"write_file", R"({"file":"main.py","text":"x = 1\n"})", true, true,
       R"({"refused":"writing over a file needs the version a read gave you","fix":"read_file first"})"},
      {"write_file", R"({"file":"main.py","text":"x = 1\n","version":"0000000000000000"})", true, true,
       R"({"refused":"the file changed since you read it (its version is )"},
      {"write_file", R"({"file":"fresh.py"})", false, true, R"({"refused":"text: the file's whole new content"})"},
      {"write_file", R"({"file":"fresh.py","text":3})", false, true, "text: the file's whole new content"},
      {"write_file", R"({"text":"x"})", false, true,
       R"J({"refused":"not a name a project file can have: ","fix":"a name like enemy.py, at the top of the project (no folders)"})J"},
      {"write_file", R"({"file":"../evil.py","text":"x = 1\n"})", true, true, "not a name a project file can have: ../evil.py"},
      {"write_file", R"({"file":"/tmp/evil.py","text":"x = 1\n"})", true, true, "not a name a project file can have: /tmp/evil.py"},
      {"write_file", R"({"file":"levels/boss.py","text":"x = 1\n"})", true, true, "not a name a project file can have"},
      {"write_file", R"({"file":"a\\b.py","text":"x = 1\n"})", true, true, "not a name a project file can have"},
      {"write_file", R"({"file":"a\u0001.py","text":"x = 1\n"})", true, true, "not a name a project file can have"},
      // Each refusal says which of the naming rule's parts the name breaks.
      {"write_file", R"({"file":"CON.py","text":"x = 1\n"})", true, true,
       "not a name a project file can have: CON.py (CON names a device on some systems)"},
      {"write_file", R"({"file":"con.py","text":"x = 1\n"})", true, true,
       "not a name a project file can have: con.py (con names a device on some systems)"},
      {"write_file", R"({"file":"Main.py","text":"x = 1\n"})", true, true,
       "not a name a project file can have: Main.py (the project has main.py, and two names that differ only in "
       "case are one file on some systems)"},
      {"write_file", R"({"file":"MAIN.PY","text":"x = 1\n"})", true, true, "(the project has main.py, and"},
      {"write_file", R"({"file":"a\u0000b","text":"x"})", true, true,
       R"(not a name a project file can have: a\u0000b (it holds a control character))"},
      {"write_file", R"({"file":"main.py\u0000","text":"x"})", true, true, "(it holds a control character)"},
      {"write_file", R"({"file":"a<b.txt","text":"x"})", true, true, "(some systems can't hold a name with"},
      {"write_file", R"({"file":"end.","text":"x"})", true, true, "(some systems drop a space or a full stop"},
      // A NUL inside a text is kept: a text file may hold one.
      {"write_file", R"({"file":"zero.txt","text":"a\u0000b"})", true, false, R"("created":true)"},
      {"write_file", R"({"file":".hidden.py","text":"x = 1\n"})", true, true, "not a name a project file can have"},
      {"write_file", R"({"file":"end.","text":"x"})", true, true, "not a name a project file can have"},
      {"write_file", R"({"file":"end ","text":"x"})", true, true, "not a name a project file can have"},
      {"write_file", R"({"file":"a:b","text":"x"})", true, true, "not a name a project file can have"},
      {"write_file", R"({"file":")" + kLongName + R"(","text":"x = 1\n"})", true, false, R"("created":true)"},
      {"write_file", R"({"file":"a)" + kLongName + R"(","text":"x = 1\n"})", true, true, "not a name a project file can have"},
      {"write_file", R"({"file":"broken.py","text":"def f(:\n"})", true, true,
       R"({"refused":"the script doesn't check: nothing changed","check":[{"file":"broken.py","line":1,)"},
  });
}

// An edit swaps a piece of text that must occur exactly once. The edits of one call stand or fall
// together: if the second can't be applied, the first is not kept either.
TEST(McpTools, EditFile) {
  // Builds arguments for notes.md around a list of edits. VERSION is a placeholder, filled in
  // below once the file's version is known.
  auto v = [](const char* edits) {
    return std::string(R"({"file":"notes.md","version":"VERSION","edits":)") + edits + "}";
  };
  // Edits apply one after the other to the running text: "one" becomes "1", and the second edit
  // finds that "1" only because the first has run. They are numbered from 1 in refusals. An edits
  // member that is no list gets a different refusal from a list with a bad item in it. Leaving the
  // version out breaks the schema but is accepted, and a script edited into something that doesn't
  // parse is refused as in write_file.
  std::vector<Case> cases = {
      {"edit_file", v(R"([{"old":"one","new":"1"},{"old":"1","new":"uno"}])"), true, false,
       R"("changed":true,"created":false,"merged":false,"check":[])"},
      {"edit_file", v(R"([{"old":"line","new":"x"}])"), true, true,
       R"({"refused":"edit 1: old is there more than once","fix":"give a few more lines around it, so it is unique"})"},
      {"edit_file", v(R"([{"old":"one","new":"1"},{"old":"zzz","new":"x"}])"), true, true,
       R"({"refused":"edit 2: old is not in the file","fix":"read_file again: copy old exactly, spaces and all"})"},
      {"edit_file", v(R"([{"old":"","new":"x"}])"), true, true, R"({"refused":"each edit: {old, new}, old not empty"})"},
      {"edit_file", v(R"([{"old":"one"}])"), false, true, "each edit: {old, new}, old not empty"},
      {"edit_file", v(R"([{"old":1,"new":"x"}])"), false, true, "each edit: {old, new}, old not empty"},
      {"edit_file", v(R"(["one"])"), false, true, "each edit: {old, new}, old not empty"},
      {"edit_file", v("[]"), true, true, R"({"refused":"edits: a list of {old, new}"})"},
      {"edit_file", v(R"({"old":"one","new":"1"})"), false, true, "edits: a list of {old, new}"},
      {"edit_file", R"({"file":"notes.md","edits":[{"old":"one","new":"1"}]})", false, false, R"("changed":true)"},
      {"edit_file", R"({"file":"gone.md","version":"x","edits":[{"old":"a","new":"b"}]})", true, true,
       R"({"refused":"no such file: gone.md","fix":"write_file makes one"})"},
      {"edit_file", R"({"file":"../notes.md","version":"x","edits":[{"old":"a","new":"b"}]})", true, true,
       "not a name a project file can have: ../notes.md"},
      {"edit_file", R"({"file":"main.py","edits":[{"old":"SPEED = 2","new":"SPEED = (2"}]})", false, true,
       R"({"refused":"the script doesn't check: nothing changed","check":[)"},
  };
  // A separate project just to learn the version. It is worked out from the content alone, so it
  // also fits the fresh sample project that each case gets.
  McpHarness probe;
  putSampleProject(probe);
  const std::string version = probe.version("notes.md");
  for (Case& c : cases) {
    // The placeholder is seven letters long. Rows that spell out their own arguments don't have it
    // and are left alone.
    const size_t at = c.arguments.find("VERSION");
    if (at != std::string::npos) c.arguments.replace(at, 7, version);
  }
  runTable(cases);
  // "aa" in "aaa" overlaps itself: that is twice.
  McpHarness h;
  // "aa" is found at offset 0 and again at offset 1. A search that jumped past the first match
  // would miss the second and call the text unique.
  h.put("a.txt", "aaa");
  const ToolAnswer a = h.call("edit_file", R"({"file":"a.txt","edits":[{"old":"aa","new":"b"}]})", false);
  EXPECT_NE(a.result.find("edit 1: old is there more than once"), std::string::npos) << a.result;
}

// The kind decides the extension and the extra files, and the name is given without one. Names are
// refused with the advice to choose another, whatever is wrong with them.
TEST(McpTools, CreateFile) {
  // A sprite brings a .meta.json side file with it. Spaces around a name are trimmed and a .py
  // already there is not doubled, so "  walker.py " makes walker.py. Sprite sides run from 1 to
  // 1024: 0 and 1025 are refused, 1024.9 is accepted. The tilemap row shows that far-off rows and
  // columns don't stop the file from being made. A page ignores a width altogether. MAIN is
  // refused beside the sample's main.py, because case doesn't tell names apart.
  runTable({
      {"create_file", R"({"kind":"sprite","name":"coin","width":16,"height":16})", true, false,
       R"({"file":"coin.png","files":["coin.png","coin.meta.json"],"version":")"},
      {"create_file", R"({"kind":"script","name":"  walker.py "})", true, false, R"({"file":"walker.py","files":["walker.py"])"},
      {"create_file", R"({"kind":"tilemap","name":"level","rows":1000000,"columns":-5,"cell":3})", true, false,
       R"("file":"level.tilemap")"},
      {"create_file", R"({"kind":"page","name":"help","width":"big"})", false, false, R"("file":"help.md")"},
      {"create_file", R"({"kind":"sprite","name":"coin","width":0})", true, true, R"({"refused":"width and height: 1 to 1024"})"},
      {"create_file", R"({"kind":"sprite","name":"coin","height":1025})", true, true, "width and height: 1 to 1024"},
      {"create_file", R"({"kind":"sprite","name":"coin","width":1024.9})", false, false, R"("file":"coin.png")"},
      {"create_file", R"({"kind":"image","name":"coin"})", false, true,
       R"({"refused":"kind: script, page, sprite, tilemap, sound_bank or font"})"},
      {"create_file", R"({"name":"coin"})", false, true, "kind: script, page, sprite, tilemap, sound_bank or font"},
      {"create_file", R"({"kind":"script","name":"MAIN"})", true, true, R"(","fix":"another name"})"},
      {"create_file", R"({"kind":"script","name":"../up"})", true, true, R"("fix":"another name")"},
      {"create_file", R"({"kind":"script","name":".dot"})", true, true, R"("fix":"another name")"},
      {"create_file", R"({"kind":"script"})", false, true, R"("fix":"another name")"},
      {"create_file", R"({"kind":"script","name":"a\\b"})", true, true, R"("fix":"another name")"},
  });
}

// One tool sets many keys, so its schema leaves the value open. That is why rows such as a title
// of 5 count as valid input and are still refused.
TEST(McpTools, SetProjectSetting) {
  // A value of the wrong kind for its key gets the general refusal that lists the keys; one of the
  // right kind but out of range gets a refusal of its own. So [320] gets the first and [1921,180]
  // the second. Fractions of a scene size are dropped: 319.9 becomes 319. Setting what is already
  // there succeeds with changed false and no was. An entry must be a script the project has, and
  // an effect needs on or amount, with amount between 0 and 1.
  runTable({
      {"set_project_setting", R"({"key":"scene_size","value":[320,180]})", true, false,
       R"({"key":"scene_size","changed":false,"value":[320,180]})"},
      {"set_project_setting", R"({"key":"scene_size","value":[319.9,180]})", true, false,
       R"({"key":"scene_size","changed":true,"was":[320,180],"value":[319,180]})"},
      {"set_project_setting", R"({"key":"scene_size","value":[1921,180]})", true, true,
       R"({"refused":"scene_size: from [16, 16] to [1920, 1080]"})"},
      {"set_project_setting", R"({"key":"scene_size","value":[15,15]})", true, true, "scene_size: from [16, 16]"},
      {"set_project_setting", R"({"key":"scene_size","value":["a","b"]})", true, true, "scene_size: from [16, 16]"},
      {"set_project_setting", R"({"key":"scene_size","value":[320]})", true, true, "key: title, creator"},
      {"set_project_setting", R"({"key":"title","value":"Space \"Game\""})", true, false,
       R"({"key":"title","changed":true,"was":"Sample","value":"Space \"Game\""})"},
      {"set_project_setting", R"({"key":"title"})", false, true,
       R"({"refused":"key: title, creator, scene_size, palette, entry, render, or an effect (bloom, scanlines, curvature, vignette, aberration), with its value"})"},
      {"set_project_setting", R"({"key":"title","value":5})", true, true, "key: title, creator"},
      {"set_project_setting", R"({"key":"nope","value":5})", true, true, "key: title, creator"},
      {"set_project_setting", R"({"value":5})", false, true, "key: title, creator"},
      {"set_project_setting", R"({"key":"entry","value":"enemy.py"})", true, false, R"("was":"main.py","value":"enemy.py")"},
      {"set_project_setting", R"({"key":"entry","value":"gone.py"})", true, true,
       R"J({"refused":"entry: a script of the project (\"main.py\")"})J"},
      {"set_project_setting", R"({"key":"entry","value":"notes.md"})", true, true, "entry: a script of the project"},
      {"set_project_setting", R"({"key":"entry","value":"../main.py"})", true, true, "entry: a script of the project"},
      {"set_project_setting", R"({"key":"render","value":false})", true, false, R"("was":true,"value":false)"},
      {"set_project_setting", R"({"key":"render","value":"off"})", true, true, "key: title, creator"},
      {"set_project_setting", R"({"key":"bloom","value":{"on":true,"amount":0.4}})", true, false,
       R"({"key":"bloom","changed":true,"was":{"on":false,"amount":0.5},"value":{"on":true,"amount":0.4}})"},
      {"set_project_setting", R"({"key":"vignette","value":{"amount":1.5}})", true, true, R"({"refused":"amount: 0 to 1"})"},
      {"set_project_setting", R"({"key":"vignette","value":{}})", true, true,
       R"({"refused":"an effect takes {\"on\": true or false, \"amount\": 0 to 1}"})"},
      {"set_project_setting", R"({"key":"vignette","value":true})", true, true, "key: title, creator"},
  });
  // Two changes of one effect are one journal step.
  McpHarness h;
  putSampleProject(h);
  h.call("set_project_setting", R"({"key":"bloom","value":{"on":true,"amount":0.4}})");
  // The next line reads the first step, so the test must stop here if there is none.
  ASSERT_EQ(h.server->journal.size(), 1u);
  // The two changes are the effect's on and its amount.
  EXPECT_EQ(h.server->journal[0].changes.size(), 2u);
  // One undo group means that a single undo takes back both values. The files put in by the setup
  // add no group of their own.
  EXPECT_EQ(h.session.assets()->undoGroupCount(), 1u);
}

// Storage entries carry a type letter and a value; the tool gives back plain values under their
// names.
TEST(McpTools, ReadStorage) {
  // The result shows three of the four sample entries: "odd" has the type "x" and no value, so it
  // is left out without an error. A key argument is not a filter; it breaks the schema and is
  // ignored.
  runTable({
      {"read_storage", "{}", true, false, R"({"storage":{"best":3,"who":"a","on":true}})"},
      {"read_storage", R"({"key":"best"})", false, false, R"("best":3)"},
  });
  McpHarness h;
  // Valid JSON but a list, not an object of entries: the answer is an empty storage and no
  // refusal.
  h.put("storage.json", "[1,2]");
  EXPECT_EQ(h.call("read_storage", "").result, R"({"storage":{}})");
}

// Sets the value on a tune() line of a mechanic's script. The id must be one the project's
// settings list as a mechanic, and the name must be a tune() setting in that script.
TEST(McpTools, SetMechanicSetting) {
  // Values come back as Python source: 12.0 is written as 12 and true as True. HEIGHT already is
  // 4, so setting 4 reports no change. 99 lies outside tune(1, 20) and is refused with the check's
  // findings, while the string "7" is refused for its kind. main is a script of the project with a
  // SPEED in it, but no mechanic. A name of the wrong type reads as empty, hence the two spaces in
  // that message.
  runTable({
      {"set_mechanic_setting", R"({"id":"bounce","name":"HEIGHT","value":12.0})", true, false,
       R"({"id":"bounce","name":"HEIGHT","value":"12","changed":true})"},
      {"set_mechanic_setting", R"({"id":"bounce","name":"HEIGHT","value":4})", true, false,
       R"({"id":"bounce","name":"HEIGHT","changed":false})"},
      {"set_mechanic_setting", R"({"id":"bounce","name":"FLOATY","value":true})", true, false, R"("value":"True","changed":true)"},
      {"set_mechanic_setting", R"({"id":"bounce","name":"HEIGHT","value":99})", true, true,
       R"({"refused":"that value is outside the setting's tune() limits, or not its kind","check":[)"},
      {"set_mechanic_setting", R"({"id":"bounce","name":"HEIGHT","value":"7"})", true, true,
       R"({"refused":"value: a number, or true/false for a switch"})"},
      {"set_mechanic_setting", R"({"id":"bounce","name":"HEIGHT"})", false, true, "value: a number, or true/false"},
      {"set_mechanic_setting", R"({"id":"bounce","name":"DEPTH","value":1})", true, true,
       R"({"refused":"no tune() setting named DEPTH in bounce.py","fix":"interface {\"module\":\"bounce\"} lists its settings"})"},
      {"set_mechanic_setting", R"({"id":"bounce","name":3,"value":1})", false, true, "no tune() setting named  in bounce.py"},
      {"set_mechanic_setting", R"({"id":"main","name":"SPEED","value":1})", true, true,
       R"({"refused":"not a mechanic of the project: main","fix":"read_project lists its mechanics"})"},
      {"set_mechanic_setting", R"({"id":"../bounce","name":"HEIGHT","value":1})", true, true, "not a mechanic of the project"},
      {"set_mechanic_setting", R"({"name":"HEIGHT","value":1})", false, true, "not a mechanic of the project: "},
  });
  McpHarness h;
  putSampleProject(h);
  h.call("set_mechanic_setting", R"({"id":"bounce","name":"HEIGHT","value":12})");
  // Only the 4 after the equals sign becomes 12; the limits, the comment behind it and the other
  // lines keep their bytes.
  EXPECT_EQ(h.text("bounce.py"), "\"\"\"Bounces.\"\"\"\nHEIGHT: tune(1, 20) = 12  # how high\nFLOATY: tune() = False\n");
  // This line declares a setting without giving it a value, so there is nothing after an equals
  // sign to replace.
  h.put("bounce.py", "GAP: tune(1, 9)\n");
  EXPECT_NE(h.call("set_mechanic_setting", R"({"id":"bounce","name":"GAP","value":2})").result.find("that line has no value to set"),
            std::string::npos);
}

// Registers one mechanic, hop, for the tests below, with its script held in memory. The registry
// belongs to the whole process, so it is emptied first.
void registerBounce() {
  klu::packs::clear();
  klu::mechanics::Mechanic m;
  m.id = "hop";
  m.module = "hop";
  m.title = "Hop and JUMP";
  m.version = "1.0";
  m.description = "Lets the hero hop.";
  m.category = "movement";
  m.files = {"hop.py"};
  // The hooks and the wire text go into read_mechanic's answer as JSON objects, not as quoted
  // strings, so they must be valid JSON themselves.
  m.hooksJson = R"({"update":"early"})";
  m.wireJson = R"J({"start":["hop.ready()"]})J";
  m.example = "hop.ready()";
  klu::packs::PackFile file;
  file.name = "hop.py";
  const std::string source = "def ready():\n    pass\n";
  file.bytes.assign(source.begin(), source.end());
  // files lists the names and archiveFiles holds the bytes behind them. filesRead is set by hand
  // because nothing is read from an archive here.
  m.archiveFiles.push_back(file);
  m.filesRead = true;
  klu::packs::insertMechanic(std::move(m));
}

// Register before the table runs and clear after it: each case makes a new project, but they all
// look into the same registry.
TEST(McpTools, Mechanics) {
  registerBounce();
  // A query is looked for as one phrase, without regard to case, in the title and in the one-line
  // description: "jump" and "HERO HOP" match, "hop hero" does not because of its order. A query
  // that is no string is ignored and everything is listed. The row for read_mechanic gives the
  // complete result, so a new member there has to be added to it.
  runTable({
      {"list_mechanics", "{}", true, false, R"({"mechanics":[{"id":"hop","title":"Hop and JUMP","version":"1.0","line":"Lets the hero hop.","category":"movement","here":false}]})"},
      {"list_mechanics", R"({"query":"jump"})", true, false, R"("id":"hop")"},
      {"list_mechanics", R"({"query":"HERO HOP"})", true, false, R"("id":"hop")"},
      {"list_mechanics", R"({"query":"hop hero"})", true, false, R"({"mechanics":[]})"},
      {"list_mechanics", R"({"query":7})", false, false, R"("id":"hop")"},
      {"read_mechanic", R"({"id":"hop"})", true, false,
       R"J({"id":"hop","title":"Hop and JUMP","version":"1.0","line":"Lets the hero hop.","module":"hop","files":["hop.py"],"needs":[],"needs_packs":[],"needs_game":[],"hooks":{"update":"early"},"interface":{},"wire":{"start":["hop.ready()"]},"example":"hop.ready()","here":false})J"},
      {"read_mechanic", R"({"id":"nope"})", true, true, R"({"refused":"no mechanic nope","fix":"list_mechanics lists them"})"},
      {"read_mechanic", "", false, true, R"({"refused":"no mechanic ","fix":"list_mechanics lists them"})"},
      {"add_mechanic", R"({"id":"hop"})", true, false, R"J({"added":["hop"],"files":["hop.py"],"wire":{"start":["hop.ready()"]},"example":"hop.ready()"})J"},
      {"add_mechanic", R"({"id":["hop"]})", false, true, "no mechanic "},
  });
  McpHarness h;
  putSampleProject(h);
  h.call("add_mechanic", R"({"id":"hop"})");
  EXPECT_NE(h.text("hop.py"), "<absent>");
  // Adding the same mechanic twice is a refusal, where linking a pack twice is a success with
  // changed false. The journal keeps its one step from the first call.
  const ToolAnswer again = h.call("add_mechanic", R"({"id":"hop"})");
  EXPECT_TRUE(again.isError);
  EXPECT_EQ(h.server->journal.size(), 1u);
  klu::packs::clear();
}

// These are the cases for which runTable leaves the callback in place; without it the tool would
// not exist.
TEST(McpTools, Save) {
  runTable({{"save", "{}", true, false, R"({"saved":true})"}, {"save", R"({"x":1})", false, false, R"({"saved":true})"}});
  McpHarness h;
  // The callback reports failure by returning false and may leave a reason, which becomes the
  // refusal as it stands.
  h.server->save = [](std::string* error) {
    *error = "the disk is full";
    return false;
  };
  EXPECT_EQ(h.call("save", "").result, R"({"refused":"the disk is full"})");
  // With no reason given the tool supplies its own words, so a refusal is never empty.
  h.server->save = [](std::string*) { return false; };
  EXPECT_EQ(h.call("save", "").result, R"({"refused":"not saved"})");
}

// In a .kelto project (a server with a save callback) a write changes Kelto's copy only: the handshake and
// each write's answer say that the file changes when save is called; reads and refusals say nothing of it.
TEST(McpTools, APackageProjectSaysOnlySaveWritesTheFile) {
  // The closing brace is part of the text looked for, so the note must be the last member of a
  // result.
  const std::string note = R"("package":"Kelto's copy changed: the .kelto file itself changes only when you call save."})";
  McpHarness h;
  putSampleProject(h);
  // The callback alone makes this a package project in the server's eyes, so it is set before the
  // handshake.
  h.server->save = [](std::string*) { return true; };
  const std::string hello = h.send(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
  EXPECT_NE(hello.find("This project is a .kelto file: your changes go into Kelto's copy of it as you make them, and the "
                       "file itself changes only when you call save.\"}}"),
            std::string::npos)
      << hello;
  // The note has to follow right behind check, which the joined text makes sure of.
  const ToolAnswer wrote = h.call("write_file", R"({"file":"fresh.py","text":"x = 1\n"})");
  EXPECT_NE(wrote.result.find(R"("check":[],)" + note), std::string::npos) << wrote.result;
  EXPECT_NE(h.call("set_project_setting", R"({"key":"title","value":"Two"})").result.find(note), std::string::npos);
  EXPECT_EQ(h.call("read_file", R"({"file":"fresh.py"})").result.find("package"), std::string::npos);
  // fresh.py exists by now and no version is sent, so this write is refused; nothing changed and
  // no note is due.
  EXPECT_EQ(h.call("write_file", R"({"file":"fresh.py","text":"y"})").result.find("package"), std::string::npos);
  // The answers with the note must still meet the output schemas, so those have to allow the extra
  // member.
  EXPECT_EQ(checkWithPython(h.exchanges, h.send(R"({"jsonrpc":"2.0","id":0,"method":"tools/list"})")), "");
  // A folder project is written as edits land: nothing to note.
  McpHarness folder;
  // No callback is set on this one, so the handshake and the write must both stay silent about
  // saving.
  putSampleProject(folder);
  EXPECT_EQ(folder.send(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})").find(".kelto file"),
            std::string::npos);
  EXPECT_EQ(folder.call("write_file", R"({"file":"fresh.py","text":"x = 1\n"})").result.find("package"),
            std::string::npos);
}

// Each case starts with an empty journal, because files put in directly by the setup are not
// recorded as changes. There is therefore no change number that could be reverted.
TEST(McpTools, JournalTools) {
  // A since of the wrong type is ignored and the list given anyway. For revert_change, 0, a
  // negative number, a missing one and 1e300 get the same refusal; the last is far outside any
  // integer type, and C++ leaves the conversion of such a value undefined, so it must be ruled out
  // before it is used as an index.
  runTable({
      {"list_changes", "{}", true, false, R"({"changes":[],"ask_before_changing":false,"proposals":[]})"},
      {"list_changes", R"({"since":"3"})", false, false, R"({"changes":[])"},
      {"revert_change", R"({"change":0})", true, true, R"({"refused":"no such change","fix":"list_changes says which there are"})"},
      {"revert_change", R"({"change":-4})", true, true, "no such change"},
      {"revert_change", R"({"change":1e300})", true, true, "no such change"},
      {"revert_change", "", false, true, "no such change"},
  });
}

}  // namespace
}  // namespace mcp_test
