// Linear substring search: short needles by their end bytes a word at a
// time, longer ones by memmem forward; a reversed failure-table scan
// backward.
#include "script/builtins/text/text_search.h"

#include <string.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "script/builtins/text/text_words.h"

namespace kelto_script {

namespace {

// Needles up to this long are searched backward directly: at most this
// many comparisons per byte of text.
constexpr std::size_t kShortNeedle = 64;

// Needles from 2 bytes up to this long are found by their first and last
// bytes, eight places at a time, then checked whole: at most this many byte
// comparisons per place, so the search stays linear.
constexpr std::size_t kWordSearchNeedle = 8;

bool same_middle(const char* at, std::string_view needle) {
  for (std::size_t k = 1; k + 1 < needle.size(); ++k)
    if (at[k] != needle[k]) return false;
  return true;
}

std::size_t find_by_ends(std::string_view text, std::string_view needle, std::size_t from) {
  using namespace str_words;
  const char* t = text.data();
  const std::size_t n = text.size();
  const std::size_t m = needle.size();
  const std::uint64_t first = kOnes * static_cast<unsigned char>(needle[0]);
  const std::uint64_t last = kOnes * static_cast<unsigned char>(needle[m - 1]);
  std::size_t i = from;
  // Places i to i + 7, whose last bytes end at most at the text's end.
  for (; i + 7 + m <= n; i += 8) {
    std::uint64_t marks = zero_marks((load(t + i) ^ first) | (load(t + i + m - 1) ^ last));
    for (; marks != 0; marks &= marks - 1) {
      const std::size_t at = i + first_marked(marks);
      if (same_middle(t + at, needle)) return at;
    }
  }
  for (; i + m <= n; ++i)
    if (t[i] == needle[0] && t[i + m - 1] == needle[m - 1] && same_middle(t + i, needle)) return i;
  return std::string_view::npos;
}

}  // namespace

std::size_t count_byte(std::string_view text, char byte) {
  using namespace str_words;
  const auto b = static_cast<unsigned char>(byte);
  std::size_t n = 0;
  const auto visit = [&](std::uint64_t w, std::size_t, unsigned, std::uint64_t valid) {
    n += marked(byte_marks(w, b) & valid);
  };
  visit_words(text.data(), text.size(), visit);
  return n;
}

std::size_t find_bytes(std::string_view text, std::string_view needle, std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  if (needle.empty()) return from;
  if (needle.size() == 1) return text.find(needle[0], from);
  if (needle.size() <= kWordSearchNeedle) return find_by_ends(text, needle, from);
  const void* at = memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
  return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data())
            : std::string_view::npos;
}

std::size_t rfind_bytes(std::string_view text, std::string_view needle, std::size_t limit) {
  if (needle.size() > text.size()) return std::string_view::npos;
  const std::size_t last_start = std::min(limit, text.size() - needle.size());
  if (needle.size() <= kShortNeedle) return text.rfind(needle, last_start);
  // The text read from its end (from the last possible match's end) against
  // the needle read from its end: the first reversed match is the last one.
  const std::size_t m = needle.size();
  const auto rn = [&](std::size_t i) { return needle[m - 1 - i]; };
  std::vector<std::uint32_t> border(m, 0);
  for (std::size_t i = 1, k = 0; i < m; ++i) {
    while (k > 0 && rn(i) != rn(k)) k = border[k - 1];
    if (rn(i) == rn(k)) ++k;
    border[i] = static_cast<std::uint32_t>(k);
  }
  const std::size_t end = last_start + m;  // bytes of text that may take part
  for (std::size_t i = 0, k = 0; i < end; ++i) {
    const char c = text[end - 1 - i];
    while (k > 0 && c != rn(k)) k = border[k - 1];
    if (c == rn(k)) ++k;
    if (k == m) return end - 1 - i;
  }
  return std::string_view::npos;
}

}  // namespace kelto_script
