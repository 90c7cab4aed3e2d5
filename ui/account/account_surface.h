// The account surface: the one process-wide account state (the client and
// the surface's own fields) through which the shell and the views drive the
// account. It adds the rules of the code step (timers, new codes, the errors
// the views show), the account actions the client does not know (deleting,
// restoring and exporting the account) and the status the UI shows. It sends
// nothing: the shell asks it for the next request and hands the answer back.
#pragma once

#include <cstdint>

#include "ui/account/account_client.h"

// The terms version a sign-in accepts.
inline constexpr const char* kAccountTermsVersion = "2026-10";
// The default API base: the maker's API host and "/v1".
inline constexpr const char* kAccountDefaultApiBase = "https://api.kelto.app/v1";
// The name the account data export is saved under.
inline constexpr const char* kAccountExportName = "kelto-account.json";

// Pending account actions (bits 1 << 1 delete, 1 << 2 restore, 1 << 3 export).
struct AccountActions {
  int pending;
  int exportRequestId;
};

struct AccountSurface {
  AccountActions actions;
  uint8_t configured;
  double now;
  uint8_t codeTimer;
  uint8_t awaitingCode;
  uint8_t resending;
  int resendCount;
  double resendAt;
  double codeSentAt;
  char error[64];
  uint8_t deleted;
  char deletedEmail[256];
  char purgeDate[40];
  int exportCount;
  uint8_t action;  // 0 none, 1 deletion, 2 restore, 3 export, 8 device removal
  uint8_t signingOut;
  uint8_t resumed;
  uint32_t seenSessionCounter;
  int generation;
  int revision;
  uint32_t seenChangeCounter;
};

struct AccountState {
  AccountClient client;
  AccountSurface surface;
};

// Account statuses as the UI shows them.
enum AccountShownStatus : int {
  kShownOff = 0,
  kShownSignedOut = 1,
  kShownResuming = 2,
  kShownSendingCode = 3,
  kShownCodeSent = 4,
  kShownSigningIn = 5,
  kShownTerms = 6,
  kShownSignedIn = 7,
  kShownDeletionPending = 8,
  kShownDeleted = 9,
};

AccountState* account_state_block();
// Registers the account actions as the client's next extension.
void account_actions_register(AccountClient* client, AccountActions* actions);
void account_configure(const char* apiBase, const char* deviceName, const char* platform, const char* client);
int account_revision();
// The next request for the shell (marked in flight), or null.
AccountRequest* account_next_request(double now);
void account_on_response(int id, int status, const char* body, int length, double now);
int account_status();
const char* account_error_text();
bool account_code_expired(double now);
double account_resend_wait(double now);
int account_request_code(const char* email, bool news);
bool account_verify_code(const char* code);
int account_resend_code(double now);
void account_cancel_sign_in();
void account_back_to_email();
bool account_accept_terms(bool news);
int account_sign_out();
bool account_refresh();
bool account_remove_device(const char* id);
bool account_set_news(bool news);
int account_request_deletion();
int account_restore();
bool account_export_data();
void account_restore_session(const char* text);
void account_set_language(const char* code);
const char* account_session_text();
int account_generation();
void account_clear_deleted();
void account_reset();
