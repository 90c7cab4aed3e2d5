// The account client's answers: matching an answer with the request in
// flight, error codes, expired access tokens, the back-off of a failed
// refresh, and the records an answer fills.
#include <cstring>
#include <initializer_list>

#include "ui/account/account_client.h"
#include "ui/account/account_text.h"

namespace {

// Takes an answer back into the client. account_client_on_answer matches it with the request in
// flight, frees the slot, wipes what was sent and works out an error code. It deals with a session
// request's 401 itself and passes other answers to an extension or to account_client_apply, which
// updates the state by request kind. account_client_end_session is the common end of a sign-out, a
// refused refresh, a second 401 and the removal of this device. sessionChanges rises when the
// refresh token is replaced or dropped.
bool isSuccess(int status) { return status >= 200 && status <= 299; }

// The kinds sent with an access token that can be repeated after a refresh. Sign-out is not among
// them, since its answer ends the session whatever the status.
bool isSessionKind(uint8_t kind) {
  return kind == kRequestAccount || kind == kRequestDevices || kind == kRequestRemoveDevice ||
         kind == kRequestNews || kind == kRequestExtension;
}

void readText(AccountJson object, const char* name, char* field, unsigned size) {
  field[0] = 0;
  account_json_string(account_json_member(object, name), field, size);
}

// Looks at the first character alone, so a missing member, null and a quoted "true", which starts
// with its quote, read as false.
bool readBool(AccountJson object, const char* name) {
  const AccountJson v = account_json_member(object, name);
  return v.begin && *v.begin == 't';
}

// Marks the request of a 401 wanted again, so that it follows the refresh.
void requeue(AccountClient* c, uint8_t kind) {
  switch (kind) {
    case kRequestAccount: c->pending |= kWantAccount; break;
    case kRequestDevices: c->pending |= kWantDevices; break;
    case kRequestRemoveDevice: c->pending |= kWantRemoveDevice; break;
    case kRequestNews: c->pending |= kWantNews; break;
    case kRequestExtension:
      if (c->extensionIndex >= 0 && uint32_t(c->extensionIndex) < c->extensionCount) {
        AccountExtension& e = c->extensions[c->extensionIndex];
        // An extension keeps its own list of wishes, so it is told the subKind and marks the
        // action itself.
        if (e.requeue) e.requeue(e.user, c->extensionSubKind);
      }
      break;
    default: break;
  }
}

// A sign-in answer the client can use: an object holding both tokens as texts.
bool readableSignIn(AccountJson answer) {
  if (!account_json_is_object(answer)) return false;
  for (const char* name : {"access_token", "refresh_token"}) {
    // The length includes both quotes, so an empty text is 2 long and fails.
    const AccountJson token = account_json_member(answer, name);
    if (!token.begin || *token.begin != '"' || token.end - token.begin <= 2) return false;
  }
  return true;
}

// Doubles from 1 up to a limit of 300: one failure gives 2, two give 4 and eight give 256, while a
// ninth would reach 512 and gives 300. The loop stops there, so a large count costs no more steps.
double backOff(uint32_t failures) {
  double wait = 1;
  for (uint32_t i = 0; i < failures && wait < 300; ++i) wait *= 2;
  return wait < 300 ? wait : 300;
}

void removeDevice(AccountClient* c) {
  bool wasCurrent = false;
  for (uint32_t i = 0; i < c->deviceCount; ++i) {
    if (!account_text_equal(c->devices[i].id, c->removeDeviceId)) continue;
    wasCurrent = c->devices[i].current;
    // The devices behind move down one place: removing index 1 of 4 moves 2 records, and the last
    // place is then zeroed.
    std::memmove(&c->devices[i], &c->devices[i + 1], sizeof(AccountDevice) * (c->deviceCount - 1 - i));
    std::memset(&c->devices[c->deviceCount - 1], 0, sizeof(AccountDevice));
    --c->deviceCount;
    break;
  }
  ++c->revision;
  // The removed device is this one if the list marked it current or its id equals deviceId; the
  // second test works even when the list was not loaded. The local session then ends too.
  if (wasCurrent || (c->removeDeviceId[0] && account_text_equal(c->removeDeviceId, c->deviceId)))
    account_client_end_session(c);
}

// A 401 means the refresh token is refused, so the session ends. Other failures, being offline
// included, keep the token and set a longer wait each time.
void applyRefresh(AccountClient* c, int status, AccountJson root) {
  if (isSuccess(status)) {
    account_wipe(c->accessToken, sizeof c->accessToken);
    readText(root, "access_token", c->accessToken, sizeof c->accessToken);
    // The answer gives a lifetime, not a time of day: 900 received at 1000 makes the expiry 1900.
    c->accessExpiry = c->now + double(account_json_int(account_json_member(root, "access_expires_in"), 0));
    char fresh[512];
    const bool fits = account_json_string(account_json_member(root, "refresh_token"), fresh, sizeof fresh);
    // Only a token that was read, is not empty and differs replaces the old one, so sessionChanges
    // does not rise for an unchanged token.
    if (fits && fresh[0] && !account_text_equal(fresh, c->refreshToken)) {
      account_wipe(c->refreshToken, sizeof c->refreshToken);
      account_text_copy(c->refreshToken, sizeof c->refreshToken, fresh);
      ++c->sessionChanges;
    }
    account_wipe(fresh, sizeof fresh);
    readText(root, "device_id", c->deviceId, sizeof c->deviceId);
    c->failureCount = 0;
    // The account request needs the signed-in status, so a restore gets it here, before the
    // account is known.
    if (c->status == kAccountRestoring) {
      c->status = kAccountSignedIn;
      c->pending |= kWantAccount;
    }
  } else if (status == 401) {
    account_client_end_session(c);
  } else {
    ++c->failureCount;
    c->retryAt = c->now + backOff(c->failureCount);
  }
  ++c->revision;
}

}  // namespace

