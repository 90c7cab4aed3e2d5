/*
 * The separator goes before each text but the first, so empty texts keep their commas.
 */
#include "support/text/text_join.h"

namespace klu {

std::string joinWithCommas(const std::vector<std::string>& texts) {
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ", ";
    out += texts[i];
  }
  return out;
}

}  // namespace klu
