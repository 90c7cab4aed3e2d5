/*
 * Scans raw script text for world.spawn calls and reports the keyword arguments written directly
 * in them. forEachSpawnKeyword does the walking for both public searches: findSpawnSites keeps the
 * literals given as name, with their lines, and spawnComponentNames keeps the keywords that are
 * not parameters of the call itself. The scan works on unfinished text too, ending a call early
 * where a string is not closed.
 */
#include "ui/code/assist/spawn_sites.h"

#include <algorithm>

#include "ui/code/code_chars.h"

namespace klu::code {

namespace {

// The bracket is part of the pattern, so its last character gives the index of the opening
// bracket.
constexpr std::string_view kSpawnCall = "world.spawn(";

size_t skipBlanks(std::string_view text, size_t i) {
  while (i < text.size() && isBlank(text[i])) ++i;
  return i;
}

// Whether a '#' outside a string stands before `at` on its line.
bool commentedOut(std::string_view text, size_t at) {
  // at == 0 is set apart because at - 1 would wrap. On the first line rfind gives npos, and adding
  // 1 wraps that to 0, the start of the text.
  const size_t lineStart = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;
  char quote = 0;
  for (size_t i = lineStart; i < at; ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '#') {
      return true;
    }
  }
  return false;
}

// Calls `keyword` (name, index of its '=') for every keyword argument at the
// top level of every world.spawn call of the text.
template <class Keyword>
void forEachSpawnKeyword(std::string_view text, Keyword keyword) {
  if (text.size() < kSpawnCall.size()) return;
  size_t from = 0;
  while (from + kSpawnCall.size() <= text.size()) {
    const size_t found = text.find(kSpawnCall, from);
    if (found == std::string_view::npos) return;
    const size_t paren = found + kSpawnCall.size() - 1;
    // The search resumes just inside the bracket, not after the call, so a spawn nested in the
    // arguments is found in its own turn.
    from = paren + 1;
    if (paren + 1 >= text.size() || commentedOut(text, found)) continue;
    // Depth 1 is the call's own argument list. In world.spawn(parent=world.spawn(name="b")) the
    // outer pass reports parent alone, as name stands at depth 2; the inner call's pass reports
    // name.
    int depth = 1;
    size_t i = paren + 1;
    while (depth > 0 && i < text.size()) {
      const char c = text[i];
      // Strings are jumped over whole, so brackets and '=' inside them do not count.
      if (c == '\'' || c == '"') {
        const size_t close = text.find(c, i + 1);
        if (close == std::string_view::npos) break;
        i = close + 1;
        continue;
      }
      if (c == '#') {
        const size_t lf = text.find('\n', i);
        if (lf == std::string_view::npos) break;
        i = lf;
        continue;
      }
      if (c == '(' || c == '[' || c == '{') {
        ++depth;
      } else if (c == ')' || c == ']' || c == '}') {
        --depth;
      } else if (depth == 1 && (isLetter(c) || c == '_') &&
                 !(isWordChar(text[i - 1]) || text[i - 1] == '.')) {
        size_t end = i;
        while (end < text.size() && isWordChar(text[end])) ++end;
        if (end >= text.size()) break;
        const size_t next = skipBlanks(text, end);
        // A second '=' makes it a comparison, not an argument.
        if (next < text.size() && text[next] == '=' && (next + 1 >= text.size() || text[next + 1] != '='))
          keyword(text.substr(i, end - i), next);
        i = end;
        continue;
      }
      ++i;
    }
  }
}

}  // namespace

const std::unordered_set<std::string_view>& spawnParameterNames() {
  static const std::unordered_set<std::string_view> names = {
      "name",     "sprite", "text",    "x",     "y",      "parent",  "layer",    "sound",
      "music",    "map",    "body",    "camera", "mesh",  "rotation", "scale",   "color",
      "visible",  "rect",   "circle",  "line",  "triangle", "polyline", "shape",
  };
  return names;
}

std::vector<SpawnSite> findSpawnSites(std::string_view text, const std::string& file) {
  std::vector<SpawnSite> out;
  size_t countedTo = 0;
  int32_t lines = 0;
  forEachSpawnKeyword(text, [&](std::string_view keyword, size_t equals) {
    if (keyword != "name") return;
    const size_t open = skipBlanks(text, equals + 1);
    if (open >= text.size()) return;
    const char quote = text[open];
    if ((quote != '\'' && quote != '"') || open + 1 >= text.size()) return;
    const size_t close = text.find(quote, open + 1);
    if (close == std::string_view::npos) return;
    const std::string_view value = text.substr(open + 1, close - open - 1);
    // A triple-quoted literal also ends here, since its second quote closes an empty value.
    if (value.empty() || value.find('\n') != std::string_view::npos || value.find('{') != std::string_view::npos) return;
    // A literal that is part of an expression names no entity of its own.
    const size_t after = skipBlanks(text, close + 1);
    // For example name="foe_" + str(i) is skipped.
    if (after < text.size() && std::string_view("%*+.").find(text[after]) != std::string_view::npos) return;
    for (const SpawnSite& s : out)
      if (s.name == value) return;
    // A call nested in another's arguments is found after it: count afresh.
    if (open < countedTo) {
      countedTo = 0;
      lines = 0;
    }
    // Counts just the line breaks since the last site, which gives a zero-based line.
    lines += int32_t(std::count(text.begin() + std::ptrdiff_t(countedTo), text.begin() + std::ptrdiff_t(open), '\n'));
    countedTo = open;
    out.push_back({std::string(value), file, lines});
  });
  return out;
}

std::vector<std::string> spawnComponentNames(std::string_view text) {
  std::vector<std::string> out;
  const auto& parameters = spawnParameterNames();
  forEachSpawnKeyword(text, [&](std::string_view keyword, size_t) {
    // Returning skips this keyword only; the walk goes on.
    if (parameters.count(keyword) || std::find(out.begin(), out.end(), keyword) != out.end()) return;
    out.emplace_back(keyword);
  });
  return out;
}

}  // namespace klu::code
