// The console's wording of an Engine error line: only the first line of the
// text, and the Engine's fixed English complaints about entities that are
// gone put into the current language with the name quoted.
#pragma once

#include <string>

namespace klu::game {

std::string engineErrorText(const std::string& message);

}  // namespace klu::game
