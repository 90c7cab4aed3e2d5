// Time-driven changes of entity properties: tweens from a start to an end
// value, oscillations and spins, and sprite animations stepping a sprite's
// source rectangle through an image's animation frames.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/entity.h"

// Property ids and the float each drives.
constexpr uint8_t kPropertyX = 0;
constexpr uint8_t kPropertyY = 1;
constexpr uint8_t kPropertyRotation = 2;
constexpr uint8_t kPropertyScaleX = 3;
constexpr uint8_t kPropertyScaleY = 4;
constexpr uint8_t kPropertyRed = 5;  // of the sprite, or of the text when only a text is there
constexpr uint8_t kPropertyGreen = 6;
constexpr uint8_t kPropertyBlue = 7;
constexpr uint8_t kPropertyAlpha = 8;
constexpr uint8_t kPropertyZoom = 9;  // of the camera

constexpr uint8_t kTweenStartFromCurrent = 1;  // take the start from the property when running
constexpr uint8_t kTweenRelativeEnd = 2;       // end = start + end

struct Tween {
  Entity entity;
  uint8_t property = 0;
  uint8_t easing = 0;
  uint8_t flags = 0;
  uint8_t done = 0;  // retired by a newer tween; dropped at the end of the tick
  float start = 0;
  float end = 0;
  float elapsed = 0;
  float duration = 0;
  float delay = 0;
};

struct Oscillation {
  Entity entity;
  uint8_t property = 0;
  uint8_t spin = 0;  // nonzero: spin at speed per second; else oscillate
  float base = 0;
  float amplitude = 0;
  float speed = 0;
  float time = 0;
};

struct SpriteAnimation {
  Entity entity;
  uint32_t imageId = 0;
  uint8_t animation = 0;  // index into the image's animations
  uint8_t loop = 1;
  uint8_t finished = 0;
  float elapsed = 0;
  uint16_t frame = 0;
};

// What a sprite animation reads of an image's sprite information: the square
// tile size, the image's width and its animations. The Engine's sprite
// information supplies one per image id.
struct SpriteSheetAnimation {
  float frameRate = 0;            // frames per second
  std::vector<uint16_t> frames;   // tile numbers, counted row by row
};

struct SpriteSheet {
  uint16_t tileSize = 0;
  uint16_t imageWidth = 0;
  std::vector<SpriteSheetAnimation> animations;
};

// Finds the sheet of an image id; null when the image has none yet.
struct SpriteSheetLookup {
  const SpriteSheet* (*find)(const void* context, uint32_t imageId) = nullptr;
  const void* context = nullptr;
  const SpriteSheet* operator()(uint32_t imageId) const { return find ? find(context, imageId) : nullptr; }
};

// How a newer tween retires the running tweens of its property.
enum class TweenCancel { Remove, Mark };
