// `kelto --selftest-account DIR`: the account end to end, as a person and the
// shell use it: the core's account client through the shell's account side
// against the local stand-in service (first without a window, then through
// Settings › Account and its sign-in sheet in a hidden window), or, when the
// environment names a live service and its mail log, against that service.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "shells/desktop/base/mode_call.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

class AppWindow;

namespace standin {

// The report stream and the failure count of the account checks.
struct Checks {
  FILE* out = nullptr;
  int failures = 0;

  // The check line with the detail `detail` gives, made when the check is.
  void check(const char* name, bool ok, const std::function<std::string()>& detail);
  // The check line with a detail of its own.
  void line(const char* name, bool ok, const std::string& detail = std::string());
};

}  // namespace standin

// The account's status by name, with ", " and its error code when it has one.
std::string accountStateDetail();
// The account's snapshot now.
KLUAccountState accountStateNow();
// The node of the first element with exactly that id, after a frame of the view; 0 when none.
int elementNode(KLUView* view, const char* id);
// Acts on that element (1 invoke, 4 focus); false when it is not there or does nothing.
bool actOnElement(KLUView* view, const char* id, unsigned action);
// This build carries the account client.
bool accountBuilt();
// Runs the window's frames until `done` holds or the seconds are over; `done`'s last answer.
bool waitUntil(AppWindow*& window, const std::function<bool()>& done, double seconds);
// The newest code a mail log holds for the address once it holds more than
// `skip` of them, else ""; how many it holds in `count`.
std::string mailedCode(const std::string& log, const std::string& email, size_t skip, size_t* count);
// Leaves the folder without the account's files (session, published record, kept address).
void removeAccountFiles(const std::string& folder);

// The groups against the stand-in service, and the live run.
void accountAlone(const std::string& folder, standin::Checks& checks);
void throughSettings(const std::string& folder, standin::Checks& checks);
void liveService(const std::string& folder, const std::string& url, const std::string& log, standin::Checks& checks);

int runAccountSelfTest(const std::string& folder, FILE* out);
int runAccountSelfTestEntry(const ModeCall& call);

}  // namespace klshell
