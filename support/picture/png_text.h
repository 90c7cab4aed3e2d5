// A PNG's own words: the text chunks (tEXt) that say what made a picture,
// written after the header and read back by keyword.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klu {

// The PNG with a tEXt chunk of that keyword and text after its header; the
// bytes unchanged when they do not open with a PNG signature and header, or
// the keyword is empty, longer than 79 bytes or holds a NUL byte.
std::vector<uint8_t> withPngText(const std::vector<uint8_t>& png, std::string_view keyword, std::string_view text);

// The text of the first whole tEXt chunk with that keyword before the
// picture data; empty when there is none or the bytes are no PNG.
std::string pngText(const uint8_t* data, size_t size, std::string_view keyword);

}  // namespace klu
