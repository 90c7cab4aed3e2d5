// The network session's state changes, each handed on to the current
// engine's transport.
#include "engine/core/net_session.h"

#include <utility>

#include "engine/core/engine.h"

namespace {

// The transport of the running engine, or null when none runs.
EnginePlatform* transport() {
  Engine* engine = currentEngine();
  return engine ? engine->platform : nullptr;
}

// Swapping under the mutex hands over the whole list and leaves an empty one behind, so each entry
// is taken once and the transport's threads wait only for the swap.
template <class T>
std::vector<T> takeUnder(std::mutex& lock, std::vector<T>& from) {
  std::lock_guard<std::mutex> guard(lock);
  std::vector<T> out;
  out.swap(from);
  return out;
}

// Takes the session's mutex itself, so a caller must not already hold it. The mode, address and
// last error stay as they were.
void clear(NetSession& session) {
  std::lock_guard<std::mutex> guard(session.lock);
  session.state = kNetIdle;
  session.inbox.clear();
  session.peerIds.clear();
  session.joined.clear();
  session.left.clear();
  session.latency = 0;
}

}  // namespace

uint8_t netModeOf(const std::string& address) {
  if (address.starts_with("ws://")) return kNetWebSocket;
  if (address.starts_with("wss://")) return kNetSecureWebSocket;
  if (address.starts_with("steam://")) return kNetSteam;
  return kNetSocket;
}

void NetSession::connect(const std::string& to) {
  if (state != kNetIdle) {
    error = "already connected or hosting";
    return;
  }
  mode = netModeOf(to);
  address = to;
  error.clear();
  // Set before the transport is called, so a connection completed at once on its thread is not
  // overwritten with connecting.
  state = kNetConnecting;
  if (EnginePlatform* platform = transport()) platform->netConnect(this, address, mode);
}

void NetSession::host(int32_t port, int32_t hostMode) {
  if (state != kNetIdle) {
    error = "already connected or hosting";
    return;
  }
  mode = static_cast<uint8_t>(hostMode);
  error.clear();
  state = kNetHosting;
  if (EnginePlatform* platform = transport()) platform->netHost(this, port, mode);
}

void NetSession::send(const uint8_t* data, size_t length, int32_t peer) {
  if (state != kNetConnected && state != kNetHosting) return;
  if (EnginePlatform* platform = transport()) platform->netSend(data, length, peer);
}

void NetSession::broadcast(const uint8_t* data, size_t length) {
  if (state != kNetHosting) return;
  if (EnginePlatform* platform = transport()) platform->netBroadcast(data, length);
}

std::vector<NetMessage> NetSession::takeMessages() { return takeUnder(lock, inbox); }

// Returns a copy and leaves the list in place, unlike the take methods, which empty theirs.
std::vector<int32_t> NetSession::peers() {
  std::lock_guard<std::mutex> guard(lock);
  return peerIds;
}

std::vector<int32_t> NetSession::takeJoined() { return takeUnder(lock, joined); }

std::vector<int32_t> NetSession::takeLeft() { return takeUnder(lock, left); }

void NetSession::disconnect() {
  if (state == kNetIdle) return;
  // Called without the mutex, which the transport's threads need to fill the lists. Clearing
  // afterwards also drops whatever arrived during the call.
  if (EnginePlatform* platform = transport()) platform->netDisconnect();
  clear(*this);
}

void NetSession::stop() {
  if (state != kNetHosting) return;
  if (EnginePlatform* platform = transport()) platform->netStopHosting();
  clear(*this);
}
