// The maker panel in the compact workspace's tool tray: the sound card
// stays pinned between the header and the tray, and the tray shows one of
// four pages: the presets, the tone with the shape over time, the pitch
// and wobble rows, and the pulse, muffle and echo rows.
#include <algorithm>
#include <cstdio>

#include "ui/sound/sfx_rows.h"
#include "ui/sound/sfx_view.h"
#include "ui/theme/ui_fonts.h"

namespace klu::sound {

namespace {

// What a tray page holds, top to bottom: the tone selector, a main slider, or a group of Advanced rows.
struct PageRow {
  enum Kind : uint8_t { kTone, kMain, kGroup } kind;
  int value;  // the main slider's parameter, or the group's number
};

struct Page {
  PageRow rows[6];
  int count;
};

const Page kPages[3] = {
    {{{PageRow::kTone, 0}, {PageRow::kMain, kParamLength}, {PageRow::kMain, 2}, {PageRow::kGroup, 0}}, 4},
    {{{PageRow::kMain, 4}, {PageRow::kMain, 6}, {PageRow::kMain, 8}, {PageRow::kGroup, 1}, {PageRow::kGroup, 2},
      {PageRow::kGroup, 3}},
     6},
    {{{PageRow::kGroup, 4}, {PageRow::kGroup, 5}, {PageRow::kGroup, 6}}, 3},
};

}  // namespace

bool SfxView::inTray() const { return insets.hasTray == 1 && !(bank && !holdsSound()); }

void SfxView::onInsetsChanged(const Insets*, int) {
  scrollTo(0);
  relayout = redraw = 1;
}

void SfxView::layoutNoRecipeCard(float* y) {
  std::string message = noRecipeMessage();
  float h = noRecipeTextHeight(message);
  addControl(kKindText, kActionNoRecipe, 0, "sfx.no-recipe", message.c_str(), 20, *y, width - 20, *y + h, 0, 0);
  *y += h + 14;
}

void SfxView::layoutTray() {
  const float header = measureHeaderHeight(), control = uiMetrics(touch)[0], w = width;
  const float a = insets.hasTray ? insets.trayTop : height;
  const float p = std::clamp(a - header - 12 - (hasRecipe ? control + 8 : 0) - (control + 46), 60.0f, 280.0f);
  const uint32_t first = elements.count();
  layoutSoundCard(header + 12, p);
  for (uint32_t i = first; i < elements.count(); ++i) {
    elements[i].group = kGroupPinned;
    elements[i].scrolls = 0;
  }
  contentHeight = height;
  const float b = insets.handleBottom;
  if (b >= height) return;
  elements.scrollTop = b;
  float y = b + 14;
  const int page = insets.selectedSection;
  if (page == 0) {
    y = layoutPresets(y) + 14;
    if (!hasRecipe) {
      layoutNoRecipeCard(&y);
    } else if (recipe.preset != -1) {
      const char* label = soundText("Reset to Preset");
      float bw = painter(nullptr).buttonWidth(1, label, false, true);
      addControl(kRoleButton, kActionResetPreset, 0, "sfx.reset", label, 20, y, 20 + bw, y + control, 1, 0);
      y += control + 14;
    }
  } else if (page >= 1 && page <= 3 && !hasRecipe) {
    layoutNoRecipeCard(&y);
  } else if (page >= 1 && page <= 3) {
    const float rowHeight = touch ? 44 : 28;
    float x0, x1;
    mainTrack(&x0, &x1);
    const Page& rows = kPages[page - 1];
    for (int i = 0; i < rows.count; ++i) {
      const PageRow& row = rows.rows[i];
      if (row.kind == PageRow::kTone) {
        y = layoutTone(y);
      } else if (row.kind == PageRow::kMain) {
        addParamSlider(row.value, mainSlider(row.value)->label, x0, x1, y, rowHeight, false);
        y += rowHeight + 6;
      } else {
        const SliderGroup& g = kSliderGroups[row.value];
        char id[32];
        std::snprintf(id, sizeof id, "sfx.group.%u", unsigned(row.value));
        addControl(kKindHeading, 0, 0, id, soundText(g.label), 20, y, w - 20, y + 18, 0, 0);
        y += 18 + 24;
        for (int k = 0; k < g.count; ++k) {
          const AdvancedRow& r = kAdvancedRows[g.first + k];
          addParamSlider(r.param, r.label, 126, std::max(w - 92, 166.0f), y, rowHeight,
                         row.value == kPulseGroup && recipe.params.waveform != 0);
          y += rowHeight + 6;
        }
      }
    }
  }
  contentHeight = std::max(height, y + 12);
}

}  // namespace klu::sound
