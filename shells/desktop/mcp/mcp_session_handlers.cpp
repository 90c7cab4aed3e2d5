// The handlers the live host gives each MCP session of its server: each
// runs its work as a job on the window thread. The session's live session
// is made at its first message and registered with the host.
#include <algorithm>

#include "shells/desktop/mcp/mcp_live_host.h"
#include "shells/desktop/mcp/mcp_live_session.h"

namespace klshell {
namespace {

struct SessionSlot {
  McpLiveSession* session = nullptr;
};

}  // namespace

std::shared_ptr<McpSessionHandlers> McpLiveHost::makeSessionHandlers() {
  auto slot = std::make_shared<SessionSlot>();
  auto handlers = std::make_shared<McpSessionHandlers>();
  McpLiveHost* host = this;
  handlers->handle = [host, slot](const std::string& message) {
    return host->runOnWindowThread([host, slot, message] {
      if (slot->session == nullptr) {
        host->sessions().push_back(std::make_unique<McpLiveSession>(host));
        slot->session = host->sessions().back().get();
      }
      std::string answer = slot->session->handle(message);
      host->updateConnectedStatus();
      return answer;
    });
  };
  handlers->close = [host, slot] {
    host->runOnWindowThread([host, slot] {
      if (slot->session == nullptr) return std::string();
      auto& list = host->sessions();
      list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == slot->session; }),
                 list.end());
      slot->session = nullptr;
      host->updateConnectedStatus();
      return std::string();
    });
  };
  return handlers;
}

}  // namespace klshell
