/*
 * Carries one request and one 64-bit reply per connection over a Unix-domain stream socket. On the
 * serving side a thread accepts a connection, reads the request and queues a pointer to it, then
 * calls the wake callback and sleeps on a condition variable. Whoever runs serve takes requests
 * from that queue, stores each reply and signals back, with the queue and the done flags guarded
 * by one mutex. The sending side checks who listens before it writes anything. Folder helpers
 * return a path only once its owner and mode have been checked.
 */
#include "shells/platform/services/local_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace klshell {
namespace {

// How long the channel waits for the rest of a request once it connected,
// and for the window thread to answer it.
constexpr int kReadTimeoutMs = 2000;
constexpr int kAnswerTimeoutMs = 5000;

// The folder is the user's own, not a link, and closed to everyone else.
bool privateFolder(const std::string& path) {
  struct stat st;
  // lstat looks at the entry itself, so a symbolic link fails the S_ISDIR test even when it points
  // to a proper folder.
  if (::lstat(path.c_str(), &st) != 0) return false;
  // 077 picks out the group and other bits: 0700 leaves 0 and passes, 0750 leaves 050 and fails.
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::string makePrivateFolder(const std::string& path) {
  // A folder that already exists is no error here, but it may be someone else's, so privateFolder
  // decides about it below.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  return privateFolder(path) ? path : std::string();
}

bool fillAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // The path needs room for its closing zero: with Linux's 108-byte sun_path, 107 characters fit
  // and 108 are refused.
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Reads exactly `size` bytes before the deadline.
bool readFully(int fd, void* data, size_t size, int timeoutMs) {
  // One deadline covers the whole read, so a sender that trickles single bytes cannot stretch it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  auto* p = static_cast<uint8_t*>(data);
  while (size > 0) {
    int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                       .count());
    // This must return before poll, which takes a negative timeout as a wait without end.
    if (left <= 0) return false;
    pollfd f{fd, POLLIN, 0};
    int ready = ::poll(&f, 1, left);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    ssize_t n = ::recv(fd, p, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

bool sendFully(int fd, const void* data, size_t size) {
  auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    // With MSG_NOSIGNAL a peer that has closed gives an error here instead of a SIGPIPE, which by
    // default ends the process.
    ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

// Closing with bytes unread would cut the reply off, so the rest of a refused
// request is dropped, a piece at a time and for a second at most, until the
// sender has read the reply and closed.
void discardUntilClosed(int fd) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  char scratch[4096];
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd f{fd, POLLIN, 0};
    if (::poll(&f, 1, 100) <= 0) continue;
    ssize_t n = ::recv(fd, scratch, sizeof scratch, 0);
    if (n == 0 || (n < 0 && errno != EINTR)) return;
  }
}

void putUint(uint8_t* out, uint64_t value, int bytes) {
  // Lowest byte first: 0x0102 in four bytes becomes 02 01 00 00, which getUint reads back from the
  // top byte down.
  for (int i = 0; i < bytes; ++i) out[i] = uint8_t(value >> (8 * i));
}

uint64_t getUint(const uint8_t* in, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | in[i];
  return v;
}

bool peerIsUs(int fd, int* pid) {
  ucred cred{};
  socklen_t size = sizeof cred;
  // The kernel supplies these credentials, so they do not depend on anything the peer sends. The
  // pid is handed out even when the user turns out to be another.
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return false;
  if (pid) *pid = cred.pid;
  return cred.uid == ::getuid();
}

}  // namespace

bool readChannelHead(const uint8_t head[8], const char mark[3], uint32_t maxBytes, uint8_t* kind, uint32_t* length) {
  // With a wrong mark, kind and length stay unwritten; with a length over the bound both are
  // written, yet the result is false.
  if (std::memcmp(head, mark, 3) != 0) return false;
  *kind = head[3];
  *length = uint32_t(getUint(head + 4, 4));
  return *length <= maxBytes;
}

std::string channelFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/' && privateFolder(runtime)) {
    std::string folder = makePrivateFolder(std::string(runtime) + "/kelto");
    if (!folder.empty()) return folder;
  }
  return makePrivateFolder("/tmp/kelto-" + std::to_string(::getuid()));
}

bool ensureRuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/' && privateFolder(runtime)) return true;
  const std::string folder = makePrivateFolder("/tmp/kelto-" + std::to_string(::getuid()));
  // The 1 lets setenv replace a value that is set but unusable.
  return !folder.empty() && ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1) == 0;
}

