// How much heap the standard containers reserve for what they hold, as the
// library lays them out: arrays by capacity, tree and hash nodes with their
// links, strings past their inline buffer. Every block counts in whole
// 16-byte allocation units.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

inline uint64_t roundedBlock(uint64_t bytes) { return (bytes + 15) / 16 * 16; }

template <class T>
uint64_t vectorBytes(const std::vector<T>& v) {
  return roundedBlock(uint64_t(v.capacity()) * sizeof(T));
}

// The text's own block; none while it fits the string's inline buffer.
inline uint64_t stringBytes(const std::string& s) {
  constexpr size_t kInline = 15;
  return s.capacity() > kInline ? roundedBlock(uint64_t(s.capacity()) + 1) : 0;
}

// A tree node: colour, parent and two children before the value.
template <class Value>
constexpr uint64_t treeNodeBytes() {
  return roundedBlock(32 + sizeof(Value));
}

// A hash node: the next link, the value and its kept hash.
template <class Value>
constexpr uint64_t hashNodeBytes() {
  return roundedBlock(8 + sizeof(Value) + 8);
}

// Fixed blocks of 512 bytes (or one element when larger) and the map of
// block pointers, at least 8 of them.
template <class T>
uint64_t dequeBytes(const std::deque<T>& d) {
  const uint64_t perBlock = sizeof(T) < 512 ? 512 / sizeof(T) : 1;
  const uint64_t blocks = d.size() / perBlock + 1;
  const uint64_t pointers = blocks + 2 > 8 ? blocks + 2 : 8;
  return blocks * roundedBlock(perBlock * sizeof(T)) + roundedBlock(pointers * 8);
}
