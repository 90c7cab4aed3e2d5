/* The game session's project side for a shell: making a session, loading a
 * package into it, reading and writing its files, taking packages and
 * archives out, and what the project needs from outside (a newer program,
 * missing packs, files the session asks the shell for, files an edit
 * deleted). Texts and bytes stay valid until the session's files next change. */
#ifndef KELTO_KLU_GAME_FILES_H
#define KELTO_KLU_GAME_FILES_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* Asked for a file the project does not hold: first with a null buffer for
 * its full size, then with a buffer of that size; copies whole or nothing
 * and returns the full size, 0 for a file it does not have. */
typedef unsigned (*KLUFileReader)(void* user, const char* name, void* buffer, unsigned size);

KLUGame* klu_game_create(void);
void klu_game_destroy(KLUGame* game);
int klu_game_open(KLUGame* game, const char* prefix, const uint8_t* package, unsigned size);
/* The entries the last klu_game_open left out, in the order it met them: each
 * one's name in the package ("" when the archive could not give one) and the
 * sentence that says why; null past the count. */
unsigned klu_game_dropped_count(KLUGame* game);
const char* klu_game_dropped_name(KLUGame* game, unsigned index);
const char* klu_game_dropped_reason(KLUGame* game, unsigned index);
void klu_game_set_file(KLUGame* game, const char* path, const uint8_t* bytes, int length);
int klu_game_file_count(KLUGame* game);
/* Moves with every change of a project file; 0 for a null handle. */
unsigned klu_game_revision(KLUGame* game);
const char* klu_game_file_path(KLUGame* game, unsigned index);
const uint8_t* klu_game_file(KLUGame* game, const char* path, int* length);
const uint8_t* klu_game_archive(KLUGame* game, int* length);
const uint8_t* klu_game_package(KLUGame* game, unsigned* length);
const char* klu_game_settings_text(KLUGame* game, int* length);
const char* klu_game_needed_version(KLUGame* game);
int klu_game_missing_pack_count(KLUGame* game);
const char* klu_game_missing_pack_id(KLUGame* game, unsigned index);
const char* klu_game_missing_pack_alias(KLUGame* game, unsigned index);
int klu_game_install_packs(KLUGame* game);
void klu_game_set_file_reader(KLUGame* game, KLUFileReader reader, void* user);
int klu_game_flush_storage(KLUGame* game);
// How many project changes the session made by itself (stored values, the cover,
// the preview's render settings): a shell that sees it move has an edit to save.
unsigned klu_game_session_writes(KLUGame* game);
int klu_game_rename_asset(KLUGame* game, const char* oldName, const char* newName);
int klu_game_delete_asset(KLUGame* game, const char* path);
int klu_game_deleted_count(KLUGame* game);
const char* klu_game_deleted_path(KLUGame* game, unsigned index);
const uint8_t* klu_game_deleted_bytes(KLUGame* game, unsigned index, unsigned* length);
void klu_game_clear_deleted(KLUGame* game);

KLU_EXTERN_C_END

#endif
