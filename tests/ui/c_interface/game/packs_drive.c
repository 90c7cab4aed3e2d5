/* A shell written in C drives the pack registry and the import of files
 * only through klu_packs_* and klu_import_* functions. */
#include <string.h>

#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_packs.h"

#include "tests/ui/c_interface/c_check.h"
#include "tests/ui/c_interface/game/packs_drive.h"

/* Static, so the text a drive returns outlives the call. Each drive empties it first and returns
   null if it is still empty at the end; the next drive overwrites it. */
static char failure[256];

/* A null result from the library counts as a difference and does not crash; the expected text must
   not be null. */
static int same(const char* a, const char* b) { return a != NULL && strcmp(a, b) == 0; }

static int contains(const char* text, const char* part) { return text != NULL && strstr(text, part) != NULL; }

/* The registry belongs to the process and not to a game, so the drive clears it both before the
   first check and on the way out. The order of the steps matters, since each state builds on the
   ones before. */
const char* drive_packs(const PacksFixture* f) {
  const char* mechanic = "{\"kind\":\"mechanic\",\"id\":\"jump\",\"module\":\"jump\"}";
  /* The array also holds the closing zero, so the calls pass 2 and not its size. */
  const uint8_t tiny[] = "{}";
  KLUPackDownload download;
  int length = -1;
  const char* kept;
  failure[0] = '\0';
  klu_packs_clear();

  /* Packs and mechanics found on disk. */
  CHECK(klu_packs_register(NULL, 10, f->archive, f->archiveLength) == 0);
  /* Valid JSON that describes neither a pack nor a mechanic is refused. */
  CHECK(klu_packs_register(tiny, 2, NULL, 0) == 0);
  CHECK(klu_packs_register(f->manifest, f->manifestLength, f->archive, f->archiveLength) == 1);
  /* A mechanic needs no archive. It is counted apart from the packs, so the pack count stays at 1. */
  CHECK(klu_packs_register((const uint8_t*)mechanic, (int)strlen(mechanic), NULL, 0) == 1);
  CHECK(klu_packs_count() == 1 && same(klu_packs_pack_id(0), "p") && klu_packs_pack_id(1) == NULL);
  CHECK(klu_packs_mechanic_count() == 1 && same(klu_packs_mechanic_id(0), "jump"));
  CHECK(klu_packs_mechanic_id(1) == NULL);
  CHECK(klu_packs_state("p") == 1);

  /* The catalogue lists p (installed already) and q for download. */
  CHECK(klu_packs_catalogue_text(&length) == NULL && length == 0);
  /* This parses as JSON, but "packs" is not a list, so nothing is taken. */
  CHECK(klu_packs_set_catalogue("{\"packs\":3}", 11) == 0);
  CHECK(klu_packs_set_catalogue(f->catalogue, (int)strlen(f->catalogue)) == 2);
  kept = klu_packs_catalogue_text(&length);
  CHECK(kept != NULL && length == (int)strlen(f->catalogue) && memcmp(kept, f->catalogue, (size_t)length) == 0);
  CHECK(same(klu_packs_base_url(), "http://127.0.0.1:8080/packs/"));
  /* p is both installed and in the catalogue and counts once; with q that makes 2. Being listed
     does not turn its state back to downloadable. */
  CHECK(klu_packs_count() == 2);
  CHECK(klu_packs_state("p") == 1);
  CHECK(klu_packs_state("q") == 2);
  CHECK(klu_packs_state("nobody") == 0 && klu_packs_state(NULL) == 0);

  /* An installed pack takes no progress. */
  klu_packs_set_progress("p", 5, 10);
  CHECK(klu_packs_state("p") == 1);

  CHECK(klu_packs_download("q", NULL) == 0);
  CHECK(klu_packs_download(NULL, &download) == 0);
  CHECK(klu_packs_download("nobody", &download) == 0);
  CHECK(klu_packs_download("q", &download) == 1);
  CHECK(same(download.archiveUrl, "http://127.0.0.1:8080/packs/q.keltopack"));
  CHECK(same(download.manifestUrl, "http://127.0.0.1:8080/packs/q.json"));
  CHECK(same(download.sha256, f->archiveDigest));
  CHECK(download.size == f->archiveLength && download.manifestSize == f->manifestLength);

  /* Progress moves q from state 2, ready for download, to 3. A failure then gives state 4 and
     keeps the reason it was given. */
  klu_packs_set_progress("q", 3, 9);
  CHECK(klu_packs_state("q") == 3 && klu_packs_failure("q") == 0);
  klu_packs_set_failed("q", 2);
  CHECK(klu_packs_state("q") == 4 && klu_packs_failure("q") == 2);
  CHECK(klu_packs_failure("p") == 0 && klu_packs_failure(NULL) == 0);

  /* Damaged bytes, then the right ones (manifest "p" under the id q is refused too). */
  CHECK(klu_packs_deliver(NULL, f->manifest, f->manifestLength, f->archive, f->archiveLength) == 5);
  CHECK(klu_packs_deliver("nobody", f->manifest, f->manifestLength, f->archive, f->archiveLength) == 5);
  CHECK(klu_packs_deliver("q", f->manifest, f->manifestLength, tiny, 2) == 3);
  /* The refused delivery replaces the earlier reason 2 with its own result, 3. */
  CHECK(klu_packs_state("q") == 4 && klu_packs_failure("q") == 3);
  /* These bytes have the digest and size the catalogue gives for q, as checked above, so it is the
     manifest's id that gets them refused. */
  CHECK(klu_packs_deliver("q", f->manifest, f->manifestLength, f->archive, f->archiveLength) == 3);

  klu_packs_set_folder(NULL);
  klu_packs_set_folder("/home/ann/.local/share/kelto/Packs");
  CHECK(klu_packs_apply_catalogue("[]", 2) == 0);
  /* Clearing drops the packs, the mechanics and the kept catalogue text together. */
  klu_packs_clear();
  CHECK(klu_packs_count() == 0 && klu_packs_mechanic_count() == 0);
  CHECK(klu_packs_catalogue_text(&length) == NULL && length == 0);
  /* Applying without keeping. */
  CHECK(klu_packs_apply_catalogue(f->catalogue, (int)strlen(f->catalogue)) == 2);
  CHECK(klu_packs_catalogue_text(&length) == NULL && klu_packs_state("q") == 2);

done:
  /* Reached after a failed check too, so the next user of the registry finds it empty. */
  klu_packs_clear();
  return failure[0] ? failure : NULL;
}

