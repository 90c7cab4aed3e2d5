// Rewriting a mechanic's script text: which comments and docstrings change,
// how they are written, and what is never touched.
#include "project/mechanics/module_rewrite.h"

#include <gtest/gtest.h>

#include <string>

#include "support/json/json_reader.h"
#include "support/json/json_value.h"

namespace klu::mechanics {
namespace {

const TranslationMap kComments = {
    {"Move the player", "Déplacer le joueur"},
    {"Same text", "Same text"},
    {"Broken", "Cassé\nprint('x')"},
    {"Carriage", "Cassé\rprint('x')"},
};
const TranslationMap kDocs = {
    {"Jump once.", "Sauter une fois."},
    {"Two lines.", "Deux\nlignes."},
    {"Quote", "Un \"\"\" triple"},
    {"Ends", "finit par \""},
    {"Slash", "barre \\ oblique"},
    {"Single", "avec ' apostrophe"},
    {"Module doc.", "Doc du module."},
};

TEST(ModuleRewrite, CommentsAndDocstringsChangeAndCodeStays) {
  struct Case {
    const char* source;
    const char* expected;
  };
  const Case cases[] = {
      // The blanks after "#" stay, trailing blanks go.
      {"x = 1  #   Move the player  \n", "x = 1  #   Déplacer le joueur\n"},
      {"#Move the player", "#Déplacer le joueur"},
      {"\t# Move the player\r\n", "\t# Déplacer le joueur\n"},
      // Not comments: a "#" inside a string, also a triple-quoted one over lines.
      {"s = '# Move the player'\n", "s = '# Move the player'\n"},
      {"s = \"\"\"a\n# Move the player\n\"\"\"\n", "s = \"\"\"a\n# Move the player\n\"\"\"\n"},
      // ... and in a one-line string carried on by a backslash, then after it.
      {"s = 'a\\\n# Move the player' # Move the player\n", "s = 'a\\\n# Move the player' # Déplacer le joueur\n"},
      // Untouched: the same text, an unknown text, "#" and blanks alone.
      {"# Same text\n# Other\n#   \n", "# Same text\n# Other\n#   \n"},
      // A translation holding a line break would make code of the comment.
      {"# Broken\n# Carriage\n", "# Broken\n# Carriage\n"},
      // Docstrings of the module, of functions and of nested functions.
      {"\"\"\"Module doc.\"\"\"\n", "\"\"\"Doc du module.\"\"\"\n"},
      {"def f():\n    \"\"\"Jump once.\"\"\"\n    return 1\n", "def f():\n    \"\"\"Sauter une fois.\"\"\"\n    return 1\n"},
      {"def f():\n    def g():\n        'Jump once.'\n    return g\n",
       "def f():\n    def g():\n        'Sauter une fois.'\n    return g\n"},
      // A two-line translation lines up with the opening quote.
      {"def f():\n    \"\"\"Two lines.\"\"\"\n", "def f():\n    \"\"\"Deux\n    lignes.\"\"\"\n"},
      {"\"\"\"\n    Jump once.\n\"\"\"\n", "\"\"\"Sauter une fois.\"\"\"\n"},
      // Left alone: a raw string, a string that is not the first statement,
      // an f-string.
      {"def f():\n    r\"\"\"Jump once.\"\"\"\n", "def f():\n    r\"\"\"Jump once.\"\"\"\n"},
      {"def f():\n    x = 1\n    \"Jump once.\"\n", "def f():\n    x = 1\n    \"Jump once.\"\n"},
      {"def f():\n    f\"Jump once.\"\n", "def f():\n    f\"Jump once.\"\n"},
      // Translations that would end the literal or change its escapes.
      {"def f():\n    \"\"\"Quote\"\"\"\n", "def f():\n    \"\"\"Quote\"\"\"\n"},
      {"def f():\n    \"\"\"Ends\"\"\"\n", "def f():\n    \"\"\"Ends\"\"\"\n"},
      {"def f():\n    \"\"\"Slash\"\"\"\n", "def f():\n    \"\"\"Slash\"\"\"\n"},
      {"def f():\n    'Single'\n", "def f():\n    'Single'\n"},
      {"def f():\n    \"Single\"\n", "def f():\n    \"avec ' apostrophe\"\n"},
      {"def f():\n    \"Two lines.\"\n", "def f():\n    \"Two lines.\"\n"},
      // A syntax error: comments only.
      {"def f(:\n    \"\"\"Jump once.\"\"\"  # Move the player\n",
       "def f(:\n    \"\"\"Jump once.\"\"\"  # Déplacer le joueur\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(rewrite(c.source, kComments, kDocs, false), c.expected);
  }
}

TEST(ModuleRewrite, TopLevelTuneValuesAreElidedOnlyWhenAsked) {
  struct Case {
    const char* source;
    const char* elided;
  };
  const Case cases[] = {
      {"SPEED: tune(1, 6) = 2  # Speed\n", "SPEED: tune(1, 6) = \xE2\x80\xA6  # Speed\n"},
      {"X: tune(-3, 3) = -1\nON: tune() = True\n", "X: tune(-3, 3) = \xE2\x80\xA6\nON: tune() = \xE2\x80\xA6\n"},
      // No setting: a plain assignment, a bare tune annotation, one in a def.
      {"SPEED = 2\n", "SPEED = 2\n"},
      {"SPEED: int = 2\n", "SPEED: int = 2\n"},
      {"def f():\n    S: tune(1, 6) = 2\n", "def f():\n    S: tune(1, 6) = 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(rewrite(c.source, {}, {}, true), c.elided);
    EXPECT_EQ(rewrite(c.source, {}, {}, false), c.source);
  }
}

TEST(ModuleRewrite, TranslationFilesFeedForwardAndReverseMaps) {
  JsonValue file;
  const std::string text =
      R"({"comments": {"a": "x", "b": 3, "c": "y", "a": "z"}, "docstrings": [1], "other": {"d": "w"}})";
  ASSERT_TRUE(klu::parseJsonWhole(text.data(), text.size(), file));
  TranslationMap forward;
  readTranslations(file, "comments", false, forward);
  EXPECT_EQ(forward, (TranslationMap{{"a", "z"}, {"c", "y"}}));
  TranslationMap reverse;
  readTranslations(file, "comments", true, reverse);
  EXPECT_EQ(reverse, (TranslationMap{{"x", "a"}, {"y", "c"}, {"z", "a"}}));
  TranslationMap none;
  readTranslations(file, "docstrings", false, none);
  readTranslations(file, "missing", false, none);
  EXPECT_TRUE(none.empty());
}

TEST(ModuleRewrite, LocalizingNeedsATranslationObject) {
  const std::string module = "# Hello\ndef f():\n    \"\"\"Doc.\"\"\"\n";
  EXPECT_EQ(localizeModule(module, R"({"comments": {"Hello": "Bonjour"}, "docstrings": {"Doc.": "Doc FR."}})"),
            "# Bonjour\ndef f():\n    \"\"\"Doc FR.\"\"\"\n");
  for (const char* bad : {"", "[1]", "{\"comments\": ", "\"Hello\""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(localizeModule(module, bad), module);
  }
}

}  // namespace
}  // namespace klu::mechanics
