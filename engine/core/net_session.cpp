// Closing the network session through the current engine's transport.
#include "engine/core/net_session.h"

#include "engine/core/engine.h"

namespace {

void close(NetSession& session, void (EnginePlatform::*tell)()) {
  if (Engine* engine = currentEngine(); engine && engine->platform) (engine->platform->*tell)();
  session.state = kNetIdle;
  std::lock_guard<std::mutex> guard(session.lock);
  session.inbound.clear();
}

}  // namespace

void NetSession::disconnect() {
  if (state != kNetIdle) close(*this, &EnginePlatform::netDisconnect);
}

void NetSession::stopHosting() {
  if (state == kNetHosting) close(*this, &EnginePlatform::netStopHosting);
}
