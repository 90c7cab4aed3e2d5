// A text shown as code on the mechanic page: a rounded box, a gutter of line
// numbers and each line highlighted token by token, wrapped with a hanging
// indent where it is wider than the box.
#pragma once

#include <string>
#include <vector>

#include "ui/paint/painter.h"
#include "ui/project_settings/project_settings_view.h"

namespace klu {

// The lines of a text: 0 for "", else one more than its line feeds, one
// less when it ends with one.
unsigned countTextLines(const std::string& text);

// Adds the box's items (at most `maxLines` lines shown) and returns the y
// under the box.
float layoutCodeBlock(std::vector<PageItem>& items, const Painter& painter, FontSpec codeFont, const std::string& text,
                      float x0, float x1, float y, unsigned maxLines);

}  // namespace klu
