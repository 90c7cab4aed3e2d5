// Plain text scans of a settings text for the few values a run reads before
// anything is parsed: a key is found with its quotation marks wherever it
// first stands, strings and escapes are not understood, nothing is checked.
#pragma once

#include <string>

namespace klu {

// From the first "{" after the key to the "}" that closes it (braces inside
// strings count too), or to the end of the text when none does; empty when
// the key or the brace is missing.
std::string findJsonObjectText(const std::string& text, const char* key);
// True when the first non-blank bytes after the key's ":" are "true"; the
// fallback when the key, the ":" or anything but blanks after it is missing.
bool findJsonBool(const std::string& text, const char* key, bool fallback);
// The number after the key's ":" (only spaces and tabs skipped), read as
// strtod reads it in the "C" locale; the fallback when none is there.
float findJsonNumber(const std::string& text, const char* key, float fallback);

}  // namespace klu
