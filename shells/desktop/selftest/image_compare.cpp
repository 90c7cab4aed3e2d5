/*
 * Measures how far two pictures differ and decides whether that is acceptable. compareImages fills
 * an ImageDiff and, if asked, a marked picture; diffPasses then judges the counts. Pictures of
 * unequal or empty size, or with too few bytes, stay not comparable and so can't pass.
 */
#include "shells/desktop/selftest/image_compare.h"

#include <algorithm>
#include <cstdlib>

namespace klshell {

ImageDiff compareImages(const std::vector<uint8_t>* reference, int referenceWidth, int referenceHeight,
                        const std::vector<uint8_t>* test, int testWidth, int testHeight, int tolerance,
                        std::vector<uint8_t>* diff) {
  ImageDiff d;
  if (!reference || !test || referenceWidth != testWidth || referenceHeight != testHeight || testWidth <= 0 ||
      testHeight <= 0)
    return d;
  size_t count = size_t(testWidth) * size_t(testHeight);
  if (reference->size() < count * 4 || test->size() < count * 4) return d;
  d.comparable = true;
  d.width = testWidth;
  d.height = testHeight;
  if (diff) diff->assign(count * 4, 0);
  double sum = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* a = &(*reference)[i * 4];
    const uint8_t* b = &(*test)[i * 4];
    int delta = 0;
    // The largest channel difference counts, not the sum: differences of 3, 10 and 5 give 10,
    // which is within a tolerance of 10.
    for (int c = 0; c < 3; ++c) delta = std::max(delta, std::abs(int(a[c]) - int(b[c])));
    d.worst = std::max(d.worst, delta);
    d.differing += delta > 0;
    d.over += delta > tolerance;
    sum += delta;
    if (!diff) continue;
    uint8_t* o = &(*diff)[i * 4];
    if (delta > tolerance) {
      // Blue comes first in the byte order, so 0, 0, 255 is red.
      o[0] = 0, o[1] = 0, o[2] = 255;
    } else if (delta > 0) {
      o[0] = 0, o[1] = 220, o[2] = 255;
    } else {
      o[0] = b[0] >> 2, o[1] = b[1] >> 2, o[2] = b[2] >> 2;
    }
    o[3] = 255;
  }
  d.mean = sum / static_cast<double>(count);
  return d;
}

bool diffPasses(const ImageDiff& d, double largestShare) {
  if (!d.comparable) return false;
  return static_cast<double>(d.over) / (static_cast<double>(d.width) * d.height) <= largestShare;
}

}  // namespace klshell
