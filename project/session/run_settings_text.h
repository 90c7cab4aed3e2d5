// The settings a run reads from the text of settings.keltoproj when a game
// starts, by the session's own plain scans: the scene size and the render
// effects. A build carries what these read, so it plays as the preview does.
#pragma once

#include <string>

#include "engine/core/render_effects.h"

namespace klu::game {

// The render effects a run starts with, in the Engine's own form.
using RenderSettings = RenderEffects;

inline constexpr int kDefaultSceneWidth = 320;
inline constexpr int kDefaultSceneHeight = 180;

// The scene size a run takes from the settings text: the "width" and
// "height" after "sceneSize" when both are there and the size is 64 to 1920
// by 64 to 1080, else 320 by 180.
void readSceneSize(const std::string& settingsText, int& width, int& height);

// The "render" object of a settings text, scanned as text; false, leaving
// `out` alone, when there is none.
bool readRenderBlock(const std::string& settingsText, RenderSettings& out);

}  // namespace klu::game
