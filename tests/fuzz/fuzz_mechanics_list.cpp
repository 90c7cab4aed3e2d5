// settings.keltoproj bytes from outside through the mechanics list reader:
// the records are the same with and without a problems list, each keeps the
// list's rules (an identifier module other than main, no module twice), and
// the hook order holds every record once whatever the requirements are.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/hook_wiring.h"
#include "engine/runtime/mechanics_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  std::vector<std::string> problems;
  const auto list = klu::mechanics::readProjectMechanics(text, size, &problems);
  const auto quiet = klu::mechanics::readProjectMechanics(text, size, nullptr);
  if (klu::mechanics::moduleNames(list) != klu::mechanics::moduleNames(quiet)) abort();
  std::set<std::string> modules;
  for (const klu::mechanics::ProjectMechanic& m : list) {
    if (m.id.empty() || m.module == "main" || !klu::mechanics::isIdentifier(m.module)) abort();
    if (!modules.insert(m.module).second) abort();
    if (!m.hooks.gate.empty() && !klu::mechanics::isIdentifier(m.hooks.gate)) abort();
  }
  for (bool requirersFirst : {false, true}) {
    const auto order = klu::mechanics::hookOrder(list, requirersFirst);
    std::set<const klu::mechanics::ProjectMechanic*> seen(order.begin(), order.end());
    if (order.size() != list.size() || seen.size() != list.size()) abort();
  }
  return 0;
}
