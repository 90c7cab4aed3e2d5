/* A gamepad as the shell hands it to the game session, and as the session
   reports it back after the Engine's last frame. Plain C records: the C
   interface passes them across unchanged. */
#pragma once

#include <stdint.h>

/* Buttons in the gamepad order: a, b, x, y, back, guide, start,
   left_stick_button, right_stick_button, lb, rb, lt, rt, up, down, left,
   right. The triggers lt and rt are values like the others. */
typedef struct GamepadState {
  int32_t connected;  /* not 0 when connected */
  float sticks[4];    /* left x, left y, right x, right y */
  float buttons[17];  /* 0 to 1 */
} GamepadState;

typedef struct GamepadButtonReport {
  uint8_t down;
  uint8_t pressed;
  uint8_t released;
  uint8_t reserved; /* always 0 */
  float value;
  int32_t heldFrames;
} GamepadButtonReport;

typedef struct GamepadReport {
  uint32_t connected;
  float sticks[4];
  GamepadButtonReport buttons[17];
} GamepadReport;

#ifdef __cplusplus
static_assert(sizeof(GamepadState) == 88);
static_assert(sizeof(GamepadButtonReport) == 12);
static_assert(sizeof(GamepadReport) == 224);
#endif
