// An ordered map whose copy assignment keeps the nodes of keys both maps
// hold and assigns their values in place, so the vectors and strings inside
// reuse their storage. Copying a World into a kept frame's World makes no
// heap allocation for records whose keys it already has.
#pragma once

#include <map>
#include <utility>

template <class K, class V>
class ReusingMap : public std::map<K, V> {
  using Base = std::map<K, V>;

 public:
  using Base::Base;
  ReusingMap() = default;
  ReusingMap(const ReusingMap&) = default;
  ReusingMap(ReusingMap&&) noexcept = default;
  ReusingMap& operator=(ReusingMap&&) noexcept = default;

  ReusingMap& operator=(const ReusingMap& other) {
    if (this == &other) return *this;
    auto mine = this->begin();
    auto theirs = other.begin();
    const auto less = this->key_comp();
    while (theirs != other.end()) {
      if (mine == this->end() || less(theirs->first, mine->first)) {
        this->emplace_hint(mine, *theirs);
        ++theirs;
      } else if (less(mine->first, theirs->first)) {
        mine = this->erase(mine);
      } else {
        mine->second = theirs->second;
        ++mine;
        ++theirs;
      }
    }
    this->erase(mine, this->end());
    return *this;
  }
};
