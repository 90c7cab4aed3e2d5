/* The game picture as the shell reads it through the C interface: the
   Engine's draw commands and batches of the shown frame, the matrices, the
   post effects to apply and the camera's flash. Plain C: a C shell sees the
   commands and batches only as incomplete types, since the renderer that
   reads them is C++. */
#pragma once

#include <stdint.h>

struct EngineDrawBatch;
struct EngineDrawCommand;

/* The pointers point into arrays the session owns and stay valid until the
   next rebuild. */
typedef struct KLUGamePicture {
  int32_t sessionId;
  uint32_t serial; /* the change counter it was built for; copies count from 2^31 */
  int32_t sceneWidth;
  int32_t sceneHeight;
  uint32_t frame; /* the frame shown */
  uint32_t batchCount;
  const struct EngineDrawBatch* batches;
  uint32_t commandCount;
  const struct EngineDrawCommand* commands;
  float view[16];
  float projection[16];
  float bloom; /* post effect intensities, 0 when off */
  float scanlines;
  float curvature;
  float vignette;
  float aberration;
  float flash[4]; /* red, green, blue, opacity; all 0 without a flash */
} KLUGamePicture;
