// The account service's answers on arbitrary bytes: read in place by the
// account client's JSON reader and walked to the bottom, then handed to the
// account as the answer of every request it makes (sign-in, refresh, the
// account, its devices, publications, the account actions) under several
// statuses, and read as a kept share record. Every text the account keeps
// must stay within its field and terminated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/account/account_json.h"
#include "ui/account/account_surface.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/account/klu_age.h"
#include "ui/publish/publish_client.h"

namespace {

constexpr const char* kSignIn =
    R"({"account":{"email":"a@b.c"},"device_id":"d","access_token":"at","access_expires_in":900,"refresh_token":"rt"})";
constexpr int kStatuses[] = {200, 202, 204, 400, 401, 403, 404, 429, 500, 0};

void walk(AccountJson value, unsigned depth) {
  char text[64];
  if (account_json_string(value, text, sizeof text)) {
    if (std::strlen(text) >= sizeof text || !account_json_string_equals(value, text)) abort();
  } else if (std::strlen(text) >= sizeof text) {
    abort();
  }
  account_json_int(value, 0);
  account_json_double(value, 0);
  account_json_bool(value, false);
  if (depth > kAccountJsonDepth) abort();
  AccountJsonIter it = account_json_iter_begin(value);
  AccountJson child, key;
  while (account_json_iter_next(it, &child, &key)) {
    if (child.begin < value.begin || child.end > value.end) abort();
    walk(child, depth + 1);
  }
}

template <size_t N>
void terminated(const char (&field)[N]) {
  if (strnlen(field, N) >= N) abort();
}

void checkFields() {
  const AccountClient& c = account_state_block()->client;
  terminated(c.errorCode);
  terminated(c.email);
  terminated(c.account.email);
  terminated(c.account.displayName);
  terminated(c.account.purgeAfter);
  terminated(c.deviceId);
  terminated(c.refreshToken);
  terminated(c.accessToken);
  if (c.deviceCount > kAccountMaxDevices) abort();
  for (uint32_t i = 0; i < c.deviceCount; ++i) {
    terminated(c.devices[i].id);
    terminated(c.devices[i].name);
    terminated(c.devices[i].lastSeenAt);
  }
  KLUAccountState s;
  klu_account_get_state(1000, &s);
  if (s.status < 0 || s.status > 9 || !s.error || !s.email || !s.purgeDate) abort();
}

// Answers the next request with the bytes; false when there was none.
bool answer(double now, int status, const char* body, int length) {
  KLUAccountRequest r;
  if (!klu_account_next_request(now, &r)) return false;
  klu_account_on_response(r.id, status, body, length, now);
  checkFields();
  return true;
}

void signedIn(double now) {
  klu_account_request_code("a@b.c", 0);
  answer(now, 202, "{}", 2);
  klu_account_verify_code("123456");
  answer(now, 200, kSignIn, int(std::strlen(kSignIn)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const int length = int(size);
  walk(account_json_parse(text, unsigned(size)), 0);

  klu_account_reset();
  klu_age_reset();
  klu_age_declare(1);
  klu_account_configure("https://api.example/v1", "Linux PC", "linux", "linux/1");
  const int status = kStatuses[size ? data[0] % 10 : 0];
  double now = 100;
  // The sign-in steps answered with the bytes.
  klu_account_request_code("a@b.c", 0);
  answer(now, status, text, length);
  klu_account_verify_code("123456");
  answer(now, status, text, length);
  // Signed in: every request of the session answered with them, twice over.
  klu_account_reset();
  klu_account_configure("https://api.example/v1", "Linux PC", "linux", "linux/1");
  signedIn(now);
  klu_account_refresh();
  klu::publish::requestList();
  klu_account_export_data();
  klu_account_set_news(1);
  for (int i = 0; i < 12; ++i) {
    now += 1000;
    if (!answer(now, i % 2 ? 200 : status, text, length)) break;
    if (i == 4) klu_account_remove_device("d");
  }
  klu_account_restore_session("rt");
  for (int i = 0; i < 4; ++i) answer(now += 1000, 200, text, length);
  // A kept share record.
  share_read_record(std::string(text, size).c_str());
  share_record_json();
  klu_account_reset();
  klu_age_reset();
  return 0;
}