void account_error_code(int status, AccountJson root, char out[64]) {
  out[0] = 0;
  if (isSuccess(status)) return;
  const AccountJson error = account_json_member(root, "error");
  // The server's own code comes first. The fallbacks cover an answer without one: 503 gives
  // "unavailable" and 403 gives "refused".
  if (account_json_string(account_json_member(error, "code"), out, 64) && out[0]) return;
  const char* fallback = status == 0     ? "offline"
                         : status == 401 ? "unauthorized"
                         : status == 404 ? "not_found"
                         : status == 429 ? "rate_limited"
                         : status >= 500 ? "unavailable"
                                         : "refused";
  account_text_copy(out, 64, fallback);
}

void account_client_on_answer(AccountClient* c, int requestId, int status, const char* body, unsigned length,
                              double now) {
  // A second answer to the same request is ignored, as inFlight falls with the first; an answer to
  // an older request fails on its id.
  if (!c->inFlight || requestId != c->request.id) return;
  c->now = now;
  c->inFlight = false;
  // What was sent (tokens, the code) is not kept once it has been answered.
  account_wipe(c->request.headers, sizeof c->request.headers);
  account_wipe(c->request.body, sizeof c->request.body);
  // A null body counts as empty, whatever length says.
  const AccountJson root = account_json_parse(body, body ? length : 0);
  char errorCode[64];
  account_error_code(status, root, errorCode);
  const uint8_t kind = c->inFlightKind;
  c->inFlightKind = kRequestNone;
  if (status == 401 && isSessionKind(kind)) {
    // The first 401 is taken as an expired token: wiping it forces a refresh, and the request is
    // marked to follow. If the repeat is refused as well, a new token did not help and the session
    // ends.
    if (++c->unauthorizedCount >= 2) {
      account_client_end_session(c);
      return;
    }
    account_wipe(c->accessToken, sizeof c->accessToken);
    requeue(c, kind);
    return;
  }
  // Status 0 means no answer from the server and says nothing about the token, so the count stays.
  if (status != 0 && isSessionKind(kind)) c->unauthorizedCount = 0;
  if (kind == kRequestExtension) {
    if (c->extensionIndex >= 0 && uint32_t(c->extensionIndex) < c->extensionCount) {
      AccountExtension& e = c->extensions[c->extensionIndex];
      if (e.onAnswer) e.onAnswer(e.user, c, c->extensionSubKind, status, root, errorCode);
    }
    ++c->revision;
    return;
  }
  account_client_apply(c, kind, status, root, errorCode);
}

