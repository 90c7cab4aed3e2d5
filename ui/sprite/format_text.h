// Filling "{name}" placeholders of a translated text with values, for the
// sprite pane's banners, notes and sheets.
#pragma once

#include <string>

namespace klu {

struct TextArg {
  const char* name;  // without braces
  std::string value;
};

// Placeholders without an argument stay as they are.
std::string formatText(const char* text, const TextArg* args, const TextArg* end);

}  // namespace klu
