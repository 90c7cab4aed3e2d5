/*
 * Builds the set of texts the program can show and compares a language's table with it in both
 * directions. The set starts with what the source scan finds and grows by texts no call spells
 * out: command and pane keys and members of the shipped JSON files. The looked texts decide which
 * rows must exist; the plain literals only excuse a row from being called unused.
 */
#include "tests/ui/l10n/text_collector.h"

#include <fstream>
#include <sstream>

#include "ui/commands/command_table.h"
#include "ui/workspace/pane_kinds.h"

namespace klu::test {

// The tables that hold all six languages' rows for every text.
const char* const kCompleteL10nLanguages[] = {"fr", "de", "es", "ja", "ko", "zh-Hans"};
// Counted from the array, so the parameterised test picks up a code added there.
const unsigned kCompleteL10nLanguageCount = sizeof kCompleteL10nLanguages / sizeof kCompleteL10nLanguages[0];

ProgramTexts programL10nTexts(const std::filesystem::path& sourceRoot) {
  ProgramTexts program;
  std::map<std::string, CollectedText>& texts = program.looked;
  texts = collectL10nTexts(sourceRoot, &program.literals);
  // The desktop's menus are the Windows rows of the command table.
  constexpr unsigned kDesktop = 1;
  for (unsigned row = 0; row < commandCount(); ++row) {
    const CommandInfo& c = commandAt(row);
    const std::string key = std::string("cmd.") + c.id;
    // Commands are looked up by "cmd." and their id, so the key needs a row, not the English
    // label. A key already present keeps its entry, as emplace never overwrites.
    texts.emplace(key, CollectedText{key, "ui/commands/command_table_rows.cpp"});
    // Only a command with its own label on this platform needs the longer key, which is the plain
    // key, a dot and the platform's name.
    if (c.platforms[kDesktop].labelOverride) {
      const std::string platformKey = key + "." + platformName(kDesktop);
      texts.emplace(platformKey, CollectedText{platformKey, "ui/commands/command_table_rows.cpp"});
    }
  }
  // The starters' descriptions and guide steps and the snippets' and finished
  // games' descriptions, shown from the shipped resources.
  auto addJson = [&](const std::filesystem::path& file, const std::set<std::string>& members) {
    // A file that can't be opened gives an empty body and adds no texts.
    std::ifstream in(sourceRoot / file, std::ios::binary);
    std::stringstream body;
    body << in.rdbuf();
    for (CollectedText& t : collectJsonMembers(body.str(), file.generic_string(), members))
      texts.emplace(t.english, t);
  };
  addJson("resources/Starters.json", {"description", "guideSteps"});
  for (const char* catalogue : {"resources/Snippets.json", "resources/Platformer.json", "resources/Shooter.json"})
    addJson(catalogue, {"description"});
  for (const auto& entry : std::filesystem::directory_iterator(sourceRoot / "resources" / "projects"))
    if (std::filesystem::exists(entry.path() / "guide.json"))
      addJson(std::filesystem::relative(entry.path() / "guide.json", sourceRoot), {"title"});
  for (unsigned kind = 0; kind < kPaneKindCount; ++kind) {
    const std::string key = std::string("pane.") + paneKindInfo(kind).id;
    texts.emplace(key, CollectedText{key, "ui/workspace/pane_kinds.cpp"});
  }
  return program;
}

L10nTableCheck checkL10nTable(const ProgramTexts& texts,
                              const std::filesystem::path& sourceRoot, const char* code) {
  // The missing list holds pointers into texts, so the caller must keep texts alive as long as the
  // result.
  L10nTableCheck check;
  const std::string fileName = std::string(code) + ".txt";
  std::set<std::string> rowTexts;
  // French, German and Spanish tell one from many.
  const bool takesOne = std::string(code) == "fr" || std::string(code) == "de" || std::string(code) == "es";
  for (const TableRow& row : readL10nTable(sourceRoot / "support" / "l10n" / fileName)) {
    const std::string at = fileName + " line " + std::to_string(row.line) + ": ";
    // A row is the English, its translation and optionally a singular form. A malformed row is
    // skipped before its English is noted, so that text is reported as missing too.
    if (row.fields.size() < 2 || row.fields.size() > 3) {
      check.placeholderRows.push_back(at + "not 2 or 3 fields");
      continue;
    }
    const std::string& english = row.fields[0];
    // Noted before the checks below, so a row with wrong placeholders isn't also called missing.
    rowTexts.insert(english);
    // Each translated form must hold the English text's placeholders: beside "{count} apple" a
    // form without {count} is reported.
    for (size_t f = 1; f < row.fields.size(); ++f)
      if (l10nPlaceholders(row.fields[f]) != l10nPlaceholders(english))
        check.placeholderRows.push_back(at + escapeL10nField(row.fields[f]));
    auto looked = texts.looked.find(english);
    if (looked != texts.looked.end() && looked->second.plural && row.fields.size() != 3 && takesOne)
      check.placeholderRows.push_back(at + "a count's text without its singular form");
    // A literal anywhere in the sources is enough to keep a row, even if the collector can't
    // follow it to a lookup.
    if (looked == texts.looked.end() && !texts.literals.count(english)) check.unusedRows.push_back(at + escapeL10nField(english));
  }
  for (const auto& [english, text] : texts.looked)
    if (!rowTexts.count(english)) check.missing.push_back(&text);
  return check;
}

}  // namespace klu::test
