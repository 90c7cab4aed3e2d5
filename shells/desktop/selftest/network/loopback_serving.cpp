/*
 * Opens a listening socket on a loopback port the system picks, and runs a single-threaded accept
 * loop that answers one connection at a time.
 */
#include "shells/desktop/selftest/network/loopback_serving.h"

#include <cstdint>

#include "shells/platform/services/tcp_loopback.h"

namespace klshell {

bool listenOnLoopback(int* socket, int* port) {
  int error = 0;
  const int fd = tcpSocket(&error);
  if (fd < 0) return false;
  uint16_t bound = 0;
  if (!tcpBindLoopback(fd, 0, &bound, &error)) {
    tcpClose(fd);
    return false;
  }
  *socket = fd;
  *port = bound;
  return true;
}

void serveConnections(int listenSocket, const std::atomic<bool>& stopping, const std::function<void(int)>& answer) {
  while (!stopping) {
    // A timeout and an error both go round again, which is where the stopping flag is read.
    if (tcpWaitReadable(listenSocket, 50) <= 0) continue;
    uint32_t peer = 0;
    bool ipv4 = false;
    const int socket = tcpAccept(listenSocket, &peer, &ipv4);
    if (socket < 0) continue;
    answer(socket);
    tcpShutdown(socket, true);
    tcpClose(socket);
  }
}

}  // namespace klshell
