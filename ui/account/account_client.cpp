// The account client's requests: its configuration, the operations that ask
// for work, and the choice and building of the next request.
#include <cstring>

#include "ui/account/account_client.h"
#include "ui/account/account_text.h"

namespace {

// Turns wishes into requests, one at a time. The operations that ask for work set bits in pending
// and keep their arguments in the client; account_client_next_request then picks the first bit in
// a fixed order, clears it and fills the client's single request record. Sign-out comes first,
// then the sign-in steps, then what needs a session, with the extensions last. While inFlight is
// set it prepares nothing more, so the record stays in place until its answer is taken.
constexpr uint32_t kSignInBits = kWantCode | kWantVerify;

// Adds nothing once eight headers are there. The client's own requests have five at most: Accept,
// Authorization, the client and language headers and Content-Type.
void addHeader(AccountRequest* r, const char* name, const char* value) {
  if (r->headerCount >= kAccountMaxHeaders) return;
  AccountHeader& h = r->headers[r->headerCount++];
  account_text_copy(h.name, sizeof h.name, name);
  account_text_copy(h.value, sizeof h.value, value);
}

bool hasText(const char* text) { return text && text[0]; }

// Starts a request of the client's own and writes its JSON body, built by `body`.
template <typename Body>
bool beginWithBody(AccountClient* c, const char* method, const char* path, Body body) {
  account_request_begin(c, &c->request, method, path);
  char text[kAccountBodySize];
  AccountJsonWriter w;
  account_json_writer_init(&w, text, sizeof text);
  account_json_begin_object(&w);
  body(w);
  account_json_end_object(&w);
  // Checking overflow first keeps a cut-off JSON text from being sent; on false, sendOwn puts
  // nothing in flight.
  const bool fits = !w.overflow && account_request_json_body(&c->request, text);
  // The text can hold the refresh token or the sign-in code, so this copy is wiped whether it
  // fitted or not.
  account_wipe(text, sizeof text);
  return fits;
}

// The request of the client's own kind, or null when its body did not fit.
AccountRequest* sendOwn(AccountClient* c, uint8_t kind, bool built) {
  if (!built) return nullptr;
  c->inFlight = true;
  c->inFlightKind = kind;
  // With -1 the answer code finds no extension row, whichever one was used before.
  c->extensionIndex = -1;
  return &c->request;
}

// Serves a session that is restoring or signed in. A restoring client gets no further than the
// refresh, whose answer makes it signed in and opens the rest. Each wish is cleared as its request
// is built; a first 401 sets it again through requeue.
AccountRequest* sessionRequest(AccountClient* c) {
  // retryAt, set by a failed refresh, holds back everything below and not only the next refresh.
  if ((c->status != kAccountRestoring && c->status != kAccountSignedIn) || !hasText(c->refreshToken) ||
      c->now < c->retryAt)
    return nullptr;
  // Refreshes 60 early, so that a token does not run out on the way: with an expiry of 1000 the
  // refresh is due from 940.
  if (!hasText(c->accessToken) || c->now >= c->accessExpiry - 60) {
    // With the token gone account_request_begin adds no Authorization header, so the refresh
    // carries the refresh token alone.
    account_wipe(c->accessToken, sizeof c->accessToken);
    const bool built = beginWithBody(c, "POST", "/auth/refresh", [c](AccountJsonWriter& w) {
      account_json_key(&w, "refresh_token");
      account_json_write_string(&w, c->refreshToken);
    });
    return sendOwn(c, kRequestRefresh, built);
  }
  if (c->status != kAccountSignedIn) return nullptr;
  if (c->pending & kWantRemoveDevice) {
    c->pending &= ~kWantRemoveDevice;
    char path[256] = "/me/devices/";
    account_url_escape_append(path, sizeof path, c->removeDeviceId);
    account_request_begin(c, &c->request, "DELETE", path);
    return sendOwn(c, kRequestRemoveDevice, true);
  }
  if (c->pending & kWantNews) {
    c->pending &= ~kWantNews;
    const bool built = beginWithBody(c, "PATCH", "/me", [c](AccountJsonWriter& w) {
      account_json_key(&w, "news");
      account_json_write_bool(&w, c->newsChoice);
    });
    return sendOwn(c, kRequestNews, built);
  }
  if (c->pending & kWantAccount) {
    c->pending &= ~kWantAccount;
    account_request_begin(c, &c->request, "GET", "/me");
    return sendOwn(c, kRequestAccount, true);
  }
  if (c->pending & kWantDevices) {
    c->pending &= ~kWantDevices;
    account_request_begin(c, &c->request, "GET", "/me/devices");
    return sendOwn(c, kRequestDevices, true);
  }
  for (uint32_t i = 0; i < c->extensionCount; ++i) {
    AccountExtension& e = c->extensions[i];
    uint8_t subKind = 0;
    // Rows are asked in the order they were added, and the first to build a request ends the
    // search. Its index and subKind are kept so that the answer goes back to the same row.
    if (!e.buildRequest || !e.buildRequest(e.user, c, &c->request, &subKind)) continue;
    c->inFlight = true;
    c->inFlightKind = kRequestExtension;
    c->extensionIndex = int32_t(i);
    c->extensionSubKind = subKind;
    return &c->request;
  }
  return nullptr;
}

}  // namespace

