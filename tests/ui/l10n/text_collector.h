// Collects every English text that reaches the translation lookup: the
// literal arguments of the lookups and their wrappers in the program's
// sources (with the named constants and text tables they are handed), and
// the keys that the command and pane tables build at run time.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/l10n/l10n_table_rows.h"

namespace klu::test {

struct CollectedText {
  std::string english;  // a plural text's singular
  std::string where;    // "ui/files/files_menu.cpp:315" of its first use
  bool plural = false;  // looked up by count: French, German and Spanish rows carry a singular
};

// Every collected text once, by its English wording; with every literal text of the sources.
std::map<std::string, CollectedText> collectL10nTexts(const std::filesystem::path& sourceRoot,
                                                      std::set<std::string>* literals = nullptr);

// The texts found in one source file's text (exposed for the collector's own tests).
std::vector<CollectedText> collectFromSource(const std::string& source, const std::string& fileName);

// The texts of the named members of a JSON file (a text, or a list of texts).
std::vector<CollectedText> collectJsonMembers(const std::string& json, const std::string& fileName,
                                             const std::set<std::string>& members);

// Whether a text holds a common English word that French never uses ("the", "your").
bool holdsAnEnglishWord(const std::string& text);

}  // namespace klu::test

namespace klu::test {

// Every text of the program that reaches the lookup: the sources' texts and
// the command and pane tables' keys ("cmd.file.save", "pane.files").
struct ProgramTexts {
  std::map<std::string, CollectedText> looked;
  // Every literal text of the sources: a row whose English is none of them
  // nor a looked-up text is a row no text uses (some tables of texts reach
  // the lookup through paths the collector does not follow).
  std::set<std::string> literals;
};
ProgramTexts programL10nTexts(const std::filesystem::path& sourceRoot);

// The languages whose tables the completeness test holds to every text.
extern const char* const kCompleteL10nLanguages[];
extern const unsigned kCompleteL10nLanguageCount;

// One language's table against the texts: the texts without a row, the rows
// whose placeholders differ from their English text's, and the rows no text uses.
struct L10nTableCheck {
  std::vector<const CollectedText*> missing;
  std::vector<std::string> placeholderRows;  // "fr.txt line 12: …", also a count's row without its singular
  std::vector<std::string> unusedRows;       // "fr.txt line 12: English"
};
L10nTableCheck checkL10nTable(const ProgramTexts& texts,
                              const std::filesystem::path& sourceRoot, const char* code);

}  // namespace klu::test
