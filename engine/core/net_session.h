// The script network session of a run, held by the Engine: its state, the
// peers and the messages that arrived. Every action goes to the current
// engine's platform, the transport, which fills the inbox and peer lists
// from its own threads under the session's mutex.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

constexpr uint8_t kNetIdle = 0;
constexpr uint8_t kNetConnecting = 1;
constexpr uint8_t kNetConnected = 2;
constexpr uint8_t kNetHosting = 3;

struct NetMessage {
  int32_t peer = 0;  // the sender
  std::vector<uint8_t> bytes;
};

struct NetSession {
  // Atomic because the transport moves it from connecting to connected on
  // its own thread while scripts read it.
  std::atomic<uint8_t> state{kNetIdle};
  uint8_t mode = 0;   // transport kind: 0 WebSocket, 1 secure WebSocket, 2 socket, 3 Steam
  std::string error;  // the last refusal; empty after a successful connect or host
  std::string address;
  // Guarded by `lock`: filled by the transport.
  int32_t latency = 0;
  std::vector<int32_t> peerIds;
  std::vector<int32_t> joined;
  std::vector<int32_t> left;
  std::vector<NetMessage> inbox;
  std::mutex lock;

  // The mode comes from the address's scheme: "ws://", "wss://", "steam://",
  // anything else a raw socket.
  void connect(const std::string& to);
  void host(int32_t port, int32_t hostMode);
  // Sent only while connected or hosting.
  void send(const uint8_t* data, size_t length, int32_t peer);
  // Sent only while hosting.
  void broadcast(const uint8_t* data, size_t length);
  std::vector<NetMessage> takeMessages();
  std::vector<int32_t> peers();
  std::vector<int32_t> takeJoined();
  std::vector<int32_t> takeLeft();
  // When not idle: tells the transport, goes idle and drops what waits.
  void disconnect();
  // The same, for a hosting session only.
  void stop();
};

// The transport kind of an address.
uint8_t netModeOf(const std::string& address);
