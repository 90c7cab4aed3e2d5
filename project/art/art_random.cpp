/*
 * Provides repeatable pseudo-random numbers and noise: the same seeds and the same order of calls
 * give the same results. ValueNoise::init takes its grid from a Pcg32, which therefore has to be
 * seeded first.
 */
#include "project/art/art_random.h"

#include <algorithm>

namespace klu::art {

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ull;

}  // namespace

void Pcg32::seed(uint64_t initstate, uint64_t initseq) {
  state = 0;
  increment = initseq << 1u | 1u;
  next();
  state += initstate;
  next();
}

uint32_t Pcg32::next() {
  const uint64_t old = state;
  state = old * kMultiplier + increment;
  const uint32_t shifted = uint32_t(((old >> 18u) ^ old) >> 27u);
  const uint32_t rot = uint32_t(old >> 59u);
  // The mask keeps the left shift at 0 instead of 32 when rot is 0, since shifting by the full
  // width is undefined.
  return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
}

uint32_t Pcg32::bounded(uint32_t n) {
  if (n == 0) return 0;
  // For n = 100 this is 96, leaving a range that divides evenly by 100.
  const uint32_t threshold = (0u - n) % n;
  for (;;) {
    const uint32_t r = next();
    if (r >= threshold) return r % n;
  }
}

bool Pcg32::heads() { return bounded(100) < 50; }

uint64_t nameHash(const std::string& name) {
  uint64_t h = 0x14650FB0739D0383ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 0x100000001B3ull;
  }
  return h;
}

void ValueNoise::init(Pcg32& random, int cellSize, int gw, int gh) {
  cell = std::max(1, cellSize);
  gridWidth = std::clamp(gw, 1, 16);
  gridHeight = std::clamp(gh, 1, 16);
  // Fills all 256 cells whatever the grid's size, so the generator advances equally far each time.
  for (auto& row : grid)
    for (uint8_t& v : row) v = uint8_t(random.next() & 255u);
}

int ValueNoise::at(int x, int y) const {
  const int c = cell;
  const int ix = x / c, fx = x % c, iy = y / c, fy = y % c;
  // The wrap joins the edges: with cell 4 and gridWidth 4, x = 15 blends columns 3 and 0.
  // Coordinates must not be negative.
  auto v = [&](int i, int j) { return int(grid[j % gridHeight][i % gridWidth]); };
  const int top = v(ix, iy) * (c - fx) + v(ix + 1, iy) * fx;
  const int bottom = v(ix, iy + 1) * (c - fx) + v(ix + 1, iy + 1) * fx;
  return (top * (c - fy) + bottom * fy) / (c * c);
}

}  // namespace klu::art
