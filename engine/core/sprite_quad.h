// The quad a sprite is drawn with: its source rectangle on its image, its
// pivot, flips and tint, through the entity's matrix. The picture appends
// it; the debugger asks for it without drawing anything.
#pragma once

#include "engine/core/engine_draw_command.h"
#include "engine/core/engine_platform.h"
#include "engine/world/components.h"
#include "engine/world/matrix.h"

// The tint that leaves a picture's colours as they are.
inline constexpr float kWhiteTint[4] = {1, 1, 1, 1};

EngineDrawCommand spriteQuad(const Sprite& sprite, const Matrix4& m, const PlatformImage& image);
