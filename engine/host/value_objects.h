// The payloads of the builtin value objects: what the constructors write
// into the frame's memory and what spawning, attribute writes, methods and
// mixing read back. Each type's bytes are fixed; the records below are them.
#pragma once

#include <cstdint>

#include "engine/world/components.h"
#include "script/vm/values/number_buffer.h"

namespace kelto_script {

// Sprite, shape, body, camera and sound values carry the World's own
// records, so attaching one is a copy.
using SpritePayload = Sprite;
using ShapePayload = ShapeComponent;
using GridBodyPayload = GridBody;
using CameraPayload = CameraComponent;
using SoundPayload = SoundComponent;
static_assert(sizeof(SpritePayload) == 48 && sizeof(ShapePayload) == 104);
static_assert(sizeof(GridBodyPayload) == 40 && sizeof(CameraPayload) == 44);
static_assert(sizeof(SoundPayload) == 32);

struct ColorPayload {
  float rgba[4] = {1, 1, 1, 1};
};
static_assert(sizeof(ColorPayload) == 16);

// Followed by the text's bytes and a 0 byte.
struct TextHeader {
  uint32_t fontId = 0;
  float color[4] = {1, 1, 1, 1};
  uint8_t align = 0;  // 0 left, 1 center, 2 right
  uint8_t padding[3] = {};
};
static_assert(sizeof(TextHeader) == 24);

struct MusicPayload {
  uint32_t musicId = 0;
  uint32_t reserved = 0;
  uint8_t loop = 0;
  uint8_t padding[3] = {};
  float volume = 1;
  float pan = 0;
};
static_assert(sizeof(MusicPayload) == 20);

// Followed by rows x columns MapCell records and, when the map has things,
// a 32-bit thing count and the things' bytes.
struct GridMapHeader {
  uint16_t rows = 0;
  uint16_t columns = 0;
  int16_t cellWidth = 16;
  int16_t cellHeight = 16;
  uint32_t imageId = 0;
  uint8_t wrapX = 0;
  uint8_t wrapY = 0;
  uint16_t padding = 0;
};
static_assert(sizeof(GridMapHeader) == 16 && sizeof(MapCell) == 4);

inline constexpr uint32_t kDefaultBufferCapacity = 64;

// Followed by the vertices (8 floats each) and the indices (an int each).
struct MeshHeader {
  int32_t vertexCount = 0;
  int32_t indexCount = 0;
  uint32_t imageId = 0;
  int32_t mode = 0;  // 1 quads, 0 triangles
};
static_assert(sizeof(MeshHeader) == 16 && sizeof(MeshVertex) == 32);

}  // namespace kelto_script