bool FileLock::tryLock(const std::string& path) {
  // A lock already held is given up first, so after a failed try this object holds none.
  release();
  // A flock lasts as long as any copy of its open file, so O_CLOEXEC keeps a program started from
  // here from holding it on.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void FileLock::release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

bool ChannelServer::listen(const std::string& path, const char mark[3], uint32_t maxBytes,
                           std::function<void()> wake) {
  close();
  sockaddr_un address;
  if (!fillAddress(path, &address)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A socket left by a process that ended without closing it is taken over.
  ::unlink(path.c_str());
  // Bound under a name of its own and moved into place once it listens, so
  // that a client never finds the path refusing connections.
  const std::string staged = path + "." + std::to_string(processId());
  sockaddr_un stagedAddress;
  // The suffix can make the name too long: a path of 105 characters plus ".1234" is 110. The
  // socket is then bound at the final path directly.
  const bool stage = fillAddress(staged, &stagedAddress);
  const std::string& bound = stage ? staged : path;
  if (stage) ::unlink(staged.c_str());
  if (::bind(fd, reinterpret_cast<sockaddr*>(stage ? &stagedAddress : &address), sizeof address) != 0 ||
      ::listen(fd, 8) != 0 || ::chmod(bound.c_str(), 0600) != 0 ||
      (stage && ::rename(staged.c_str(), path.c_str()) != 0) || ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    ::close(fd);
    ::unlink(bound.c_str());
    return false;
  }
  // The thread reads these fields without the mutex, so they are all set before it starts.
  listenFd_ = fd;
  path_ = path;
  std::memcpy(mark_, mark, 3);
  maxBytes_ = maxBytes;
  wake_ = std::move(wake);
  stopping_ = false;
  thread_ = std::thread([this] { run(); });
  return true;
}

void ChannelServer::close() {
  // A server that is not listening has nothing to undo, which lets listen and the destructor call
  // this at any time.
  if (listenFd_ < 0) return;
  stopping_ = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Marking the queued requests done sends them off with reply 0; otherwise the join below could
    // wait out their five seconds.
    for (Waiting* w : waiting_) w->done = true;
    waiting_.clear();
  }
  answered_.notify_all();
  // run polls without a timeout, so setting stopping_ alone would not wake it; this byte does.
  char stop = 1;
  (void)!::write(stopPipe_[1], &stop, 1);
  // The thread still uses the descriptors, so they are closed only after it has ended.
  if (thread_.joinable()) thread_.join();
  ::close(listenFd_);
  ::close(stopPipe_[0]);
  ::close(stopPipe_[1]);
  listenFd_ = stopPipe_[0] = stopPipe_[1] = -1;
  ::unlink(path_.c_str());
  path_.clear();
}

void ChannelServer::run() {
  while (!stopping_) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    int ready = ::poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    // The stop pipe is looked at before accept, so a connection arriving together with the stop is
    // not taken.
    if (ready <= 0 || (fds[1].revents & POLLIN)) return;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Connections are answered one after another on this thread; later ones wait in the listen
    // backlog.
    answerConnection(fd);
    ::close(fd);
  }
}

void ChannelServer::answerConnection(int fd) {
  // Another user's process is never read from.
  if (!peerIsUs(fd, nullptr)) return;
  uint8_t header[8];
  int64_t reply = 0;
  if (!readFully(fd, header, sizeof header, kReadTimeoutMs)) return;
  uint8_t kind = 0;
  uint32_t length = 0;
  bool good = readChannelHead(header, mark_, maxBytes_, &kind, &length);
  if (good) {
    Waiting w;
    w.request.kind = kind;
    w.request.text.resize(length);
    if (length > 0 && !readFully(fd, w.request.text.data(), length, kReadTimeoutMs)) return;
    std::unique_lock<std::mutex> lock(mutex_);
    // The queue holds a pointer into this stack frame, so the entry must be out of it before the
    // function returns.
    waiting_.push_back(&w);
    lock.unlock();
    // Called without the mutex, because the callback may lead straight to serve, which locks it.
    if (wake_) wake_();
    lock.lock();
    // Testing w.done also catches a reply stored before the wait began, and ignores wake-ups meant
    // for nothing.
    bool done = answered_.wait_for(lock, std::chrono::milliseconds(kAnswerTimeoutMs), [&] { return w.done; });
    // A request still queued after the time-out is withdrawn, and its sender gets the initial
    // reply of 0.
    if (!done) {
      for (size_t i = 0; i < waiting_.size(); ++i) {
        if (waiting_[i] == &w) waiting_.erase(waiting_.begin() + ptrdiff_t(i));
      }
    }
    reply = w.reply;
  }
  // A refused request is answered 0 without its text being read.
  uint8_t answer[8];
  putUint(answer, uint64_t(reply), 8);
  sendFully(fd, answer, sizeof answer);
  if (!good) discardUntilClosed(fd);
}

void ChannelServer::serve(const Handler& handler) {
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (waiting_.empty()) return;
    Waiting* w = waiting_.front();
    waiting_.pop_front();
    ChannelRequest request = w->request;
    // The handler runs unlocked, so the channel's thread can queue or withdraw requests meanwhile.
    lock.unlock();
    int64_t reply = handler ? handler(request) : 0;
    lock.lock();
    w->reply = reply;
    w->done = true;
    answered_.notify_all();
  }
}

bool sendChannelRequest(const std::string& path, const char mark[3], uint8_t kind, const std::string& text,
                        int timeoutMs, int64_t* reply, int* peerPid) {
  sockaddr_un address;
  // The head has four bytes for the length, so a longer text could not be announced.
  if (!fillAddress(path, &address) || text.size() > 0xFFFFFFFFu) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  int pid = 0;
  // A request is never sent to another user's process, nor to this process itself.
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && peerIsUs(fd, &pid) &&
            pid != processId();
  // Set even on failure: 0 when no connection came about, otherwise the listener's id, this
  // process's own included.
  if (peerPid) *peerPid = pid;
  if (ok) {
    uint8_t header[8];
    std::memcpy(header, mark, 3);
    header[3] = kind;
    putUint(header + 4, text.size(), 4);
    ok = sendFully(fd, header, sizeof header) && sendFully(fd, text.data(), text.size());
  }
  uint8_t answer[8];
  ok = ok && readFully(fd, answer, sizeof answer, timeoutMs);
  ::close(fd);
  // On failure *reply keeps its old value. The cast restores the sign: -1 travels as eight bytes
  // of 0xFF.
  if (ok) *reply = int64_t(getUint(answer, 8));
  return ok;
}

int processId() { return int(::getpid()); }

}  // namespace klshell
