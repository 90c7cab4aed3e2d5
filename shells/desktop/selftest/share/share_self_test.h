// `kelto --selftest-share DIR`: 7-day share links end to end without a
// window. Where the share address and key come from, File › Share against
// the account feature, then the program's own export controller sharing the
// sample game's web build with a local share endpoint on 127.0.0.1: no key,
// the signed upload and its link, refusals by status, Done and a mode switch
// during an upload, and a service that is gone.
#pragma once

#include <cstdio>
#include <string>

#include "shells/desktop/base/mode_call.h"

namespace klshell {

// 0 when every check passed, else 1.
int runShareSelfTest(const std::string& folder, FILE* out);
int runShareSelfTestEntry(const ModeCall& call);

}  // namespace klshell
