#include "tests/ui/l10n/text_collector.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace klu::test {

namespace {

// The lookups and the wrappers that hand their text arguments to one.
const std::set<std::string>& lookupNames() {
  static const std::set<std::string> names = {
      "l10n_text",  "l10n_lookup",   "l10n_cached_lookup", "l10n_lookup_plural", "l10n_lookup_in",
      "tr",         "localised",     "klu_tr",             "paneText",           "spriteText",
      "codeText",   "fontText",      "chromeText",         "sheetText",          "lookedUp",
      "helpText",
  };
  return names;
}

bool isPluralLookup(const std::string& name) { return name == "l10n_lookup_plural"; }

enum class Kind { Identifier, Text, Punct, Other };

struct Token {
  Kind kind;
  std::string text;  // an identifier, a decoded literal or one punctuation character
  int line;
};

bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void appendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

// Decodes a "..." literal's body from s[i] (just after the quote); leaves i after the closing quote.
std::string readQuoted(const std::string& s, size_t& i, int& line) {
  std::string out;
  while (i < s.size() && s[i] != '"') {
    char c = s[i++];
    if (c == '\n') ++line;
    if (c != '\\' || i >= s.size()) {
      out += c;
      continue;
    }
    char e = s[i++];
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
        unsigned v = unsigned(e - '0');
        for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k) v = v * 8 + unsigned(s[i++] - '0');
        out += char(v);
        break;
      }
      case 'x': {
        unsigned v = 0;
        while (i < s.size() && hexValue(s[i]) >= 0) v = v * 16 + unsigned(hexValue(s[i++]));
        out += char(v);
        break;
      }
      case 'u': case 'U': {
        unsigned v = 0;
        for (int k = 0; k < (e == 'u' ? 4 : 8) && i < s.size() && hexValue(s[i]) >= 0; ++k)
          v = v * 16 + unsigned(hexValue(s[i++]));
        appendUtf8(out, v);
        break;
      }
      case '\n': ++line; break;
      default: out += e; break;
    }
  }
  ++i;
  return out;
}

std::vector<Token> tokenize(const std::string& s) {
  std::vector<Token> tokens;
  int line = 1;
  size_t i = 0;
  auto pushText = [&](std::string text, int at) {
    // Adjacent literals are one text.
    if (!tokens.empty() && tokens.back().kind == Kind::Text) {
      tokens.back().text += text;
    } else {
      tokens.push_back({Kind::Text, std::move(text), at});
    }
  };
  while (i < s.size()) {
    char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t end = s.find("*/", i + 2);
      end = end == std::string::npos ? s.size() : end + 2;
      line += int(std::count(s.begin() + long(i), s.begin() + long(end), '\n'));
      i = end;
    } else if (c == '#' && (tokens.empty() || tokens.back().line != line)) {
      // A preprocessor line: an #include's <name> or "name" is not a text.
      while (i < s.size() && s[i] != '\n') {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\n') {
          ++line;
          ++i;
        }
        ++i;
      }
    } else if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"') {
      size_t open = s.find('(', i + 2);
      if (open == std::string::npos) break;
      std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      size_t end = s.find(close, open);
      if (end == std::string::npos) break;
      int at = line;
      std::string body = s.substr(open + 1, end - open - 1);
      line += int(std::count(body.begin(), body.end(), '\n'));
      pushText(body, at);
      i = end + close.size();
    } else if (identStart(c)) {
      size_t start = i;
      while (i < s.size() && identChar(s[i])) ++i;
      std::string word = s.substr(start, i - start);
      bool prefix = (word == "u8" || word == "L" || word == "u" || word == "U") && i < s.size() && s[i] == '"';
      if (prefix) continue;
      if ((word == "u8R" || word == "LR") && i < s.size() && s[i] == '"') {
        i -= 1;  // read as a raw literal
        continue;
      }
      tokens.push_back({Kind::Identifier, word, line});
    } else if (c == '"') {
      int at = line;
      ++i;
      pushText(readQuoted(s, i, line), at);
    } else if (c == '\'') {
      ++i;
      while (i < s.size() && s[i] != '\'') i += s[i] == '\\' ? 2 : 1;
      ++i;
      tokens.push_back({Kind::Other, "'", line});
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      while (i < s.size() && (identChar(s[i]) || s[i] == '.' || s[i] == '\'')) ++i;
      tokens.push_back({Kind::Other, "0", line});
    } else {
      tokens.push_back({Kind::Punct, std::string(1, c), line});
      ++i;
    }
  }
  return tokens;
}

