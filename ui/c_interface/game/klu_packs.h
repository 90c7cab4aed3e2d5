/* Files the shell carries into the core: the process-wide registry of asset
 * packs and mechanics it finds on disk or downloads (with the catalogue and
 * the state of each download), and the import of dropped or chosen files
 * into an open project, with the pictures only the shell decodes handed
 * over as pixels. */
#ifndef KELTO_KLU_PACKS_H
#define KELTO_KLU_PACKS_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* What the shell needs to fetch one pack. The two addresses stay until the
 * next klu_packs_download; the other texts are the registry's. */
typedef struct KLUPackDownload {
  const char* archiveUrl;
  const char* manifestUrl;
  const char* sha256;
  const char* manifestSha256;
  int64_t size;
  int64_t manifestSize;
} KLUPackDownload;

/* Pack states: 0 not listed, 1 installed, 2 downloadable, 3 downloading, 4 failed. */
int klu_packs_register(const uint8_t* manifest, int manifestLength, const uint8_t* archive, int archiveLength);
void klu_packs_clear(void);
int klu_packs_count(void);
const char* klu_packs_pack_id(unsigned index);
int klu_packs_mechanic_count(void);
const char* klu_packs_mechanic_id(unsigned index);
int klu_packs_set_catalogue(const char* json, int length);
int klu_packs_apply_catalogue(const char* json, int length);
const char* klu_packs_catalogue_text(int* length);
const char* klu_packs_base_url(void);
void klu_packs_set_folder(const char* path);
/* The base that download addresses follow in place of the catalogue's; an
 * address other than https (or http to this machine) is refused with 0, an
 * empty one (or null) clears it. */
int klu_packs_set_base(const char* base);
int klu_packs_state(const char* id);
int klu_packs_failure(const char* id);
int klu_packs_download(const char* id, KLUPackDownload* out);
void klu_packs_set_progress(const char* id, uint64_t received, uint64_t total);
void klu_packs_set_failed(const char* id, int reason);
/* 0 installed, 3 damaged (digest or id mismatch), 5 not listed. */
int klu_packs_deliver(const char* id, const uint8_t* manifest, int manifestLength, const uint8_t* archive,
                      int archiveLength);

/* The Import dialog's file types: extensions with their dots, joined by ','. */
const char* klu_import_types(void);
KLUImportJob* klu_import_begin(KLUGame* game);
/* 1 imported; 2 a picture the shell decodes and hands to klu_import_pixels;
 * 3 not imported (the reason is kept for klu_import_errors). */
int klu_import_file(KLUImportJob* job, const char* name, const uint8_t* bytes, int size);
/* Pixels are red, green, blue, alpha bytes, top row first; 1 to 16384 a side. */
int klu_import_pixels(KLUImportJob* job, const char* name, const uint32_t* pixels, unsigned width, unsigned height);
/* Everything imported becomes one undo step; the number of files imported. */
int klu_import_finish(KLUImportJob* job);
const char* klu_import_name(KLUImportJob* job, unsigned index);
/* One line per file not imported, joined with LF; valid until the next call. */
const char* klu_import_errors(KLUImportJob* job);
void klu_import_free(KLUImportJob* job);
const char* klu_import_error_title(void);

KLU_EXTERN_C_END

#endif
