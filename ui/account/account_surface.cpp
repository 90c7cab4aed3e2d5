// The account surface's state, its code-step rules, the hand-off of
// requests and answers, and the status the UI shows.
#include "ui/account/account_surface.h"

#include <cstring>

#include "ui/account/age_signals.h"
#include "ui/account/account_text.h"
#include "ui/publish/publish_client.h"

namespace {

// Zero-initialised: the surface is off until configured.
AccountState g_state;

AccountClient& client() { return g_state.client; }
AccountSurface& surface() { return g_state.surface; }
// False until account_configure has run; calls such as account_next_request and account_sign_out
// then do nothing.
bool on() { return surface().configured != 0; }

// Both places must be emptied, or account_error_text would fall back to an old code in the client.
void clearErrors() {
  surface().error[0] = 0;
  client().errorCode[0] = 0;
}

bool errorIs(const char* code) {
  return account_text_equal(surface().error, code) || account_text_equal(client().errorCode, code);
}

// account_revision hands out this counter, so a change to what is shown has to raise it to be
// noticed.
void moved() { ++surface().revision; }

}  // namespace

namespace {

// Turns changes in the client into changes of the surface. previousKind is the client's status
// from before the call that may have changed it; callers must save it first, or the end of a
// session would go unseen.
void account_tick(int previousKind) {
  AccountSurface& s = surface();
  AccountClient& c = client();
  const int kind = c.status;
  if (c.sessionChanges != s.seenSessionCounter) {
    s.seenSessionCounter = c.sessionChanges;
    ++s.generation;
  }
  // Settles a code request once the client is no longer waiting. A first code sent at 100 sets
  // resendAt to 130, a resent one to 160.
  if (s.awaitingCode && kind != kAccountWaiting) {
    s.awaitingCode = 0;
    if (kind == kAccountCodeSent) {
      s.codeTimer = 1;
      s.codeSentAt = s.now;
      if (s.resending) {
        s.resendAt = s.now + 60;
        ++s.resendCount;
      } else {
        s.resendAt = s.now + 30;
      }
    } else if (kind == kAccountSignedOut && s.resending && c.errorCode[0] && c.email[0]) {
      // A new code that could not be sent leaves the code step as it was.
      account_text_copy(s.error, sizeof s.error, c.errorCode);
      // The status is set directly here, so the client's revision is raised by hand along with it.
      c.status = kAccountCodeSent;
      ++c.revision;
    }
    s.resending = 0;
    moved();
  }
  // Only a live session, or one resumed from kept text, can end with session_ended. A sign-out
  // that was asked for, or a deletion, stays silent, but the flags are reset either way.
  if (c.status == kAccountSignedOut &&
      (previousKind == kAccountSignedIn || (previousKind == kAccountRestoring && s.resumed))) {
    if (!s.signingOut && !s.deleted) {
      account_text_copy(s.error, sizeof s.error, "session_ended");
      moved();
    }
    s.resumed = 0;
    s.action = 0;
    s.signingOut = 0;
  }
  if (c.revision != s.seenChangeCounter) {
    s.seenChangeCounter = c.revision;
    moved();
  }
}

}  // namespace

AccountState* account_state_block() { return &g_state; }

// May be called again: the state is cleared, but revision and generation carry on. Restarting them
// at 0 could repeat a number that a reader remembers, and hide the change.
void account_configure(const char* apiBase, const char* deviceName, const char* platform, const char* clientValue) {
  const int revision = surface().revision, generation = surface().generation;
  std::memset(&g_state, 0, sizeof g_state);
  surface().revision = revision + 1;
  surface().generation = generation;
  AccountConfig config{};
  config.apiBase = apiBase && apiBase[0] ? apiBase : kAccountDefaultApiBase;
  config.deviceName = deviceName ? deviceName : "";
  config.platform = platform ? platform : "";
  config.clientValue = clientValue ? clientValue : "";
  config.clientHeader = "X-Kelto-Client";
  config.languageHeader = "X-Kelto-Language";
  account_client_init(&client(), config);
  // queueAction later sets its bits in this same actions object.
  account_actions_register(&client(), &surface().actions);
  klu::publish::attach(&client());
  // Taking over the client's counters keeps the first account_tick from reporting their starting
  // values as changes.
  surface().seenChangeCounter = client().revision;
  surface().seenSessionCounter = client().sessionChanges;
  surface().configured = 1;
}

int account_revision() { return surface().revision; }

