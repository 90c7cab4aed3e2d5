/*
 * Finds the string literals that reach a translation lookup by reading the sources as tokens,
 * without compiling them. Each file yields its named texts, structs, functions and includes; then
 * the files are joined: which headers each sees, which functions pass a parameter on to a lookup,
 * which tables hold texts and what functions return. Last, each lookup call's argument is resolved
 * to literals, so those maps must be filled first. An expression of an unfamiliar form gives no
 * text and no error. The same tokenizer reads the JSON resources.
 */
#include "tests/ui/l10n/text_collector.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "support/text/utf8.h"

namespace klu::test {

namespace {

// The lookups' English arguments, by position (a plural lookup's singular:
// its plural form has no row of its own).
using Positions = std::map<size_t, bool>;  // position, whether a plural's singular
// Positions count from 0: in l10n_cached_lookup(cache, key, text) the text is argument 2. It is a
// map because a wrapper may pass on several parameters.
const std::map<std::string, Positions>& lookupPositions() {
  static const std::map<std::string, Positions> positions = {
      {"l10n_text", {{0, false}}},         {"l10n_lookup", {{1, false}}},    {"l10n_cached_lookup", {{2, false}}},
      {"l10n_lookup_plural", {{1, true}}}, {"l10n_lookup_in", {{1, false}}},
  };
  return positions;
}

// Other stands for numbers and character literals, whose values aren't kept.
enum class Kind { Identifier, Text, Punct, Other };

struct Token {
  Kind kind;
  std::string text;  // an identifier, a decoded literal or one punctuation character
  // Where the token starts; for joined literals, the line of the first.
  int line;
};

bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The -1 for a character that isn't a hex digit ends the digit loops in readQuoted.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes a "..." literal's body from s[i] (just after the quote); leaves i after the closing quote.
std::string readQuoted(const std::string& s, size_t& i, int& line) {
  std::string out;
  while (i < s.size() && s[i] != '"') {
    char c = s[i++];
    if (c == '\n') ++line;
    // A backslash that is the source's last character has nothing to escape and is kept as it is.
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
        // At most three octal digits in all: \101 gives 1, then 8, then 65, an 'A'.
        for (int k = 0; k < 2 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k) v = v * 8 + unsigned(s[i++] - '0');
        out += char(v);
        break;
      }
      case 'x': {
        // Takes every hex digit that follows and keeps the low byte. In \xE2\x80\xA6 the next
        // backslash ends each number, so three bytes come out.
        unsigned v = 0;
        while (i < s.size() && hexValue(s[i]) >= 0) v = v * 16 + unsigned(hexValue(s[i++]));
        out += char(v);
        break;
      }
      case 'u': case 'U': {
        unsigned v = 0;
        for (int k = 0; k < (e == 'u' ? 4 : 8) && i < s.size() && hexValue(s[i]) >= 0; ++k)
          v = v * 16 + unsigned(hexValue(s[i++]));
        klu::appendUtf8(out, char32_t(v));
        break;
      }
      // A backslash at a line's end joins the lines: nothing is added, but the line is counted.
      case '\n': ++line; break;
      default: out += e; break;
    }
  }
  // Steps over the closing quote. After an unclosed literal this leaves i one past the end, so
  // callers must compare with <, not with !=.
  ++i;
  return out;
}

// Comments, white space and preprocessor lines leave no tokens, so later code can look at
// neighbouring tokens directly. Every branch has to count the newlines it skips, or the reported
// places drift.
std::vector<Token> tokenize(const std::string& s) {
  std::vector<Token> tokens;
  int line = 1;
  size_t i = 0;
  auto pushText = [&](std::string text, int at) {
    // Adjacent literals are one text.
    if (!tokens.empty() && tokens.back().kind == Kind::Text) {
      // "a" "b" becomes the one token "ab", so an argument split over several lines is still a
      // single token.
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
      // An unclosed comment runs to the end of the source.
      size_t end = s.find("*/", i + 2);
      end = end == std::string::npos ? s.size() : end + 2;
      line += int(std::count(s.begin() + long(i), s.begin() + long(end), '\n'));
      i = end;
    } else if (c == '#' && (tokens.empty() || tokens.back().line != line)) {
      // A preprocessor line: an #include's <name> or "name" is not a text.
      while (i < s.size() && s[i] != '\n') {
        // A backslash before the newline continues the directive, so a macro of several lines is
        // skipped whole, its texts included.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\n') {
          ++line;
          ++i;
        }
        ++i;
      }
    } else if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"') {
      // The characters between the quote and the bracket are the delimiter: R"src( is closed by
      // )src". Without it, a )" inside the body would end the text early. An unfinished raw
      // literal ends the scan and the tokens so far are kept.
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
      // The prefix is dropped and i already stands on the quote, so the next round reads an
      // ordinary literal.
      bool prefix = (word == "u8" || word == "L" || word == "u" || word == "U") && i < s.size() && s[i] == '"';
      if (prefix) continue;
      if ((word == "u8R" || word == "LR") && i < s.size() && s[i] == '"') {
        // Back onto the R, which the raw literal branch tests for.
        i -= 1;  // read as a raw literal
        continue;
      }
      tokens.push_back({Kind::Identifier, word, line});
    } else if (c == '"') {
      int at = line;
      ++i;
      pushText(readQuoted(s, i, line), at);
    } else if (c == '\'') {
      // An escape is skipped as a pair so that '\'' doesn't end early. Reading the whole literal
      // also keeps '"' from opening a text.
      ++i;
      while (i < s.size() && s[i] != '\'') i += s[i] == '\\' ? 2 : 1;
      ++i;
      tokens.push_back({Kind::Other, "'", line});
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      while (i < s.size() && (identChar(s[i]) || s[i] == '.' || s[i] == '\'')) ++i;
      // The loop takes suffixes, points and digit separators, so the quote in 1'000 doesn't open a
      // character literal.
      tokens.push_back({Kind::Other, "0", line});
    } else {
      // One character a token: "::" is two ':' tokens and "->" is '-' and '>', which is why the
      // code below tests pairs.
      tokens.push_back({Kind::Punct, std::string(1, c), line});
      ++i;
    }
  }
  return tokens;
}

