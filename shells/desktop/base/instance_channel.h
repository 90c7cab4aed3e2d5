// The single-instance channel: a second start with a project path asks the
// running instances whether one shows that project, else asks one to open
// it; only when none answers does it open its own window. Every interactive
// main window listens; the first to start is the primary and is asked first.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shells/platform/services/local_socket.h"

namespace klshell {

// The request kinds and the replies that accept them.
inline constexpr uint8_t kInstanceIsOpenHere = 1;
inline constexpr uint8_t kInstanceOpenHere = 2;
// Longer texts are refused before they are read.
inline constexpr uint32_t kInstanceMaxBytes = 65536;

class InstanceChannel {
 public:
  struct Handler {
    std::function<bool(const std::string& path)> isOpenHere;  // kind 1
    std::function<bool(const std::string& path)> openHere;    // kind 2
  };

  ~InstanceChannel() { close(); }
  // Starts listening under the name in the user's channel folder; `wake` is
  // called from another thread when a request waits for `serve`.
  bool listen(const std::string& name, const Handler& handler, std::function<void()> wake);
  // On the window thread: answers waiting requests.
  void serve();
  void close();
  bool primary() const { return lock_.held(); }

 private:
  Handler handler_;
  FileLock lock_;
  ChannelServer server_;
};

// The reply a listening window gives one request.
int64_t answerInstanceRequest(const InstanceChannel::Handler& handler, const ChannelRequest& request);
// 0 nobody took it, 1 shown in a running instance, 2 opened by one.
int handOff(const std::string& name, const std::string& path, int timeoutMs);

}  // namespace klshell
