// The decimal texts of ints written in place, against std::to_chars: every
// digit count and sign, the edges of each count, and the ends of the range.
#include "script/builtins/int_text.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelto_script {
namespace {

std::string library_text(std::int64_t n) {
  char buffer[24];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

// 0, every power of ten and of two with its neighbours, and the int range's ends.
std::vector<std::int64_t> edge_values() {
  std::vector<std::int64_t> values = {0, 1, -1, std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<std::int64_t>::min(),
                                      std::numeric_limits<std::int64_t>::min() + 1};
  for (std::int64_t ten = 1;; ten *= 10) {
    for (const std::int64_t n : {ten - 1, ten, ten + 1}) {
      values.push_back(n);
      values.push_back(-n);
    }
    if (ten > std::numeric_limits<std::int64_t>::max() / 10) break;
  }
  for (int k = 1; k < 63; ++k) {
    const std::int64_t two = std::int64_t{1} << k;
    for (const std::int64_t n : {two - 1, two, two + 1}) {
      values.push_back(n);
      values.push_back(-n);
    }
  }
  return values;
}

TEST(IntText, LengthAndDigitsAgreeWithTheLibrary) {
  for (const std::int64_t n : edge_values()) {
    SCOPED_TRACE(n);
    const std::string expected = library_text(n);
    EXPECT_EQ(decimal_length(n), expected.size());
    char buffer[24] = {};
    const char* end = write_decimal(buffer, n);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(end - buffer)), expected);
  }
}

TEST(IntText, CountsTheDigitsOfEveryUnsignedMagnitude) {
  const std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
  struct Case { std::uint64_t magnitude; std::uint32_t digits; };
  const Case cases[] = {
      {0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {1023, 4}, {1024, 4},
      {9999999999999999999ull, 19}, {10000000000000000000ull, 20}, {top, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.magnitude);
    EXPECT_EQ(decimal_digits(c.magnitude), c.digits);
    char buffer[24] = {};
    EXPECT_EQ(write_magnitude(buffer, c.magnitude), buffer + c.digits);
    EXPECT_EQ(std::string(buffer, c.digits), std::to_string(c.magnitude));
  }
}

}  // namespace
}  // namespace kelto_script