const char* drive_imports(const PacksFixture* f) {
  /* Only the start of a WAV file. It serves as filler under several names, since the answers below
     follow the file's extension and not these bytes. */
  const uint8_t wav[] = "RIFF";
  const uint8_t text[] = "print(1)\n";
  uint32_t pixels[4] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0u};
  KLUGame* game = klu_game_create();
  /* Both jobs start as null, so the cleanup can free them whichever check fails first. */
  KLUImportJob* job = NULL;
  KLUImportJob* late = NULL;
  const char* errors;
  int before;
  failure[0] = '\0';

  CHECK(same(klu_import_types(), ".png,.jpg,.jpeg,.gif,.bmp,.tif,.tiff,.heic,.heif,.webp,.wav,.ogg,.mid,.midi,.mod,"
                                 ".xm,.it,.s3m,.ttf,.otf,.py,.md,.tilemap,.soundbank"));
  CHECK(same(klu_import_error_title(), "Couldn't Import"));
  before = klu_game_file_count(game);
  CHECK(klu_game_file(game, "hero.png", NULL) == NULL);
  job = klu_import_begin(game);
  CHECK(job != NULL);
  CHECK(same(klu_import_errors(job), ""));

  /* Only the last part of the path becomes the asset's name. The result is 1 for a file taken, 2
     when the shell has to decode it and 3 for a refusal. */
  CHECK(klu_import_file(job, "/home/ann/art/hero.png", f->png, f->pngLength) == 1);
  CHECK(klu_import_file(job, "tools.py", text, (int)sizeof text - 1) == 1);
  /* A JPEG is decoded by the shell and handed over as pixels. */
  CHECK(klu_import_file(job, "photo.jpg", wav, 4) == 2);
  CHECK(klu_import_pixels(job, "photo.jpg", pixels, 2, 2) == 1);
  /* An image this wide needs 16385 pixels and the array holds 4, so the refusal must come before
     any pixel is read. */
  CHECK(klu_import_pixels(job, "wide.jpg", pixels, 16385, 1) == 0);
  CHECK(klu_import_pixels(job, "flat.jpg", pixels, 1, 0) == 0);
  CHECK(klu_import_file(job, "song.mp3", wav, 4) == 3);
  CHECK(klu_import_file(job, "gone.png", NULL, 1) == 3);
  /* Neither a known extension nor pixels: the shell could not decode them. */
  CHECK(klu_import_file(job, "notes.xyz", wav, 4) == 2);
  /* Null pixels of size 0 are how the shell reports that it could not decode the file; the error
     text gets its line for it here. */
  CHECK(klu_import_pixels(job, "notes.xyz", NULL, 0, 0) == 0);
  CHECK(klu_import_file(job, "README", wav, 4) == 2);
  CHECK(klu_import_pixels(job, "README", NULL, 0, 0) == 0);

  CHECK(same(klu_import_name(job, 0), "hero.png"));
  CHECK(same(klu_import_name(job, 1), "tools.py"));
  /* Pixels are stored as a PNG, so the extension changes. Refused files take no place in the list,
     which ends after the three accepted ones. */
  CHECK(same(klu_import_name(job, 2), "photo.png"));
  CHECK(klu_import_name(job, 3) == NULL);
  errors = klu_import_errors(job);
  /* The escapes are curly quotes in UTF-8. A hex escape swallows every hex digit that follows,
     which works here because none of the names starts with one; a name starting with a to f would
     need the string split. */
  CHECK(contains(errors, "\xE2\x80\x9Cwide.jpg\xE2\x80\x9D can't be imported: the file couldn't be read.\n"));
  CHECK(contains(errors, "\xE2\x80\x9Csong.mp3\xE2\x80\x9D can't be imported: Kelto plays WAV, OGG, MOD, XM, IT, S3M "
                         "and MIDI. Convert it to OGG first."));
  CHECK(contains(errors, "\xE2\x80\x9Cgone.png\xE2\x80\x9D can't be imported: the file couldn't be read."));
  CHECK(contains(errors, "\xE2\x80\x9Cnotes.xyz\xE2\x80\x9D can't be imported: Kelto doesn't know .xyz files."));
  CHECK(contains(errors, "\xE2\x80\x9CREADME\xE2\x80\x9D can't be imported: Kelto doesn't know this kind of file."));

  CHECK(klu_import_finish(job) == 3);
  /* The job stays valid after finishing, but its files are handed over once, so a second finish
     gives 0. */
  CHECK(klu_import_finish(job) == 0);
  /* The three files, and the settings that list the new assets. */
  CHECK(klu_game_file_count(game) >= before + 3);
  CHECK(klu_game_file(game, "hero.png", NULL) != NULL && klu_game_file(game, "tools.py", NULL) != NULL);
  CHECK(klu_game_file(game, "photo.png", NULL) != NULL);
  /* An ended job imports nothing more. */
  CHECK(klu_import_file(job, "more.py", text, (int)sizeof text - 1) == 3);
  CHECK(klu_import_pixels(job, "more.jpg", pixels, 2, 2) == 0);
  CHECK(klu_import_name(job, 3) == NULL);

  /* A job freed without finishing still lands its files. */
  late = klu_import_begin(game);
  CHECK(klu_import_file(late, "later.py", text, (int)sizeof text - 1) == 1);
  klu_import_free(late);
  /* Already freed, so the cleanup below must not see the old pointer. */
  late = NULL;
  CHECK(klu_game_file(game, "later.py", NULL) != NULL);