bool isPunct(const Token& t, char c) { return t.kind == Kind::Punct && t.text[0] == c; }
bool opens(const Token& t) { return isPunct(t, '(') || isPunct(t, '[') || isPunct(t, '{'); }
bool closes(const Token& t) { return isPunct(t, ')') || isPunct(t, ']') || isPunct(t, '}'); }

// The index just after the bracket that closes the one at `open`.
size_t matching(const std::vector<Token>& tokens, size_t open) {
  int depth = 0;
  for (size_t i = open; i < tokens.size(); ++i) {
    if (opens(tokens[i])) ++depth;
    if (closes(tokens[i]) && --depth == 0) return i + 1;
  }
  return tokens.size();
}

struct Range {
  size_t begin, end;
};

// The comma-separated parts between the brackets at `open` and its match.
std::vector<Range> splitInside(const std::vector<Token>& tokens, size_t open) {
  std::vector<Range> parts;
  size_t end = matching(tokens, open) - 1;
  size_t start = open + 1;
  int depth = 0;
  for (size_t i = open + 1; i < end; ++i) {
    if (opens(tokens[i])) ++depth;
    if (closes(tokens[i])) --depth;
    if (depth == 0 && isPunct(tokens[i], ',')) {
      parts.push_back({start, i});
      start = i + 1;
    }
  }
  if (start < end) parts.push_back({start, end});
  return parts;
}

// One file's named texts: `name = "..."`, `name[] = {"...", ...}`, and the
// literals of `name = cond ? "..." : "...";`.
using Named = std::map<std::string, std::vector<std::string>>;
const std::string kAliasMark = "\x01";

void addNamed(Named& named, const std::vector<Token>& tokens) {
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].kind != Kind::Identifier) continue;
    size_t j = i + 1;
    if (isPunct(tokens[j], '[')) j = matching(tokens, j);
    if (j >= tokens.size() || !isPunct(tokens[j], '=')) continue;
    if (j + 1 < tokens.size() && isPunct(tokens[j + 1], '=')) continue;  // ==
    if (isPunct(tokens[j - 1], '!') || isPunct(tokens[j - 1], '<') || isPunct(tokens[j - 1], '>')) continue;
    std::vector<std::string>& texts = named[tokens[i].text];
    ++j;
    if (j < tokens.size() && isPunct(tokens[j], '{')) {
      // A flat list of texts; a table of rows is read by its fields instead.
      std::vector<Range> parts = splitInside(tokens, j);
      bool flat = std::all_of(parts.begin(), parts.end(), [&](Range r) {
        return r.end == r.begin + 1 && (tokens[r.begin].kind == Kind::Text ||
                                        (tokens[r.begin].kind == Kind::Identifier && tokens[r.begin].text == "nullptr"));
      });
      if (flat)
        for (Range r : parts)
          if (tokens[r.begin].kind == Kind::Text) texts.push_back(tokens[r.begin].text);
      continue;
    }
    // `name = [ns::]kTexts[i];`: an alias, resolved when the name is used.
    size_t k = j;
    while (k + 3 < tokens.size() && tokens[k].kind == Kind::Identifier && isPunct(tokens[k + 1], ':') &&
           isPunct(tokens[k + 2], ':'))
      k += 3;
    if (k < tokens.size() && tokens[k].kind == Kind::Identifier) {
      size_t after = k + 1;
      if (after < tokens.size() && isPunct(tokens[after], '[')) after = matching(tokens, after);
      if (after < tokens.size() && (isPunct(tokens[after], ';') || isPunct(tokens[after], ','))) {
        texts.push_back(kAliasMark + tokens[k].text);
        continue;
      }
    }
    int depth = 0;
    for (; j < tokens.size(); ++j) {
      if (opens(tokens[j])) ++depth;
      if (closes(tokens[j])) --depth;
      if (depth < 0 || (depth == 0 && (isPunct(tokens[j], ';') || isPunct(tokens[j], ',')))) break;
      if (depth == 0 && tokens[j].kind == Kind::Text) texts.push_back(tokens[j].text);
    }
  }
}

std::vector<std::string> namedTexts(const std::string& name, const Named& named, const Named& shared, int depth) {
  std::vector<std::string> out;
  for (const Named* names : {&named, &shared}) {
    auto found = names->find(name);
    if (found == names->end() || found->second.empty()) continue;
    for (const std::string& text : found->second) {
      if (text.rfind(kAliasMark, 0) != 0) out.push_back(text);
      else if (depth < 4)
        for (std::string& t : namedTexts(text.substr(kAliasMark.size()), named, shared, depth + 1))
          out.push_back(std::move(t));
    }
    return out;
  }
  return out;
}

