#include "ui/workspace/pane_placeholder_view.h"

#include <cmath>
#include <cstring>

#include "support/fnv1a.h"
#include "ui/icons/icons.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/workspace/pane_kinds.h"

namespace klu {

const char* PanePlaceholderView::title() { return paneKindInfo(unsigned(paneKind)).title; }

void PanePlaceholderView::draw(double) {
  const PaneKindInfo& info = paneKindInfo(unsigned(paneKind));
  // Each call takes the hash so far as its seed, so the key depends on width, height and kind
  // together.
  uint64_t key = fnv1a64(std::string_view(reinterpret_cast<const char*>(&width), sizeof width));
  key = fnv1a64(std::string_view(reinterpret_cast<const char*>(&height), sizeof height), key);
  key = fnv1a64(std::string_view(reinterpret_cast<const char*>(&paneKind), sizeof paneKind), key);
  bool changed = false;
  CommandBuffer* list = layer(1, key, 0, nullptr, &changed);
  if (!changed) return;
  FontSpec font = uiFont(2, touch);
  TextMetrics m = measureString(measure, font, info.title);
  float icon = touch ? 32.0f : 28.0f;
  float textHeight = m.ascent + m.descent;
  float block = icon + 8 + textHeight;
  if (height < block + 8 || width < 60) return;
  float centre = std::round(width * 0.5f);
  float top = std::round((height - block) * 0.5f);
  drawSymbol(list, info.icon, centre, top + icon * 0.5f, icon, theme[kTextTertiary]);
  list->text(std::round(centre - std::ceil(m.width) * 0.5f), top + icon + 8 + m.ascent, font, 0, info.title,
             theme[kTextSecondary]);
}

}  // namespace klu
