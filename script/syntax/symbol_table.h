// Interned texts with dense 32-bit ids: names, string contents and module
// names travel through the front end as ids and are compared as integers.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "script/syntax/block_arena.h"

namespace kelto_script {

// Stands for "no symbol" in every id field of the front end.
inline constexpr std::uint32_t kNoSymbol = 0xFFFFFFFFu;

class SymbolTable {
 public:
  struct Entry {
    const char* text = nullptr;  // in the table's arena, followed by a NUL
    std::uint32_t length = 0;
    std::uint64_t hash = 0;
  };

  explicit SymbolTable(std::uint64_t block_size = 16384);
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  // kNoSymbol when the text was never interned; never adds.
  std::uint32_t find(std::string_view text) const;
  // The text's id, adding it when new; kNoSymbol when its copy cannot be
  // stored (then nothing is added).
  std::uint32_t intern(std::string_view text);
  // The stored text without its NUL; an empty view with a null pointer for
  // kNoSymbol or any id not given out.
  std::string_view text(std::uint32_t id) const;

  std::uint64_t size() const { return count_; }
  std::uint64_t slot_count() const { return slots_.size(); }

 private:
  // The slot where the probe for `text` stops: the one naming it, or the
  // empty slot where it would go.
  std::uint64_t probe(std::string_view text, std::uint64_t hash) const;
  void grow_slots();

  BlockArena arena_;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;
  std::uint64_t count_ = 0;
};

}  // namespace kelto_script
