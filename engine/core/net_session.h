// The script network session of a run, held by the Engine. It reaches the
// transport through the current engine's platform; inbound messages wait in
// a queue that the transport may fill from another thread.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

constexpr uint8_t kNetIdle = 0;
constexpr uint8_t kNetConnecting = 1;
constexpr uint8_t kNetConnected = 2;
constexpr uint8_t kNetHosting = 3;

struct NetSession {
  uint8_t state = kNetIdle;
  std::mutex lock;  // guards `inbound`
  std::deque<std::vector<uint8_t>> inbound;

  // When not idle: tells the transport, goes idle and drops what waits.
  void disconnect();
  // The same for a hosting session.
  void stopHosting();
};
