/*
 * Finds the smallest rectangle that holds every changed scene pixel, by comparing the renderer's
 * targets with copies kept after the last composite. A changed glow pixel is widened to the scene
 * pixels it covers and joined to that rectangle, which reachedPixels then maps to the window.
 * Rectangles leave out their right and bottom ends, and one with right not beyond left is empty.
 * Call keepShownScene only after changedScene has compared, or the old scene is lost.
 */
#include "shells/cpu_render/scene_change.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace klshell {

namespace {

void effectsOf(const KLUGamePicture& p, float out[9]) {
  const float effects[9] = {p.bloom,   p.scanlines, p.curvature, p.vignette, p.aberration,
                            p.flash[0], p.flash[1], p.flash[2],   p.flash[3]};
  std::copy(effects, effects + 9, out);
}

// The rows and columns where two targets of one size differ; empty when they do not.
PixelRect differing(const GameTarget& was, const GameTarget& now) {
  // Starts inside out, so the first differing row sets every side and no difference leaves it
  // empty.
  PixelRect r{now.width, now.height, 0, 0};
  const size_t stride = size_t(now.width) * 4;
  for (int y = 0; y < now.height; ++y) {
    const uint8_t* a = &was.rgba[size_t(y) * stride];
    const uint8_t* b = &now.rgba[size_t(y) * stride];
    if (std::memcmp(a, b, stride) == 0) continue;
    // The row is known to differ, so both scans stop inside it. If bytes 9 to 13 differ, first is
    // 9 and last 14, giving columns 2 up to but not including 4.
    size_t first = 0, last = stride;
    while (a[first] == b[first]) ++first;
    while (a[last - 1] == b[last - 1]) --last;
    r.left = std::min(r.left, int(first / 4));
    r.right = std::max(r.right, int((last + 3) / 4));
    r.top = std::min(r.top, y);
    r.bottom = y + 1;
  }
  return r.left < r.right ? r : PixelRect{0, 0, 0, 0};
}

bool sameSize(const GameTarget& a, const GameTarget& b) {
  return a.width == b.width && a.height == b.height && a.rgba.size() == b.rgba.size();
}

PixelRect joined(const PixelRect& a, const PixelRect& b) {
  // An empty rectangle is all zeros and would pull the result to the top left corner if joined.
  if (a.right <= a.left) return b;
  if (b.right <= b.left) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

void keepShownScene(ShownScene* shown, const GameRenderer& renderer, const KLUGamePicture& p) {
  shown->scene = renderer.scene();
  shown->glowShown = renderer.bloomReady();
  if (shown->glowShown) shown->glow = renderer.bloom();
  effectsOf(p, shown->effects);
  shown->kept = true;
}

PixelRect changedScene(const ShownScene& shown, const GameRenderer& renderer, const KLUGamePicture& p) {
  const GameTarget& scene = renderer.scene();
  const PixelRect whole{0, 0, scene.width, scene.height};
  float effects[9];
  effectsOf(p, effects);
  // The sizes must match before differing() runs, since it indexes both targets by the new one's
  // size.
  if (!shown.kept || !std::equal(effects, effects + 9, shown.effects) || !sameSize(shown.scene, scene) ||
      shown.glowShown != renderer.bloomReady() || p.curvature > 0 || p.aberration > 0) {
    return whole;
  }
  PixelRect changed = differing(shown.scene, scene);
  if (shown.glowShown) {
    const GameTarget& glow = renderer.bloom();
    if (!sameSize(shown.glow, glow) || glow.width <= 0 || glow.height <= 0) return whole;
    // A glow pixel lies over the scene pixels its place covers, give or take one.
    const PixelRect g = differing(shown.glow, glow);
    if (g.right > g.left) {
      // Left and top round down, right and bottom up. For a scene 640 wide and a glow 160 wide,
      // glow columns 10 to 12 give scene columns 39 to 49.
      const PixelRect over{g.left * scene.width / glow.width - 1, g.top * scene.height / glow.height - 1,
                           (g.right * scene.width + glow.width - 1) / glow.width + 1,
                           (g.bottom * scene.height + glow.height - 1) / glow.height + 1};
      changed = joined(changed, {std::max(0, over.left), std::max(0, over.top), std::min(scene.width, over.right),
                                 std::min(scene.height, over.bottom)});
    }
  }
  return changed;
}

PixelRect reachedPixels(const PixelRect& scene, int sceneWidth, int sceneHeight, const PixelRect& place) {
  if (scene.right <= scene.left || scene.bottom <= scene.top || sceneWidth <= 0 || sceneHeight <= 0) {
    return {0, 0, 0, 0};
  }
  const double across = double(place.right - place.left) / sceneWidth;
  const double down = double(place.bottom - place.top) / sceneHeight;
  // For a scene 320 wide over a place from 100 to 1060, columns 10 to 12 reach 128 to 138, margin
  // included.
  const PixelRect r{place.left + int(std::floor(scene.left * across)) - 2,
                    place.top + int(std::floor(scene.top * down)) - 2,
                    place.left + int(std::ceil(scene.right * across)) + 2,
                    place.top + int(std::ceil(scene.bottom * down)) + 2};
  return {std::max(r.left, place.left), std::max(r.top, place.top), std::min(r.right, place.right),
          std::min(r.bottom, place.bottom)};
}

}  // namespace klshell