bool isPunct(const Token& t, char c) { return t.kind == Kind::Punct && t.text[0] == c; }
// Angle brackets don't count as brackets, since they can't be told from comparisons here.
bool opens(const Token& t) { return isPunct(t, '(') || isPunct(t, '[') || isPunct(t, '{'); }
bool closes(const Token& t) { return isPunct(t, ')') || isPunct(t, ']') || isPunct(t, '}'); }

// The index just after the bracket that closes the one at `open`.
size_t matching(const std::vector<Token>& tokens, size_t open) {
  // The three kinds of bracket share one depth and are taken to be properly nested.
  int depth = 0;
  for (size_t i = open; i < tokens.size(); ++i) {
    if (opens(tokens[i])) ++depth;
    if (closes(tokens[i]) && --depth == 0) return i + 1;
  }
  // An unclosed bracket gives the token count, so callers compare the result with it before
  // reading a token there.
  return tokens.size();
}

struct Range {
  // Token indexes; end is one past the last token.
  size_t begin, end;
};

// The comma-separated parts between the brackets at `open` and its match.
std::vector<Range> splitInside(const std::vector<Token>& tokens, size_t open) {
  std::vector<Range> parts;
  // The index of the closing bracket. Of (a, f(b, c)) the parts are a and f(b, c), as only commas
  // at depth 0 split; () has no parts, and a trailing comma adds no empty one.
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
// Starts an entry that is another name to look up and not a text itself.
const std::string kAliasMark = "\x01";
// The object of a FieldTexts question about a function's returned texts.
const std::string kCallMark = "\x02()";

// Texts are added to what a name already has, so a variable assigned in several places stands for
// all of them.
void addNamed(Named& named, const std::vector<Token>& tokens) {
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].kind != Kind::Identifier) continue;
    size_t j = i + 1;
    // Steps over a subscript, so that kList[] = {...} is read like kList = {...}.
    if (isPunct(tokens[j], '[')) j = matching(tokens, j);
    if (j >= tokens.size() || !isPunct(tokens[j], '=')) continue;
    if (j + 1 < tokens.size() && isPunct(tokens[j + 1], '=')) continue;  // ==
    if (isPunct(tokens[j - 1], '!') || isPunct(tokens[j - 1], '<') || isPunct(tokens[j - 1], '>')) continue;
    // This makes an entry even if no text follows; namedTexts treats an empty entry as not found.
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
      // Only a bare name or one with a subscript is an alias. After name = f(x); a '(' follows the
      // name, and the scan below takes over.
      if (after < tokens.size() && (isPunct(tokens[after], ';') || isPunct(tokens[after], ','))) {
        // Kept as a name and not resolved here, because its texts may be in a file that hasn't
        // been read yet.
        texts.push_back(kAliasMark + tokens[k].text);
        continue;
      }
    }
    // Collects the literals at the top level up to the ';' or ',': b ? "A" : "B" gives both, while
    // the one in f("x") is skipped. A depth below 0 means the enclosing bracket closed first.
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
  // The file's own names come before the shared ones, and the first that has entries wins.
  for (const Named* names : {&named, &shared}) {
    auto found = names->find(name);
    if (found == names->end() || found->second.empty()) continue;
    for (const std::string& text : found->second) {
      // An alias is followed through at most four further names, which also ends a chain that
      // leads back to itself.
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
// A table's texts under a field's name ("title" of every row of the tables of rows that have one).
// The object is the row's name ("row" of row.title) or its table's ("kRows" of kRows[i].title).
using FieldTexts = std::function<std::vector<std::string>(const std::string& object, const std::string& field,
                                                          size_t at)>;

std::vector<std::string> argumentTexts(const std::vector<Token>& tokens, Range r, const Named& named,
                                       const Named& shared, const FieldTexts& fieldTexts) {
  // The forms are tried in order: a choice, a literal, a field, a call, a name. The choice must
  // come first, because its branches can be of any of the other forms.
  std::vector<std::string> out;
  if (r.end <= r.begin) return out;
  int depth = 0;
  for (size_t i = r.begin; i < r.end; ++i) {
    if (opens(tokens[i])) ++depth;
    if (closes(tokens[i])) --depth;
    if (depth == 0 && isPunct(tokens[i], '?')) {
      // cond ? a : b: both branches (split at the first top-level ':' after the '?').
      int d = 0;
      // The branches part at a single ':'; one with a ':' beside it belongs to "::". In a ? "X" :
      // b ? "Y" : "Z" the second branch is a choice again, and the recursion splits it.
      for (size_t k = i + 1; k < r.end; ++k) {
        if (opens(tokens[k])) ++d;
        if (closes(tokens[k])) --d;
        if (d == 0 && isPunct(tokens[k], ':') && !(k + 1 < r.end && isPunct(tokens[k + 1], ':')) &&
            !isPunct(tokens[k - 1], ':')) {
          for (Range branch : {Range{i + 1, k}, Range{k + 1, r.end}})
            for (std::string& t : argumentTexts(tokens, branch, named, shared, fieldTexts)) out.push_back(std::move(t));
          return out;
        }
      }
      return out;
    }
  }
  if (r.end == r.begin + 1 && tokens[r.begin].kind == Kind::Text) return {tokens[r.begin].text};
  // row.field, row->field, rows[i].field, row.field.c_str()
  size_t end = r.end;
  // A trailing .c_str() is four tokens and doesn't change which text is meant.
  if (end >= r.begin + 4 && isPunct(tokens[end - 1], ')') && isPunct(tokens[end - 2], '(') &&
      tokens[end - 3].text == "c_str" && isPunct(tokens[end - 4], '.'))
    end -= 4;
  if (end >= r.begin + 3 && tokens[end - 1].kind == Kind::Identifier &&
      (isPunct(tokens[end - 2], '.') || (isPunct(tokens[end - 2], '>') && isPunct(tokens[end - 3], '-')))) {
    // The object's last token: three back from the end for row.title, four for row->title, whose
    // arrow is two tokens.
    size_t object = end - (isPunct(tokens[end - 2], '.') ? 3 : 4);
    // For kRows[i].title this walks back from ']' to its '[' and one further, to kRows.
    if (isPunct(tokens[object], ']')) {
      int depth = 0;
      for (; object > r.begin; --object) {
        if (closes(tokens[object])) ++depth;
        if (opens(tokens[object]) && --depth == 0) break;
      }
      if (object > r.begin) --object;
    }
    // The object must begin the argument or follow a namespace's ':'. A longer path such as
    // a.b.title gives nothing.
    if (object == r.begin || (object > r.begin && isPunct(tokens[object - 1], ':')))
      if (tokens[object].kind == Kind::Identifier) return fieldTexts(tokens[object].text, tokens[end - 1].text, r.begin);
    return out;
  }
  // [ns::]*name(...): what the function returns
  {
    size_t k = r.begin;
    while (k + 3 < r.end && tokens[k].kind == Kind::Identifier && isPunct(tokens[k + 1], ':') && isPunct(tokens[k + 2], ':'))
      k += 3;
    // The call must fill the whole argument, so f(x) + y isn't taken for f's text.
    if (k + 1 < r.end && tokens[k].kind == Kind::Identifier && isPunct(tokens[k + 1], '(') && matching(tokens, k + 1) == r.end)
      return fieldTexts(kCallMark, tokens[k].text, r.begin);
  }
  // [ns::]*name or [ns::]*name[...]
  size_t i = r.begin;
  while (i + 3 < r.end && tokens[i].kind == Kind::Identifier && isPunct(tokens[i + 1], ':') &&
         isPunct(tokens[i + 2], ':'))
    i += 3;
  if (tokens[i].kind != Kind::Identifier) return out;
  size_t after = i + 1;
  if (after < r.end && isPunct(tokens[after], '[')) after = matching(tokens, after);
  // Anything left after the name and its subscript makes this another kind of expression, which
  // gives nothing.
  if (after != r.end) return out;
  return namedTexts(tokens[i].text, named, shared, 0);
}

}  // namespace

namespace {

// The functions of one file or header that hand a parameter to a lookup, by
// name, with the positions of those parameters.
using Wrappers = std::map<std::string, Positions>;

struct Function {
  std::string name;
  // By position; a parameter without a name still takes its place, so later positions stay right.
  std::vector<std::string> parameters;
  // Token indexes between the braces, the closing one excluded.
  size_t bodyBegin, bodyEnd;
};

// Without this, if (x) { ... } would look like the definition of a function called if.
bool keyword(const std::string& word) {
  static const std::set<std::string> words = {"if", "for", "while", "switch", "catch", "return", "sizeof", "alignof"};
  return words.count(word) > 0;
}

// Function and named lambda definitions: name(params) [const|noexcept|override]* { body }.
std::vector<Function> functionsOf(const std::vector<Token>& tokens) {
  std::vector<Function> out;
  // Starts at 1 because the token before the '(' is read.
  for (size_t i = 1; i < tokens.size(); ++i) {
    if (!isPunct(tokens[i], '(')) continue;
    size_t k = matching(tokens, i);
    while (k < tokens.size() && tokens[k].kind == Kind::Identifier &&
           (tokens[k].text == "const" || tokens[k].text == "noexcept" || tokens[k].text == "override"))
      ++k;
    // A '(...)' that isn't followed by a body is a call or a declaration. A function with a
    // trailing return type is passed over here too.
    if (k >= tokens.size() || !isPunct(tokens[k], '{')) continue;
    std::string name;
    if (tokens[i - 1].kind == Kind::Identifier && !keyword(tokens[i - 1].text)) {
      name = tokens[i - 1].text;
    } else if (isPunct(tokens[i - 1], ']')) {
      // For auto said = [&](const char* t) { ... } this walks back over the capture list and takes
      // the name before the '='.
      size_t open = i - 1;
      int depth = 0;
      for (; open > 0; --open) {
        if (closes(tokens[open])) ++depth;
        if (opens(tokens[open]) && --depth == 0) break;
      }
      if (open >= 2 && isPunct(tokens[open - 1], '=') && tokens[open - 2].kind == Kind::Identifier)
        name = tokens[open - 2].text;
    }
    if (name.empty()) continue;
    Function f{name, {}, k + 1, matching(tokens, k) - 1};
    for (Range r : splitInside(tokens, i)) {
      // Ends up as the last identifier before a default value: const char* english = "" gives
      // english.
      std::string parameter;
      for (size_t t = r.begin; t < r.end && !isPunct(tokens[t], '='); ++t)
        if (tokens[t].kind == Kind::Identifier) parameter = tokens[t].text;
      f.parameters.push_back(parameter);
    }
    out.push_back(f);
  }
  return out;
}

// The lookups that take the key beside the text, with the key's position.
const std::map<std::string, size_t>& keyPositions() {
  // Lookups that aren't listed here are accepted without a look at their key.
  static const std::map<std::string, size_t> positions = {
      {"l10n_lookup", 0}, {"l10n_cached_lookup", 1}, {"l10n_lookup_plural", 0}};
  return positions;
}

// Whether the key argument is fnv1a64(<the text argument>).
bool hashOf(const std::vector<Token>& tokens, Range key, Range text) {
  size_t k = key.begin;
  while (k + 3 < key.end && tokens[k].kind == Kind::Identifier && isPunct(tokens[k + 1], ':') && isPunct(tokens[k + 2], ':'))
    k += 3;
  if (k + 2 >= key.end || tokens[k].text != "fnv1a64" || !isPunct(tokens[k + 1], '(') || !isPunct(tokens[key.end - 1], ')'))
    return false;
  // Compares lengths first: the tokens between fnv1a64's brackets against the text's. Then
  // fnv1a64(english) matches english token by token, while fnv1a64(id) does not.
  if (key.end - 1 - (k + 2) != text.end - text.begin) return false;
  for (size_t a = k + 2, b = text.begin; b < text.end; ++a, ++b)
    if (tokens[a].kind != tokens[b].kind || tokens[a].text != tokens[b].text) return false;
  return true;
}

// The English positions of a call's callee: a lookup's, or a wrapper's in view.
const Positions* calleePositions(const std::string& name, const std::vector<const Wrappers*>& inView) {
  // A lookup's own name comes first; among the wrappers, the first file in view that has the name
  // decides.
  auto builtin = lookupPositions().find(name);
  if (builtin != lookupPositions().end()) return &builtin->second;
  for (const Wrappers* wrappers : inView) {
    auto found = wrappers->find(name);
    if (found != wrappers->end()) return &found->second;
  }
  return nullptr;
}

// Visits every call in [begin, end) of a lookup or wrapper, with its arguments and their positions.
template <typename Visit>
void forEachCall(const std::vector<Token>& tokens, size_t begin, size_t end,
                 const std::vector<const Wrappers*>& inView, Visit visit) {
  for (size_t i = begin; i + 1 < end; ++i) {
    if (tokens[i].kind != Kind::Identifier || !isPunct(tokens[i + 1], '(')) continue;
    // A method may share a wrapper's name, so calls through '.' or '->' are passed over.
    if (i > 0 && (isPunct(tokens[i - 1], '.') || isPunct(tokens[i - 1], '>'))) continue;  // a member
    const Positions* positions = calleePositions(tokens[i].text, inView);
    if (!positions) continue;
    std::vector<Range> args = splitInside(tokens, i + 1);
    auto keyed = keyPositions().find(tokens[i].text);
    for (auto [position, plural] : *positions) {
      // The call may leave out trailing arguments.
      if (position >= args.size()) continue;
      // Looked up under its own hash only: a text looked up under another key ("cmd.<id>") is that key's fallback.
      if (keyed != keyPositions().end() && !hashOf(tokens, args[keyed->second], args[position])) continue;
      visit(i, args[position], plural);
    }
  }
}

// Adds the file's functions that pass a parameter on to a lookup or a wrapper; true when it found one.
bool findWrappers(const std::vector<Token>& tokens, const std::vector<Function>& functions, Wrappers& own,
                  const std::vector<const Wrappers*>& inView) {
  // A round finds the functions that call a known wrapper, so the caller repeats it: once said is
  // known, those that pass a parameter to said follow. The map own is among inView and grows
  // during the walk, which is sound as std::map keeps its pointers and iterators valid on
  // insertion.
  bool grew = false;
  for (const Function& f : functions) {
    forEachCall(tokens, f.bodyBegin, f.bodyEnd, inView, [&](size_t, Range arg, bool plural) {
      // One past the argument's first token once the forms below are reduced to a plain name;
      // otherwise the argument isn't a passed parameter.
      size_t last = arg.end;
      // `english`, `english.c_str()`, `english ? english : ""`' first part.
      if (last >= arg.begin + 4 && isPunct(tokens[arg.begin + 1], '.') && tokens[arg.begin + 2].text == "c_str")
        last = arg.begin + 1;
      for (size_t t = arg.begin; t < arg.end; ++t)
        if (isPunct(tokens[t], '?')) last = arg.begin + 1;
      if (last != arg.begin + 1 || tokens[arg.begin].kind != Kind::Identifier) return;
      // Only a new position counts as growth, so the repeated rounds come to an end.
      for (size_t p = 0; p < f.parameters.size(); ++p)
        if (f.parameters[p] == tokens[arg.begin].text && own[f.name].emplace(p, plural).second) grew = true;
    });
  }
  return grew;
}

// Names like kTitle are shared by every file that includes their header.
bool sharedName(const std::string& name) {
  return name.size() > 1 && name[0] == 'k' && std::isupper(static_cast<unsigned char>(name[1]));
}

std::string stemOf(const std::string& path) {
  // A header and its source share a stem: ui/a.h and ui/a.cpp both give ui/a, so what one defines
  // is in view of the other's includers.
  size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

// The stems of the project headers a source includes ("ui/files/files_texts").
std::vector<std::string> includedStems(const std::string& source) {
  // Reads the raw source, since the tokenizer drops preprocessor lines. Headers in angle brackets
  // aren't matched.
  std::vector<std::string> stems;
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) {
    size_t at = line.find("#include \"");
    if (at == std::string::npos) continue;
    // The searched text, #include and its opening quote, is 10 characters long, so the path starts
    // at at + 10.
    size_t end = line.find('"', at + 10);
    if (end != std::string::npos) stems.push_back(stemOf(line.substr(at + 10, end - at - 10)));
  }
  return stems;
}

// A struct's field names in order, and a table of such rows' texts by field.
struct Structs {
  std::map<std::string, std::vector<std::string>> fields;  // by struct name
};
struct RowTable {
  std::string type;
  // Lets a file prefer its own table when several files use the same name.
  std::string file;
  // The index is the field's place in the struct, so positional and named values end up in the
  // same column.
  std::map<size_t, std::vector<std::string>> columns;  // a field's texts by its index
};
using TableTexts = std::map<std::string, std::vector<RowTable>>;  // by the table's name: files reuse names

void addStructs(const std::vector<Token>& tokens, Structs& structs) {
  for (size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (tokens[i].kind != Kind::Identifier || (tokens[i].text != "struct" && tokens[i].text != "class")) continue;
    // Only a name directly followed by '{' counts; forward declarations and types with a base are
    // passed over.
    if (tokens[i + 1].kind != Kind::Identifier || !isPunct(tokens[i + 2], '{')) continue;
    std::vector<std::string>& fields = structs.fields[tokens[i + 1].text];
    // A struct name that already has fields in this file keeps them.
    if (!fields.empty()) continue;
    size_t end = matching(tokens, i + 2) - 1;
    size_t start = i + 3;
    int depth = 0;
    for (size_t t = i + 3; t < end; ++t) {
      if (opens(tokens[t])) ++depth;
      if (closes(tokens[t])) --depth;
      // A comma ends a member as well, so const char *id, *title; gives two fields.
      bool member = depth == 0 && (isPunct(tokens[t], ';') || isPunct(tokens[t], ','));
      if (!member) continue;
      // The declarator's name: the last identifier before '[', '=' or '{' at the top.
      std::string name;
      bool method = false;
      int d = 0;
      for (size_t k = start; k < t; ++k) {
        // A '(' before any initialiser means a method, which has no column in a table.
        if (d == 0 && isPunct(tokens[k], '(')) method = true;
        if (d == 0 && (isPunct(tokens[k], '[') || isPunct(tokens[k], '=') || isPunct(tokens[k], '{'))) break;
        if (opens(tokens[k])) ++d;
        if (closes(tokens[k])) --d;
        if (d == 0 && tokens[k].kind == Kind::Identifier) name = tokens[k].text;
      }
      // Fields are added in the order they are declared; addTables relies on that order for values
      // without names.
      if (!method && !name.empty() && name != "public" && name != "private") fields.push_back(name);
      start = t + 1;
    }
  }
}

// Tables of rows: `Type name[...] = { {...}, ... };` with the texts of each field.
void addTables(const std::vector<Token>& tokens, const std::string& fileName, const Structs& structs,
               TableTexts& tables) {
  for (size_t i = 0; i + 3 < tokens.size(); ++i) {
    if (tokens[i].kind != Kind::Identifier || tokens[i + 1].kind != Kind::Identifier || !isPunct(tokens[i + 2], '['))
      continue;
    auto type = structs.fields.find(tokens[i].text);
    if (type == structs.fields.end()) continue;
    size_t j = matching(tokens, i + 2);
    // The '=' is optional: Row kRows[]{{...}} is a table too.
    if (j < tokens.size() && isPunct(tokens[j], '=')) ++j;
    if (j >= tokens.size() || !isPunct(tokens[j], '{')) continue;
    RowTable table{tokens[i].text, fileName, {}};
    for (Range row : splitInside(tokens, j)) {
      if (!isPunct(tokens[row.begin], '{')) continue;
      std::vector<Range> values = splitInside(tokens, row.begin);
      for (size_t v = 0; v < values.size(); ++v) {
        Range value = values[v];
        // By default the value's place in the row. With struct Row { id; title; }, both {"a",
        // "First"} and {.title = "First"} put "First" in column 1.
        size_t field = v;
        // .name = value
        if (value.end >= value.begin + 3 && isPunct(tokens[value.begin], '.') && isPunct(tokens[value.begin + 2], '=')) {
          auto at = std::find(type->second.begin(), type->second.end(), tokens[value.begin + 1].text);
          if (at == type->second.end()) continue;
          field = size_t(at - type->second.begin());
          value.begin += 3;
        }
        // Only a value that is a single literal is kept; names, numbers and expressions leave no
        // text in the column.
        if (value.end == value.begin + 1 && tokens[value.begin].kind == Kind::Text)
          table.columns[field].push_back(tokens[value.begin].text);
      }
    }
    // A table without texts isn't recorded, so its name isn't known as a table later on.
    if (!table.columns.empty()) tables[tokens[i + 1].text].push_back(std::move(table));
  }
}

struct SourceFile {
  std::string name;
  std::vector<Token> tokens;
  Named named;
  std::vector<Function> functions;
  std::vector<std::string> includes;
  Structs structs;
};

std::vector<CollectedText> collectFiles(const std::vector<SourceFile>& files) {
  // Lists under the same name are joined, so a constant defined in two files stands for the texts
  // of both.
  Named shared;
  for (const SourceFile& file : files)
    for (const auto& [name, list] : file.named)
      if (sharedName(name)) shared[name].insert(shared[name].end(), list.begin(), list.end());
  // What a file sees: its own stem's and every header it includes, at any depth.
  std::map<std::string, std::set<std::string>> includesOf;
  // A header and its source add to one entry, so including the header also brings in what the
  // source includes.
  for (const SourceFile& file : files) includesOf[stemOf(file.name)].insert(file.includes.begin(), file.includes.end());
  std::map<std::string, std::vector<std::string>> seenStems;
  for (const SourceFile& file : files) {
    std::set<std::string> seen = {stemOf(file.name)};
    std::vector<std::string> todo(seen.begin(), seen.end());
    // Follows includes until no new stem turns up; only unseen stems are queued, so headers that
    // include each other don't loop.
    while (!todo.empty()) {
      std::string stem = todo.back();
      todo.pop_back();
      for (const std::string& next : includesOf[stem])
        if (seen.insert(next).second) todo.push_back(next);
    }
    seenStems[file.name].assign(seen.begin(), seen.end());
  }
  std::map<std::string, Wrappers> wrappers;  // by the stem of the file that defines them
  auto inViewOf = [&](const SourceFile& file) {
    std::vector<const Wrappers*> inView;
    // The [] makes an empty entry for a stem without wrappers. The pointer stays valid while the
    // map grows and shows wrappers added later.
    for (const std::string& stem : seenStems[file.name]) inView.push_back(&wrappers[stem]);
    return inView;
  };
  // Repeats until a whole round adds nothing, because a wrapper may call one from a file that
  // comes later in the list.
  for (bool grew = true; grew;) {
    grew = false;
    for (const SourceFile& file : files)
      if (findWrappers(file.tokens, file.functions, wrappers[stemOf(file.name)], inViewOf(file))) grew = true;
  }
  // Every table of rows, under the structs in view of the file that holds it.
  std::map<std::string, const Structs*> structsByStem;
  // Of a header and source with one stem, the later file's structs stay; sorted paths put x.h
  // after x.cpp. A source's own structs are taken in separately below.
  for (const SourceFile& file : files) structsByStem[stemOf(file.name)] = &file.structs;
  auto structsInView = [&](const SourceFile& file) {
    Structs inView = file.structs;
    for (const std::string& stem : seenStems[file.name]) {
      auto found = structsByStem.find(stem);
      // Insertion doesn't replace, so the file's own struct wins over an included one of the same
      // name.
      if (found != structsByStem.end()) inView.fields.insert(found->second->fields.begin(), found->second->fields.end());
    }
    return inView;
  };
  std::vector<Structs> structViews;
  structViews.reserve(files.size());
  for (const SourceFile& file : files) structViews.push_back(structsInView(file));
  TableTexts tables;
  for (size_t f = 0; f < files.size(); ++f) addTables(files[f].tokens, files[f].name, structViews[f], tables);
  // The texts functions return ("const char* toolName(t) { return kNames[t]; }"), by the stem that defines them.
  std::map<std::string, std::map<std::string, std::vector<std::string>>> returned;
  // One resolver for each file. They hold references to returned, which is still empty here, so
  // the same resolvers find more as it fills.
  std::vector<FieldTexts> fieldTexts;
  fieldTexts.reserve(files.size());
  for (size_t f = 0; f < files.size(); ++f) {
    const SourceFile& file = files[f];
    const Structs& inView = structViews[f];
    // A field's texts in the tables of that name: the file's own when it has one, else every file's.
    auto column = [&file, &inView, &tables](const std::string& tableName, const std::string& field) {
      std::vector<std::string> texts;
      auto named = tables.find(tableName);
      if (named == tables.end()) return texts;
      const bool own = std::any_of(named->second.begin(), named->second.end(),
                                   [&](const RowTable& table) { return table.file == file.name; });
      for (const RowTable& table : named->second) {
        if (own && table.file != file.name) continue;
        auto type = inView.fields.find(table.type);
        // Without the struct in view, a field's name can't be turned into a column.
        if (type == inView.fields.end()) continue;
        auto at = std::find(type->second.begin(), type->second.end(), field);
        if (at == type->second.end()) continue;
        auto found = table.columns.find(size_t(at - type->second.begin()));
        if (found != table.columns.end()) texts.insert(texts.end(), found->second.begin(), found->second.end());
      }
      return texts;
    };
    fieldTexts.push_back([&file, &tables, &returned, &seenStems, column](const std::string& object,
                                                                           const std::string& field, size_t at) {
      std::vector<std::string> texts;
      // For a call, field holds the function's name, and the texts come from each stem in view
      // that defines it.
      if (object == kCallMark) {
        for (const std::string& stem : seenStems[file.name]) {
          auto functions = returned.find(stem);
          if (functions == returned.end()) continue;
          auto found = functions->second.find(field);
          if (found != functions->second.end()) texts.insert(texts.end(), found->second.begin(), found->second.end());
        }
        return texts;
      }
      // The object is itself a table, as in kRows[i].title, so no declaration has to be found.
      if (tables.count(object)) return column(object, field);
      // The nearest declaration of the row before its use that names a table of rows:
      // `Type& row`, `auto& row = kRows[i]`, `for (auto& row : kRows)`.
      const std::vector<Token>& t = file.tokens;
      // Walks back from the use, down to token 1 because the token before is read too. The first
      // declaration that leads to texts wins.
      for (size_t d = at; d-- > 1;) {
        if (t[d].kind != Kind::Identifier || t[d].text != object || d + 1 >= t.size()) continue;
        // Goes back over '&' and '*' to the type: in const Row& row it reaches Row. A keyword
        // there, as in return row, means a use and not a declaration.
        size_t before = d - 1;
        while (before > 0 && (isPunct(t[before], '&') || isPunct(t[before], '*'))) --before;
        if (t[before].kind != Kind::Identifier || keyword(t[before].text) || t[before].text == "case" ||
            t[before].text == "else")
          continue;
        if (t[before].text == "auto") {
          if (!isPunct(t[d + 1], '=') && !isPunct(t[d + 1], ':')) continue;
          size_t k = d + 2;
          while (k + 3 < t.size() && t[k].kind == Kind::Identifier && isPunct(t[k + 1], ':') && isPunct(t[k + 2], ':'))
            k += 3;
          // The first name after '=' or ':' is taken for the table: kRows in both auto& row =
          // kRows[i] and for (auto& row : kRows).
          if (k < t.size() && t[k].kind == Kind::Identifier) texts = column(t[k].text, field);
        } else {
          // Files reuse struct names: the file's own tables of that type, else every file's.
          for (bool ownFile : {true, false}) {
            for (const auto& [name, list] : tables)
              for (const RowTable& table : list)
                if (table.type == t[before].text && (!ownFile || table.file == file.name))
                  for (std::string& text : column(name, field)) texts.push_back(std::move(text));
            if (!texts.empty()) break;
          }
        }
        // A declaration that gave no texts may be of another variable with this name, so the walk
        // goes on to earlier ones.
        if (!texts.empty()) return texts;
      }
      return texts;
    });
  }
  // Twice, so that a function returning another's text is found in any file order.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t f = 0; f < files.size(); ++f) {
      const SourceFile& file = files[f];
      for (const Function& function : file.functions) {
        std::vector<std::string> texts;
        for (size_t i = function.bodyBegin; i < function.bodyEnd; ++i) {
          if (file.tokens[i].kind != Kind::Identifier || file.tokens[i].text != "return") continue;
          // The returned expression runs to the first ';' outside brackets, so one inside a
          // returned lambda's body doesn't end it.
          size_t end = i + 1;
          int depth = 0;
          for (; end < function.bodyEnd; ++end) {
            if (opens(file.tokens[end])) ++depth;
            if (closes(file.tokens[end])) --depth;
            if (depth <= 0 && isPunct(file.tokens[end], ';')) break;
          }
          for (std::string& t : argumentTexts(file.tokens, {i + 1, end}, file.named, shared, fieldTexts[f]))
            if (!t.empty() && t.rfind(kAliasMark, 0) != 0) texts.push_back(std::move(t));
        }
        // Assigned and not added, so the second pass replaces the first one's list instead of
        // doubling it.
        if (!texts.empty()) returned[stemOf(file.name)][function.name] = texts;
      }
    }
  std::vector<CollectedText> out;
  for (size_t f = 0; f < files.size(); ++f) {
    const SourceFile& file = files[f];
    // Covers wrappers' bodies too: there the argument is a parameter, which normally has no named
    // texts and so adds nothing.
    forEachCall(file.tokens, 0, file.tokens.size(), inViewOf(file), [&](size_t call, Range arg, bool plural) {
      for (std::string& t : argumentTexts(file.tokens, arg, file.named, shared, fieldTexts[f]))
        if (!t.empty() && t.rfind(kAliasMark, 0) != 0)
          out.push_back({std::move(t), file.name + ":" + std::to_string(file.tokens[call].line), plural});
    });
  }
  return out;
}

SourceFile readSource(const std::string& source, const std::string& fileName) {
  // The includes come from the raw source, all the rest from the tokens.
  SourceFile file{fileName, tokenize(source), {}, {}, includedStems(source), {}};
  addNamed(file.named, file.tokens);
  addStructs(file.tokens, file.structs);
  file.functions = functionsOf(file.tokens);
  return file;
}

}  // namespace

