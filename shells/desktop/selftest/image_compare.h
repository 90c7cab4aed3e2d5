// Compares two pictures of the shell's format pixel by pixel: the largest
// colour difference of each pixel (alpha ignored), counted over a tolerance,
// and a diff picture that marks them.
#pragma once

#include <cstdint>
#include <vector>

namespace klshell {

struct ImageDiff {
  bool comparable = false;
  int width = 0, height = 0;
  int worst = 0;
  int64_t over = 0;       // pixels differing by more than the tolerance
  int64_t differing = 0;  // pixels differing at all
  double mean = 0;
};

// The diff picture (when asked for): red over the tolerance, orange within it,
// else the test pixel darkened to a quarter.
ImageDiff compareImages(const std::vector<uint8_t>* reference, int referenceWidth, int referenceHeight,
                        const std::vector<uint8_t>* test, int testWidth, int testHeight, int tolerance,
                        std::vector<uint8_t>* diff);

// A comparison passes when at most that share of the pixels is over the tolerance.
bool diffPasses(const ImageDiff& d, double largestShare);

}  // namespace klshell
