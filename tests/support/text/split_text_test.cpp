// Cutting a text at a separator keeps the non-empty pieces in order.
#include "support/text/split_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SplitText, EmptyPiecesAreLeftOut) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"", {}},
      {";", {}},
      {"*.png", {"*.png"}},
      {"*.png;*.jpg", {"*.png", "*.jpg"}},
      {";;*.png;;*.jpg;", {"*.png", "*.jpg"}},
  };
  for (const Case& c : cases) EXPECT_EQ(klu::splitNonEmpty(c.text, ';'), c.pieces) << c.text;
}

}  // namespace
