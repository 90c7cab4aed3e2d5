// The post effects of the game's picture: a master switch and five effects,
// each on or off with an intensity. Scripts read and change them through the
// engine services; the picture carries a copy.
#pragma once

#include <array>
#include <string_view>

struct RenderEffect {
  bool on = false;
  float intensity = 0.5f;
};

constexpr int kRenderEffectBloom = 0;
constexpr int kRenderEffectScanlines = 1;
constexpr int kRenderEffectCurvature = 2;
constexpr int kRenderEffectVignette = 3;
constexpr int kRenderEffectAberration = 4;
constexpr int kRenderEffectCount = 5;

constexpr std::array<std::string_view, kRenderEffectCount> kRenderEffectNames = {
    "bloom", "scanlines", "curvature", "vignette", "aberration"};

struct RenderEffects {
  bool enabled = true;
  RenderEffect effects[kRenderEffectCount];
};