void account_client_apply(AccountClient* c, uint8_t kind, int status, AccountJson root, const char* errorCode) {
  const bool ok = isSuccess(status);
  switch (kind) {
    case kRequestSignOut:
      // Done for failures too, so signing out works without a connection.
      account_client_end_session(c);
      ++c->revision;
      break;
    case kRequestCode:
      // After account_client_cancel the status is no longer waiting, and a late answer must not
      // bring the sign-in back.
      if (c->status != kAccountWaiting) return;
      if (ok) {
        c->status = kAccountCodeSent;
      } else {
        account_text_copy(c->errorCode, sizeof c->errorCode, errorCode);
        c->status = kAccountSignedOut;
      }
      ++c->revision;
      break;
    case kRequestVerify:
      if (c->status != kAccountWaiting) return;
      if (ok && readableSignIn(root)) {
        account_read_sign_in(c, root);
        c->pending |= kWantAccount;
      } else {
        // An answer that cannot be read signs nobody in: the server is told as unreachable.
        account_text_copy(c->errorCode, sizeof c->errorCode, ok ? "unavailable" : errorCode);
        // For missing terms the verify bit is held until account_client_accept_terms sends it
        // again; other refusals go back to entering a code. errorCode is empty for a success, so
        // an unreadable one goes there as well.
        if (account_text_equal(errorCode, "terms_required")) {
          c->heldAfterTerms = kWantVerify;
          c->status = kAccountTerms;
        } else {
          c->status = kAccountCodeSent;
        }
      }
      ++c->revision;
      break;
    case kRequestAccount:
      if (ok) {
        account_read_account(c, root);
        if (c->status == kAccountRestoring) c->status = kAccountSignedIn;
        c->failureCount = 0;
      }
      ++c->revision;
      break;
    case kRequestRefresh:
      applyRefresh(c, status, root);
      break;
    case kRequestDevices:
      if (ok) account_read_devices(c, root);
      break;
    case kRequestRemoveDevice:
      // With 404 the server no longer knows the device, so it leaves the list just as after a
      // success.
      if (ok || status == 404) removeDevice(c);
      break;
    case kRequestNews:
      if (ok) account_read_account(c, root);
      break;
    default:
      break;
  }
}

// Replaces the whole record, also after a change of the news choice. Anything but an object leaves
// the record as it was.
void account_read_account(AccountClient* c, AccountJson object) {
  if (!account_json_is_object(object)) return;
  AccountRecord& a = c->account;
  readText(object, "id", a.id, sizeof a.id);
  readText(object, "email", a.email, sizeof a.email);
  readText(object, "display_name", a.displayName, sizeof a.displayName);
  readText(object, "handle", a.handle, sizeof a.handle);
  readText(object, "terms_version", a.termsVersion, sizeof a.termsVersion);
  readText(object, "language", a.language, sizeof a.language);
  a.news = readBool(object, "news");
  const AccountJson deletion = account_json_member(object, "deletion");
  // The object's presence is itself the sign of a pending deletion; null or no member means there
  // is none.
  a.deletionPending = account_json_is_object(deletion);
  a.deletionClosed = readBool(deletion, "closed");
  readText(deletion, "purge_after", a.purgeAfter, sizeof a.purgeAfter);
  // Cleared first because the loop only sets them, and a method gone from the list would otherwise
  // stay.
  a.signInApple = a.signInGoogle = false;
  const AccountJson methods = account_json_member(object, "methods");
  if (methods.begin && *methods.begin == '[') {
    AccountJsonIter it = account_json_iter_begin(methods);
    AccountJson m;
    while (account_json_iter_next(it, &m, nullptr)) {
      if (account_json_string_equals(m, "apple")) a.signInApple = true;
      if (account_json_string_equals(m, "google")) a.signInGoogle = true;
    }
  }
  c->accountLoaded = true;
  ++c->revision;
}

