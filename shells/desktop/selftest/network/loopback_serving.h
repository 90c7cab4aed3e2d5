// What the self-tests' local servers on 127.0.0.1 share: a listener on a
// free port and the loop that takes one connection after another on the
// serving thread, hands each to the server's own answer, then ends it.
#pragma once

#include <atomic>
#include <functional>

namespace klshell {

// A listening socket on a free port of 127.0.0.1, and that port; false (nothing left open) when it can't be made.
bool listenOnLoopback(int* socket, int* port);
// Until `stopping` is set (seen within 50 ms): each connection is answered by `answer`, then shut down and closed.
void serveConnections(int listenSocket, const std::atomic<bool>& stopping, const std::function<void(int)>& answer);

}  // namespace klshell
