// What the walks over values (equality, ordering, hashing, texts, the kept
// copy) share: they run on explicit work stacks, so any depth memory allows
// is walked; they pay their caller's budget per container entered and its
// items; and they
// tell a value that holds itself from one that merely nests deeply.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "script/vm/heap/scratch_blocks.h"
#include "script/vm/values/value.h"

namespace kelto_script {

// How a walk that may not finish ended.
enum class WalkEnd : std::uint8_t {
  done,
  contains_itself,  // the walk came back to a container it is still inside
  budget_spent,
};

// The caller's budget. `pay` answers false once it is spent, and the walk
// stops there; with no `pay` a walk is free.
struct WalkBudget {
  bool (*pay)(void* owner, std::uint64_t units) = nullptr;
  void* owner = nullptr;
  // Where a deep walk's work stacks come from and go back to, so that a loop
  // of deep walks does not fault their pages in afresh each time; null: the
  // usual allocator.
  ScratchBlocks* scratch = nullptr;

  bool spend(std::uint64_t units) const { return !pay || pay(owner, units); }
};

// A fixed number of visits, for a quick path that hands longer walks to a
// caller holding the real budget.
struct WalkAllowance {
  std::uint64_t left;

  static bool pay(void* owner, std::uint64_t units) {
    auto* self = static_cast<WalkAllowance*>(owner);
    if (self->left < units) return false;
    self->left -= units;
    return true;
  }
  WalkBudget budget(ScratchBlocks* scratch = nullptr) {
    return WalkBudget{&WalkAllowance::pay, this, scratch};
  }
};

// What entering one container costs a walk's budget, in instruction steps: a
// visit keeps a work stack and the open keys, some thirty instructions'
// time, so a loop of deep walks ends within the budget's time like any
// other loop.
inline constexpr std::uint64_t kStepsPerContainerEntered = 32;

// What each item of an entered container adds, about four instructions'
// time, so that a walk over a long flat tuple costs its length: a loop
// hashing or comparing it again and again ends within the budget's time
// like a loop over its items.
inline constexpr std::uint64_t kStepsPerItemWalked = 4;

inline std::uint64_t entering_cost(std::uint64_t items) {
  return kStepsPerContainerEntered + items * kStepsPerItemWalked;
}

// Walks past this many visits start remembering the shared parts they have
// already answered for, so a value built as L = [L, L] many times over costs
// one visit per distinct part rather than one per path.
inline constexpr std::size_t kWalkRememberAfter = 4096;

// The keys (containers, or pairs of them) a walk is inside, outermost
// first. Shallow walks search the few open keys; deeper ones also keep them
// in a hash table so that each step stays O(1).
template <typename Key, typename Hash = std::hash<Key>>
class OpenKeys {
 public:
  static constexpr std::size_t kScanned = 32;

  explicit OpenKeys(ScratchBlocks* scratch = nullptr)
      : keys_(ScratchAllocator<Key>(scratch)), slots_(ScratchAllocator<Slot>(scratch)) {}

  bool contains(const Key& key) const {
    if (keys_.size() <= kScanned) {
      for (const Key& k : keys_)
        if (k == key) return true;
      return false;
    }
    return slots_[find(key)].count != 0;
  }
  void push(const Key& key) {
    keys_.push_back(key);
    if (keys_.size() == kScanned + 1) {
      for (const Key& k : keys_) add(k);
    } else if (keys_.size() > kScanned + 1) {
      add(key);
    }
  }
  // push unless the key is open already (then false): one search for both.
  bool enter(const Key& key) {
    if (keys_.size() <= kScanned) {
      if (contains(key)) return false;
      push(key);
      return true;
    }
    Slot& s = slot_of(key);
    if (s.count != 0) return false;
    s.count = 1;
    keys_.push_back(key);
    return true;
  }
  void pop() {
    if (keys_.size() == kScanned + 1) {
      slots_.clear();
      used_ = 0;
    } else if (keys_.size() > kScanned) {
      remove(keys_.back());
    }
    keys_.pop_back();
  }
  std::size_t size() const { return keys_.size(); }

 private:
  // Open addressing with linear probing: a deep walk pushes and pops a key
  // at every step, and a node-based set would allocate at each one.
  struct Slot {
    Key key{};
    std::uint32_t count = 0;  // 0: empty
  };

  std::size_t home(const Key& key) const {
    // Addresses share their low bits; the multiply spreads them over the top ones.
    const std::uint64_t mixed = std::uint64_t(Hash()(key)) * 0x9e3779b97f4a7c15ull;
    return std::size_t(mixed >> (64 - bits_));
  }
  std::size_t find(const Key& key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(key);
    while (slots_[i].count != 0 && !(slots_[i].key == key)) i = (i + 1) & mask;
    return i;
  }
  // The key's slot, room made and the slot taken for it: its count is 0
  // when the key was not in the table.
  Slot& slot_of(const Key& key) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    Slot& s = slots_[find(key)];
    if (s.count == 0) {
      s.key = key;
      ++used_;
    }
    return s;
  }
  void add(const Key& key) { ++slot_of(key).count; }
  void remove(const Key& key) {
    std::size_t i = find(key);
    if (slots_[i].count == 0 || --slots_[i].count != 0) return;
    --used_;
    // Later keys of the same run move back into the hole, so no search stops short of them.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t j = (i + 1) & mask; slots_[j].count != 0; j = (j + 1) & mask) {
      const std::size_t k = home(slots_[j].key);
      const bool stays = i <= j ? (i < k && k <= j) : (i < k || k <= j);
      if (stays) continue;
      slots_[i] = slots_[j];
      i = j;
    }
    slots_[i] = Slot{};
  }
  void grow() {
    ScratchVector<Slot> old = std::move(slots_);
    bits_ = old.empty() ? 7 : bits_ + 1;
    slots_.assign(std::size_t(1) << bits_, Slot{});
    for (const Slot& s : old)
      if (s.count != 0) slots_[find(s.key)] = s;
  }

  ScratchVector<Key> keys_;
  ScratchVector<Slot> slots_;
  std::size_t used_ = 0;
  unsigned bits_ = 0;
};

// Python's == and the hash that agrees with it, walked within a budget;
// Value::equals and Value::hash are these without one.
WalkEnd values_equal(const Value& a, const Value& b, bool* equal, const WalkBudget* budget);
WalkEnd value_hash(const Value& v, std::uint64_t* hash, const WalkBudget* budget);

}  // namespace kelto_script
