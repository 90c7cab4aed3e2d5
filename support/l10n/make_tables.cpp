// Build-time tool: reads the translation rows of support/l10n/<code>.txt and
// writes them as constant tables sorted by the FNV-1a key of the English text.
// A bad file (unknown language, malformed row, text not UTF-8, an English text
// twice, two keys alike) stops the build with the file and line.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/fnv1a.h"
#include "support/l10n/l10n_languages.h"

namespace {

// One translation, with its escapes resolved. The line number is kept because sorting loses the
// file order that error messages refer to.
struct Row {
  uint64_t key = 0;
  std::string english;
  std::string text;
  std::string one;
  bool plural = false;
  int line = 0;
};

struct Table {
  // Set once a file is named for the language, so a file without rows still counts as given.
  bool present = false;
  std::string path;
  std::vector<Row> rows;
};

// Returns false so that a check can report and give up in one statement.
bool fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
  return false;
}

// Decodes each character to its code point, because the lead and continuation bytes alone do not
// show overlong forms, surrogates or values above 0x10FFFF.
bool validUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    unsigned extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // The remaining bytes include the lead byte, so they must exceed extra; otherwise the
    // character is cut off and the loop below would read past the end.
    if (s.size() - i <= extra) return false;
    for (unsigned k = 1; k <= extra; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // For example, E0 80 80 decodes to 0 and is overlong, and ED A0 80 decodes to the surrogate
    // 0xD800. Overlong two-byte forms were already refused by starting at 0xC2.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

// A field with its escapes \t, \n and \\ resolved.
bool unescape(std::string_view field, std::string& out) {
  out.clear();
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    // A backslash as the last byte has nothing to escape.
    if (++i == field.size()) return false;
    switch (field[i]) {
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case '\\': out += '\\'; break;
      // Lets an English text begin with '#', which would otherwise make the whole line a comment.
      case '#': out += '#'; break;
      default: return false;
    }
  }
  return true;
}

// Returns at least one field and keeps empty ones, so two tabs in a row give an empty field that
// readTable then refuses. The views point into the caller's line.
std::vector<std::string_view> splitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

bool readTable(const std::string& path, Table& table) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(path, "cannot be read");
  std::ostringstream content;
  content << in.rdbuf();
  const std::string text = content.str();
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline still counts; start then moves past the end and stops the
    // loop.
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    ++lineNumber;
    // Accepts files with CRLF line ends, which binary mode leaves untouched.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::string where = path + ":" + std::to_string(lineNumber);
    const std::vector<std::string_view> fields = splitTabs(line);
    if (fields.size() < 2 || fields.size() > 3)
      return fail(where, "a row is the English text and its translation, and for a plural row "
                         "the translated singular, separated by tabs");
    Row row;
    row.line = lineNumber;
    row.plural = fields.size() == 3;
    if (!unescape(fields[0], row.english) || !unescape(fields[1], row.text) ||
        (row.plural && !unescape(fields[2], row.one)))
      return fail(where, "unknown escape: only \\t, \\n, \\\\ and \\# are known");
    // Tested for plural rows only, as a two-field row leaves the singular empty on purpose.
    if (row.english.empty() || row.text.empty() || (row.plural && row.one.empty()))
      return fail(where, "empty text");
    if (!validUtf8(row.english) || !validUtf8(row.text) || !validUtf8(row.one))
      return fail(where, "text is not UTF-8");
    // Hashed after unescaping, so the key matches the text as the program holds it, with real tabs
    // and newlines.
    row.key = klu::fnv1a64(row.english);
    table.rows.push_back(std::move(row));
  }
  // l10n_find_row searches by halving and needs this order. Sorting also brings equal keys side by
  // side, so comparing neighbours finds every clash.
  std::sort(table.rows.begin(), table.rows.end(),
            [](const Row& a, const Row& b) { return a.key < b.key; });
  for (size_t i = 1; i < table.rows.size(); ++i) {
    const Row& a = table.rows[i - 1];
    const Row& b = table.rows[i];
    if (a.key != b.key) continue;
    // The sort does not keep equal keys in file order, so the larger line number picks out the
    // later of the two rows.
    const std::string where = path + ":" + std::to_string(std::max(a.line, b.line));
    if (a.english == b.english) return fail(where, "\"" + a.english + "\" is translated twice");
    return fail(where, "\"" + a.english + "\" and \"" + b.english + "\" have the same key");
  }
  return true;
}

