#include "ui/code/symbol_index.h"

#include <algorithm>

#include "ui/code/api_symbols.h"
#include "ui/code/name_matching.h"

namespace klu::code {

namespace {

bool isNameStart(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80; }
bool isNameByte(unsigned char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

size_t nameEnd(std::string_view s, size_t from) {
  while (from < s.size() && isNameByte(static_cast<unsigned char>(s[from]))) ++from;
  return from;
}

size_t skipSpaces(std::string_view s, size_t from) {
  while (from < s.size() && (s[from] == ' ' || s[from] == '\t')) ++from;
  return from;
}

bool allCaps(std::string_view name) {
  bool letter = false;
  for (char c : name) {
    if (c >= 'a' && c <= 'z') return false;
    letter = letter || (c >= 'A' && c <= 'Z');
  }
  return letter;
}

}  // namespace

std::vector<SymbolEntry> lineSymbols(std::string_view line, int32_t lineIndex) {
  std::vector<SymbolEntry> out;
  size_t i = skipSpaces(line, 0);
  const bool topLevel = i == 0;
  auto add = [&](std::string_view name, uint8_t kind) {
    SymbolEntry e;
    e.name = std::string(name);
    e.kind = kind;
    e.line = lineIndex;
    out.push_back(std::move(e));
  };
  if (line.substr(i, 4) == "def " ) {
    size_t from = skipSpaces(line, i + 4);
    size_t end = nameEnd(line, from);
    if (end > from && isNameStart(static_cast<unsigned char>(line[from]))) {
      add(line.substr(from, end - from), kSymbolFunction);
      out.back().detail = std::string(line.substr(end));
    }
    return out;
  }
  if (!topLevel) return out;
  if (line.substr(0, 7) == "import ") {
    size_t from = skipSpaces(line, 7);
    size_t end = nameEnd(line, from);
    if (end > from) add(line.substr(from, end - from), kSymbolImport);
    return out;
  }
  if (line.substr(0, 5) == "from ") {
    size_t from = skipSpaces(line, 5);
    size_t end = nameEnd(line, from);
    if (end > from) add(line.substr(from, end - from), kSymbolImport);
    return out;
  }
  if (line.empty() || !isNameStart(static_cast<unsigned char>(line[0]))) return out;
  size_t end = nameEnd(line, 0);
  size_t after = skipSpaces(line, end);
  // `name = ...` or `name: type = ...`, not `name == ...`.
  bool assigns = after < line.size() && ((line[after] == '=' && (after + 1 >= line.size() || line[after + 1] != '=')) ||
                                         line[after] == ':');
  std::string_view name = line.substr(0, end);
  static const char* const kKeywords[] = {"if", "elif", "else", "while", "for", "return", "pass", "break",
                                          "continue", "global", "del", "assert", "lambda", "and", "or", "not"};
  for (const char* k : kKeywords)
    if (name == k) return out;
  if (assigns) add(name, allCaps(name) ? kSymbolConstant : kSymbolName);
  return out;
}

void SymbolIndex::rebuild(const TextLines& lines) {
  perLine_.clear();
  perLine_.reserve(size_t(lines.lineCount()));
  for (int32_t i = 0; i < lines.lineCount(); ++i) perLine_.push_back(lineSymbols(lines.lines()[size_t(i)], i));
  stale_ = true;
  ++generation_;
}

namespace {

bool sameEntries(const std::vector<SymbolEntry>& a, const std::vector<SymbolEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].kind != b[i].kind || a[i].detail != b[i].detail) return false;
  return true;
}

}  // namespace

void SymbolIndex::update(const TextLines& lines, const LineChange& change) {
  if (perLine_.size() != size_t(lines.lineCount() - change.newCount + change.oldCount)) {
    rebuild(lines);
    return;
  }
  const size_t first = size_t(std::max(0, change.firstLine));
  const size_t oldEnd = std::min(perLine_.size(), first + size_t(std::max(0, change.oldCount)));
  std::vector<std::vector<SymbolEntry>> fresh;
  for (int32_t i = 0; i < change.newCount; ++i)
    fresh.push_back(lineSymbols(lines.lines()[first + size_t(i)], int32_t(first) + i));
  if (change.oldCount == change.newCount) {
    bool same = true;
    for (size_t i = 0; i < fresh.size() && same; ++i) same = sameEntries(fresh[i], perLine_[first + i]);
    if (same) return;
  }
  perLine_.erase(perLine_.begin() + long(first), perLine_.begin() + long(oldEnd));
  perLine_.insert(perLine_.begin() + long(first), std::make_move_iterator(fresh.begin()),
                  std::make_move_iterator(fresh.end()));
  stale_ = true;
  ++generation_;
}

const std::vector<SymbolEntry>& SymbolIndex::entries() {
  if (!stale_) return flat_;
  flat_.clear();
  for (size_t i = 0; i < perLine_.size(); ++i)
    for (SymbolEntry e : perLine_[i]) {
      e.line = int32_t(i);  // lines below an edit moved
      flat_.push_back(std::move(e));
    }
  stale_ = false;
  return flat_;
}

std::vector<SymbolEntry> scriptSymbols(const TextLines& lines, const std::string& file) {
  std::vector<SymbolEntry> out;
  for (int32_t i = 0; i < lines.lineCount(); ++i)
    for (SymbolEntry& e : lineSymbols(lines.lines()[size_t(i)], i)) {
      e.file = file;
      out.push_back(std::move(e));
    }
  return out;
}

const std::vector<SymbolEntry>& apiSymbols() {
  static const std::vector<SymbolEntry> symbols = [] {
    std::vector<SymbolEntry> list;
    for (const ApiModule& m : apiModuleIndex())
      for (const ApiMember& member : m.members) {
        SymbolEntry e;
        e.name = member.name;
        e.qualifier = m.name;
        e.kind = member.kind == kApiCallable ? kSymbolFunction : kSymbolName;
        e.isApi = true;
        list.push_back(std::move(e));
      }
    for (const ApiTopLevel& t : apiTopLevelIndex()) {
      SymbolEntry e;
      e.name = t.name;
      e.kind = t.kind == kApiType ? kSymbolComponent : t.kind == kApiConstant ? kSymbolConstant : kSymbolImport;
      e.isApi = true;
      list.push_back(std::move(e));
    }
    return list;
  }();
  return symbols;
}

std::vector<SymbolHit> searchSymbols(const std::vector<SymbolEntry>& symbols, std::string_view query, size_t limit) {
  std::vector<SymbolHit> hits;
  if (query.empty()) {
    for (size_t i = 0; i < symbols.size() && hits.size() < limit; ++i) hits.push_back({i, 1});
    return hits;
  }
  for (size_t i = 0; i < symbols.size(); ++i) {
    const SymbolEntry& s = symbols[i];
    int score = 0;
    if (!s.qualifier.empty()) score = matchScore(query, s.displayName());
    if (score <= 0) score = matchScore(query, s.name);
    if (score > 0) hits.push_back({i, score});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const SymbolHit& a, const SymbolHit& b) { return a.score > b.score; });
  if (hits.size() > limit) hits.resize(limit);
  return hits;
}

}  // namespace klu::code
