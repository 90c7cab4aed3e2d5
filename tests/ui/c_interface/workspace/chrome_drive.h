/* A shell written in C drives the chrome and its layout tree: null when
 * every check held, else the first failed check. */
#ifndef KELTO_TESTS_CHROME_DRIVE_H
#define KELTO_TESTS_CHROME_DRIVE_H

#ifdef __cplusplus
extern "C" {
#endif

const char* drive_chrome(void);
const char* drive_null_chrome(void);

#ifdef __cplusplus
}
#endif

#endif
