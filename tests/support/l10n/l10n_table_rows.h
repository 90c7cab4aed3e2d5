// The translation tables' source files as rows: one English text, its
// translation and a plural row's singular, with the fields unescaped.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace klu::test {

struct TableRow {
  int line = 0;
  std::vector<std::string> fields;  // English, translation, and a plural row's singular
};
std::vector<TableRow> readL10nTable(const std::filesystem::path& file);
// A text written as a table's field: \t, \n, \\ and a leading \#.
std::string escapeL10nField(const std::string& text);

// The sorted {name} placeholders of a text ("{{" is a brace, not a placeholder).
std::vector<std::string> l10nPlaceholders(const std::string& text);

}  // namespace klu::test
