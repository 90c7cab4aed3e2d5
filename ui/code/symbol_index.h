// The entries Jump to Symbol lists (the scripts' definitions, their modules
// and the engine API's members and names) and the ranked search over them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The engine API as symbols: each module's members, then the top-level names.
const std::vector<SymbolEntry>& apiSymbols();

std::vector<SymbolHit> searchSymbols(const std::vector<SymbolEntry>& symbols, std::string_view query, size_t limit);

}  // namespace klu::code
