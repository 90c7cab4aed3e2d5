// The account's shell side: it configures the core's account client for this
// device, keeps the signed-in session sealed for this user beside the
// preferences (account.dat) and the record of what this device published as
// a plain file, carries the client's requests over HTTPS one at a time on a
// worker thread, hands each answer back, and saves an account data export
// where the person picks. Tokens never reach a log or the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace klshell {

// The address of the account service (the maker's API host), unless a setting names another.
std::string accountApiBase();
// "linux/<version> (<build>)", the client header's value.
std::string accountClientValue();
// How this device is named to the service and in its device list.
inline constexpr const char* kAccountDeviceName = "Linux PC";
inline constexpr const char* kAccountPlatform = "linux";
inline constexpr const char* kAccountSessionFile = "account.dat";
inline constexpr const char* kPublishedRecordFile = "kelto.published.json";

struct AccountRequest {
  int id = 0;
  std::string method, url, saveName;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<uint8_t> body;
};

// Sends the request over the platform's HTTP; the status, 0 when no usable answer came.
int sendAccountRequest(const AccountRequest& request, std::vector<uint8_t>& answer);

class AccountShell {
 public:
  struct Hooks {
    // Called on the request's worker thread once its answer is stored.
    std::function<void()> wake;
    // Where a downloaded answer goes (its suggested name in); false cancels.
    std::function<bool(const std::string& suggestedName, std::string* path)> saveAs;
    // Sends a request in place of sendAccountRequest.
    std::function<int(const AccountRequest& request, std::vector<uint8_t>& answer)> send;
  };

  // Files go into `folder` (none at all when it is empty).
  AccountShell(const std::string& folder, Hooks hooks);
  ~AccountShell();
  AccountShell(const AccountShell&) = delete;
  AccountShell& operator=(const AccountShell&) = delete;

  // Configures the client and loads what was kept.
  void start(const std::string& apiBase, const std::string& language);
  void setLanguage(const std::string& language);
  // Carries answers and requests and writes what changed; true when the
  // account or the published record changed since the last call.
  bool poll(double now);
  bool busy() const { return exchange_ != nullptr; }
  int savedFiles() const { return savedFiles_; }

  // The kept session read back for this user: empty when missing or damaged.
  std::string readSession() const;
  // Seals and keeps the text; an empty text deletes the file.
  bool writeSession(const std::string& text) const;
  const std::string& sessionPath() const { return sessionPath_; }

 private:
  struct Exchange;
  void send(AccountRequest request);

  std::string folder_, sessionPath_, recordPath_;
  Hooks hooks_;
  std::shared_ptr<Exchange> exchange_;
  int sessionGeneration_ = 0, shareGeneration_ = 0;
  int accountRevision_ = 0, shareRevision_ = 0;
  int savedFiles_ = 0;
};

}  // namespace klshell
