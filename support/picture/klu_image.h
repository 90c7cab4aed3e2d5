// The picture record the core hands the shell for a picture id: a view of
// pixels the core owns, with a generation that changes whenever they do.
#pragma once

#include <stdint.h>

typedef struct KLUImage {
  int32_t id;
  int32_t generation;
  int32_t width;
  int32_t height;
  const uint8_t* pixels;  // RGBA, 4 bytes a pixel; null when there are none
} KLUImage;
