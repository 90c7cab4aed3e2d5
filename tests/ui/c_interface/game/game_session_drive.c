/* A shell written in C drives a fixture project only through klu_*
 * functions: open its package, run, step, read the picture, feed it input,
 * seek among the kept frames and see one drawn, pause, reload, resume,
 * stop, take the package out again and destroy. The fixture is
 * fixtures/bouncer.kelto, made with python3's zipfile: settings.keltoproj
 * (scene 160 x 120, scanlines at 0.25), main.py (a ball moving one point a
 * frame) and a "__MACOSX/" entry that opening must skip. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"

#include "tests/ui/c_interface/c_check.h"
#include "tests/ui/c_interface/game/game_session_drive.h"

/* The records as C lays them out are the ones the core was built with. */
_Static_assert(sizeof(KLUEvent) == 64, "KLUEvent");
_Static_assert(sizeof(KLUTextMetrics) == 12, "KLUTextMetrics");
_Static_assert(sizeof(KLURenderSettings) == 44, "KLURenderSettings");

static char failure[256];


static unsigned char* readWhole(const char* path, unsigned* size) {
  FILE* f = fopen(path, "rb");
  unsigned char* bytes = NULL;
  long length;
  *size = 0;
  if (!f) return NULL;
  if (fseek(f, 0, SEEK_END) == 0 && (length = ftell(f)) > 0 && fseek(f, 0, SEEK_SET) == 0) {
    bytes = (unsigned char*)malloc((size_t)length);
    if (bytes && fread(bytes, 1, (size_t)length, f) == (size_t)length) {
      *size = (unsigned)length;
    } else {
      free(bytes);
      bytes = NULL;
    }
  }
  fclose(f);
  return bytes;
}

static int sameText(const char* a, const char* b) { return a && b && strcmp(a, b) == 0; }

