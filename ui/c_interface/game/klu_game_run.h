/* The game session's run side for a shell: running the open project as a
 * game, stepping it each frame, travelling through its kept frames, feeding
 * it input, pulling its sound, drawing its picture, answering its screenshot
 * requests and reading its render effect settings. */
#ifndef KELTO_KLU_GAME_RUN_H
#define KELTO_KLU_GAME_RUN_H

#include "project/session/picture/game_picture_record.h"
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
/* The error that ended the run (state 3): its text, as the game's page shows
 * it, the module it is placed in ("main" for main.py) and its line; "" and 0
 * while no error ended the run. Valid until the next run. */
const char* klu_game_error_message(KLUGame* game);
const char* klu_game_error_module(KLUGame* game);
int klu_game_error_line(KLUGame* game);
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
/* Selects an entity (0: none). */
void klu_game_select(KLUGame* game, uint64_t entity);
/* The entity under a scene point, which also becomes the selection; 0 for none. */
uint64_t klu_game_pick(KLUGame* game, float x, float y);
uint64_t klu_game_selected_entity(KLUGame* game);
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
/* Audio thread: `frames` interleaved stereo frames of the game's sound into
 * `out`; silence without a game, nothing without `out`. */
void klu_game_audio(KLUGame* game, float* out, unsigned frames);
/* Window thread, only while no output device pulls klu_game_audio: the
 * sound previews go on as if `frames` frames had been heard, so each ends in
 * its own time. 1 while a preview still plays. */
int klu_game_preview_advance(KLUGame* game, unsigned frames);
/* The picture of the shown frame; null before the first run. */
const KLUGamePicture* klu_game_picture(KLUGame* game);
/* A loaded image the picture refers to; null for an unknown id. */
const KLUImage* klu_game_image(KLUGame* game, int id);
/* Hands the session to the view; a null game detaches it. */
void klu_view_set_game(KLUView* view, KLUGame* game);
/* The picture of the session the view shows, when its last frame shows the game. */
const KLUGamePicture* klu_view_game_picture(KLUView* view);
const KLUImage* klu_view_game_image(KLUView* view, int id);
/* Asks for a screenshot of the running game. */
void klu_game_request_screenshot(KLUGame* game);
/* The pending screenshot request's id (0 for none) and the scale to render at. */
int klu_game_screenshot_request(KLUGame* game, int* scale);
/* The shell's answer: rows of 4-byte pixels `stride` bytes apart; a stale id is ignored. */
void klu_game_deliver_screenshot(KLUGame* game, int requestId, const uint8_t* pixels, unsigned width,
                                 unsigned height, unsigned stride);
/* The last screenshot's PNG bytes (null when none) and its serial, which moves with each new one. */
const uint8_t* klu_game_screenshot(KLUGame* game, unsigned* length, unsigned* serial);
/* Stores PNG bytes as the project's cover; 1 when stored. */
int klu_game_set_cover_png(KLUGame* game, const uint8_t* png, int size);
/* The frame kept for a pending automatic cover; 0 when none. */
int klu_game_cover_frame(KLUGame* game);
/* Without a session: enabled 1, every effect 0, every intensity 0.5. */
void klu_game_render_settings(KLUGame* game, KLURenderSettings* out);

KLU_EXTERN_C_END

#endif
