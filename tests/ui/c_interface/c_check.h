/* The check of the C drives: a failed condition notes its line and text in
 * the file's `failure` buffer and jumps to the drive's `done` label. */
#ifndef KELTO_TESTS_C_CHECK_H
#define KELTO_TESTS_C_CHECK_H

#include <stdio.h>

#define CHECK(condition)                                                      \
  do {                                                                        \
    if (!(condition)) {                                                       \
      snprintf(failure, sizeof failure, "line %d: %s", __LINE__, #condition); \
      goto done;                                                              \
    }                                                                         \
  } while (0)

#endif
