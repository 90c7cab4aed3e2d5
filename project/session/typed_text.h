// Text the person typed, gathered for the next frame: kept as well-formed
// UTF-8, and cut for a frame only between two characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace klu::game {

// Appends the text's well-formed UTF-8 characters; an ill-formed byte is
// left out. A null text adds nothing.
void appendTypedText(std::string& pending, const char* utf8);

// The length of the longest start of `text`, at most `most` bytes, that
// ends between two characters. `text` must be well-formed UTF-8.
size_t wholeCharactersPrefix(std::string_view text, size_t most);

}  // namespace klu::game
