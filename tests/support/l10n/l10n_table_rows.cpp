/*
 * Reads translation tables into rows of unescaped fields, writes a field back in escaped form and
 * lists a text's placeholders. A line is first split at real tabs and only then unescaped, so an
 * escaped tab inside a field does not divide it.
 */
#include "tests/support/l10n/l10n_table_rows.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace klu::test {

std::string escapeL10nField(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else if (c == '#' && out.empty()) out += "\\#";
    else out += c;
  }
  return out;
}

std::vector<TableRow> readL10nTable(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<TableRow> rows;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    TableRow row{number, {}};
    std::stringstream fields(line);
    // An empty field after the last tab is not returned, so "a\tb\t" yields two fields.
    for (std::string field; std::getline(fields, field, '\t');) {
      std::string plain;
      for (size_t i = 0; i < field.size(); ++i) {
        // A backslash that ends the field stands for itself.
        if (field[i] != '\\' || i + 1 == field.size()) {
          plain += field[i];
          continue;
        }
        const char next = field[++i];
        plain += next == 't' ? '\t' : next == 'n' ? '\n' : next;
      }
      row.fields.push_back(plain);
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> l10nPlaceholders(const std::string& text) {
  std::vector<std::string> names;
  for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    if (open + 1 < text.size() && text[open + 1] == '{') {
      ++open;
      continue;
    }
    const size_t close = text.find('}', open);
    if (close == std::string::npos) break;
    names.push_back(text.substr(open, close - open + 1));
  }
  // Sorting lets a translation use its placeholders in another order; repeated names stay in the
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace klu::test
