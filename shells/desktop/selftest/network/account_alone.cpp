// The account self-test's first group: the core's account client through the
// shell's account side against the stand-in service, with no window: nothing
// kept at first, a code asked for, a wrong and a right code, the sealed
// session, devices, news, Download My Data (saved, then cancelled), a restart
// that refreshes the kept session, Delete Account, signing in again while the
// deletion is pending, Keep My Account, Sign Out, the service gone, and a
// damaged or emptied account.dat.
#include <chrono>
#include <memory>
#include <thread>

#include "shells/desktop/account/account_shell.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/selftest/network/account_self_test.h"
#include "shells/desktop/selftest/network/stand_in_api.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/account/klu_age.h"

namespace klshell {
namespace {

// Walks one account through its whole life against a local server, as one long sequence in which
// most checks rely on the state the earlier steps left. A klu_account_ call starts an action in
// the core, settle() polls the shell until its requests are over, and the outcome is then read
// from three sides: the core's snapshot, what the server recorded, and the files on disk. The
// shell is replaced once, to stand for a restart, while the core's state and the server live on.
// What the server recorded in plain fields is read under server.lock.
constexpr const char* kWrongCode = "739152";

// The numbers compared with status below are the indexes of kStatusNames in account_self_test.cpp:
// 1 signed-out, 2 checking, 4 code-sent, 7 signed-in, 8 deletion-pending, 9 deleted.
KLUAccountState stateNow() {
  KLUAccountState state;
  klu_account_get_state(nowSeconds(), &state);
  return state;
}

// Polls until nothing is in flight, at most 2000 rounds of 5 ms.
void settle(AccountShell& shell) {
  // The limit comes to about 10 seconds of sleep. Running out is not reported here: the caller's
  // next check then fails on whatever state was reached.
  for (int round = 0; round < 2000; ++round) {
    shell.poll(nowSeconds());
    if (!shell.busy()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The text with the values of its secret members (the code, the tokens) left out, for a report.
std::string withoutSecrets(std::string text) {
  // Each name is matched with its quotes and colon, so "code":"123456" becomes "code":"…" and the
  // member's name stays readable. The search goes on from at + 1, which still lies before the
  // replaced text, so a repeated member is blanked too.
  for (const char* name : {"\"code\":\"", "\"access_token\":\"", "\"refresh_token\":\""}) {
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      const size_t start = at + std::char_traits<char>::length(name), end = text.find('"', start);
      if (end == std::string::npos) break;
      text.replace(start, end - start, "\xE2\x80\xA6");
    }
  }
  return text;
}

}  // namespace

void accountAlone(const std::string& folder, standin::Checks& c) {
  // Passed as a function, so the state is described when the check line is written, after the step
  // it reports on.
  auto state = [] { return accountStateDetail(); };
  standin::ApiServer server;
  c.line("the stand-in of kelto-api listens on 127.0.0.1", server.start());
  const std::string alone = folder + "/alone", session = alone + "/account.dat";
  const std::string exportPath = folder + "/kelto-account.json";
  ensureFolder(alone);
  // Files left by an earlier run would break the first check, which wants no kept session, and
  // could pass for a fresh export later. The core's account state is global, so it is reset as
  // well.
  removeFile(session);
  removeFile(exportPath);
  klu_account_reset();
  klu_age_reset();

  // The hook below keeps a reference to this string, so it has to outlive the first shell.
  std::string askedName;
  AccountShell::Hooks firstHooks;
  firstHooks.saveAs = [&](const std::string& name, std::string* path) {
    askedName = name;
    *path = folder + "/" + name;
    return true;
  };
  auto shell = std::make_unique<AccountShell>(alone, std::move(firstHooks));
  shell->start(server.baseUrl(), "fr");
  settle(*shell);
  bool nothingAsked;
  {
    std::lock_guard<std::mutex> guard(server.lock);
    nothingAsked = server.requestLog.empty();
  }
  // With no session kept, starting must not contact the service at all, hence the empty request
  // log.
  c.check("nothing kept: signed out, nothing asked", stateNow().status == 1 && nothingAsked, state);

  // The age is declared after the reset and before the first code is asked for; the second sign-in
  // further down doesn't declare it again.
  klu_age_declare(1);
  c.line("the code asked for", klu_account_request_code(server.accountEmail.c_str(), 0) == 1);
  settle(*shell);
  const std::string afterCode = accountStateDetail();
  c.line("POST /v1/auth/code carried, the code step shown", server.saw("POST /v1/auth/code") && stateNow().status == 4,
         afterCode);
  {
    std::lock_guard<std::mutex> guard(server.lock);
    // The prefix "linux/" is six characters long, so a size above 6 demands that something follows
    // the slash.
    c.line("the client's headers carried (linux/\xE2\x80\xA6, the language)",
           server.lastClient.size() > 6 && server.lastClient.rfind("linux/", 0) == 0 && server.lastLanguage == "fr",
           server.lastClient + " " + server.lastLanguage);
  }

  // The wrong code must differ from server.expectedCode. The refusal must also leave the sign-in
  // open, as the right code is sent next without asking for a new one.
  klu_account_verify_code(kWrongCode);
  settle(*shell);
  c.check("a wrong code: the service's refusal read (code_invalid)", std::string(stateNow().error) == "code_invalid",
          state);
  klu_account_verify_code(server.expectedCode.c_str());
  settle(*shell);
  c.check("the right code: signed in", stateNow().status == 7, state);
  {
    std::lock_guard<std::mutex> guard(server.lock);
    const std::string& body = server.lastVerifyBody;
    // The recorded body holds the code that was sent, so it is reported only through
    // withoutSecrets.
    c.line("this device named as the platform, never the computer",
           contains(body, "\"name\":\"Linux PC\"") && contains(body, "\"platform\":\"linux\""),
           withoutSecrets(body));
  }

  const std::string raw = readFileText(session);
  const std::string kept = shell->readSession();
  c.line("the session kept in account.dat", pathExists(session) && !raw.empty());
  // `raw` is the file's bytes, `kept` the secret as the shell unseals it. Looking for the "rt-"
  // prefix as well as the whole secret also catches a file that holds just part of it in plain
  // text.
  c.line("kept sealed: read back for this user, never as it is on disk",
         kept.size() >= 3 && kept.rfind("rt-", 0) == 0 && !contains(raw, kept) && !contains(raw, "rt-"));

  klu_account_refresh();
  settle(*shell);
  {
    std::string authorization;
    {
      std::lock_guard<std::mutex> guard(server.lock);
      authorization = server.lastAuthorization;
    }
    // The detail shows only that a header came, never the token itself.
    c.line("the devices listed (Bearer carried), this one current",
           klu_account_device_count() == 3 && authorization.size() >= 10 && authorization.rfind("Bearer at-", 0) == 0,
           authorization.empty() ? "" : "Bearer \xE2\x80\xA6");
  }

  klu_account_remove_device("device-ipad");
  settle(*shell);
  c.line("another device signed out", server.saw("DELETE /v1/me/devices/device-ipad") && klu_account_device_count() == 2);

  klu_account_set_news(1);
  settle(*shell);
  c.line("news turned on (PATCH /v1/me)", server.saw("PATCH /v1/me") && stateNow().news == 1);

  klu_account_export_data();
  settle(*shell);
  // exportPath was built from the expected name, while the hook saves under the name it is given,
  // so a different name would leave this text empty.
  const std::string exported = readFileText(exportPath);
  c.line("Download My Data: the save dialog asked under its name", askedName == "kelto-account.json", askedName);
  c.line("Download My Data: the file written, the core told",
         shell->savedFiles() == 1 && stateNow().exportCount == 1 && exported.size() >= 20 &&
             contains(exported, "kelto-account-export"));

  // A restart: only account.dat carries the session over.
  AccountShell::Hooks secondHooks;
  // Answering false stands for a cancelled save dialog.
  secondHooks.saveAs = [](const std::string&, std::string*) { return false; };
  auto second = std::make_unique<AccountShell>(alone, std::move(secondHooks));
  // The old shell is gone before the new one starts, so two started shells never share the core
  // and account.dat.
  shell.reset();
  second->start(server.baseUrl(), "fr");
  // Asked before settle(), because the checking state lasts only until the service has answered.
  c.check("a restart: the kept session being checked", stateNow().status == 2, state);
  settle(*second);
  const std::string afterRestart = accountStateDetail();
  c.line("a restart: still signed in (POST /v1/auth/refresh)",
         stateNow().status == 7 && server.saw("POST /v1/auth/refresh"), afterRestart);
  // The refresh hands out a new secret, and the file must follow it: finding the old one here
  // means that the renewal was not written.
  const std::string renewed = second->readSession();
  c.line("the session's new secret kept", renewed != kept && renewed.size() >= 3 && renewed.rfind("rt-", 0) == 0);

  // exportCount goes up for a cancelled save too, while savedFiles counts files written by this
  // shell alone. The check therefore compares the count before and after instead of expecting a
  // fixed number.
  const int exportsBefore = stateNow().exportCount;
  klu_account_export_data();
  settle(*second);
  const int exportsAfter = stateNow().exportCount;
  c.line("Download My Data cancelled: nothing written, the core still answered",
         second->savedFiles() == 0 && exportsAfter == exportsBefore + 1, std::to_string(exportsAfter));

  klu_account_request_deletion();
  settle(*second);
  c.check("Delete Account: deleted, signed out here", stateNow().status == 9, state);
  // The literal is split because "a" is a hex digit: written in one piece, the escape would run on
  // as \xA6a.
  c.line("\xE2\x80\xA6" "and the kept session deleted", !pathExists(session));

  // The deleted state is left first, then a full sign-in follows. The service still knows the
  // account, so the same right code ends in status 8 instead of 7.
  klu_account_clear_deleted();
  klu_account_request_code(server.accountEmail.c_str(), 0);
  settle(*second);
  klu_account_verify_code(server.expectedCode.c_str());
  settle(*second);
  c.check("signed in again: the deletion pending", stateNow().status == 8, state);

  klu_account_restore();
  settle(*second);
  c.check("Keep My Account (POST /v1/me/restore)", stateNow().status == 7 && server.saw("POST /v1/me/restore"), state);
  // Delete Account removed the file, so its presence shows that the new sign-in wrote it again.
  c.line("kept again", pathExists(session));

  klu_account_sign_out();
  settle(*second);
  c.check("Sign Out: signed out (POST /v1/auth/sign-out), nothing kept",
          stateNow().status == 1 && server.saw("POST /v1/auth/sign-out") && !pathExists(session), state);

  // The shell keeps the base URL it was started with, so the next request goes to a port where
  // nobody answers.
  server.stop();
  klu_account_request_code(server.accountEmail.c_str(), 0);
  settle(*second);
  c.check("nobody listening: offline", std::string(stateNow().error) == "offline", state);

  const char damaged[] = "not protected";
  // sizeof counts the closing zero, so 14 bytes are written. They were never sealed, and
  // readSession has to answer with an empty string instead of passing them on.
  writeFileSafely(session, damaged, sizeof damaged, nullptr);
  c.line("a damaged account.dat reads as nothing", second->readSession().empty());
  second->writeSession("");
  c.line("an empty secret deletes the file", !pathExists(session));

  second.reset();
  // The core outlives both shells, and throughSettings runs next in the same process.
  klu_account_reset();
}

}  // namespace klshell
