// The MCP peers of tests/mcp (the TypeScript SDK's client and the MCP
// conformance suite) under Node. tools/test installs them and sets
// KELTO_TESTS_NEED_PEERS, so there a missing peer fails the test; a build by
// hand without them skips it and says so.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace klshell::test {

// tests/mcp, where the peers' scripts and node_modules are.
std::string mcpPeersFolder();
// Node's program, or empty.
std::string nodeProgram();
// What is missing of Node and the peers (the conformance suite too when asked); empty when nothing is.
std::string missingMcpPeers(bool conformanceToo);
// Whether this run must have the peers (tools/test's KELTO_TESTS_NEED_PEERS).
bool mcpPeersRequired();

}  // namespace klshell::test

// In a test or its SetUp: fails when the peers are missing under tools/test, else skips.
#define KELTO_NEED_MCP_PEERS(conformanceToo)                                                          \
  do {                                                                                                \
    const std::string kelto_missing_peers = ::klshell::test::missingMcpPeers(conformanceToo);         \
    if (!kelto_missing_peers.empty()) {                                                               \
      if (::klshell::test::mcpPeersRequired()) FAIL() << kelto_missing_peers << " (tools/test needs them)"; \
      GTEST_SKIP() << kelto_missing_peers << " (a build by hand: tools/install-deps installs them)";   \
    }                                                                                                 \
  } while (0)