// Zeroing leaves no pending work and no extensions, so extensions have to be added after this
// call.
void account_client_init(AccountClient* c, const AccountConfig& config) {
  std::memset(c, 0, sizeof *c);
  account_text_copy(c->apiBase, sizeof c->apiBase, config.apiBase);
  // The paths begin with a slash, so slashes at the end of the base are cut: "base//" becomes
  // "base", and "/me" then gives "base/me".
  for (unsigned n = account_text_length(c->apiBase); n > 0 && c->apiBase[n - 1] == '/'; --n) c->apiBase[n - 1] = 0;
  account_text_copy(c->deviceName, sizeof c->deviceName, config.deviceName);
  account_text_copy(c->platform, sizeof c->platform, config.platform);
  account_text_copy(c->clientValue, sizeof c->clientValue, config.clientValue);
  account_text_copy(c->clientHeader, sizeof c->clientHeader, config.clientHeader);
  account_text_copy(c->languageHeader, sizeof c->languageHeader, config.languageHeader);
  c->extensionIndex = -1;
  c->nextRequestId = 1;
  c->status = kAccountSignedOut;
}

// An empty token changes nothing. Otherwise the access token is wiped, which makes a refresh the
// first session request, and the account is wanted so that it is fetched after that.
void account_client_restore(AccountClient* c, const char* refreshToken) {
  if (!hasText(refreshToken)) return;
  account_wipe(c->refreshToken, sizeof c->refreshToken);
  account_text_copy(c->refreshToken, sizeof c->refreshToken, refreshToken);
  account_wipe(c->accessToken, sizeof c->accessToken);
  c->accessExpiry = 0;
  c->status = kAccountRestoring;
  c->pending |= kWantAccount;
  ++c->revision;
}

void account_client_set_terms(AccountClient* c, const char* version, bool news) {
  account_text_copy(c->termsVersion, sizeof c->termsVersion, version);
  c->news = news;
}

// Drops a code entered earlier and a sign-in step not yet sent, so the two sign-in bits are not
// both set.
void account_client_start_code(AccountClient* c, const char* email) {
  account_text_copy(c->email, sizeof c->email, email);
  account_wipe(c->code, sizeof c->code);
  c->errorCode[0] = 0;
  c->pending = (c->pending & ~kSignInBits) | kWantCode;
  c->status = kAccountWaiting;
  ++c->revision;
}

// Needs the address kept by account_client_start_code, because the verify request sends both.
void account_client_send_code(AccountClient* c, const char* code) {
  if (!hasText(c->email)) return;
  account_wipe(c->code, sizeof c->code);
  account_text_copy(c->code, sizeof c->code, code);
  c->errorCode[0] = 0;
  c->pending = (c->pending & ~kSignInBits) | kWantVerify;
  c->status = kAccountWaiting;
  ++c->revision;
}

// Repeats the step that was refused for want of accepted terms. heldAfterTerms holds its bit, and
// the code is still kept from the first try, so it need not be entered again.
void account_client_accept_terms(AccountClient* c, const char* version, bool news) {
  if (c->status != kAccountTerms || c->heldAfterTerms == 0) return;
  account_text_copy(c->termsVersion, sizeof c->termsVersion, version);
  c->news = news;
  c->errorCode[0] = 0;
  c->pending = (c->pending & ~kSignInBits) | c->heldAfterTerms;
  c->heldAfterTerms = 0;
  c->status = kAccountWaiting;
  ++c->revision;
}

// An answer still on its way to a code or verify request is dropped afterwards, because
// account_client_apply takes it only in kAccountWaiting.
void account_client_cancel(AccountClient* c) {
  if (c->status == kAccountSignedOut || c->status == kAccountSignedIn) return;
  c->pending &= ~kSignInBits;
  c->heldAfterTerms = 0;
  account_wipe(c->code, sizeof c->code);
  c->status = kAccountSignedOut;
  ++c->revision;
}

