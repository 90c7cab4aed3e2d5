// Plain text scans of a settings text for the few values a run reads before
// anything is parsed: a key is found with its quotation marks wherever it
// stands, strings and escapes are not understood.
#pragma once

#include <string>
#include <string_view>

namespace klu::game {

// From the first "{" after the key to its matching "}" (braces inside
// strings count too); empty when the key or the brace is missing or the
// braces do not close.
std::string jsonObjectText(std::string_view text, std::string_view key);
// True when the first non-blank text after the key's ":" is "true"; the
// fallback when the key or the ":" is missing.
bool jsonTextBool(std::string_view text, std::string_view key, bool fallback);
// The number after the key's ":" (spaces and tabs skipped), in the "C"
// locale; the fallback when the key, the ":" or a number is missing.
float jsonTextNumber(std::string_view text, std::string_view key, float fallback);

}  // namespace klu::game