std::vector<CollectedText> collectFromSource(const std::string& source, const std::string& fileName) {
  // With a single file, only names, wrappers and tables defined in it can be resolved.
  return collectFiles({readSource(source, fileName)});
}

std::map<std::string, CollectedText> collectL10nTexts(const std::filesystem::path& sourceRoot,
                                                      std::set<std::string>* literals) {
  std::vector<SourceFile> files;
  // The tests' folder isn't among these, so a text that only a test uses doesn't need a row.
  for (const char* area : {"support", "script", "engine", "project", "ui", "shells"}) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceRoot / area)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".c")) paths.push_back(entry.path());
    }
    // A directory is listed in no fixed order. Sorting makes the result repeatable, including
    // which place is reported for a text used twice.
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
      std::ifstream in(path, std::ios::binary);
      std::stringstream body;
      body << in.rdbuf();
      files.push_back(readSource(body.str(), std::filesystem::relative(path, sourceRoot).generic_string()));
      // Every text token goes in, whether or not it reaches a lookup.
      if (literals)
        for (const Token& t : files.back().tokens)
          if (t.kind == Kind::Text) literals->insert(t.text);
    }
  }
  std::map<std::string, CollectedText> texts;
  for (CollectedText& t : collectFiles(files)) {
    auto [at, added] = texts.emplace(t.english, t);
    // The first place found is kept, but one plural use is enough to mark the text as a count's.
    if (!added && t.plural) at->second.plural = true;
  }
  return texts;
}

