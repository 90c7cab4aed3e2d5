// `kelto --selftest-publish DIR`: publishing end to end against the local
// stand-in of the account and publishing service: the core's publish client
// through the shell's account side without a window (sign in, publish the
// sample game as a multipart upload, its page drawn, what this device kept,
// a restart, a change, the update, signing out), then File › Publish in a
// hidden window as a person uses it (signed out: a 7-day link; signed in:
// the form, Publish, the page's address, Republish after an edit, Escape);
// or, when the environment names a live service and its mail log, there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "shells/desktop/base/mode_call.h"
#include "shells/desktop/selftest/network/account_self_test.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

// The core session the running publish group works on.
extern KLUGame* testSession;
// The sample game: its package beside the program, and its name.
std::string publishSampleGame();
inline constexpr const char* kPublishSampleName = "Coin Climb";
inline constexpr const char* kPublishSampleId = "5f1c2a3e-8b4d-4e6f-9a70-1b2c3d4e5f60";
// The publication state's name for a session, with ", " and the publish client's message when there is one.
std::string publishStateDetail(KLUGame* session);

void publishAlone(const std::string& folder, const std::vector<uint8_t>& package, standin::Checks& checks);
void publishThroughTheWindow(const std::string& folder, const std::string& project, standin::Checks& checks);
// Against a live service (KELTO_PUBLISH_LIVE_URL) whose mail log KELTO_ACCOUNT_LIVE_LOG names.
void publishLive(const std::string& folder, const std::string& project, const std::string& url, const std::string& log,
                 standin::Checks& checks);

int runPublishSelfTest(const std::string& folder, FILE* out);
int runPublishSelfTestEntry(const ModeCall& call);

}  // namespace klshell
