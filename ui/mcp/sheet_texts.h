// The texts and line boxes the assistant pane and the consent sheet share:
// English looked up in the person's language, templates filled into a
// bounded buffer, and the height and ascent of a line of "Ag" in a font.
#pragma once

#include <string>
#include <vector>

#include "support/l10n/l10n.h"
#include "ui/paint/painter.h"

namespace klu::mcp {

const char* tr(const char* english);
// The translated template with its placeholders filled, cut at `size` bytes on a character boundary.
std::string formatted(const char* english, unsigned size, const std::vector<L10nArg>& args);

struct LineBox {
  float height, ascent;
};
LineBox lineBox(const Painter& painter, FontSpec font);

}  // namespace klu::mcp
