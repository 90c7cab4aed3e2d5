// Substring search over bytes in time linear in the text: a word-at-a-time
// scan for short needles and the C library's memmem forward, a failure-table
// (Knuth-Morris-Pratt) scan backward, so a hostile needle cannot make a
// search quadratic.
#pragma once

#include <cstddef>
#include <string_view>

namespace kelto_script {

// The number of bytes of the text equal to `byte`.
std::size_t count_byte(std::string_view text, char byte);
// The first place of `needle` in `text` at or after `from`; npos when none
// (an empty needle is found at `from` when from <= text.size()).
std::size_t find_bytes(std::string_view text, std::string_view needle, std::size_t from = 0);
// The last place of `needle` that starts at or before `limit`; npos when none.
std::size_t rfind_bytes(std::string_view text, std::string_view needle,
                        std::size_t limit = std::string_view::npos);

}  // namespace kelto_script