const char* drive_fixture_game(const char* packagePath) {
  static const char changed[] =
      "frames = 0\n"
      "def update():\n"
      "    global frames\n"
      "    frames += 2\n";
  unsigned size = 0;
  unsigned char* package = readWhole(packagePath, &size);
  KLUGame* game = klu_game_create();
  KLUGame* copy = NULL;
  KLURenderSettings effects;
  GamepadState pad;
  GamepadReport report;
  KLUEvent event;
  const KLUGamePicture* picture;
  const KLUImage* image;
  uint32_t serial;
  int length = -1;
  unsigned packageLength = 0, againLength = 0, first = 99, last = 99;
  const uint8_t* again;
  const uint8_t* packed;
  unsigned char* kept = NULL;

  failure[0] = 0;
  CHECK(package != NULL);
  CHECK(game != NULL);

  /* Open: two files, the "__MACOSX/" entry skipped, in path order. */
  CHECK(klu_game_open(game, "", package, size) == 2);
  CHECK(klu_game_file_count(game) == 2);
  CHECK(sameText(klu_game_file_path(game, 0), "main.py"));
  CHECK(sameText(klu_game_file_path(game, 1), "settings.keltoproj"));
  CHECK(klu_game_file_path(game, 2) == NULL);
  CHECK(klu_game_file(game, "main.py", &length) != NULL && length > 0);
  CHECK(klu_game_file(game, "__MACOSX/._main.py", &length) == NULL && length == 0);

  /* The project's effects before a run. */
  klu_game_render_settings(game, &effects);
  CHECK(effects.enabled == 1 && effects.scanlines == 1 && effects.bloom == 0);
  CHECK(effects.scanlinesIntensity == 0.25f && effects.bloomIntensity == 0.5f);

  /* Run: the first frame runs at once; the clock starts with the first update. */
  CHECK(klu_game_state(game) == 0);
  klu_game_run(game);
  CHECK(klu_game_state(game) == 1);
  CHECK(klu_game_frame_count(game) == 0);
  CHECK(klu_game_update(game, 10.0) == 0);
  CHECK(klu_game_update(game, 10.11) == 3);
  CHECK(klu_game_frame_count(game) == 3);

  /* The picture of the live frame: the scene's size, the frame shown, one
   * drawn rectangle at least, and the scanlines the project asks for. */
  picture = klu_game_picture(game);
  CHECK(picture != NULL);
  CHECK(picture->sceneWidth == 160 && picture->sceneHeight == 120);
  CHECK(picture->frame == 3 && picture->commandCount >= 1 && picture->batchCount >= 1);
  CHECK(picture->scanlines == 0.25f && picture->bloom == 0.0f);
  CHECK(klu_game_picture(game) == picture && picture->serial == klu_game_picture(game)->serial);
  image = klu_game_image(game, 0);
  CHECK(image != NULL && image->width == 1 && image->height == 1 && image->pixels != NULL);
  CHECK(klu_game_image(game, 999) == NULL);
  serial = picture->serial;

  /* Input: a gamepad reaches the next frame; a press over the scene is the game's. */
  memset(&pad, 0, sizeof pad);
  pad.connected = 1;
  pad.buttons[0] = 1.0f;
  klu_game_set_gamepad(game, 1, &pad);
  CHECK(klu_game_update(game, 10.18) == 2);
  CHECK(klu_game_gamepad_report(game, 1, &report) == 1);
  CHECK(report.connected == 1 && report.buttons[0].down == 1 && report.buttons[1].down == 0);
  CHECK(klu_game_gamepad_report(game, -1, &report) == 0);
  klu_game_set_gamepad(game, 1, NULL);
  memset(&event, 0, sizeof event);
  event.type = 0; /* pointer down */
  event.x = 50;
  event.y = 40;
  CHECK(klu_game_handle_event(game, &event, 0, 0, 160, 120) == 1);
  CHECK(klu_game_handle_event(game, NULL, 0, 0, 160, 120) == 0);
  event.type = 2; /* pointer up */
  CHECK(klu_game_handle_event(game, &event, 0, 0, 160, 120) == 1);
  CHECK(klu_game_update(game, 20.0) == 4); /* a long backlog is dropped */
  CHECK(klu_game_frame_count(game) == 9);
  CHECK(klu_game_window_open(game) == 0);
  klu_game_set_window_open(game, 1);
  CHECK(klu_game_window_open(game) == 1);
  klu_game_set_window_open(game, 0);

  /* Seek: a kept frame pauses the game and is shown; -1 is the live frame again. */
  klu_game_kept_range(game, &first, &last);
  CHECK(first <= 3 && last == 9);
  CHECK(sameText(klu_game_followed_value(game), ""));
  CHECK(klu_game_shown_frame(game) == 9);
  klu_game_seek(game, 5);
  CHECK(klu_game_state(game) == 2);
  CHECK(klu_game_shown_frame(game) == 5);
  picture = klu_game_picture(game);
  CHECK(picture != NULL && picture->frame == 5 && picture->serial != serial);
  CHECK((klu_game_run_flags(game) & 2) == 2);
  klu_game_seek(game, 1000); /* never kept: nothing changes */
  CHECK(klu_game_shown_frame(game) == 5);
  klu_game_seek(game, -1);
  CHECK(klu_game_shown_frame(game) == 9);
  CHECK((klu_game_run_flags(game) & 2) == 0);

  /* Pause: time passes, no frame. */
  klu_game_set_paused(game, 1);
  CHECK(klu_game_state(game) == 2);
  CHECK(klu_game_update(game, 21.0) == 0);
  CHECK(klu_game_frame_count(game) == 9);

  /* Reload: the changed script is noted, then swapped in. */
  CHECK((klu_game_run_flags(game) & 1) == 0);
  klu_game_set_file(game, "main.py", (const uint8_t*)changed, (int)strlen(changed));
  CHECK((klu_game_run_flags(game) & 1) == 1);
  klu_game_reload(game);
  CHECK((klu_game_run_flags(game) & 1) == 0);
  CHECK(klu_game_state(game) == 2);

  /* Resume and step on with the new code. */
  klu_game_set_paused(game, 0);
  CHECK(klu_game_state(game) == 1);
  CHECK(klu_game_update(game, 30.0) == 0);
  CHECK(klu_game_update(game, 30.05) == 1);
  CHECK(klu_game_frame_count(game) == 10);

  /* Stop: the running Engine's effects give way to the project's. */
  klu_game_stop(game);
  CHECK(klu_game_state(game) == 0);
  CHECK(klu_game_update(game, 31.0) == 0);

  /* A script that does not compile ends the run with an error. */
  klu_game_set_file(game, "main.py", (const uint8_t*)"def update(:\n", 13);
  klu_game_run(game);
  CHECK(klu_game_state(game) == 3);
  klu_game_stop(game);

  /* The package out, the same bytes twice, opens into a second session
   * whose own package is those bytes again. */
  klu_game_set_file(game, "main.py", (const uint8_t*)changed, (int)strlen(changed));
  packed = klu_game_package(game, &packageLength);
  CHECK(packed != NULL && packageLength > 0);
  kept = (unsigned char*)malloc(packageLength);
  CHECK(kept != NULL);
  memcpy(kept, packed, packageLength);
  again = klu_game_package(game, &againLength);
  CHECK(againLength == packageLength && memcmp(again, kept, packageLength) == 0);
  copy = klu_game_create();
  CHECK(klu_game_open(copy, "", kept, packageLength) == 2);
  CHECK(klu_game_file(copy, "main.py", &length) != NULL && length == (int)strlen(changed));
  again = klu_game_package(copy, &againLength);
  CHECK(againLength == packageLength && memcmp(again, kept, packageLength) == 0);

done:
  klu_game_destroy(copy);
  klu_game_destroy(game);
  free(kept);
  free(package);
  return failure[0] ? failure : NULL;
}
