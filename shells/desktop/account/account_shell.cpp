/*
 * Carries the core's account requests over HTTP and keeps its session and published record on
 * disk. start() configures the core, hands it what was kept and notes the counters that poll()
 * later compares against. poll() delivers a finished answer, fetches the core's next request and
 * passes it to send(), which runs it on a detached worker thread and calls the wake hook when the
 * answer is stored. exchange_ holds the one request under way and is shared with the worker, its
 * mutex guarding the handover.
 */
#include "shells/desktop/account/account_shell.h"

#include <cstdio>
#include <mutex>
#include <thread>

#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/http_curl.h"
#include "shells/platform/crypto/secret_box_sodium.h"
#include "support/program_version.h"
#include "ui/account/account_surface.h"
#include "ui/account/account_text.h"
#include "ui/c_interface/account/klu_account.h"

namespace klshell {
namespace {

// Bound to the sealed session so that a secret sealed for another purpose never opens as one.
constexpr uint8_t kSessionPurpose[16] = {'K', 'e', 'l', 't', 'o', ' ', 'a', 'c', 'c', 'o', 'u', 'n', 't', ' ', 's', 1};
// An answer longer than this is no answer.
constexpr uint64_t kMaxAnswer = 64ull << 20;
// Bounds one poll() call: a transport that answers at once could otherwise keep the loop sending
// and delivering for as long as the core has requests.
constexpr int kPollRounds = 8;
// The account's files are the person's alone, as the key that seals the session is.
constexpr unsigned kAccountFileMode = 0600;

// clear() only sets the length to zero and leaves the characters in the buffer, so they are
// overwritten first.
void wipe(std::string& text) {
  if (!text.empty()) account_wipe(text.data(), unsigned(text.size()));
  text.clear();
}

}  // namespace

// The worker reads request without the lock, so poll() leaves it alone until it has seen done
// under the mutex; status and answer are written before done in the same locked block.
struct AccountShell::Exchange {
  std::mutex mutex;
  bool done = false;
  AccountRequest request;
  int status = 0;
  std::vector<uint8_t> answer;
};

std::string accountApiBase() { return kAccountDefaultApiBase; }

std::string accountClientValue() {
  char text[64];
  std::snprintf(text, sizeof text, "linux/%s (%d)", klu::kProgramVersion, int(klu::kProgramBuild));
  return text;
}

int sendAccountRequest(const AccountRequest& request, std::vector<uint8_t>& answer) {
  HttpExchange exchange{request.method.empty() ? "GET" : request.method, request.url, request.headers, request.body};
  return httpExchange(exchange, answer, kMaxAnswer);
}

AccountShell::AccountShell(const std::string& folder, Hooks hooks) : folder_(folder), hooks_(std::move(hooks)) {
  if (!folder_.empty()) {
    sessionPath_ = folder_ + "/" + kAccountSessionFile;
    recordPath_ = folder_ + "/" + kPublishedRecordFile;
  }
}

// The worker keeps its own reference to the exchange and is never waited for.
AccountShell::~AccountShell() = default;

void AccountShell::start(const std::string& apiBase, const std::string& language) {
  const std::string client = accountClientValue();
  klu_account_configure(apiBase.c_str(), kAccountDeviceName, kAccountPlatform, client.c_str());
  klu_account_set_language(language.c_str());
  std::string session = readSession();
  klu_account_restore_session(session.c_str());
  wipe(session);
  // The counters are noted after the restore, so that loading the kept session does not count as a
  // change and poll() does not write it straight back.
  sessionGeneration_ = klu_account_generation();
  accountRevision_ = klu_account_revision();
  std::vector<uint8_t> record;
  if (!recordPath_.empty() && readWholeFile(recordPath_, record) && !record.empty()) {
    const std::string text(record.begin(), record.end());
    klu_share_read_record(text.c_str());
  } else {
    klu_share_read_record("");
  }
  shareGeneration_ = klu_share_record_generation();
  shareRevision_ = klu_share_revision();
}

void AccountShell::setLanguage(const std::string& language) { klu_account_set_language(language.c_str()); }

void AccountShell::send(AccountRequest request) {
  auto exchange = std::make_shared<Exchange>();
  exchange->request = std::move(request);
  exchange_ = exchange;
  // The lambda copies the hooks and the shared pointer but not this, so the shell can be destroyed
  // while a request runs. What the hooks capture must stay valid until the worker has called them.
  std::thread([exchange, transport = hooks_.send, wake = hooks_.wake] {
    std::vector<uint8_t> answer;
    const int status = transport ? transport(exchange->request, answer) : sendAccountRequest(exchange->request, answer);
    {
      std::lock_guard<std::mutex> lock(exchange->mutex);
      exchange->status = status;
      exchange->answer = std::move(answer);
      exchange->done = true;
    }
    if (wake) wake();
  }).detach();
}

bool AccountShell::poll(double now) {
  for (int round = 0; round < kPollRounds; ++round) {
    if (exchange_) {
      {
        std::lock_guard<std::mutex> lock(exchange_->mutex);
        // Still under way: this leaves the loop but not the method, so a changed session or record
        // is still written below.
        if (!exchange_->done) break;
      }
      std::shared_ptr<Exchange> done = std::move(exchange_);
      exchange_.reset();
      const bool ok = done->status >= 200 && done->status <= 299;
      // Only a 2xx answer is saved: a 404 with a saveName asks for no path and writes no file, yet
      // the core still gets its status and body below.
      if (ok && !done->request.saveName.empty() && hooks_.saveAs) {
        std::string path;
        if (hooks_.saveAs(done->request.saveName, &path) && !path.empty() &&
            writeFileSafely(path, done->answer.data(), done->answer.size(), nullptr))
          ++savedFiles_;
      }
      klu_account_on_response(done->request.id, done->status, reinterpret_cast<const char*>(done->answer.data()),
                              int(done->answer.size()), now);
      // What was sent carried the session's secrets.
      if (!done->request.body.empty()) account_wipe(done->request.body.data(), unsigned(done->request.body.size()));
      for (auto& header : done->request.headers) wipe(header.second);
    }
    // next only points at the core's text, so everything is copied into request, which the worker
    // reads later on its own thread.
    KLUAccountRequest next;
    if (!klu_account_next_request(now, &next)) break;
    AccountRequest request;
    request.id = next.id;
    request.method = next.method && next.method[0] ? next.method : "GET";
    request.url = next.url ? next.url : "";
    request.saveName = next.tag ? next.tag : "";
    for (int i = 0; i < next.headerCount && i < 8; ++i)
      if (next.headers[i].name && next.headers[i].value)
        request.headers.emplace_back(next.headers[i].name, next.headers[i].value);
    if (next.body && next.bodyLength > 0) request.body.assign(next.body, next.body + next.bodyLength);
    send(std::move(request));
  }
  if (klu_account_generation() != sessionGeneration_) {
    sessionGeneration_ = klu_account_generation();
    writeSession(klu_account_session_text());
  }
  if (klu_share_record_generation() != shareGeneration_ && !recordPath_.empty()) {
    shareGeneration_ = klu_share_record_generation();
    const std::string text = klu_share_record_json();
    if (text.empty())
      removeFile(recordPath_);
    else
      writeFileSafely(recordPath_, text.data(), text.size(), nullptr, kAccountFileMode);
  }
  // Read after the answers were delivered, so a change that an answer causes is reported by this
  // same call.
  const bool moved = klu_account_revision() != accountRevision_ || klu_share_revision() != shareRevision_;
  accountRevision_ = klu_account_revision();
  shareRevision_ = klu_share_revision();
  return moved;
}

std::string AccountShell::readSession() const {
  std::vector<uint8_t> sealed;
  if (sessionPath_.empty() || !readWholeFile(sessionPath_, sealed) || sealed.empty()) return "";
  std::string text;
  if (!openSecret(folder_, sealed, kSessionPurpose, sizeof kSessionPurpose, text)) return "";
  return text;
}

bool AccountShell::writeSession(const std::string& text) const {
  if (sessionPath_.empty()) return false;
  // A file that was never there counts as deleted: the result is false only when it still exists
  // afterwards.
  if (text.empty()) return removeFile(sessionPath_) || !pathExists(sessionPath_);
  std::vector<uint8_t> sealed;
  if (!ensureFolder(folder_) || !sealSecret(folder_, text, kSessionPurpose, sizeof kSessionPurpose, sealed))
    return false;
  return writeFileSafely(sessionPath_, sealed.data(), sealed.size(), nullptr, kAccountFileMode);
}

}  // namespace klshell
