// TCP on the loopback interface only: a listening socket bound to 127.0.0.1,
// accepted and client sockets that child processes never inherit, waits in
// time slices, and sends that never raise SIGPIPE. Failures give -1 (or
// false) with the system's error code where the caller reports one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace klshell {

// A new IPv4 stream socket; -1 with `error` set when the system gives none.
int tcpSocket(int* error);
// Binds the socket to 127.0.0.1:port (0: a free port) and listens; the bound
// port in `bound`. False with `error` set.
bool tcpBindLoopback(int fd, uint16_t port, uint16_t* bound, int* error);
// The next connection, or -1. `peer` gets the peer's IPv4 address in host
// order and `ipv4` whether the peer spoke IPv4 at all.
int tcpAccept(int listenFd, uint32_t* peer, bool* ipv4);
// 1 when bytes (or the peer's end) can be read, 0 when the time ran out, -1 on error.
int tcpWaitReadable(int fd, int timeoutMs);
// Bytes received (0 when the peer ended, -1 on error).
long tcpReceive(int fd, void* buffer, size_t size);
// Bytes sent, -1 on error.
long tcpSend(int fd, const void* data, size_t size);
// Sends all bytes; false when a send fails.
bool tcpSendAll(int fd, const void* data, size_t size);
// Ends the sending direction, or both; a thread blocked on the socket wakes.
void tcpShutdown(int fd, bool both);
void tcpClose(int fd);
// A connection to 127.0.0.1:port made within timeoutMs, or -1.
int tcpConnectLoopback(uint16_t port, int timeoutMs);
// Connects from the loopback address `from` (host order, 127.x.y.z) instead; for tests.
int tcpConnectLoopbackFrom(uint32_t from, uint16_t port, int timeoutMs);

}  // namespace klshell