// A C++ string literal of the bytes; octal escapes cannot run into the next byte.
std::string literal(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    // Question marks are escaped as well, so that two in a row cannot form a trigraph. Bytes
    // outside printable ASCII become octal: "é" is written as \303\251.
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", c);
      out += escape;
    }
  }
  return out + "\"";
}

// "support/l10n/zh-Hans.txt" gives "zh-Hans". A name without the .txt ending gives an empty
// string, which matches no language code, so main refuses the file.
std::string languageOfPath(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  const size_t dot = name.rfind(".txt");
  if (dot == std::string::npos || dot + 4 != name.size()) return {};
  return name.substr(0, dot);
}

// Writes the row arrays first and then the table that points to them, indexed by language. The
// including code must declare L10nEntry and L10nTableRows beforehand.
std::string render(const Table* tables) {
  std::string out = "// Made at build time from support/l10n/*.txt; edit those files instead.\n\n";
  for (unsigned i = 1; i < kL10nLanguageCount; ++i) {
    // C++ has no arrays of zero length, so a language without rows gets no array, and a null entry
    // in the table below.
    if (tables[i].rows.empty()) continue;
    out += "constexpr L10nEntry kL10nRows" + std::to_string(i) + "[] = {  // " +
           kL10nLanguages[i].code + "\n";
    for (const Row& row : tables[i].rows) {
      char key[32];
      std::snprintf(key, sizeof key, "0x%016llxull", static_cast<unsigned long long>(row.key));
      out += std::string("    {") + key + ", " + literal(row.text) + ", " +
             (row.plural ? literal(row.one) : "nullptr") + "},\n";
    }
    out += "};\n\n";
  }
  // The first entry stands for English, which keeps the positions equal to the language indexes.
  out += "constexpr L10nTableRows kL10nTables[] = {\n    {nullptr, 0},\n";
  for (unsigned i = 1; i < kL10nLanguageCount; ++i) {
    if (tables[i].rows.empty())
      out += "    {nullptr, 0},\n";
    else
      out += "    {kL10nRows" + std::to_string(i) + ", " + std::to_string(tables[i].rows.size()) +
             "},\n";
  }
  return out + "};\n";
}

}  // namespace

// Reads and checks all the input before opening the output, so a bad translation file leaves an
// existing output as it was. Exit code 2 means wrong usage, 1 any other failure.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_tables OUTPUT.inc LANGUAGE.txt...\n");
    return 2;
  }
  Table tables[kL10nLanguageCount];
  for (int a = 2; a < argc; ++a) {
    const std::string path = argv[a];
    const std::string code = languageOfPath(path);
    // Starts after English, so en.txt is refused like an unknown language.
    unsigned index = 1;
    while (index < kL10nLanguageCount && code != kL10nLanguages[index].code) ++index;
    if (index == kL10nLanguageCount) {
      fail(path, "names no language that has a translation table");
      return 1;
    }
    if (tables[index].present) {
      fail(path, "the language is given twice");
      return 1;
    }
    tables[index].present = true;
    tables[index].path = path;
    if (!readTable(path, tables[index])) return 1;
  }
  // A language missing from the command line stops the build, rather than quietly showing English
  // to its readers.
  for (unsigned i = 1; i < kL10nLanguageCount; ++i) {
    if (!tables[i].present) {
      std::fprintf(stderr, "no translation file for \"%s\"\n", kL10nLanguages[i].code);
      return 1;
    }
  }
  const std::string output = render(tables);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << output;
  // Closing flushes what is still buffered, so a late write error, such as a full disk, shows in
  // the test that follows.
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
