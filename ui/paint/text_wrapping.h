// Making a text fit a width: greedy word wrap into line ranges, wrap with a
// line limit ending in an ellipsis, shortening with "…", and wrapping a list
// joined by " · ". Widths come from the painter's measure hook; positions are
// bytes and never split a character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/paint/painter.h"

namespace klu {

// Line ranges (start, length in bytes) into the out arrays, at most maxLines.
unsigned wrapLines(const Painter& painter, FontSpec font, const char* text, float maxWidth, uint32_t* starts,
                   uint32_t* lengths, unsigned maxLines);
std::vector<std::string> wrapAndFit(const Painter& painter, FontSpec font, const char* text, float maxWidth,
                                    unsigned maxLines);
// The text, or its longest prefix that fits with "…", in the buffer; a static "" for size 0.
const char* ellipsize(const Painter& painter, FontSpec font, const char* text, float maxWidth, char* buffer,
                      unsigned size);
std::vector<std::string> wrapSeparated(const Painter& painter, FontSpec font, const char* text, float maxWidth);

}  // namespace klu
