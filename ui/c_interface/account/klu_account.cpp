// The account and share record behind the klu_account_*, klu_share_* and
// klu_publish_* functions of klu_account.h.
#include "ui/c_interface/account/klu_account.h"

#include <cstring>

#include "ui/account/account_surface.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/publish/publish_client.h"
#include "ui/sign_in/sign_in_view.h"

using klu::capi::guarded;

namespace {

AccountClient& client() { return account_state_block()->client; }
bool on() { return account_state_block()->surface.configured != 0; }

}  // namespace

extern "C" {

void klu_account_configure(const char* apiBase, const char* deviceName, const char* platform, const char* client) {
  guarded([&] { account_configure(apiBase, deviceName, platform, client); });
}

void klu_account_set_language(const char* code) {
  guarded([&] { account_set_language(code); });
}

void klu_account_restore_session(const char* text) {
  guarded([&] { account_restore_session(text); });
}

const char* klu_account_session_text(void) { return account_session_text(); }

int klu_account_generation(void) { return account_generation(); }

int klu_account_revision(void) { return account_revision(); }

// The out record borrows its texts from the account's request instead of copying them, so the
// caller must use them before its next account call. Zeroing first means a return of 0 leaves an
// empty record, not the previous request.
int klu_account_next_request(double now, KLUAccountRequest* out) {
  return guarded(0, [&] {
    if (out) std::memset(out, 0, sizeof *out);
    AccountRequest* r = account_next_request(now);
    if (!r || !out) return 0;
    out->id = r->id;
    out->method = r->method;
    out->url = r->url;
    // The record has room for eight headers; the count reported is the clamped one, so a reader
    // never runs past the array.
    const uint32_t count = r->headerCount < 8 ? r->headerCount : 8;
    for (uint32_t i = 0; i < count; ++i) out->headers[i] = {r->headers[i].name, r->headers[i].value};
    out->headerCount = int32_t(count);
    out->body = r->body;
    out->bodyLength = int32_t(r->bodyLength);
    // An upload's bytes are sent in place of the record's own body.
    const uint8_t* upload = nullptr;
    uint32_t uploadLength = 0;
    // The request id decides whether the body is replaced. The cast changes only the pointer type:
    // the bytes are binary, so bodyLength gives their extent, not a terminator.
    if (klu::publish::uploadBody(r->id, &upload, &uploadLength)) {
      out->body = reinterpret_cast<const char*>(upload);
      out->bodyLength = int32_t(uploadLength);
    }
    // An export id of 0 means no export is under way, so it must not match a request. Only the
    // matching request carries the file name; others get an empty tag, which tells the shell not
    // to keep the answer in a file.
    const int exportId = account_state_block()->surface.actions.exportRequestId;
    out->tag = on() && exportId != 0 && exportId == r->id ? kAccountExportName : "";
    return 1;
  });
}

void klu_account_on_response(int id, int status, const char* body, int length, double now) {
  guarded([&] { account_on_response(id, status, body, length, now); });
}

void klu_account_get_state(double now, KLUAccountState* out) {
  if (!out) return;
  // Zeroing would leave the text pointers null, so they are pointed at empty strings next. A
  // caller can then read them even when the account is off and the function returns early with
  // status 0.
  std::memset(out, 0, sizeof *out);
  out->error = out->email = out->displayName = out->purgeDate = "";
  if (!on()) return;
  const AccountSurface& s = account_state_block()->surface;
  const AccountClient& c = client();
  out->status = account_status();
  out->error = account_error_text();
  // After a deletion the address comes from the surface's own copy. Otherwise the account's
  // address wins, and the client's separate email field fills in while the account has none.
  if (out->status == kShownDeleted)
    out->email = s.deletedEmail;
  else
    out->email = c.account.email[0] ? c.account.email : c.email;
  out->displayName = c.account.displayName;
  out->resendIn = account_resend_wait(now);
  out->resendCount = s.resendCount;
  out->newAccount = c.newAccount;
  out->news = c.account.news;
  // Any running action counts as busy, whatever its code: device removal, action 8, gives 1, not
  // 8. With no action, a resend in progress is what shows.
  out->busy = s.action != 0 ? 1 : s.resending;
  out->devicesLoaded = c.devicesLoaded;
  // Follows the same split as the email: the surface's date once the account is deleted, the
  // account's purgeAfter before that.
  out->purgeDate = out->status == kShownDeleted ? s.purgeDate : c.account.purgeAfter;
  out->deletionClosed = c.account.deletionClosed;
  out->exportCount = s.exportCount;
}

int klu_account_request_code(const char* email, int news) {
  return guarded(0, [&] { return account_request_code(email, news != 0); });
}

int klu_account_verify_code(const char* code) {
  return guarded(0, [&] { return account_verify_code(code) ? 1 : 0; });
}

void klu_account_back_to_email(void) {
  guarded([] { account_back_to_email(); });
}

int klu_account_sign_out(void) {
  return guarded(0, [] { return account_sign_out(); });
}

int klu_account_refresh(void) {
  return guarded(0, [] { return account_refresh() ? 1 : 0; });
}

// Being off reports no devices, matching klu_account_device, which refuses every index then.
int klu_account_device_count(void) { return on() ? int(client().deviceCount) : 0; }

int klu_account_device(unsigned index, KLUAccountDevice* out) {
  if (!out) return 0;
  std::memset(out, 0, sizeof *out);
  // The index is unsigned, so this one comparison covers the whole range; a negative value passed
  // from C becomes a huge one and is refused. On refusal the record stays zeroed, with null texts.
  if (!on() || index >= client().deviceCount) return 0;
  const AccountDevice& d = client().devices[index];
  *out = {d.id, d.name, d.platform, d.createdAt, d.lastSeenAt, d.current ? 1 : 0};
  // The texts in the record point into the client's device entry, so they hold only as long as
  // that entry is unchanged.
  return 1;
}

int klu_account_remove_device(const char* id) {
  return guarded(0, [&] { return account_remove_device(id) ? 1 : 0; });
}

int klu_account_set_news(int news) {
  return guarded(0, [&] { return account_set_news(news != 0) ? 1 : 0; });
}

int klu_account_request_deletion(void) {
  return guarded(0, [] { return account_request_deletion(); });
}

int klu_account_restore(void) {
  return guarded(0, [] { return account_restore(); });
}

int klu_account_export_data(void) {
  return guarded(0, [] { return account_export_data() ? 1 : 0; });
}

void klu_account_clear_deleted(void) { account_clear_deleted(); }

void klu_account_reset(void) {
  guarded([] { account_reset(); });
}

void klu_view_signin_set_game(KLUView* view, const char* name) {
  guarded([&] {
    // The cast gives null for a view of another kind, so such a call does nothing.
    if (auto* sheet = dynamic_cast<klu::SignInView*>(klu::capi::viewOf(view))) sheet->setGame(name);
  });
}

void klu_view_signin_set_email(KLUView* view, const char* email) {
  guarded([&] {
    if (auto* sheet = dynamic_cast<klu::SignInView*>(klu::capi::viewOf(view))) sheet->setEmail(email);
  });
}

int klu_share_revision(void) { return share_record_revision(); }

const char* klu_share_record_json(void) {
  return guarded<const char*>("", [] { return share_record_json(); });
}

int klu_share_record_generation(void) { return int(share_record_generation()); }

void klu_share_read_record(const char* json) {
  guarded([&] { share_read_record(json); });
}

int klu_publish_refresh_list(void) {
  return guarded(0, [] { return klu::publish::requestList() ? 1 : 0; });
}

int klu_publish_busy(void) { return klu::publish::busy() ? 1 : 0; }

const char* klu_publish_message(void) { return klu::publish::lastMessage(); }

}  // extern "C"
