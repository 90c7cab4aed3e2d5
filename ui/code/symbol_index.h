// The symbols of a script for Jump to Symbol and the outline: its functions,
// top-level names, constants and imports line by line, kept up to date edit
// by edit; and the ranked search over a list of symbols.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/highlight/highlighter.h"
#include "support/text/text_lines.h"

namespace klu::code {

inline constexpr uint8_t kSymbolFunction = 0;
inline constexpr uint8_t kSymbolComponent = 1;
inline constexpr uint8_t kSymbolName = 2;
inline constexpr uint8_t kSymbolImport = 3;
inline constexpr uint8_t kSymbolConstant = 4;

struct SymbolEntry {
  std::string name;
  std::string qualifier;  // an API member's module or type
  uint8_t kind = kSymbolFunction;
  bool isApi = false;
  std::string file;  // module name of the defining script
  int32_t line = 0;
  std::string reference;  // an API symbol's help page
  std::string detail;     // a function's def line after its name

  std::string displayName() const { return qualifier.empty() ? name : qualifier + "." + name; }
};

struct SymbolHit {
  size_t index = 0;
  int32_t score = 0;
};

// The symbols one line defines (at most one).
std::vector<SymbolEntry> lineSymbols(std::string_view line, int32_t lineIndex);

class SymbolIndex {
 public:
  void rebuild(const TextLines& lines);
  void update(const TextLines& lines, const LineChange& change);
  // In text order; rebuilt lazily after a change.
  const std::vector<SymbolEntry>& entries();
  // Moves whenever the entries change (an edit inside a body moves nothing).
  uint64_t generation() const { return generation_; }

 private:
  uint64_t generation_ = 1;
  std::vector<std::vector<SymbolEntry>> perLine_;
  std::vector<SymbolEntry> flat_;
  bool stale_ = true;
};

// The symbols of a whole text, in order.
std::vector<SymbolEntry> scriptSymbols(const TextLines& lines, const std::string& file);
// The engine API as symbols: each module's members, then the top-level names.
const std::vector<SymbolEntry>& apiSymbols();

std::vector<SymbolHit> searchSymbols(const std::vector<SymbolEntry>& symbols, std::string_view query, size_t limit);

}  // namespace klu::code
