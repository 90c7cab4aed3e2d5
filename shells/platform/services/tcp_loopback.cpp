/*
 * Wraps IPv4 stream sockets for servers and clients on the loopback interface. A server makes a
 * socket, binds it, which also starts listening, and then accepts; a client gets a connected
 * descriptor in one call. Both then use the same wait, receive and send calls, which retry when a
 * signal interrupts them. Descriptors are plain ints owned by the caller, who ends them with
 * tcpClose.
 */
#include "shells/platform/services/tcp_loopback.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace klshell {
namespace {

sockaddr_in loopbackAddress(uint32_t address, uint16_t port) {
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(address);
  return a;
}

// Answers are small and sent whole: waiting for more bytes to fill a segment
// would only add a round trip's delay.
void sendAtOnce(int fd) {
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

}  // namespace

int tcpSocket(int* error) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 && error != nullptr) *error = errno;
  return fd;
}

bool tcpBindLoopback(int fd, uint16_t port, uint16_t* bound, int* error) {
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a = loopbackAddress(INADDR_LOOPBACK, port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    if (error != nullptr) *error = errno;
    return false;
  }
  // Asking the socket for its address yields the real port when the caller passed 0 and the system
  // chose one.
  socklen_t size = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
    if (error != nullptr) *error = errno;
    return false;
  }
  *bound = ntohs(a.sin_port);
  return true;
}

int tcpAccept(int listenFd, uint32_t* peer, bool* ipv4) {
  sockaddr_storage from;
  socklen_t size = sizeof from;
  int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&from), &size, SOCK_CLOEXEC);
  if (fd < 0) return -1;
  *ipv4 = from.ss_family == AF_INET;
  *peer = *ipv4 ? ntohl(reinterpret_cast<sockaddr_in*>(&from)->sin_addr.s_addr) : 0;
  sendAtOnce(fd);
  return fd;
}

int tcpWaitReadable(int fd, int timeoutMs) {
  for (;;) {
    pollfd f{fd, POLLIN, 0};
    int ready = ::poll(&f, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    // 1 means that receiving will not block, which includes a closed or failed connection; 0 is a
    // time-out and -1 an error.
    return ready < 0 ? -1 : (ready == 0 ? 0 : 1);
  }
}

long tcpReceive(int fd, void* buffer, size_t size) {
  for (;;) {
    ssize_t n = ::recv(fd, buffer, size, 0);
    if (n < 0 && errno == EINTR) continue;
    // 0 means the peer has finished sending; -1 leaves the reason in errno.
    return long(n);
  }
}

long tcpSend(int fd, const void* data, size_t size) {
  for (;;) {
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    return long(n);
  }
}

bool tcpSendAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    long n = tcpSend(fd, p, size);
    // False may come after part of the data has gone out, so the same data cannot simply be sent
    // again on this connection.
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

void tcpShutdown(int fd, bool both) {
  // Closing only the sending half tells the peer that the data is complete while its answer can
  // still be read.
  if (fd >= 0) ::shutdown(fd, both ? SHUT_RDWR : SHUT_WR);
}

void tcpClose(int fd) {
  if (fd >= 0) ::close(fd);
}

int tcpConnectLoopbackFrom(uint32_t from, uint16_t port, int timeoutMs) {
  // Non-blocking at first, so that connect returns at once and poll can apply the time limit.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (from != INADDR_LOOPBACK) {
    // Port 0 lets the system pick the local port; only the source address is fixed.
    sockaddr_in local = loopbackAddress(from, 0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      ::close(fd);
      return -1;
    }
  }
  sockaddr_in a = loopbackAddress(INADDR_LOOPBACK, port);
  int result = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  if (result != 0 && errno == EINPROGRESS) {
    pollfd f{fd, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof error;
    // Becoming writable only says that the attempt has ended; SO_ERROR tells whether it succeeded.
    if (::poll(&f, 1, timeoutMs) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
      result = 0;
  }
  if (result != 0) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  sendAtOnce(fd);
  return fd;
}

int tcpConnectLoopback(uint16_t port, int timeoutMs) { return tcpConnectLoopbackFrom(INADDR_LOOPBACK, port, timeoutMs); }

}  // namespace klshell
