/*
 * Tells the UI core the platform and memory, and reads a country code from the locale variables;
 * setMachineMemory takes any figure, and noteMachineMemory passes it the measured one.
 */
#include "shells/desktop/base/machine_facts.h"

#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/klu_app.h"

namespace klshell {

void setMachineMemory(uint64_t bytes) { klu_set_device(kDesktopPlatform, bytes); }

void noteMachineMemory() { setMachineMemory(physicalMemoryBytes()); }

std::string userRegion(const EnvLookup& env) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = envText(env, name);
    if (value.empty()) continue;
    std::string locale = value.substr(0, value.find_first_of(".@"));
    size_t underscore = locale.find('_');
    // Exactly two characters must follow the first underscore: "de_DE@euro" is cut to "de_DE",
    // whose length is 2 + 3, while "zh_Hant_TW" gives an empty result. The first variable with a
    // value decides; the next is not tried.
    if (underscore == std::string::npos || locale.size() != underscore + 3) return std::string();
    std::string region = locale.substr(underscore + 1);
    for (char c : region) {
      if (c < 'A' || c > 'Z') return std::string();
    }
    return region;
  }
  return std::string();
}

}  // namespace klshell
