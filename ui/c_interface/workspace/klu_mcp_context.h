// The record behind a KLUMcp: the server on the game's session, the last
// answer, the count of the server's changes and the shell's callbacks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/c_interface/workspace/klu_mcp.h"
#include "ui/mcp/mcp_server.h"

struct KLUMcp {
  std::unique_ptr<klu::mcp::Server> server;
  std::string answer;
  int32_t changeCount = 0;
  KLUMcpSave save = nullptr;
  KLUMcpRender render = nullptr;
  void* renderUser = nullptr;
  void* saveUser = nullptr;
};
