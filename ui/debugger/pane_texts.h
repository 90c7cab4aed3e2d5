// What the debugger panes say and how they read the session's time travel:
// texts in the current language with their plurals and placeholders,
// grouped digits, filters' lower case, texts cut to a byte limit, and the
// frame a pane shows.
#pragma once

#include <cstdint>
#include <string>

namespace klu {

namespace game {
class Session;
}

// The digits of n in groups of three from the right, parted by a thin space.
std::string groupDigits(uint64_t n);
// The English text in the current language.
const char* paneText(const char* english);
// The singular or plural form by the count, in the current language.
const char* paneTextPlural(const char* one, const char* other, uint64_t count);
// The template with its {name} placeholders filled.
std::string fillText(const char* templateText, const char* name, const std::string& value);
std::string fillText(const char* templateText, const char* name1, const std::string& value1, const char* name2,
                     const std::string& value2);

// ASCII capitals as small letters, for the panes' name filters.
std::string asciiLower(std::string text);
// The text, or its first `limit` bytes cut back to a character's first byte and "…".
std::string cutToBytes(const std::string& text, size_t limit);

// What the debugger panes read of the session's time travel.
uint32_t shownFrameOf(const game::Session& session);
bool pastFrameShown(const game::Session& session);
// "of 1 – 300": the frames kept, after the shown frame's number.
std::string keptRangeText(const game::Session& session);
// "145 of 1 – 300": the shown frame among the kept ones; empty without a running engine.
std::string shownFrameText(const game::Session& session);

}  // namespace klu
