// Folding a text for searching: ASCII capitals and the Latin-1 capitals
// U+00C0 to U+00DE (not U+00D7, the multiplication sign) become small letters.
#pragma once

#include <string>

namespace klu {

std::string foldCaseForSearch(const std::string& text);

}  // namespace klu
