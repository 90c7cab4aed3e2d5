/*
 * Locates the resources folder from the kelto program's own path and fills the pack registry from
 * it. The registry is shared by the tests in a process, so it is emptied before packs and then
 * mechanics are registered; either count may be null.
 */
#include "tests/shells/content_packer/shipped_content.h"

#include "project/packs/pack_registry.h"
#include "shells/desktop/packs/pack_registration.h"
#include "tests/shells/test_support/child_process.h"

namespace klshell::test {

std::string shippedResources() {
  const std::string program = keltoProgram();
  return program.substr(0, program.find_last_of('/')) + "/resources";
}

void registerShipped(int* packs, int* mechanics) {
  klu::packs::clear();
  const int packCount = registerPacksIn(shippedResources());
  const int mechanicCount = registerPacksIn(shippedResources() + "/Mechanics");
  if (packs) *packs = packCount;
  if (mechanics) *mechanics = mechanicCount;
}

}  // namespace klshell::test
