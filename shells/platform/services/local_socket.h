// Local channels between the user's own processes: Unix-domain sockets in a
// folder only the user can enter, a lock file that picks the primary, and
// one request a connection (a four-byte mark, a length, the text) answered
// with a number. Requests from another user's process are never read, and a
// request longer than the channel's bound is refused before it is read.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace klshell {

// $XDG_RUNTIME_DIR/kelto when that folder is the user's own and closed to
// others, else /tmp/kelto-<uid>; made 0700. Empty when the folder exists but
// belongs to someone else or is open to others (it is then never used).
std::string channelFolder();
// Makes XDG_RUNTIME_DIR name a folder of the user's own, closed to others, for
// the libraries beneath the window (sound, input methods, the session bus):
// when it is unset or names no such folder it becomes /tmp/kelto-<uid>, made
// 0700. False when no such folder can be had (XDG_RUNTIME_DIR is then left alone).
bool ensureRuntimeFolder();

// An exclusive lock on a file, held until release or the process ends.
class FileLock {
 public:
  ~FileLock() { release(); }
  // False when another process holds the lock (or the file cannot be made).
  bool tryLock(const std::string& path);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

struct ChannelRequest {
  uint8_t kind;
  std::string text;
};

class ChannelServer {
 public:
  using Handler = std::function<int64_t(const ChannelRequest& request)>;

  ~ChannelServer() { close(); }
  // Binds the socket at `path` (a stale socket there is replaced) and starts
  // taking requests whose mark starts with the three bytes of `mark` and whose
  // text is at most maxBytes. `wake` is called from the channel's thread when
  // a request waits for `serve`.
  bool listen(const std::string& path, const char mark[3], uint32_t maxBytes, std::function<void()> wake);
  // On the window thread: answers the waiting requests.
  void serve(const Handler& handler);
  void close();
  const std::string& path() const { return path_; }

 private:
  void run();
  void answerConnection(int fd);

  std::string path_;
  char mark_[3] = {};
  uint32_t maxBytes_ = 0;
  std::function<void()> wake_;
  int listenFd_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable answered_;
  struct Waiting {
    ChannelRequest request;
    int64_t reply = 0;
    bool done = false;
  };
  std::deque<Waiting*> waiting_;
  std::atomic<bool> stopping_{false};
};

// Reads a request's eight-byte head (three bytes of mark, the kind, the
// text's length in little-endian order); false when the mark is another or
// the length passes maxBytes, so that the text is never read.
bool readChannelHead(const uint8_t head[8], const char mark[3], uint32_t maxBytes, uint8_t* kind, uint32_t* length);

// Sends one request and waits up to timeoutMs for the reply. False when the
// socket cannot be reached, belongs to another user, or gives no reply in
// time, and when the socket is this process's own. `peerPid` receives the answering process's id.
bool sendChannelRequest(const std::string& path, const char mark[3], uint8_t kind, const std::string& text,
                        int timeoutMs, int64_t* reply, int* peerPid = nullptr);
// The process's own id.
int processId();

}  // namespace klshell
