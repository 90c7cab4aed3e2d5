/* The age signals for a shell: the device's region in, the kept state text
 * out and back at the next start, the consent age and the blocked rule for
 * what the shell shows. Returned texts stay valid until the next call of
 * the same function. */
#ifndef KELTO_KLU_AGE_H
#define KELTO_KLU_AGE_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

void klu_age_set_country(const char* code);
const char* klu_age_country(void);
int klu_age_consent_age(void);
/* 1 when the person's "over" statement was recorded; 0 when refused or "younger". */
int klu_age_declare(int over);
int klu_age_blocked(void);
/* Moves on every change: the shell writes the state text again when it moved. */
int klu_age_revision(void);
const char* klu_age_state_text(void);
void klu_age_restore(const char* text);
void klu_age_reset(void);

KLU_EXTERN_C_END

#endif
