// Each value must equal its index plus one.
#include "support/sequence_check.h"

#include <cstddef>

namespace klu {

bool isSequenceFromOne(const std::vector<int>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i] < 0 || size_t(values[i]) != i + 1) return false;
  }
  return true;
}

}  // namespace klu