std::vector<CollectedText> collectJsonMembers(const std::string& json, const std::string& fileName,
                                             const std::set<std::string>& members) {
  // JSON's strings, brackets and colons are tokens of the same form as in C++.
  std::vector<Token> tokens = tokenize(json);
  std::vector<CollectedText> out;
  for (size_t i = 0; i + 2 < tokens.size(); ++i) {
    // Only a name is followed by ':', so a value that happens to equal a member's name isn't
    // mistaken for one.
    if (tokens[i].kind != Kind::Text || !members.count(tokens[i].text) || !isPunct(tokens[i + 1], ':')) continue;
    const std::string where = fileName + ":" + std::to_string(tokens[i].line);
    if (tokens[i + 2].kind == Kind::Text) out.push_back({tokens[i + 2].text, where});
    if (!isPunct(tokens[i + 2], '[')) continue;
    // From an array only the plain strings are taken. Objects inside it aren't lost: the outer
    // loop moves on by one token and reaches their members itself.
    for (Range r : splitInside(tokens, i + 2))
      if (r.end == r.begin + 1 && tokens[r.begin].kind == Kind::Text) out.push_back({tokens[r.begin].text, where});
  }
  return out;
}

// English words a French text never holds.
bool holdsAnEnglishWord(const std::string& text) {
  static const char* const kWords[] = {"the", "and", "with", "your", "you", "this", "that", "is", "are", "for",
                                       "from", "can", "has", "have", "will", "of", "to", "it", "its", "in", "on",
                                       "no", "not", "open", "new", "undoes", "plays", "yet", "here"};
  std::string word;
  // Compares whole words in lower case: "Open" is found, "reopen" is not.
  auto isWord = [&] {
    for (const char* w : kWords)
      if (word == w) return true;
    return false;
  };
  // The added space ends a word that stands last in the text.
  for (char c : text + " ") {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word += char(std::tolower(static_cast<unsigned char>(c)));
      continue;
    }
    if (isWord()) return true;
    word.clear();
  }
  return false;
}

}  // namespace klu::test
