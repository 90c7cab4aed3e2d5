// A spatial index the World owns but never copies: the indexes are caches
// rebuilt on demand, so a copied World starts from a fresh one and a World
// assigned over another, by copy or by move, keeps the target's own, told to
// forget its contents.
#pragma once

template <class T>
class RebuiltCache {
 public:
  RebuiltCache() = default;
  RebuiltCache(const RebuiltCache&) {}
  RebuiltCache& operator=(const RebuiltCache&) {
    value_.forget();
    return *this;
  }
  RebuiltCache(RebuiltCache&&) = default;
  RebuiltCache& operator=(RebuiltCache&&) noexcept {
    value_.forget();
    return *this;
  }

  T& get() { return value_; }
  const T& get() const { return value_; }

 private:
  T value_;
};
