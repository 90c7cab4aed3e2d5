// Linear substring search: memmem forward, a reversed failure-table scan
// backward.
#include "script/builtins/text_search.h"

#include <string.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kelto_script {

namespace {

// Needles up to this long are searched backward directly: at most this
// many comparisons per byte of text.
constexpr std::size_t kShortNeedle = 64;

}  // namespace

std::size_t find_bytes(std::string_view text, std::string_view needle, std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  if (needle.empty()) return from;
  if (needle.size() == 1) return text.find(needle[0], from);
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
