// The deterministic sources the generated pictures draw from: the PCG32
// generator, the hash of a role's name that seeds it, and a small grid of
// value noise that wraps so a tile joins itself.
#pragma once

#include <cstdint>
#include <string>

namespace klu::art {

// PCG32 with a 64-bit state and increment and the XSH-RR output.
struct Pcg32 {
  uint64_t state = 0;
  uint64_t increment = 1;

  // The published seeding: state 0, increment 2 x initseq + 1, a step, the
  // initial state added, a step.
  void seed(uint64_t initstate, uint64_t initseq);
  uint32_t next();
  // Unbiased: outputs below (2^32 - n) mod n are drawn again.
  uint32_t bounded(uint32_t n);
  // A bounded draw below 100 that is under 50.
  bool heads();
};

// 64-bit FNV-1a over the name, from the offset basis the art uses.
uint64_t nameHash(const std::string& name);

struct ValueNoise {
  uint8_t grid[16][16] = {};
  int cell = 1;
  int gridWidth = 1, gridHeight = 1;

  // The low bytes of 256 outputs, row by row; sides capped at 16.
  void init(Pcg32& random, int cellSize, int gw, int gh);
  // 0 to 255, bilinear between the grid's corners.
  int at(int x, int y) const;
};

}  // namespace klu::art
