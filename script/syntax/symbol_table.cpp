// Open-addressed interning of texts into dense ids.
#include "script/syntax/symbol_table.h"

#include <cstring>

#include "support/fnv1a.h"

namespace kelto_script {

namespace {
// Gives each distinct text one dense id: entries_ is indexed by id and refers to the stored
// copies, while slots_ is a hash table of ids. A text is hashed and probed to a slot; find only
// reads that slot, whereas intern fills it when empty and may then enlarge the table. The empty
// marker has the same value as kNoSymbol, which lets find return a slot's content unchanged.
constexpr std::uint32_t kEmptySlot = 0xFFFFFFFFu;
constexpr std::size_t kInitialSlots = 64;
}  // namespace

SymbolTable::SymbolTable(std::uint64_t block_size)
    : arena_(block_size, true), slots_(kInitialSlots, kEmptySlot) {}

std::uint64_t SymbolTable::probe(std::string_view text, std::uint64_t hash) const {
  // The slot count starts at 64 and only doubles, so it stays a power of two and this mask
  // replaces a modulo.
  const std::uint64_t mask = slots_.size() - 1;
  std::uint64_t slot = hash & mask;
  while (slots_[slot] != kEmptySlot) {
    const Entry& e = entries_[slots_[slot]];
    if (e.hash == hash && e.length == text.size() &&
        (text.empty() || std::memcmp(e.text, text.data(), text.size()) == 0)) {
      return slot;
    }
    slot = (slot + 1) & mask;
  }
  return slot;
}

std::uint32_t SymbolTable::find(std::string_view text) const {
  return slots_[probe(text, klu::fnv1a64(text))];
}

std::uint32_t SymbolTable::intern(std::string_view text) {
  const std::uint64_t hash = klu::fnv1a64(text);
  const std::uint64_t slot = probe(text, hash);
  if (slots_[slot] != kEmptySlot) return slots_[slot];
  // Ids and lengths are 32-bit, and kNoSymbol must stay free.
  if (text.size() > UINT32_MAX || entries_.size() >= kNoSymbol) return kNoSymbol;

  char* copy = static_cast<char*>(arena_.allocate(text.size() + 1, 1));
  if (!copy) return kNoSymbol;
  if (!text.empty()) std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';

  const auto id = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back(Entry{copy, static_cast<std::uint32_t>(text.size()), hash});
  slots_[slot] = id;
  ++count_;
  // Growing at 70% keeps empty slots for probe to stop at: with 64 slots, the 45th text triggers
  // it (450 >= 448).
  if (count_ * 10 >= 7 * slots_.size()) grow_slots();
  return id;
}

void SymbolTable::grow_slots() {
  slots_.assign(slots_.size() * 2, kEmptySlot);
  const std::uint64_t mask = slots_.size() - 1;
  for (std::uint32_t id = 0; id < entries_.size(); ++id) {
    // Entries are distinct, so the stored hash suffices without comparing texts.
    std::uint64_t slot = entries_[id].hash & mask;
    while (slots_[slot] != kEmptySlot) slot = (slot + 1) & mask;
    slots_[slot] = id;
  }
}

std::string_view SymbolTable::text(std::uint32_t id) const {
  if (id >= entries_.size()) return {};
  return {entries_[id].text, entries_[id].length};
}

}  // namespace kelto_script
