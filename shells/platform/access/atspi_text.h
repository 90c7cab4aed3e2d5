// Text as the accessibility bus counts it: offsets in characters (code
// points) of valid UTF-8, with the conversions from the editor's UTF-16
// offsets and the pieces a screen reader reads (a range, a line).
#pragma once

#include <string>
#include <string_view>

namespace klshell {

// The text is valid UTF-8 (klu::toValidUtf8) in all of these.
int characterCount(std::string_view text);
// Characters [start, end); an end below 0 or past the text reads to the end.
std::string charactersOf(std::string_view text, int start, int end);
// The line holding the character at `offset` with its line break, and its bounds in characters.
std::string lineAt(std::string_view text, int offset, int* start, int* end);
int charactersAtUtf16(std::string_view text, int utf16Offset);
int utf16AtCharacters(std::string_view text, int characters);

}  // namespace klshell
