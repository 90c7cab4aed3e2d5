// The age signals behind the klu_age_* functions.
#include "ui/c_interface/account/klu_age.h"

#include <string>

#include "ui/account/age_signals.h"
#include "ui/c_interface/c_boundary.h"

using klu::capi::guarded;

extern "C" {

void klu_age_set_country(const char* code) {
  guarded([&] { age_set_region(code); });
}

const char* klu_age_country(void) {
  return guarded<const char*>("", [] {
    // age_region returns a temporary, so its characters must be moved into something that outlives
    // the call. The next call overwrites them.
    static std::string region;
    region = age_region();
    return region.c_str();
  });
}

int klu_age_consent_age(void) {
  // The fallback equals the age used without a region, the highest in the table, so a failure
  // never lowers the limit.
  return guarded(16, [] { return age_consent_age(); });
}

int klu_age_declare(int over) {
  return guarded(0, [&] { return age_declare(over != 0) ? 1 : 0; });
}

int klu_age_blocked(void) {
  return guarded(0, [] { return age_blocked() ? 1 : 0; });
}

int klu_age_revision(void) {
  return guarded(0, [] { return age_revision(); });
}

const char* klu_age_state_text(void) {
  return guarded<const char*>("", [] {
    // Kept apart from the country's string, so reading one text does not invalidate the other.
    static std::string text;
    text = age_state_text();
    return text.c_str();
  });
}

void klu_age_restore(const char* text) {
  guarded([&] { age_restore(text); });
}

void klu_age_reset(void) {
  guarded([] { age_reset(); });
}

}  // extern "C"
