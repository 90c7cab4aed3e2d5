/* A shell written in C fills the pack registry, follows a download and
 * imports files: null when every check held, else the first failed check. */
#ifndef KELTO_TESTS_PACKS_DRIVE_H
#define KELTO_TESTS_PACKS_DRIVE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Bytes made by the C++ side: a pack "p" with its archive, a catalogue
 * listing "p" (with those bytes' digests) and "q" for download, and a PNG. */
typedef struct PacksFixture {
  const uint8_t* manifest;
  int manifestLength;
  const uint8_t* archive;
  int archiveLength;
  const char* catalogue;
  const char* archiveDigest;
  const uint8_t* png;
  int pngLength;
} PacksFixture;

const char* drive_packs(const PacksFixture* fixture);
const char* drive_imports(const PacksFixture* fixture);
const char* drive_null_packs(void);

#ifdef __cplusplus
}
#endif

#endif
