// The small rules the settings views, the MCP server and the debugger share:
// render effect ids and labels, the scene-size rule and the aspect labels.
#include <algorithm>

#include "project/settings/project_settings.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu {
namespace {

constexpr const char* kEffectIds[kRenderEffectCount] = {"bloom", "scanlines", "curvature", "vignette", "aberration"};
constexpr const char* kEffectLabels[kRenderEffectCount] = {"Bloom", "Scanlines", "Curvature", "Vignette",
                                                           "Aberration"};

struct Aspect {
  int width, height;
  const char* label;
};
constexpr Aspect kAspects[] = {
    {128, 128, "1:1"},   {160, 144, "10:9"},  {240, 160, "3:2"},    {256, 240, "16:15"}, {256, 224, "8:7"},
    {256, 192, "4:3"},   {320, 180, "16:9"},  {480, 272, "16:9"},   {400, 240, "5:3"},   {960, 544, "16:9"},
    {1280, 800, "16:10"}, {1280, 720, "16:9"}, {1920, 1080, "16:9"},
};

}  // namespace

// A negative number converted to the unsigned index becomes huge, so this one bound check turns it
// away too.
const char* renderEffectId(unsigned index) { return index < kRenderEffectCount ? kEffectIds[index] : ""; }

const char* renderEffectLabel(unsigned index) {
  if (index >= kRenderEffectCount) return "";
  return l10n_text(kEffectLabels[index]);
}

// Cuts each side to its upper bound, raises it to 64, then clears its lowest bit to make it even.
// The bounds are even themselves, so the last step cannot push a side below 64: 1921 by 63 becomes
// 1920 by 64, and a width of 333 becomes 332.
void clampSceneSize(int& width, int& height) {
  width = std::max(std::min(width, 1920), 64) & ~1;
  height = std::max(std::min(height, 1080), 64) & ~1;
}

// Both sides must equal a row's; no ratio is computed, so 1280 by 720 gives "16:9" while 640 by
// 360 gives "".
const char* sceneSizeAspect(int width, int height) {
  for (const Aspect& a : kAspects) {
    if (a.width == width && a.height == height) return a.label;
  }
  return "";
}

}  // namespace klu