AccountRequest* account_next_request(double now) {
  if (!on()) return nullptr;
  AccountSurface& s = surface();
  AccountClient& c = client();
  s.now = now;
  const int kind = c.status;
  // An age block ends a live or resuming session and cancels any other step. This test runs on
  // each call, so signingOut makes the sign-out start once; it also keeps account_tick from
  // reporting session_ended.
  if (kind != kAccountSignedOut && age_blocked()) {
    if (kind == kAccountSignedIn || kind == kAccountRestoring) {
      if (!s.signingOut) {
        s.signingOut = 1;
        account_client_sign_out(&c);
      }
    } else {
      account_client_cancel(&c);
    }
  }
  // A 7-day link's upload goes out alone, when the account has nothing to send.
  AccountRequest* request = nullptr;
  if (!klu::publish::linkRequestInFlight()) {
    request = account_client_next_request(&c, now);
    if (!request) request = klu::publish::nextLinkRequest(&c);
  }
  account_tick(kind);
  klu::publish::failWhileOffline(&c, now);
  return request;
}

void account_on_response(int id, int status, const char* body, int length, double now) {
  if (!on()) return;
  AccountSurface& s = surface();
  AccountClient& c = client();
  s.now = now;
  if (klu::publish::onLinkAnswer(id, status, body, length)) return;
  const int kind = c.status;
  // Worked out before the client takes the answer, since it reads the request in flight. The id
  // must match, so an answer to some other request does not count as a removal.
  const bool removal = c.inFlight && c.request.id == id && account_text_equal(c.request.method, "DELETE") &&
                       std::strstr(c.request.url, "/me/devices/") != nullptr;
  const unsigned size = body && length > 0 ? unsigned(length) : 0;
  // The error code of a removal goes into the surface's own error, except after a 404, which
  // leaves that text alone. A 401 takes the plain path below.
  if (removal && status != 401) {
    char code[64];
    account_error_code(status, account_json_parse(body, size), code);
    account_client_on_answer(&c, id, status, body ? body : "", size, now);
    s.action = 0;
    if (status != 404) account_text_copy(s.error, sizeof s.error, code);
    moved();
  } else {
    account_client_on_answer(&c, id, status, body ? body : "", size, now);
  }
  account_tick(kind);
  klu::publish::failWhileOffline(&c, now);
}

int account_status() {
  if (!on()) return kShownOff;
  const AccountSurface& s = surface();
  const AccountClient& c = client();
  switch (c.status) {
    case kAccountRestoring: return kShownResuming;
    case kAccountCodeSent: return kShownCodeSent;
    // Waiting alone does not say for what: awaitingCode marks a code being sent, and during a
    // resend the code step stays in view.
    case kAccountWaiting:
      if (s.awaitingCode) return s.resending ? kShownCodeSent : kShownSendingCode;
      return kShownSigningIn;
    case 4:
    case 5: return kShownSigningIn;
    case kAccountTerms: return kShownTerms;
    case kAccountSignedIn: return c.account.deletionPending ? kShownDeletionPending : kShownSignedIn;
    default: return s.deleted ? kShownDeleted : kShownSignedOut;
  }
}

// The surface's own error goes before the client's. The pointer leads into the shared state, so
// later calls can change the text.
const char* account_error_text() {
  if (!on()) return "";
  return surface().error[0] ? surface().error : client().errorCode;
}

// A code sent at 100 is still good at 699 and expired at 700. Without codeTimer, codeSentAt
// belongs to no current code.
bool account_code_expired(double now) {
  return on() && surface().codeTimer && now - surface().codeSentAt >= 600;
}

// With resendAt 130 and now 110 the wait is 20. An expired code or code_attempts lifts it. Zero is
// also the answer when no code is out, so it does not promise that account_resend_code will
// accept.
double account_resend_wait(double now) {
  if (!on() || !surface().codeTimer || account_code_expired(now) || errorIs("code_attempts")) return 0;
  const double wait = surface().resendAt - now;
  return wait > 0 ? wait : 0;
}

// Returns 1 when the request was started, not when the code was sent; awaitingCode leaves that
// outcome to account_tick, which then starts the timer.
int account_request_code(const char* email, bool news) {
  if (!email || !email[0] || !on() || age_blocked()) return 0;
  AccountSurface& s = surface();
  const int kind = client().status;
  if (kind == kAccountSignedIn || kind == kAccountRestoring) return 0;
  clearErrors();
  s.deleted = 0;
  s.codeTimer = 0;
  s.resendCount = 0;
  s.awaitingCode = 1;
  s.resending = 0;
  account_client_set_terms(&client(), kAccountTermsVersion, news);
  account_client_start_code(&client(), email);
  moved();
  return 1;
}

// True means the code was handed to the client, not that it was accepted. During a resend it is
// refused.
bool account_verify_code(const char* code) {
  if (!code || !code[0] || !on() || age_blocked()) return false;
  if (client().status != kAccountCodeSent || surface().resending) return false;
  clearErrors();
  account_client_send_code(&client(), code);
  moved();
  return true;
}

int account_resend_code(double now) {
  if (!on() || age_blocked()) return 0;
  AccountSurface& s = surface();
  if (client().status != kAccountCodeSent || !s.codeTimer) return 0;
  if (now < s.resendAt && !account_code_expired(now) && !errorIs("code_attempts")) return 0;
  if (!client().email[0]) return 0;
  clearErrors();
  s.now = now;
  s.awaitingCode = 1;
  s.resending = 1;
  // Copied out first, so that the client is not given a pointer into its own email field while it
  // starts over.
  char email[256];
  account_text_copy(email, sizeof email, client().email);
  account_client_start_code(&client(), email);
  moved();
  return 1;
}