// The texts an argument stands for: a literal, a named text (or one of a
// list), or the branches of a ?: choice.
std::vector<std::string> argumentTexts(const std::vector<Token>& tokens, Range r, const Named& named,
                                       const Named& shared) {
  std::vector<std::string> out;
  if (r.end <= r.begin) return out;
  int depth = 0;
  for (size_t i = r.begin; i < r.end; ++i) {
    if (opens(tokens[i])) ++depth;
    if (closes(tokens[i])) --depth;
    if (depth == 0 && isPunct(tokens[i], '?')) {
      // cond ? a : b: both branches (split at the first top-level ':' after the '?').
      int d = 0;
      for (size_t k = i + 1; k < r.end; ++k) {
        if (opens(tokens[k])) ++d;
        if (closes(tokens[k])) --d;
        if (d == 0 && isPunct(tokens[k], ':') && !(k + 1 < r.end && isPunct(tokens[k + 1], ':')) &&
            !isPunct(tokens[k - 1], ':')) {
          for (Range branch : {Range{i + 1, k}, Range{k + 1, r.end}})
            for (std::string& t : argumentTexts(tokens, branch, named, shared)) out.push_back(std::move(t));
          return out;
        }
      }
      return out;
    }
  }
  if (r.end == r.begin + 1 && tokens[r.begin].kind == Kind::Text) return {tokens[r.begin].text};
  // [ns::]*name or [ns::]*name[...]
  size_t i = r.begin;
  while (i + 3 < r.end && tokens[i].kind == Kind::Identifier && isPunct(tokens[i + 1], ':') &&
         isPunct(tokens[i + 2], ':'))
    i += 3;
  if (tokens[i].kind != Kind::Identifier) return out;
  size_t after = i + 1;
  if (after < r.end && isPunct(tokens[after], '[')) after = matching(tokens, after);
  if (after != r.end) return out;
  return namedTexts(tokens[i].text, named, shared, 0);
}

}  // namespace

namespace {

std::vector<CollectedText> collectCalls(const std::vector<Token>& tokens, const std::string& fileName,
                                        const Named& named, const Named& shared) {
  std::vector<CollectedText> out;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].kind != Kind::Identifier || !isPunct(tokens[i + 1], '(')) continue;
    const std::string& name = tokens[i].text;
    if (!lookupNames().count(name)) continue;
    if (i > 0 && (isPunct(tokens[i - 1], '.') || isPunct(tokens[i - 1], '>'))) continue;  // a member
    std::vector<Range> args = splitInside(tokens, i + 1);
    bool plural = isPluralLookup(name);
    bool takenOne = false;
    for (size_t a = 0; a < args.size(); ++a) {
      if (name == "l10n_lookup_in" && a == 0) continue;
      std::vector<std::string> texts = argumentTexts(tokens, args[a], named, shared);
      if (texts.empty()) continue;
      if (plural && takenOne) break;  // the plural form has no row of its own
      takenOne = true;
      for (std::string& t : texts) out.push_back({std::move(t), fileName + ":" + std::to_string(tokens[i].line)});
    }
  }
  return out;
}

// Names like kTitle are shared by every file that includes their header.
bool sharedName(const std::string& name) {
  return name.size() > 1 && name[0] == 'k' && std::isupper(static_cast<unsigned char>(name[1]));
}

}  // namespace

std::vector<CollectedText> collectFromSource(const std::string& source, const std::string& fileName) {
  std::vector<Token> tokens = tokenize(source);
  Named named;
  addNamed(named, tokens);
  return collectCalls(tokens, fileName, named, named);
}

std::map<std::string, CollectedText> collectL10nTexts(const std::filesystem::path& sourceRoot) {
  struct File {
    std::string name;
    std::vector<Token> tokens;
    Named named;
  };
  std::vector<File> files;
  Named shared;
  for (const char* area : {"support", "script", "engine", "project", "ui", "shells"}) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceRoot / area)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".c")) paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream body;
      body << in.rdbuf();
      File file{std::filesystem::relative(path, sourceRoot).generic_string(), tokenize(body.str()), {}};
      addNamed(file.named, file.tokens);
      for (const auto& [name, list] : file.named)
        if (sharedName(name)) shared[name].insert(shared[name].end(), list.begin(), list.end());
      files.push_back(std::move(file));
    }
  }
  std::map<std::string, CollectedText> texts;
  for (const File& file : files)
    for (CollectedText& t : collectCalls(file.tokens, file.name, file.named, shared))
      if (!t.english.empty() && t.english.rfind(kAliasMark, 0) != 0) texts.emplace(t.english, t);
  return texts;
}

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
    for (std::string field; std::getline(fields, field, '\t');) {
      std::string plain;
      for (size_t i = 0; i < field.size(); ++i) {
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
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace klu::test
