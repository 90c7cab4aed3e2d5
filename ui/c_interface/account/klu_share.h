/* Share links without an account, for the shell's share upload: the
 * upload's signature, the service's answer read into a link or a failure
 * code (0 shared, 1 unreachable, 2 too large, 3 refused, 4 too many, 5
 * unreadable, 6 another error, 7 not available in this build) and the
 * localised message of a code. */
#ifndef KELTO_KLU_SHARE_H
#define KELTO_KLU_SHARE_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* The signature of the body under the key into out (65 bytes: 64 lower-case
 * hexadecimal digits and a NUL; out[0] is NUL on failure); 0 or a code. */
int klu_share_sign(const void* body, unsigned length, const void* key, unsigned keyLength, char* out);
/* The answer's code; out (size bytes) receives the link on 0, else an empty text. */
int klu_share_read_answer(const char* endpoint, int status, const char* body, int length, char* out, int size);
const char* klu_share_error_text(int code, int status);
/* The share host's name the messages give; null or empty for the default. */
void klu_share_set_host_name(const char* name);

KLU_EXTERN_C_END

#endif
