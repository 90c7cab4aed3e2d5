/*
 * Turns the engine API tables into symbol entries and ranks a list of entries against a query. The
 * API list is built on the first call and shared by reference from then on. A search returns
 * indices into the list it was given, so its hits hold only while that list keeps its order.
 */
#include "ui/code/symbol_index.h"

#include <algorithm>

#include "ui/code/assist/api_type_members.h"
#include "ui/code/assist/completion_candidates.h"
#include "ui/code/name_matching.h"

namespace klu::code {

const std::vector<SymbolEntry>& apiSymbols() {
  static const std::vector<SymbolEntry> symbols = [] {
    std::vector<SymbolEntry> list;
    for (const ApiType& t : apiTypeMembers)
      for (const ApiTypeMember& member : t.members) {
        SymbolEntry e;
        e.name = member.name;
        e.qualifier = t.name;
        e.kind = member.kind == kMemberMethod ? kSymbolFunction : kSymbolName;
        e.isApi = true;
        list.push_back(std::move(e));
      }
    for (const EngineCompletionName& n : engineCompletionNames) {
      SymbolEntry e;
      e.name = n.name;
      e.kind = n.kind == kItemType ? kSymbolComponent : n.kind == kItemKeyword ? kSymbolConstant : kSymbolImport;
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
    // The qualified name is tried first, the bare name only when that does not match.
    if (!s.qualifier.empty()) score = matchScore(query, s.displayName());
    if (score <= 0) score = matchScore(query, s.name);
    if (score > 0) hits.push_back({i, score});
  }
  // Stable, so equal scores keep the list's order; cutting to the limit afterwards keeps the best
  // hits.
  std::stable_sort(hits.begin(), hits.end(), [](const SymbolHit& a, const SymbolHit& b) { return a.score > b.score; });
  if (hits.size() > limit) hits.resize(limit);
  return hits;
}

}  // namespace klu::code
