// The age state text of age.txt on arbitrary bytes: whatever is restored
// writes a text that restores to the same state, and the rules answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/c_interface/account/klu_age.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  klu_age_restore(text.c_str());
  const std::string written = klu_age_state_text();
  klu_age_restore(written.c_str());
  if (written != klu_age_state_text()) abort();
  const int consent = klu_age_consent_age();
  if (consent < 13 || consent > 16) abort();
  if (klu_age_declare(1) == 1 && klu_age_blocked()) abort();
  klu_age_reset();
  return 0;
}
