/* The export job for a shell: a project's package made into a web or a
 * desktop build archive. The shell creates a job, hands it the package,
 * supplies each file the job needs by name, builds, and takes the archive
 * or its entries. A null job makes every function do nothing. */
#ifndef KELTO_KLU_EXPORT_H
#define KELTO_KLU_EXPORT_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

typedef struct KLUExportJob KLUExportJob;

/* One file the job needs: kind 0 a runtime file, 1 an app resource. The name
 * stays valid until the needs change. */
typedef struct KLUExportNeed {
  uint32_t kind;
  uint32_t required;
  uint32_t supplied;
  const char* name;
} KLUExportNeed;

/* 0 web, 1 desktop, 2 web; null for any other kind. */
KLUExportJob* klu_export_create(int kind);
void klu_export_free(KLUExportJob* job);
void klu_export_set_time(KLUExportJob* job, uint64_t unixSeconds);
void klu_export_set_name(KLUExportJob* job, const char* name);
/* 1 when the bytes are a readable ZIP; the needs are listed anew. */
int klu_export_set_project(KLUExportJob* job, const uint8_t* bytes, unsigned size);
unsigned klu_export_need_count(KLUExportJob* job);
int klu_export_need(KLUExportJob* job, unsigned index, KLUExportNeed* out);
int klu_export_supply(KLUExportJob* job, const char* name, const uint8_t* bytes, unsigned size);
int klu_export_build(KLUExportJob* job);
const char* klu_export_error(KLUExportJob* job);
const char* klu_export_title(KLUExportJob* job);
const char* klu_export_archive_name(KLUExportJob* job);
/* The built archive and game package; null and size 0 unless built. */
const uint8_t* klu_export_archive(KLUExportJob* job, unsigned* size);
const uint8_t* klu_export_package(KLUExportJob* job, unsigned* size);
unsigned klu_export_file_count(KLUExportJob* job);
const char* klu_export_file_name(KLUExportJob* job, unsigned index);
const uint8_t* klu_export_file_data(KLUExportJob* job, unsigned index, unsigned* size);
/* 1 for the entries written runnable: the desktop player and its launcher. */
int klu_export_file_runnable(KLUExportJob* job, unsigned index);

KLU_EXTERN_C_END

#endif
