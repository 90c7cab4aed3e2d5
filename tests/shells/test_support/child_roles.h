// The shells' test program doubles as the helper processes of its tests:
// started with KELTO_TEST_ROLE set, it plays that role before any test runs
// and exits. The tests start it through startRole.
#pragma once

#include <string>
#include <vector>

#include "tests/shells/test_support/child_process.h"

namespace klshell::test {

// Starts this test program in a role, with "NAME=value" variables for it.
Child startRole(const char* role, std::vector<std::string> environment);

}  // namespace klshell::test
