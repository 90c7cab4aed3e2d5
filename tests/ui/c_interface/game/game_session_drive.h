/* The C shell's drive of a fixture game: null when every check held, else
 * the first failed check. */
#ifndef KELTO_TESTS_GAME_SESSION_DRIVE_H
#define KELTO_TESTS_GAME_SESSION_DRIVE_H

#ifdef __cplusplus
extern "C" {
#endif

const char* drive_fixture_game(const char* packagePath);

#ifdef __cplusplus
}
#endif

#endif
