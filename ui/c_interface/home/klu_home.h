/* The home's entries that need no home view: the settings stamp of a new
 * project made from a starter, and the What's New check at start-up. */
#ifndef KELTO_KLU_HOME_H
#define KELTO_KLU_HOME_H

#include <stdint.h>

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* The starter's settings.keltoproj stamped with the project id, the creation
 * time (whole seconds get ".000"), revision 1 and the request's scene size
 * and palette. Returns the whole text's length; copies at most capacity - 1
 * bytes and a terminating zero into a buffer that is not null. */
uint32_t klu_home_project_settings(const char* settings, int length, const char* request, const char* projectId,
                                   const char* time, char* buffer, uint32_t capacity);

/* Once per process, when the window is made; returning is non-zero for a
 * person who used the program before. */
void klu_home_check_whats_new(int returning);
/* 1 when the check found news of a release the person has not seen. */
int klu_home_has_whats_new(void);

KLU_EXTERN_C_END

#endif
