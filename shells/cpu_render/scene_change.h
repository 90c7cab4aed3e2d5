// The scene pixels a game's new picture changes against the picture a
// window last composited, so the window composites, converts and shows only
// the place they reach. Effects that move pixels (curvature, colour
// fringes), or any effect that changed, reach the whole picture.
#pragma once

#include "project/session/picture/game_picture_record.h"
#include "shells/cpu_render/game_renderer.h"
#include "shells/cpu_render/pixel_target.h"

namespace klshell {

// The scene and glow a window composited last, with the effects they were composited with.
struct ShownScene {
  GameTarget scene, glow;
  bool glowShown = false;
  float effects[9] = {};
  bool kept = false;
};

// Keeps the renderer's scene as the picture `p` has just composited it.
void keepShownScene(ShownScene* shown, const GameRenderer& renderer, const KLUGamePicture& p);

// The scene pixels (left, top, right, bottom) the renderer's scene for `p`
// changes against the kept one: empty when none, the whole scene when the
// effects reach beyond the pixels that changed or nothing is kept.
PixelRect changedScene(const ShownScene& shown, const GameRenderer& renderer, const KLUGamePicture& p);

// The window pixels a change of `scene` pixels reaches, for a scene of
// `sceneWidth` x `sceneHeight` stretched over `place`, with a margin for the
// rounding of the sample places.
PixelRect reachedPixels(const PixelRect& scene, int sceneWidth, int sceneHeight, const PixelRect& place);

}  // namespace klshell