void account_read_devices(AccountClient* c, AccountJson answer) {
  c->deviceCount = 0;
  std::memset(c->devices, 0, sizeof c->devices);
  const AccountJson list = account_json_member(answer, "devices");
  if (list.begin && *list.begin == '[') {
    AccountJsonIter it = account_json_iter_begin(list);
    AccountJson d;
    // The count is tested before a device is taken, so those past the 32nd are left out and the
    // array is not overrun.
    while (c->deviceCount < kAccountMaxDevices && account_json_iter_next(it, &d, nullptr)) {
      AccountDevice& out = c->devices[c->deviceCount++];
      readText(d, "id", out.id, sizeof out.id);
      readText(d, "name", out.name, sizeof out.name);
      readText(d, "platform", out.platform, sizeof out.platform);
      readText(d, "created_at", out.createdAt, sizeof out.createdAt);
      readText(d, "last_seen_at", out.lastSeenAt, sizeof out.lastSeenAt);
      out.current = readBool(d, "current");
    }
  }
  c->devicesLoaded = true;
  ++c->revision;
}

// The old tokens are wiped here without a look at the new ones, so the caller checks the answer
// with readableSignIn first.
void account_read_sign_in(AccountClient* c, AccountJson answer) {
  account_read_account(c, account_json_member(answer, "account"));
  readText(answer, "device_id", c->deviceId, sizeof c->deviceId);
  c->newAccount = readBool(answer, "new_account");
  account_wipe(c->accessToken, sizeof c->accessToken);
  readText(answer, "access_token", c->accessToken, sizeof c->accessToken);
  c->accessExpiry = c->now + double(account_json_int(account_json_member(answer, "access_expires_in"), 0));
  account_wipe(c->refreshToken, sizeof c->refreshToken);
  readText(answer, "refresh_token", c->refreshToken, sizeof c->refreshToken);
  ++c->sessionChanges;
  account_wipe(c->code, sizeof c->code);
  c->heldAfterTerms = 0;
  c->errorCode[0] = 0;
  c->unauthorizedCount = 0;
  c->failureCount = 0;
  c->status = kAccountSignedIn;
  ++c->revision;
}

void account_client_end_session(AccountClient* c) {
  // Noted before the wipe, so ending a session that held no refresh token does not count as a
  // change.
  const bool held = c->refreshToken[0] != 0;
  account_wipe(c->refreshToken, sizeof c->refreshToken);
  account_wipe(c->accessToken, sizeof c->accessToken);
  c->accessExpiry = 0;
  if (held) ++c->sessionChanges;
  std::memset(&c->account, 0, sizeof c->account);
  c->news = false;
  c->accountLoaded = false;
  std::memset(c->devices, 0, sizeof c->devices);
  c->deviceCount = 0;
  c->devicesLoaded = false;
  c->deviceId[0] = 0;
  c->termsVersion[0] = 0;
  // Wishes of the ended session must not run in the next one; extensions drop theirs in reset
  // below, while their rows stay registered.
  c->pending = 0;
  c->status = kAccountSignedOut;
  c->unauthorizedCount = 0;
  c->failureCount = 0;
  c->retryAt = 0;
  for (uint32_t i = 0; i < c->extensionCount; ++i) {
    AccountExtension& e = c->extensions[i];
    if (e.reset) e.reset(e.user);
  }
  ++c->revision;
}