// Only marks the wish: the session lasts until a later poll ends it or the sign-out request is
// answered.
void account_client_sign_out(AccountClient* c) {
  c->pending = (c->pending & ~kSignInBits) | kWantSignOut;
  ++c->revision;
}

void account_client_want_account(AccountClient* c) { c->pending |= kWantAccount; }

void account_client_want_devices(AccountClient* c) { c->pending |= kWantDevices; }

// The id stays in the client after sending, because a repeat after a 401 and removeDevice both
// read it again.
void account_client_remove_device(AccountClient* c, const char* id) {
  account_text_copy(c->removeDeviceId, sizeof c->removeDeviceId, id);
  c->pending |= kWantRemoveDevice;
}

void account_client_set_news(AccountClient* c, bool news) {
  c->newsChoice = news;
  c->pending |= kWantNews;
}

// The row is copied, but its user pointer still refers to the caller's object, which must last as
// long as the client can call the row.
bool account_client_add_extension(AccountClient* c, const AccountExtension& row) {
  if (c->extensionCount >= kAccountMaxExtensions) return false;
  c->extensions[c->extensionCount++] = row;
  return true;
}

void account_request_begin(AccountClient* c, AccountRequest* r, const char* method, const char* path) {
  r->id = int32_t(c->nextRequestId++);
  account_text_copy(r->method, sizeof r->method, method);
  account_text_copy(r->url, sizeof r->url, c->apiBase);
  account_text_append(r->url, sizeof r->url, path);
  r->headerCount = 0;
  r->bodyLength = 0;
  r->body[0] = 0;
  addHeader(r, "Accept", "application/json");
  // The sign-in steps are made while waiting, not signed in, so they go out without a token.
  if (c->status == kAccountSignedIn && hasText(c->accessToken)) {
    char bearer[576] = "Bearer ";
    account_text_append(bearer, sizeof bearer, c->accessToken);
    addHeader(r, "Authorization", bearer);
    account_wipe(bearer, sizeof bearer);
  }
  if (hasText(c->clientHeader) && hasText(c->clientValue)) addHeader(r, c->clientHeader, c->clientValue);
  if (hasText(c->languageHeader) && hasText(c->language)) addHeader(r, c->languageHeader, c->language);
}

bool account_request_json_body(AccountRequest* r, const char* json) {
  const unsigned length = account_text_length(json);
  // Leaves room for the closing zero: 8191 characters fit, 8192 do not.
  if (length >= sizeof r->body) {
    r->bodyLength = 0;
    r->body[0] = 0;
    return false;
  }
  std::memcpy(r->body, json, length);
  r->body[length] = 0;
  r->bodyLength = length;
  addHeader(r, "Content-Type", "application/json");
  return true;
}

AccountRequest* account_client_next_request(AccountClient* c, double now) {
  c->now = now;
  if (c->inFlight) return nullptr;
  if (c->pending & kWantSignOut) {
    c->pending &= ~kWantSignOut;
    // Only a signed-in session is reported to the server; in other states the sign-out happens
    // here at once, without a request.
    if (c->status == kAccountSignedIn && (hasText(c->refreshToken) || hasText(c->accessToken))) {
      account_request_begin(c, &c->request, "POST", "/auth/sign-out");
      return sendOwn(c, kRequestSignOut, true);
    }
    account_client_end_session(c);
    return nullptr;
  }
  if (c->pending & kWantCode) {
    c->pending &= ~kWantCode;
    const bool built = beginWithBody(c, "POST", "/auth/code", [c](AccountJsonWriter& w) {
      account_json_key(&w, "email");
      account_json_write_string(&w, c->email);
    });
    return sendOwn(c, kRequestCode, built);
  }
  if (c->pending & kWantVerify) {
    c->pending &= ~kSignInBits;
    const bool built = beginWithBody(c, "POST", "/auth/code/verify", [c](AccountJsonWriter& w) {
      account_json_key(&w, "email");
      account_json_write_string(&w, c->email);
      account_json_key(&w, "code");
      account_json_write_string(&w, c->code);
      // Terms go along only when a version was set, either beforehand or through
      // account_client_accept_terms.
      if (hasText(c->termsVersion)) {
        account_json_key(&w, "terms");
        account_json_write_string(&w, c->termsVersion);
        account_json_key(&w, "news");
        account_json_write_bool(&w, c->news);
      }
      account_json_key(&w, "device");
      account_json_begin_object(&w);
      account_json_key(&w, "name");
      account_json_write_string(&w, c->deviceName);
      account_json_key(&w, "platform");
      account_json_write_string(&w, c->platform);
      account_json_end_object(&w);
    });
    return sendOwn(c, kRequestVerify, built);
  }
  return sessionRequest(c);
}
