/* The game session's run side for a shell: running the open project as a
 * game, stepping it each frame, travelling through its kept frames, feeding
 * it input, pulling its sound, drawing its picture, answering its screenshot
 * requests and reading its render effect settings. */
#ifndef KELTO_KLU_GAME_RUN_H
#define KELTO_KLU_GAME_RUN_H

#include "project/session/gamepad_records.h"
#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* The preview's post effects. */
typedef struct KLURenderSettings {
  int32_t enabled;
  int32_t bloom;
  int32_t scanlines;
  int32_t curvature;
  int32_t vignette;
  int32_t aberration;
  float bloomIntensity;
  float scanlinesIntensity;
  float curvatureIntensity;
  float vignetteIntensity;
  float aberrationIntensity;
} KLURenderSettings;

/* Starts the game from the project, ending a run in progress. */
void klu_game_run(KLUGame* game);
void klu_game_stop(KLUGame* game);
/* Running to paused or paused to running; other states stay. */
void klu_game_set_paused(KLUGame* game, int paused);
/* Swaps newly compiled code into a running or paused game. */
void klu_game_reload(KLUGame* game);
/* 0 not running, 1 running, 2 paused, 3 ended by an error. */
int klu_game_state(KLUGame* game);
/* Bit 0: the scripts changed since the run started; bit 1: a past frame is shown. */
int klu_game_run_flags(KLUGame* game);
void klu_game_clear_console(KLUGame* game);
unsigned klu_game_frame_count(KLUGame* game);
/* Advances the run to `now` (seconds) in fixed steps; the steps taken. */
int klu_game_update(KLUGame* game, double now);
/* Shows a kept frame, pausing a running game; -1 returns to live. */
void klu_game_seek(KLUGame* game, int frame);
/* The kept frame shown, or the current frame while live. */
unsigned klu_game_shown_frame(KLUGame* game);
/* Oldest and newest kept frame; either pointer may be null. */
void klu_game_kept_range(KLUGame* game, unsigned* first, unsigned* last);
/* The value followed from change to change; "" when none. */
const char* klu_game_followed_value(KLUGame* game);
/* Shows the previous (negative) or next change of the followed value; 1 when one was found. */
int klu_game_jump_to_change(KLUGame* game, int direction);
/* Pads 0 to 3; a null state disconnects the pad. */
void klu_game_set_gamepad(KLUGame* game, int pad, const GamepadState* state);
/* The pad as the game saw it in its last frame; 0 without a run. */
int klu_game_gamepad_report(KLUGame* game, int pad, GamepadReport* out);
/* Offers an event to the game; (x, y, width, height) is where the scene is
 * shown, in the event's coordinates. 1 when the game took it. */
int klu_game_handle_event(KLUGame* game, const KLUEvent* event, float x, float y, float width, float height);
void klu_game_set_window_open(KLUGame* game, int open);
int klu_game_window_open(KLUGame* game);
/* 44100, the rate of klu_game_audio. */
int klu_game_sample_rate(void);
/* Hands the session to the view; a null game detaches it. */
void klu_view_set_game(KLUView* view, KLUGame* game);
/* Without a session: enabled 1, every effect 0, every intensity 0.5. */
void klu_game_render_settings(KLUGame* game, KLURenderSettings* out);

KLU_EXTERN_C_END

#endif
