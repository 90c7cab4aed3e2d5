// What the walks over values (equality, ordering, hashing, texts, the kept
// copy) share: they run on explicit work stacks, so any depth memory allows
// is walked; they pay their caller's budget per container entered; and they
// tell a value that holds itself from one that merely nests deeply.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "script/vm/value.h"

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
  WalkBudget budget() { return WalkBudget{&WalkAllowance::pay, this}; }
};

// Walks past this many visits start remembering the shared parts they have
// already answered for, so a value built as L = [L, L] many times over costs
// one visit per distinct part rather than one per path.
inline constexpr std::size_t kWalkRememberAfter = 4096;

// The keys (containers, or pairs of them) a walk is inside, outermost
// first; a key is never open twice. Shallow walks search the few open keys; deeper ones also keep them
// in a hash set so that each step stays O(1).
template <typename Key, typename Hash = std::hash<Key>>
class OpenKeys {
 public:
  static constexpr std::size_t kScanned = 32;

  bool contains(const Key& key) const {
    if (keys_.size() <= kScanned) {
      for (const Key& k : keys_)
        if (k == key) return true;
      return false;
    }
    return hashed_.count(key) != 0;
  }
  void push(const Key& key) {
    keys_.push_back(key);
    if (keys_.size() == kScanned + 1) hashed_.insert(keys_.begin(), keys_.end());
    else if (keys_.size() > kScanned + 1) hashed_.insert(key);
  }
  void pop() {
    if (keys_.size() == kScanned + 1) hashed_.clear();
    else if (keys_.size() > kScanned) hashed_.erase(keys_.back());
    keys_.pop_back();
  }
  std::size_t size() const { return keys_.size(); }

 private:
  std::vector<Key> keys_;
  std::unordered_set<Key, Hash> hashed_;
};

// Python's == and the hash that agrees with it, walked within a budget;
// Value::equals and Value::hash are these without one.
WalkEnd values_equal(const Value& a, const Value& b, bool* equal, const WalkBudget* budget);
WalkEnd value_hash(const Value& v, std::uint64_t* hash, const WalkBudget* budget);

}  // namespace kelto_script
