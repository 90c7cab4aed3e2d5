/*
 * Checks how a diagnostic's code and its raw text become the sentence a user reads, in English and
 * in translation. One table of cases drives both the English renderer and the localised one, which
 * must agree while the language is English. Smaller tests cover filling placeholders, the length
 * limit, splitting the text into fields, and which codes are warnings. The translation tests swap
 * in a lookup function and a generation number of their own, held in globals, and count lookups to
 * see what is cached. The last test uses the real localisation and sets the language back to
 * English.
 */
#include "script/syntax/diagnostic.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/syntax/diagnostic_translation.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace kelto_script {
namespace {

// One row pairs a code and its raw text with the exact sentence expected. The text can pack
// several fields separated by '|', as in "move()|speed|x, y". A code has several rows where the
// text picks a variant: code 25 names the identifier when there is one and says "This name" when
// the text is empty. Code 62 drops one leading dot, so "..x" gives ".x". The rows at -512 and -508
// sit just outside the three negative codes that have messages.
struct MessageCase {
  DiagnosticCode code;
  const char* text;
  const char* english;
};

// Every message of the catalogue in English, placeholders filled.
const MessageCase kEnglishCases[] = {
    {1, "", "This text is missing its closing quote."},
    {2, "", "This text is missing its closing triple quote."},
    {3, "\\x", "Unrecognised escape sequence."},
    {4, "$", "Invalid character."},
    {5, "0b", "Invalid number literal."},
    {6, "9223372036854775808", "Integer literal out of range."},
    {7, "", "This indentation doesn't line up with the lines above."},
    {8, "", "Indent with spaces, not tabs."},
    {9, "", "This bracket closes nothing."},
    {10, "", "This bracket is never closed."},
    {11, "", "Stray backslash."},
    {12, "", "Kelto didn't expect this here."},
    {13, "", "A value is missing here."},
    {14, "", "Expected a name."},
    {15, "", "A colon is missing at the end of this line."},
    {16, "", "The lines after a colon need to be indented."},
    {17, "", "Expected end of line."},
    {18, "", "You can't assign a value to this."},
    {19, "", "Duplicate parameter name."},
    {20, "", "A component field needs a type annotation."},
    {21, "", "A component body may only declare fields."},
    {22, "with", "with isn't supported in Kelto Script."},
    {22, "class", "Kelto Script has no classes: use a component and functions instead."},
    {22, "", "This isn't supported in Kelto Script."},
    {23, "", "*args and **kwargs parameters are not supported in Kelto Script."},
    {24, "", "*args and **kwargs at a call site are not supported in Kelto Script."},
    {25, "speed", "speed isn't defined here."},
    {25, "", "This name isn't defined here."},
    {26, "", "return only works inside a function."},
    {27, "", "break only works inside a loop."},
    {28, "", "continue only works inside a loop."},
    {29, "", "A component with this name is already declared."},
    {30, "", "Duplicate field in this component."},
    {31, "", "This type cannot be a component field: a field is an int, float, bool, str or Entity."},
    {32, "", "Module is not available in Kelto Script."},
    {33, "", "'global' has no effect at module level."},
    {34, "", "Name is assigned before its 'global' declaration."},
    {35, "", "Imports are unnecessary in Kelto Script: every module in the project is already in "
             "scope."},
    {36, "spawnn", "spawnn isn't in that module."},
    {36, "", "That module has no such name."},
    {37, "", "A module body cannot read a sibling that runs after it."},
    {38, "", "Function needs more than 256 local variables."},
    {39, "", "Module needs more than 65536 constants."},
    {40, "", "A branch spans more code than the format can encode."},
    {41, "", "Call has more than 255 arguments."},
    {42, "", "Expression nests too deeply."},
    {43, "", "This construct is not compiled yet."},
    {44, "", "Malformed f-string."},
    {45, "", "Kelto Script has no exceptions: use e.has(Component) to test for a component, and "
             "check a value rather than catching a failure."},
    {46, "", "tune() only marks a setting: one name at the top of a file, outside any def, like "
             "SPEED: tune(1, 6) = 2."},
    {47, "", "tune() takes the lowest and the highest value, and step= if you want one, like "
             "tune(1, 6) or tune(0.5, 6, step=0.5); with nothing inside, tune() is an on/off "
             "switch."},
    {48, "", "In tune(low, high) the first number must be smaller than the second."},
    {49, "", "This setting needs a step above 0 and no bigger than its range, and step= when its "
             "numbers aren't whole, like tune(0.1, 2, step=0.1)."},
    {50, "", "A setting needs a number written out, between its tune() limits, like SPEED: "
             "tune(1, 6) = 2."},
    {51, "", "A tune() switch is either True or False."},
    {52, "", "This name is a setting: change its value on its tune() line, not here."},
    {53, "", "A mechanic's top level can't use another file: use it inside a def, which runs once "
             "every file has loaded."},
    {54, "", "A mechanic's storage keys are written out and start with its own name, like "
             "\"score.best\"."},
    {55, "", "A mechanic can't use this part of the engine."},
    {56, "", "A mechanic shouldn't print: its lines would fill the game's console. Use assert to "
             "report a mistake."},
    {57, "move()|speed|x, y", "move() has no parameter speed. It takes x, y."},
    {57, "move()|speed|", "move() has no parameter speed. It takes nothing."},
    {57, "move()", "move() has no parameter . It takes nothing."},
    {58, "move()|3|x, y", "move() is given 3 values, and it takes x, y."},
    {58, "move()|3", "move() takes no values."},
    {59, "move()|y|x, y", "move() needs y, which is None here. It takes x, y."},
    {60, "move()|x|x, y", "x is given twice here, by position and by name. move() takes x, y."},
    {61, "enemies|update", "enemies is a module of this project: this line hides it inside update()."},
    {61, "enemies", "enemies is a module of this project: this line hides it in the whole file."},
    {62, ".sprites|1.2", "sprites needs Kelto 1.2."},
    {62, "world.spawn|0.9", "world.spawn needs Kelto 0.9."},
    {62, "..x|2", ".x needs Kelto 2."},
    {-511, "hero", "Nothing in the project is called \u201Chero\u201D."},
    {-510, "walk|hero", "\u201Chero\u201D has no animation called \u201Cwalk\u201D."},
    {-509, "ignored", "tile and animation can\u2019t be used together."},
    {0, "", "No diagnostic."},
    {63, "", "This display is too long: a list, tuple, set or dict written out holds at most 65535 items."},
    {64, "20", "20 more problems in this file are not listed."},
    {65, "3", "3 more warnings in this file are not listed."},
    {66, "", "This file is too large: Kelto ran out of memory reading it."},
    {67, "", "Unknown diagnostic."},
    {99, "x", "Unknown diagnostic."},
    {-1, "", "Unknown diagnostic."},
    {-512, "", "Unknown diagnostic."},
    {-508, "", "Unknown diagnostic."},
    {32767, "", "Unknown diagnostic."},
};

TEST(DiagnosticMessage, EnglishCatalogueReadsExactly) {
  for (const MessageCase& c : kEnglishCases) {
    // The trace needs the text as well as the code, because several rows share a code.
    SCOPED_TRACE(testing::Message() << c.code << " " << c.text);
    EXPECT_EQ(diagnostic_message_english(c.code, c.text), c.english);
  }
}

TEST(DiagnosticMessage, InEnglishTheLocalisedMessageIsTheEnglishOne) {
  // The comparison makes sense only in English, language 0. A test that leaves another language
  // set would make this stop here rather than fail on row after row.
  ASSERT_EQ(l10n_language_index(), 0);
  for (const MessageCase& c : kEnglishCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(diagnostic_message(c.code, c.text), c.english);
  }
}

TEST(DiagnosticMessage, PlaceholdersInTheTextAreNotFilledAgain) {
  // Filling is a single pass over the template: what an argument brings in is not scanned again,
  // so a name that looks like a placeholder comes out as it is.
  EXPECT_EQ(diagnostic_message_english(25, "{name}"), "{name} isn't defined here.");
  // The name field is itself "{params}" and stays, while the template's own {params} becomes b.
  // Replacing one placeholder after another over the whole string would turn both into b.
  EXPECT_EQ(diagnostic_message_english(57, "a|{params}|b"), "a has no parameter {params}. It takes b.");
}

TEST(DiagnosticMessage, FilledMessagesStopAt511BytesWithoutCuttingACharacter) {
  const std::string long_name(600, 'n');
  const std::string message = diagnostic_message_english(25, long_name);
  // The limit applies to the filled message, not just to the name: the 511 bytes are used up by
  // the name, and the words after it are lost.
  EXPECT_EQ(message, std::string(511, 'n'));
  // "é" is two bytes: a cut inside the last one drops the whole character.
  std::string accented = std::string(510, 'a') + "\xC3\xA9";
  // The name is 510 + 2 = 512 bytes long. Cutting at 511 would leave a lone \xC3, which is not
  // valid UTF-8, so the message ends at 510.
  EXPECT_EQ(diagnostic_message_english(25, accented), std::string(510, 'a'));
}

TEST(DiagnosticMessage, MessagesKeepTheirArgumentsBytes) {
  EXPECT_EQ(diagnostic_message_english(25, "h\xC3\xA9ros"), "h\xC3\xA9ros isn't defined here.");
  // This code takes the whole text as one argument, so a '|' in it is kept rather than read as a
  // field separator.
  EXPECT_EQ(diagnostic_message_english(-511, "a|b"), "Nothing in the project is called \u201Ca|b\u201D.");
}

TEST(Diagnostic, WarningsAreExactlyTheListedCodes) {
  const std::vector<int> warnings = {3, 33, 35, 56, 59, 60, 61, 65};
  // The range reaches past the catalogue on both sides, so unknown codes and the negative ones
  // around -510 are shown not to be warnings either. A new warning code has to be added to the
  // list above.
  for (int code = -600; code <= 600; ++code) {
    const bool listed = std::find(warnings.begin(), warnings.end(), code) != warnings.end();
    EXPECT_EQ(is_warning(static_cast<DiagnosticCode>(code)), listed) << code;
  }
}

TEST(Diagnostic, DescriptionsOfTheCatalogue) {
  struct Case { DiagnosticCode code; const char* description; };
  // These descriptions carry no arguments and no closing full stop, unlike the messages. They also
  // cover fewer codes: -511 has a message but is an unknown diagnostic here.
  const Case cases[] = {
      {0, "no diagnostic"},
      {1, "unterminated string literal"},
      {15, "expected ':'"},
      {26, "'return' outside a function"},
      {44, "malformed f-string"},
      {46, "tune() only marks a setting: one name at the top of a file, outside any def, like "
           "SPEED: tune(1, 6) = 2"},
      {48, "in tune(low, high) the first number must be smaller than the second"},
      {56, "a mechanic shouldn't print: its lines would fill the game's console. Use assert to "
           "report a mistake"},
      {57, "this function has no parameter of that name"},
      {62, "this needs a newer Kelto"},
      {63, "a display holds more than 65535 items"},
      {66, "not enough memory to read this file"},
      {67, "unknown diagnostic"},
      {-1, "unknown diagnostic"},
      {-511, "unknown diagnostic"},
  };
  for (const Case& c : cases) EXPECT_EQ(diagnostic_text(c.code), c.description) << c.code;
}

TEST(Diagnostic, SplitTextIntoAtLeastThreeFields) {
  struct Case { const char* text; std::vector<std::string> fields; };
  // Short texts are padded with empty fields, so the first three can be read without checking the
  // count. Longer ones are not cut: four separators give five fields.
  const Case cases[] = {
      {"", {"", "", ""}},
      {"a", {"a", "", ""}},
      {"a|b|c", {"a", "b", "c"}},
      {"a||c", {"a", "", "c"}},
      {"|", {"", "", ""}},
      {"a|b|c|d", {"a", "b", "c", "d"}},
      {"||||", {"", "", "", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_diagnostic_text(c.text), c.fields) << c.text;
}

// A translation table of the test's own: a few messages in a made-up
// language whose generation the test moves, and a count of lookups.
std::map<std::uint64_t, const char*>& fixture_rows() {
  // Built on first use and handed out by reference, so SetUp can replace the whole table and a
  // test can change a single row.
  static std::map<std::uint64_t, const char*> rows;
  return rows;
}
int g_fixture_generation = 1 << 24;  // far from the localisation's own generations
int g_fixture_lookups = 0;

// Counts misses as well as hits, so a message with no row still shows up in the count. On a miss
// it returns the English template it was given.
const char* fixture_lookup(std::uint64_t key, const char* english) {
  ++g_fixture_lookups;
  const auto it = fixture_rows().find(key);
  return it == fixture_rows().end() ? english : it->second;
}
int fixture_generation() { return g_fixture_generation; }

// Gives each test a fresh table and a lookup count of zero. Rows are keyed by the FNV-1a hash of
// the English template with its placeholders unfilled, so a template reworded in the catalogue no
// longer finds its row here until the key is reworded too.
class LocalisedDiagnostic : public testing::Test {
 protected:
  void SetUp() override {
    fixture_rows() = {
        {klu::fnv1a64("Stray backslash."), "Barre oblique perdue."},
        {klu::fnv1a64("{name} isn't defined here."), "{name} n'est pas d\xC3\xA9" "fini ici."},
        {klu::fnv1a64("{call} is given {count} values, and it takes {params}."),
         "{params} : voil\xC3\xA0 ce que prend {call}, qui re\xC3\xA7oit {count} valeurs."},
        {klu::fnv1a64("{call} takes no values."), "{call} ne prend rien."},
        {klu::fnv1a64("Kelto Script has no exceptions: use e.has(Component) to test for a "
                      "component, and check a value rather than catching a failure."),
         "traduit"},
    };
    // Messages cached by an earlier test belong to an older generation. Without this step they
    // could be served again, and the lookup counts would depend on the order of the tests.
    ++g_fixture_generation;
    g_fixture_lookups = 0;
  }
  std::string message(DiagnosticCode code, std::string_view text) {
    // The lookup and the generation are passed as a pair of plain functions, which is why their
    // state lives in globals rather than in the fixture.
    return diagnostic_message_through({fixture_lookup, fixture_generation}, code, text);
  }
};

TEST_F(LocalisedDiagnostic, MessagesComeFromTheTranslation) {
  EXPECT_EQ(message(11, ""), "Barre oblique perdue.");
  // The literal is split after \xA9 because a hex escape takes as many hex digits as follow, and
  // the f of "fini" would be read as one of them.
  EXPECT_EQ(message(25, "vitesse"), "vitesse n'est pas d\xC3\xA9" "fini ici.");
  // A translation may reorder the placeholders; each variant has its own row.
  EXPECT_EQ(message(58, "move()|3|x, y"), "x, y : voil\xC3\xA0 ce que prend move(), qui re\xC3\xA7oit 3 valeurs.");
  // An empty third field selects the template "{call} takes no values.", which has its own hash
  // and so its own row.
  EXPECT_EQ(message(58, "move()|3|"), "move() ne prend rien.");
  // Without a row the English message stands.
  EXPECT_EQ(message(10, ""), "This bracket is never closed.");
  EXPECT_EQ(message(25, ""), "This name isn't defined here.");
}

TEST_F(LocalisedDiagnostic, CodeFortyFiveAndUnknownCodesAreNeverTranslated) {
  // The table does hold a row for this text, "traduit". Getting English back together with a count
  // of zero shows that the code bypasses the lookup, not that a row was absent.
  EXPECT_EQ(message(45, ""),
            "Kelto Script has no exceptions: use e.has(Component) to test for a component, and "
            "check a value rather than catching a failure.");
  EXPECT_EQ(message(99, ""), "Unknown diagnostic.");
  EXPECT_EQ(message(0, ""), "No diagnostic.");
  EXPECT_EQ(g_fixture_lookups, 0);
}

TEST_F(LocalisedDiagnostic, EachMessageIsLookedUpOncePerGeneration) {
  EXPECT_EQ(message(11, ""), "Barre oblique perdue.");
  EXPECT_EQ(g_fixture_lookups, 1);
  message(11, "");
  message(11, "");
  EXPECT_EQ(g_fixture_lookups, 1);
  // Variants are cached apart from their code's own message.
  message(25, "a");
  message(25, "");
  EXPECT_EQ(g_fixture_lookups, 3);
  // Still 3: what is cached is the template, not the filled sentence, so a new name for the same
  // variant needs no lookup.
  message(25, "b");
  EXPECT_EQ(g_fixture_lookups, 3);

  // The language changes: every message is looked up again.
  fixture_rows()[klu::fnv1a64("Stray backslash.")] = "Verirrter Backslash.";
  // The row above supplies the new text, and the new generation is what makes the cached one
  // stale. Messages are then refreshed as they are asked for: code 11 brings the count to 4 and
  // code 25 to 5.
  ++g_fixture_generation;
  EXPECT_EQ(message(11, ""), "Verirrter Backslash.");
  EXPECT_EQ(g_fixture_lookups, 4);
  message(25, "a");
  EXPECT_EQ(g_fixture_lookups, 5);
}

TEST_F(LocalisedDiagnostic, EnglishRenderingLeavesTheCachesAlone) {
  EXPECT_EQ(message(11, ""), "Barre oblique perdue.");
  EXPECT_EQ(g_fixture_lookups, 1);
  EXPECT_EQ(diagnostic_message_english(11, ""), "Stray backslash.");
  // Had the English rendering replaced the cached template, this would come back in English; had
  // it cleared the cache, the count would rise to 2.
  EXPECT_EQ(message(11, ""), "Barre oblique perdue.");
  EXPECT_EQ(g_fixture_lookups, 1);
}

// The real localisation: after a change of language every message goes
// through its lookup again, and the English switch still gives English.
TEST(DiagnosticMessage, FollowsTheCurrentLanguage) {
  // Must match the catalogue's text for code 9 byte for byte, since its hash is the key of the
  // lookup below.
  const char* english = "This bracket closes nothing.";
  const int before = l10n_generation();
  l10n_set_language(2);
  ASSERT_NE(l10n_generation(), before);
  // The expected text is looked up rather than written out, so rewording the translation does not
  // break the test.
  EXPECT_EQ(diagnostic_message(9, ""), l10n_lookup(klu::fnv1a64(english), english));
  EXPECT_EQ(diagnostic_message_english(9, ""), english);
  // Language is global state: the tests that compare against English need it back at 0. The check
  // that follows also shows that the translated message is not kept after the switch.
  l10n_set_language(0);
  EXPECT_EQ(diagnostic_message(9, ""), english);
}

}  // namespace
}  // namespace kelto_script
