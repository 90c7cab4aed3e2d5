// The publishing service's answers to uploads on arbitrary bytes: the answer
// of a publication (a Create, its turn into an Update on "already
// published", the Update itself), then of a 7-day link, each under several
// statuses; the open project's state read after each, and the share record
// written. Nothing may crash, and the record must stay JSON of its own form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "project/session/session.h"
#include "ui/c_interface/account/klu_account.h"
#include "ui/c_interface/account/klu_age.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/publish/publish_client.h"

namespace {

constexpr const char* kSignIn =
    R"({"account":{"email":"a@b.c"},"device_id":"d","access_token":"at","access_expires_in":900,"refresh_token":"rt"})";
constexpr int kStatuses[] = {200, 201, 409, 400, 401, 413, 429, 500, 0, 204};

bool answer(double now, int status, const char* body, int length) {
  KLUAccountRequest r;
  if (!klu_account_next_request(now, &r)) return false;
  klu_account_on_response(r.id, status, body, length, now);
  return true;
}

void checkState(KLUGame* game) {
  KLUPublishState s{};
  klu_publish_state(game, &s);
  if (s.state < 0 || s.state > 8 || !s.message || !s.publication.id || !s.publication.url) abort();
  const std::string record = share_record_json();
  if (!record.empty() && record.rfind("{\"version\":1,", 0) != 0) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const int length = int(size);
  const int status = kStatuses[size ? data[0] % 10 : 0];
  KLUGame* game = klu_game_create();
  const std::string settings = R"({"meta":{"projectID":"p-1"}})";
  klu_game_set_file(game, "settings.keltoproj", reinterpret_cast<const uint8_t*>(settings.data()), int(settings.size()));
  klu_game_set_file(game, "main.py", reinterpret_cast<const uint8_t*>("pass\n"), 5);
  klu_account_reset();
  klu_age_reset();
  klu_age_declare(1);
  klu_account_configure("https://api.example/v1", "Linux PC", "linux", "linux/1");
  double now = 100;
  // Signed out: a link's answer.
  klu::publish::makeLink(reinterpret_cast<klu::game::Session*>(game));
  answer(now, status, text, length);
  checkState(game);
  answer(now, 201, text, length);
  // Signed in: a publication's answers.
  klu_account_request_code("a@b.c", 0);
  answer(now, 202, "{}", 2);
  klu_account_verify_code("123456");
  answer(now, 200, kSignIn, int(std::strlen(kSignIn)));
  KLUPublishDetails details{};
  details.title = "T";
  klu_publish_project(game, &details);
  for (int i = 0; i < 6; ++i) {
    now += 1000;
    if (!answer(now, i % 2 ? 200 : status, text, length)) break;
    checkState(game);
  }
  klu_publish_update(game, nullptr);
  answer(now += 1000, status, text, length);
  checkState(game);
  klu_game_destroy(game);
  klu_account_reset();
  klu_age_reset();
  return 0;
}
