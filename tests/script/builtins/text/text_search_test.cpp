// The byte searches against the standard library's plain ones, over every
// needle of a small alphabet and texts whose lengths cross a word's eight
// bytes, so that the word-at-a-time scans meet every place a match can be.
#include "script/builtins/text/text_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelto_script {
namespace {

// Every string of the alphabet "ab" up to `longest` bytes.
std::vector<std::string> words_of_ab(std::size_t longest) {
  std::vector<std::string> out = {""};
  for (std::size_t start = 0; start < out.size(); ++start) {
    if (out[start].size() == longest) continue;
    out.push_back(out[start] + "a");
    out.push_back(out[start] + "b");
  }
  return out;
}

std::vector<std::string> texts() {
  std::vector<std::string> out;
  for (std::size_t n = 0; n <= 26; ++n) {
    std::string a_then_b(n, 'a');
    if (n > 0) a_then_b.back() = 'b';
    out.push_back(a_then_b);
    std::string alternating;
    for (std::size_t i = 0; i < n; ++i) alternating += "aab\xC3"[i % 4];
    out.push_back(alternating);
  }
  out.push_back(std::string(40, 'a') + "ab" + std::string(9, 'b'));
  return out;
}

TEST(TextSearch, FindBytesAgreesWithThePlainSearch) {
  const std::vector<std::string> needles = words_of_ab(10);
  for (const std::string& text : texts()) {
    for (const std::string& needle : needles) {
      for (std::size_t from = 0; from <= text.size() + 1; ++from) {
        const std::size_t expected =
            from > text.size() ? std::string::npos : std::string_view(text).find(needle, from);
        ASSERT_EQ(find_bytes(text, needle, from), expected)
            << "text '" << text << "' needle '" << needle << "' from " << from;
      }
    }
  }
}

TEST(TextSearch, CountByteAgreesWithThePlainCount) {
  for (const std::string& text : texts()) {
    for (const char byte : {'a', 'b', '\xC3', '\0'}) {
      EXPECT_EQ(count_byte(text, byte),
                static_cast<std::size_t>(std::count(text.begin(), text.end(), byte)))
          << "text '" << text << "' byte " << static_cast<int>(byte);
    }
  }
}

}  // namespace
}  // namespace kelto_script
