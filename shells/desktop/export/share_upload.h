// The share upload of a web build: the share service's address and signing
// key (settings read from the environment, none built in), a job that signs
// the archive and posts it on a worker thread, and the outcome the sheet
// shows: a 7-day link or the core's message for what went wrong.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/base/environment.h"

namespace klshell {

struct ShareEndpoint {
  std::string address;       // the upload address, whose path is "/share"
  std::vector<uint8_t> key;  // the secret the uploads are signed with
};

struct ShareOutcome {
  int code = -1;  // 0 shared, else the share failure code; -1 before any share
  int status = 0;  // the answer's HTTP status; 0 for a failure found before the upload
  std::string link;
};

// The address from KELTO_SHARE_URL and the key from the bytes of
// KELTO_SHARE_TEST_KEY, read at each call; both empty when unset, so the
// program shares nowhere until told. The key's length goes to keyLength.
ShareEndpoint shareEndpoint(int* keyLength = nullptr, const EnvLookup& env = processEnvironment());
// Where the key comes from in this build.
const char* shareEnvironment();
// The host of an address ("" when it has none), for the messages.
std::string shareHostOf(const std::string& address);
// Empty when shared, else the core's localised message for the outcome.
std::string shareMessage(const ShareOutcome& outcome);
// Posts the body with its "X-Signature"; the answer's status (0 when none
// came), its body in `answer` (at most 1 MiB).
int postShare(const std::string& address, const std::string& signature, const std::vector<uint8_t>& body,
              std::vector<uint8_t>& answer);

// One upload. A job that cannot be sent (no address, no key, too large)
// finishes at once; otherwise a detached thread posts it and keeps the
// shared state alive until it has stored the answer, so the job may be
// dropped at any time. `wake` is called from that thread once it has.
class ShareJob {
 public:
  ShareJob(const ShareEndpoint& endpoint, std::vector<uint8_t>&& archive, std::function<void()> wake);
  bool finished() const;
  // The outcome; meant for once `finished` is true.
  ShareOutcome take() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace klshell
