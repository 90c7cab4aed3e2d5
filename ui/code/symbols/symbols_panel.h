// The state of Jump to Symbol, the code view's searchable list of what the
// project can name: its query, the candidates gathered when it opened and
// the ranked rows the query matches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/code/symbols/symbol_index.h"

namespace klu::code {

struct SymbolMatch {
  size_t index = 0;  // into the candidates
  int32_t score = 0;
};

struct SymbolsPanel {
  bool open = false;
  std::string query;
  std::string composition;  // shown after the query, not part of it
  std::vector<Symbol> candidates;
  std::vector<SymbolMatch> matches;  // at most 50, best first
  size_t selected = 0;
  size_t firstVisible = 0;
  float wheelRemainder = 0;
};

// Best first, equal scores in candidate order; an empty query keeps the
// first `limit` candidates in order.
std::vector<SymbolMatch> rankSymbols(const std::vector<Symbol>& candidates, std::string_view query, size_t limit);

}  // namespace klu::code
