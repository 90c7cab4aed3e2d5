// The home's view-free klu_home_* entries: the new project's settings stamp
// and the What's New check.
#include "ui/c_interface/home/klu_home.h"

#include <string>

#include "project/setup/new_project_stamp.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/home/whats_new.h"

using klu::capi::guarded;

extern "C" {

uint32_t klu_home_project_settings(const char* settings, int length, const char* request, const char* projectId,
                                   const char* time, char* buffer, uint32_t capacity) {
  return guarded<uint32_t>(0, [&] {
    const std::string text =
        klu::home::stampProjectSettings(settings, klu::capi::length(settings, length), request, projectId, time);
    klu::capi::copyTerminated(text.data(), text.size(), buffer, capacity);
    // The whole length is returned however little was copied, so a shell can measure with a null
    // buffer and call again. A text of 300 bytes needs a capacity of 301 for the terminating zero.
    // Since 0 is also the guard's fallback, treat it as no settings made.
    return uint32_t(text.size());
  });
}

void klu_home_check_whats_new(int returning) {
  guarded([&] { klu::home::checkWhatsNew(returning != 0); });
}

int klu_home_has_whats_new(void) {
  return guarded(0, [] { return klu::home::hasWhatsNew() ? 1 : 0; });
}

}  // extern "C"