void account_cancel_sign_in() {
  if (!on()) return;
  AccountSurface& s = surface();
  account_client_cancel(&client());
  // Without an address, neither account_resend_code nor the return to the code step in
  // account_tick can happen.
  client().email[0] = 0;
  s.resending = s.codeTimer = s.awaitingCode = 0;
  s.resendCount = 0;
  clearErrors();
  moved();
}

// Leaves a live or resuming session alone. Unlike account_cancel_sign_in, it does not itself empty
// the client's address.
void account_back_to_email() {
  if (!on()) return;
  const int kind = client().status;
  if (kind == kAccountSignedIn || kind == kAccountRestoring) return;
  AccountSurface& s = surface();
  account_client_cancel(&client());
  s.resending = s.codeTimer = s.awaitingCode = 0;
  clearErrors();
  moved();
}

bool account_accept_terms(bool news) {
  if (!on() || age_blocked() || client().status != kAccountTerms) return false;
  clearErrors();
  account_client_accept_terms(&client(), kAccountTermsVersion, news);
  moved();
  return true;
}

int account_sign_out() {
  if (!on()) return 0;
  const int kind = client().status;
  if (kind != kAccountSignedIn && kind != kAccountRestoring) return 0;
  clearErrors();
  // Set before the client acts, so that account_tick takes the signed-out status as wanted.
  surface().signingOut = 1;
  account_client_sign_out(&client());
  moved();
  return 1;
}

bool account_refresh() {
  if (!on() || client().status != kAccountSignedIn) return false;
  account_client_want_devices(&client());
  return true;
}

bool account_remove_device(const char* id) {
  if (!id || !id[0] || !on() || client().status != kAccountSignedIn) return false;
  AccountClient& c = client();
  clearErrors();
  surface().action = 8;
  // Either the client's deviceId or a listed device marked current identifies this device. Its
  // removal counts as a sign-out, so no session_ended follows.
  bool current = account_text_equal(id, c.deviceId);
  for (uint32_t i = 0; i < c.deviceCount; ++i)
    if (c.devices[i].current && account_text_equal(c.devices[i].id, id)) current = true;
  if (current) surface().signingOut = 1;
  account_client_remove_device(&c, id);
  moved();
  return true;
}

bool account_set_news(bool news) {
  if (!on() || client().status != kAccountSignedIn) return false;
  clearErrors();
  account_client_set_news(&client(), news);
  return true;
}

namespace {

// Sends nothing itself; it marks work in the actions registered with the client. Bit 3 adds 8 to
// pending and keeps the bits already set. Callers check the status first.
int queueAction(int bit, uint8_t action) {
  clearErrors();
  surface().actions.pending |= 1 << bit;
  surface().action = action;
  moved();
  return 1;
}

}  // namespace

// deletionPending decides between this and account_restore, so at most one of them is accepted at
// a time.
int account_request_deletion() {
  if (!on() || client().status != kAccountSignedIn || client().account.deletionPending) return 0;
  return queueAction(1, 1);
}

int account_restore() {
  if (!on() || client().status != kAccountSignedIn || !client().account.deletionPending) return 0;
  return queueAction(2, 2);
}

bool account_export_data() {
  if (!on() || client().status != kAccountSignedIn) return false;
  return queueAction(3, 3) != 0;
}

void account_restore_session(const char* text) {
  if (!text || !text[0] || !on()) return;
  if (age_blocked()) {
    // The kept session is written again, empty, so that it is dropped.
    ++surface().generation;
    return;
  }
  const int kind = client().status;
  account_client_restore(&client(), text);
  // Set only if the client really began restoring; a later failure then shows as session_ended.
  surface().resumed = client().status == kAccountRestoring;
  account_tick(kind);
}

void account_set_language(const char* code) {
  if (on()) account_text_copy(client().language, sizeof client().language, code);
}

const char* account_session_text() { return on() ? client().refreshToken : ""; }

// Moves when account_tick sees the client's session counter change, or when an age block stops a
// restore; other changes raise only the revision.
int account_generation() { return surface().generation; }

void account_clear_deleted() {
  AccountSurface& s = surface();
  // Returning early keeps the revision still when there is nothing to clear.
  if (!s.deleted) return;
  s.deleted = 0;
  s.deletedEmail[0] = 0;
  s.purgeDate[0] = 0;
  moved();
}

// Publishing is reset while the client attached to it is still intact. The two counters outlive
// the wipe, as in account_configure.
void account_reset() {
  klu::publish::resetAll();
  const int revision = surface().revision, generation = surface().generation;
  account_wipe(&g_state, sizeof g_state);
  surface().revision = revision + 1;
  surface().generation = generation;
}
