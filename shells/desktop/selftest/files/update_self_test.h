// "--selftest-updates FOLDER STUB": the updater proven end to end without
// the maker's servers. It makes two throw-away Ed25519 key pairs, signs a
// stub installer and a set of appcasts with them, serves them from the local
// feed on 127.0.0.1, and drives the updater's real operations against them:
// the configuration rules, the check and offer, the download and its proof,
// the installer's name and command line, the refusals of everything tampered
// with, the version comparison, then the consent flow, the daily timing, the
// prefs record and the settings rows. STUB stands in for the installer: a
// program of more than 1024 bytes that writes the command line it was
// started with into a file named like itself with ".txt" added.
#pragma once

#include <cstdio>
#include <string>

#include "shells/desktop/base/mode_call.h"

namespace klshell {

// 0 when no check failed, else 1; one line a check, then the summary.
int runUpdateSelfTest(const std::string& folder, const std::string& stubPath, FILE* out);
int runUpdateSelfTestEntry(const ModeCall& call);

}  // namespace klshell
