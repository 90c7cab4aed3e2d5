/*
 * Wraps translation and text measuring: formatted translates the template before filling its
 * buffer, whose size must be above zero, and lineBox rounds the measured height plus 4 up.
 */
#include "ui/mcp/sheet_texts.h"

#include <cmath>

#include "support/fnv1a.h"

namespace klu::mcp {

const char* tr(const char* english) { return l10n_text(english); }

std::string formatted(const char* english, unsigned size, const std::vector<L10nArg>& args) {
  std::vector<char> buffer(size);
  l10n_format(buffer.data(), size, tr(english), args.data(), unsigned(args.size()));
  return buffer.data();
}

LineBox lineBox(const Painter& painter, FontSpec font) {
  TextMetrics m = painter.measureString(font, "Ag");
  return {std::ceil(m.ascent + m.descent + 4), m.ascent};
}

}  // namespace klu::mcp