done:
  /* The jobs go before the game, because freeing an unfinished job still puts its files into it. */
  klu_import_free(job);
  klu_import_free(late);
  klu_game_destroy(game);
  return failure[0] ? failure : NULL;
}

/* Each call must answer null arguments with its normal failure value: 3 for a file, 5 for a
   delivery, and an empty text, not null, for the errors. Nothing is created, so there is nothing
   to free at the end. */
const char* drive_null_packs(void) {
  const uint8_t bytes[] = "x";
  uint32_t pixel = 0xFFFFFFFFu;
  failure[0] = '\0';
  CHECK(klu_import_begin(NULL) == NULL);
  CHECK(klu_import_file(NULL, "a.png", bytes, 1) == 3);
  CHECK(klu_import_pixels(NULL, "a.jpg", &pixel, 1, 1) == 0);
  CHECK(klu_import_finish(NULL) == 0);
  CHECK(klu_import_name(NULL, 0) == NULL);
  CHECK(same(klu_import_errors(NULL), ""));
  klu_import_free(NULL);
  CHECK(klu_packs_download(NULL, NULL) == 0);
  klu_packs_set_progress(NULL, 1, 2);
  klu_packs_set_failed(NULL, 1);
  CHECK(klu_packs_deliver(NULL, NULL, 0, NULL, 0) == 5);
  CHECK(klu_packs_set_catalogue(NULL, 5) == 0);
  CHECK(klu_packs_apply_catalogue(NULL, 5) == 0);
  CHECK(klu_packs_catalogue_text(NULL) == NULL);
done:
  return failure[0] ? failure : NULL;
}
