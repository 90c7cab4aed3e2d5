// The problems of one script as the editor and the MCP server show them:
// which diagnostics appear, their ranges in the text model, their severity
// and both messages, and what a sibling with a syntax error does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "script/checker/script_problems.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "tests/script/checker/checker_test_support.h"

namespace kelto_script {
namespace {

using klu::code::ScriptCheckContext;
using klu::code::ScriptProblem;
using klu::code::SiblingScript;
using klu::code::TextLines;
using testing::kPlayer;

// Runs scripts through collect_script_problems and compares each result, flattened to one line of
// text, with an expected string. The table cases go through problems_of, which checks the text as
// a module named main next to its siblings, and then through describe. The span cases skip the
// checker and hand script_problem a hand-made Diagnostic, so that only the step from byte offsets
// to positions is tested. Positions count lines and byte columns from zero, and the end is
// exclusive. The current language is shared by the whole process, so the test that switches it
// does so under a guard.
std::string position(klu::code::TextPos pos) {
  return std::to_string(pos.line) + ":" + std::to_string(pos.column);
}

// "code start-end E|W English message"
std::string describe(const ScriptProblem& p) {
  // Only the English message goes in, so the expected strings hold whatever language is current.
  // The translated message is compared in its own test.
  return std::to_string(p.code) + " " + position(p.start) + "-" + position(p.end) +
         (p.isError ? " E " : " W ") + p.englishMessage;
}

// Keeps the order of the problems, so comparing two lists also checks the order in which they are
// reported.
std::vector<std::string> describe(const std::vector<ScriptProblem>& problems) {
  std::vector<std::string> out;
  for (const ScriptProblem& p : problems) out.push_back(describe(p));
  return out;
}

// Line breaks are normalised here. A caller that needs byte offsets must count them in text() of
// the result and not in the argument, where CR LF would take two bytes.
TextLines lines_of(const std::string& text) {
  TextLines lines;
  lines.setText(text);
  return lines;
}

// The checked script is always called main. A sibling of that name therefore stands for the script
// itself, and the mechanic rules apply to it only when mechanics lists main.
std::vector<ScriptProblem> problems_of(const std::string& script, std::vector<SiblingScript> siblings,
                                       std::vector<std::string> mechanics = {}) {
  ScriptCheckContext context{"main", std::move(siblings), std::move(mechanics)};
  return collect_script_problems(context, lines_of(script));
}

const std::string kImports =
    "Imports are unnecessary in Kelto Script: every module in the project is already in scope.";
// This is kNotCheckedMessage filled in for a sibling called broken, so a case that expects it must
// give its faulty sibling that name.
const std::string kNotCheckedBroken =
    "This script wasn't checked: “broken” has a syntax error. Fix it to see this script's problems.";

// One row of the table: a script, the modules around it and the full describe strings expected, in
// report order. An empty expected list means that the script must have no problem at all.
struct Case {
  const char* what;
  std::string script;
  std::vector<SiblingScript> siblings;
  // Names of the modules that count as mechanics. The script and its siblings aren't mechanics
  // unless they are named here.
  std::vector<std::string> mechanics;
  std::vector<std::string> expected;
};

const std::vector<Case>& cases() {
  // Columns in the expected strings are bytes. In s = "é\q" the quote is at column 4 and é takes
  // columns 5 and 6, so the escape is 0:7-0:9. A CR before the line feed belongs to the line
  // break: the unclosed text "é on a CR LF line ends at column 7, right after é.
  static const std::vector<Case> all = {
      {"an empty text has no problem", "", {}, {}, {}},
      {"a clean script has no problem", "x = 1\ndef f():\n    player.move()\n", {{"player", kPlayer}}, {}, {}},
      {"tokenizer and parser errors come in position order and silence the checker",
       "x = \"abc\n$ = 1\nfoo()\n",
       {},
       {},
       {"1 0:4-0:8 E This text is missing its closing quote.", "4 1:0-1:1 E Invalid character."}},
      {"a refused header reports once, not again on the lines of its body",
       "def move()\n    pass\n",
       {},
       {},
       {"15 0:10-1:0 E A colon is missing at the end of this line."}},
      {"an undefined name is an error over the name", "x = 1\nfoo()\n", {},
       {}, {"25 1:0-1:3 E foo isn't defined here."}},
      {"a sibling's syntax error keeps the checker from running and says so",
       "foo()\n",
       {{"player", kPlayer}, {"broken", "def (\n"}, {"other", "x = (\n"}},
       {},
       {"0 0:0-0:1 E " + kNotCheckedBroken}},
      {"a sibling named like the script is ignored, its syntax error too",
       "foo()\n",
       {{"main", "def (\n"}},
       {},
       {"25 0:0-0:3 E foo isn't defined here."}},
      {"a sibling named like the script defines nothing for it",
       "foo()\n",
       {{"main", "def foo():\n    pass\n"}},
       {},
       {"25 0:0-0:3 E foo isn't defined here."}},
      {"a sibling's own checker findings are not the script's",
       "x = 1\n", {{"player", "bar()\nglobal y\n"}}, {}, {}},
      {"a sibling with only a warning still lets the checker run",
       "foo()\n", {{"player", "s = \"\\q\"\n"}}, {}, {"25 0:0-0:3 E foo isn't defined here."}},
      {"a script with only a warning is still checked",
       "s = \"\\q\"\nfoo()\n",
       {},
       {},
       {"3 0:5-0:7 W Unrecognised escape sequence.", "25 1:0-1:3 E foo isn't defined here."}},
      {"an honoured import gives no problem; other warnings show as warnings",
       "import player\nfrom player import move\nglobal x\nprobe = move\n",
       {{"player", kPlayer}},
       {},
       {"33 2:0-2:8 W 'global' has no effect at module level."}},
      {"imports the game does not honour stay visible",
       "import player\nfrom player import speed as s\nimport mymodule\nprobe = s\n",
       {{"player", kPlayer}},
       {},
       {"35 1:0-1:29 W " + kImports, "35 2:0-2:15 W " + kImports}},
      {"the mechanic rules apply to the listed mechanics",
       "print(1)\n", {}, {"main"},
       {"56 0:0-0:8 W A mechanic shouldn't print: its lines would fill the game's console. Use assert "
        "to report a mistake."}},
      {"a script that is not a listed mechanic may print", "print(1)\n", {}, {"player"}, {}},
      {"a diagnostic at the very end of the text takes the character before it",
       "def f(", {}, {},
       {"10 0:5-0:6 E This bracket is never closed."}},
      {"a diagnostic on an empty last line stays empty",
       "x = [\n", {}, {},
       {"10 0:4-0:5 E This bracket is never closed."}},
      {"columns count bytes past a multi-byte character",
       "s = \"é\\q\"\n", {}, {}, {"3 0:7-0:9 W Unrecognised escape sequence."}},
      {"a sibling with CR LF line ends parses and is checked",
       "def f():\n    player.go()\n    player.stop()\n",
       {{"player", "def go():\r\n    pass\r\n"}},
       {},
       {"36 2:4-2:15 E stop isn't in that module."}},
      {"CR LF line ends count as one line break",
       "x = 1\r\ny = \"é\r\nfoo()\r\n", {}, {},
       {"1 1:4-1:7 E This text is missing its closing quote."}},
  };
  return all;
}

TEST(ScriptProblems, CasesGiveTheirProblems) {
  for (const Case& c : cases()) {
    // The checks below don't stop the loop, so the trace is what tells which row failed.
    SCOPED_TRACE(c.what);
    // Comparing whole lists makes an extra, a missing or a misplaced problem fail as well as a
    // wrong text.
    EXPECT_EQ(describe(problems_of(c.script, c.siblings, c.mechanics)), c.expected);
  }
}

// The same script is checked twice and only the sibling differs. While the sibling is broken the
// undefined foo stays hidden behind the note with code 0; once it parses, the note goes and code
// 25 appears.
TEST(ScriptProblems, FixingTheSiblingBringsTheCheckerBack) {
  EXPECT_EQ(describe(problems_of("foo()\n", {{"broken", "def (\n"}})),
            std::vector<std::string>{"0 0:0-0:1 E " + kNotCheckedBroken});
  EXPECT_EQ(describe(problems_of("foo()\n", {{"broken", "def g():\n    pass\n"}})),
            std::vector<std::string>{"25 0:0-0:3 E foo isn't defined here."});
}

// The note about the sibling gives way only to a syntax error in the script itself, as in the last
// check, where code 9 stands alone. A mere warning doesn't replace it, and in an empty text it has
// the empty range 0:0-0:0.
TEST(ScriptProblems, AnUncheckedScriptNeverLooksClean) {
  // Even a script without a single character of its own is not passed.
  EXPECT_EQ(describe(problems_of("", {{"broken", ")\n"}})),
            std::vector<std::string>{"0 0:0-0:0 E " + kNotCheckedBroken});
  // Its own warnings come after the note at the same place.
  EXPECT_EQ(describe(problems_of("\"\\q\"\n", {{"broken", ")\n"}})),
            (std::vector<std::string>{"0 0:0-0:1 E " + kNotCheckedBroken,
                                      "3 0:1-0:3 W Unrecognised escape sequence."}));
  // The script's own syntax errors already keep it from passing.
  EXPECT_EQ(describe(problems_of(")\n", {{"broken", ")\n"}})),
            (std::vector<std::string>{"9 0:0-0:1 E This bracket closes nothing."}));
}

// One span as a diagnostic carries it and the range it must become, written as position prints it.
struct SpanCase {
  const char* what;
  const char* text;
  // Counts bytes of the joined text, not of the text field. In ab, cd, ef with CR LF ends, each
  // break is one byte, so offset 6 is the e at 2:0.
  std::uint32_t offset;
  // Zero asks for the one character at the offset, or the one before it at the end of the text.
  // The sum with the offset must not be formed in 32 bits: 1 + 0xFFFFFFFF would wrap to 0, while
  // the expected range runs to the end of the text.
  std::uint32_t length;
  const char* range;
};

// Spans as the front end reports them, over the LF-joined text of the lines.
const SpanCase kSpans[] = {
    {"a plain span", "abc def", 4, 3, "0:4-0:7"},
    {"a span over a line break", "abc\ndef", 2, 3, "0:2-1:1"},
    {"an empty span takes the character at it", "abc", 1, 0, "0:1-0:2"},
    {"an empty span at a line's end takes the line break", "ab\ncd", 2, 0, "0:2-1:0"},
    {"an empty span takes a whole two-byte character", "aéb", 1, 0, "0:1-0:3"},
    {"an empty span takes a whole four-byte character", "a\xF0\x9F\x98\x80" "b", 1, 0, "0:1-0:5"},
    {"an empty span takes one character of a combining pair", "e\xCC\x81", 0, 0, "0:0-0:1"},
    {"at the end of the text it takes the character before", "abc", 3, 0, "0:2-0:3"},
    {"before a two-byte character at the end", "aé", 3, 0, "0:1-0:3"},
    {"before a four-byte character at the end", "a\xF0\x9F\x98\x80", 5, 0, "0:1-0:5"},
    {"only the combining mark before the end", "e\xCC\x81", 3, 0, "0:1-0:3"},
    {"an empty text stays an empty range", "", 0, 0, "0:0-0:0"},
    {"an empty last line stays an empty range", "abc\n", 4, 0, "1:0-1:0"},
    {"an offset past the text is clamped to its end", "abc", 90, 4, "0:2-0:3"},
    {"a length past the text is clamped", "abc\ndef", 5, 900, "1:1-1:3"},
    {"an end inside a character moves to its start", "aé", 0, 2, "0:0-0:1"},
    {"an offset and length near the 32-bit limit do not wrap", "abc", 1, 0xFFFFFFFFu, "0:1-0:3"},
    {"CR LF counts as one byte of the joined text", "ab\r\ncd\r\nef", 6, 2, "2:0-2:2"},
    {"a lone CR breaks the line too", "ab\rcd", 3, 1, "1:0-1:1"},
};

// For example, offset 2 and length 3 in abc, def cover c, the line break and d, which gives
// 0:2-1:1.
TEST(ScriptProblems, SpansBecomeRangesOfTheText) {
  for (const SpanCase& c : kSpans) {
    SCOPED_TRACE(c.what);
    const TextLines lines = lines_of(c.text);
    // Offsets refer to this joined text. Passing the raw text instead would shift every range
    // after a CR LF.
    const std::string source = lines.text();
    Diagnostic d;
    // The code stays the same in all rows so that only the span varies. Its message has no name to
    // fill in, so one fixed text fits them all.
    d.code = diagnostic_code::unexpected_token;
    d.span.offset = c.offset;
    d.span.length = c.length;
    const ScriptProblem p = script_problem(d, source, lines);
    EXPECT_EQ(position(p.start) + "-" + position(p.end), c.range);
    EXPECT_TRUE(p.isError);
    EXPECT_EQ(p.code, 12);
    EXPECT_EQ(p.englishMessage, "Kelto didn't expect this here.");
    EXPECT_TRUE(p.suggestion.empty() && p.assetKind.empty() && p.assetName.empty());
  }
}

// With no text in the diagnostic, the name in the message is cut from the source by the span. As
// soon as text is set it wins over the source, as the second half shows.
TEST(ScriptProblems, AnUndefinedNameWithoutTextIsNamedAsWritten) {
  const TextLines lines = lines_of("x = 1\ny = spéed + 2\n");
  const std::string source = lines.text();
  Diagnostic d;
  d.code = diagnostic_code::name_not_defined;
  // The first line takes 6 bytes with its break and "y = " another 4, so the name starts at 10.
  // Its é is two bytes, which makes the length 6 and the end column 10.
  d.span.offset = 10;
  d.span.length = 6;
  const ScriptProblem p = script_problem(d, source, lines);
  EXPECT_EQ(describe(p), "25 1:4-1:10 E spéed isn't defined here.");
  d.text = "other";
  EXPECT_EQ(script_problem(d, source, lines).englishMessage, "other isn't defined here.");
}

// The language is process-wide; every test that changes it puts English back.
struct LanguageGuard {
  explicit LanguageGuard(unsigned index) { l10n_set_language(index); }
  // Runs on a failed ASSERT too, as that returns from the test, so later tests still find English.
  // It sets English and not the language before, so guards can't be nested.
  ~LanguageGuard() { l10n_set_language(0); }
};

// Puts the name into a template that holds {name}. The buffer has 512 bytes, so this is for short
// names.
std::string filled_name(const char* message_template, const char* name) {
  const L10nArg arg{"name", false, name, 0};
  char buffer[512];
  l10n_format(buffer, sizeof buffer, message_template, &arg, 1);
  return buffer;
}

// The expected translations are looked up by the hash of their English text and not written out,
// so a reworded translation doesn't break the test.
TEST(ScriptProblems, MessagesComeInTheCurrentLanguageAndInEnglish) {
  // Must be read before the guard is made, as the test expects the switch to change it.
  const int before = l10n_generation();
  const LanguageGuard french(1);
  // Without French in force, the checks below would compare English with English and prove
  // nothing.
  ASSERT_STREQ(l10n_language_code(), "fr");
  ASSERT_NE(l10n_generation(), before);

  const std::vector<ScriptProblem> checked = problems_of("foo()\nglobal x\n", {});
  ASSERT_EQ(checked.size(), 2u);
  const char* undefined = "{name} isn't defined here.";
  // The key is the hash of the template with {name} still in it; the name is filled in only after
  // the lookup.
  EXPECT_EQ(checked[0].message, filled_name(l10n_lookup(klu::fnv1a64(undefined), undefined), "foo"));
  EXPECT_EQ(checked[0].englishMessage, "foo isn't defined here.");
  const char* global = "'global' has no effect at module level.";
  EXPECT_EQ(checked[1].message, l10n_lookup(klu::fnv1a64(global), global));
  EXPECT_EQ(checked[1].englishMessage, global);

  const std::vector<ScriptProblem> unchecked = problems_of("foo()\n", {{"broken", "def (\n"}});
  ASSERT_EQ(unchecked.size(), 1u);
  EXPECT_EQ(unchecked[0].message,
            filled_name(l10n_lookup(klu::fnv1a64(kNotCheckedMessage), kNotCheckedMessage), "broken"));
  EXPECT_EQ(unchecked[0].englishMessage, kNotCheckedBroken);
}

// Ties the template to the sentence that the other tests expect, so the two have to be changed
// together.
TEST(ScriptProblems, TheNotCheckedWordingIsItsLookupKey) {
  EXPECT_EQ(filled_name(kNotCheckedMessage, "broken"), kNotCheckedBroken);
  // A text with the word broken written into it would pass the check above; this one demands a
  // real placeholder.
  EXPECT_NE(std::strstr(kNotCheckedMessage, "{name}"), nullptr);
}

// The name is far longer than a fixed buffer such as the one in filled_name, so a message cut to a
// size like that fails here.
TEST(ScriptProblems, ALongModuleNameIsNamedWhole) {
  const std::string name(2000, 'm');
  const std::vector<ScriptProblem> problems = problems_of("x = 1\n", {{name, "def (\n"}});
  ASSERT_EQ(problems.size(), 1u);
  // The closing quote has to follow the name directly, which a shortened name would not match.
  EXPECT_NE(problems[0].englishMessage.find("“" + name + "”"), std::string::npos);
  EXPECT_NE(problems[0].message.find(name), std::string::npos);
}

TEST(ScriptProblems, EveryProblemLiesInsideTheText) {
  // Each text breaks off inside a construct, where a diagnostic is likely to fall at or beyond the
  // last character.
  const std::vector<std::string> scripts = {"x = (", "def f(\n  ", "\"\"\"abc", "é = \\", "x = 1 +"};
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script);
    const TextLines lines = lines_of(script);
    for (const ScriptProblem& p : collect_script_problems({"main", {}, {}}, lines)) {
      // A position that clamping leaves unchanged already lies in the text.
      EXPECT_EQ(lines.clampPosition(p.start), p.start);
      EXPECT_EQ(lines.clampPosition(p.end), p.end);
      EXPECT_LE(p.start, p.end);
      EXPECT_EQ(p.isError, !is_warning(p.code));
    }
  }
}

}  // namespace
}  // namespace kelto_script
