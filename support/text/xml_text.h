// Text written into XML documents the program makes (feeds, MIME packages).
#pragma once

#include <string>
#include <string_view>

namespace klu {

// The text with &, <, > and " written as entities, fit for an element or a quoted attribute.
std::string xmlEscaped(std::string_view text);

}  // namespace klu
