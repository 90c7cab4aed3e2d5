/*
 * Signs a web build's archive, posts it to the share address and turns the answer into a link or a
 * failure code. The ShareJob constructor does the checks and the signing on the calling thread,
 * and only the post runs on a detached thread. Both sides meet in the shared State; the owner
 * waits for finished, then reads the outcome with take, and shareMessage gives the words for a
 * failure.
 */
#include "shells/desktop/export/share_upload.h"

#include <mutex>
#include <thread>
#include <utility>

#include "shells/platform/services/http_curl.h"
#include "ui/c_interface/account/klu_share.h"

namespace klshell {
namespace {

constexpr uint64_t kMaxAnswerBytes = 1048576;
constexpr int kLinkBuffer = 512;

}  // namespace

// Held by the job and its upload thread together. The thread stores status, answer and done under
// the mutex; address and code are set before the thread starts. A code other than 0 is a failure
// found before anything was sent.
struct ShareJob::State {
  std::mutex mutex;
  bool done = false;
  std::string address;
  int code = 0;
  int status = 0;
  std::vector<uint8_t> answer;
};

ShareEndpoint shareEndpoint(int* keyLength, const EnvLookup& env) {
  ShareEndpoint endpoint;
  endpoint.address = envText(env, "KELTO_SHARE_URL");
  const std::string key = envText(env, "KELTO_SHARE_TEST_KEY");
  endpoint.key.assign(key.begin(), key.end());
  if (keyLength) *keyLength = int(endpoint.key.size());
  return endpoint;
}

const char* shareEnvironment() { return "environment"; }

// The host ends at the first of ":", "/", "?" or "#", so a port is left out.
std::string shareHostOf(const std::string& address) {
  const size_t scheme = address.find("://");
  if (scheme == std::string::npos) return {};
  const size_t start = scheme + 3;
  const size_t end = address.find_first_of(":/?#", start);
  return address.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string shareMessage(const ShareOutcome& outcome) {
  if (outcome.code == 0) return {};
  return klu_share_error_text(outcome.code, outcome.status);
}

int postShare(const std::string& address, const std::string& signature, const std::vector<uint8_t>& body,
              std::vector<uint8_t>& answer) {
  answer.clear();
  HttpExchange request;
  request.method = "POST";
  request.url = address;
  request.headers = {{"X-Signature", signature}};
  request.body = body;
  return httpExchange(request, answer, kMaxAnswerBytes);
}

ShareJob::ShareJob(const ShareEndpoint& endpoint, std::vector<uint8_t>&& archive, std::function<void()> wake)
    : state_(std::make_shared<State>()) {
  state_->address = endpoint.address;
  // No lock is needed, as no thread has been started when this runs. Here wake is called before
  // the constructor returns, so it must not count on the owner having stored the job yet.
  const auto finishNow = [&](int code) {
    state_->code = code;
    state_->done = true;
    if (wake) wake();
  };
  if (endpoint.address.empty()) {
    finishNow(7);
    return;
  }
  // A size past what the signing takes is too large before it is signed.
  if (!endpoint.key.empty() && archive.size() > 0xffffffffu) {
    // The signing takes an unsigned length, in which 0x100000000 bytes would become 0.
    finishNow(2);
    return;
  }
  char signature[65];
  const int signedCode = klu_share_sign(archive.empty() ? nullptr : archive.data(), unsigned(archive.size()),
                                        endpoint.key.empty() ? nullptr : endpoint.key.data(),
                                        unsigned(endpoint.key.size()), signature);
  if (signedCode != 0) {
    finishNow(signedCode);
    return;
  }
  // The thread captures its own copies and a share of the state, never the job itself, which may
  // be gone before the answer comes.
  std::thread([state = state_, address = endpoint.address, body = std::move(archive), sig = std::string(signature),
               wake = std::move(wake)] {
    std::vector<uint8_t> answer;
    const int status = postShare(address, sig, body, answer);
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      state->status = status;
      state->answer = std::move(answer);
      state->done = true;
    }
    // The lock is released first, so wake may lead straight to finished or take without waiting on
    // this thread.
    if (wake) wake();
  }).detach();
}

bool ShareJob::finished() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->done;
}

ShareOutcome ShareJob::take() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  ShareOutcome outcome;
  // An early failure keeps status 0, and there is no answer to read.
  if (state_->code != 0) {
    outcome.code = state_->code;
    return outcome;
  }
  char link[kLinkBuffer];
  outcome.status = state_->status;
  // The stored answer is only read, not used up, so take can be called again with the same result.
  // The link is set for code 0 alone.
  outcome.code = klu_share_read_answer(state_->address.c_str(), state_->status,
                                       reinterpret_cast<const char*>(state_->answer.data()),
                                       int(state_->answer.size()), link, sizeof link);
  if (outcome.code == 0) outcome.link = link;
  return outcome;
}

}  // namespace klshell
