// The account actions the client itself does not know: deleting the
// account, keeping it while its deletion is pending and exporting its data,
// registered as the client's first extension.
#include <cstring>

#include "ui/account/account_surface.h"
#include "ui/account/account_text.h"

namespace {

// Keeps three account actions as bits of a small queue and serves them to the client through
// callbacks. buildRequest takes one action out and prepares its request, onAnswer writes the
// outcome into the surface's state, requeue puts an action back and reset empties the queue. The
// enum values are both the bit positions in pending and the subKind handed back with the answer,
// so they must stay distinct.
enum : uint8_t { kActionDelete = 1, kActionRestore = 2, kActionExport = 3 };

bool buildRequest(void* user, AccountClient* client, AccountRequest* request, uint8_t* subKind) {
  auto* a = static_cast<AccountActions*>(user);
  if (a->pending & (1 << kActionDelete)) {
    a->pending &= ~(1 << kActionDelete);
    account_request_begin(client, request, "DELETE", "/me");
    *subKind = kActionDelete;
    return true;
  }
  if (a->pending & (1 << kActionRestore)) {
    a->pending &= ~((1 << kActionDelete) | (1 << kActionRestore));
    account_request_begin(client, request, "POST", "/me/restore");
    *subKind = kActionRestore;
    return true;
  }
  if (a->pending & (1 << kActionExport)) {
    a->pending &= ~((1 << kActionDelete) | (1 << kActionRestore) | (1 << kActionExport));
    account_request_begin(client, request, "POST", "/me/export");
    *subKind = kActionExport;
    // account_request_begin has just given the request its id, so this cannot be set earlier.
    a->exportRequestId = request->id;
    return true;
  }
  return false;
}

void onAnswer(void* user, AccountClient* client, uint8_t subKind, int status, AccountJson root,
              const char* errorCode) {
  auto* a = static_cast<AccountActions*>(user);
  AccountSurface& s = account_state_block()->surface;
  if (subKind == kActionExport) a->exportRequestId = 0;
  s.action = 0;
  if (status < 200 || status > 299) {
    account_text_copy(s.error, sizeof s.error, errorCode);
  } else if (subKind == kActionDelete) {
    s.deleted = 1;
    // Copied now because the sign-out ends in account_client_end_session, which zeroes the account
    // record.
    account_text_copy(s.deletedEmail, sizeof s.deletedEmail, client->account.email);
    s.purgeDate[0] = 0;
    account_json_string(account_json_member(root, "purge_after"), s.purgeDate, sizeof s.purgeDate);
    s.signingOut = 1;
    account_client_sign_out(client);
  } else if (subKind == kActionRestore) {
    // The record is changed at once, so the old deletion does not linger until the fetched account
    // arrives.
    client->account.deletionPending = false;
    client->account.purgeAfter[0] = 0;
    account_client_want_account(client);
  } else if (subKind == kActionExport) {
    ++s.exportCount;
  }
  ++s.revision;
}

void requeue(void* user, uint8_t subKind) { static_cast<AccountActions*>(user)->pending |= 1 << subKind; }

// Called as the session ends, so an action asked for in one session is not sent in the next.
void reset(void* user) {
  auto* a = static_cast<AccountActions*>(user);
  a->pending = 0;
  a->exportRequestId = 0;
}

}  // namespace

void account_actions_register(AccountClient* client, AccountActions* actions) {
  account_client_add_extension(client, {actions, buildRequest, onAnswer, requeue, reset});
}
