// The net module and the network session from scripts: the session's
// states and refusals, what reaches the transport, and the net globals.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/engine/core/test_platform.h"
#include "tests/engine/host/engine_host_expressions.h"

namespace kelto_script::testing {
namespace {

// The session behind the scripts, with a running engine whose platform
// records every transport call.
class HostNet : public HostExpressions {
 protected:
  // Declared before the engine, which keeps a pointer to it: members are destroyed in reverse
  // order, so the platform outlives the engine.
  TestPlatform platform;
  Engine engine{&platform};
  Engine* previous = nullptr;
  // The session is given no platform of its own; its transport calls reach this one through the
  // current engine, so that must be set before a script touches net.
  void SetUp() override { previous = setCurrentEngine(&engine); }
  void TearDown() override {
    // Has to come before the old engine is put back, so that closing a session left open still
    // goes to this test's platform.
    services.net.disconnect();
    setCurrentEngine(previous);
  }
};

TEST_F(HostNet, ConnectChoosesTheModeByTheAddressAndRefusesASecond) {
  struct Case {
    const char* address;
    uint8_t mode;
  };
  const Case cases[] = {{"ws://a", 0}, {"wss://b", 1}, {"steam://c", 3}, {"WSS://d", 2}, {"tcp://e", 2}, {"", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // Ends the previous case's session first and clears the record after it, so that a
    // "disconnect" from that case is not among the calls compared below.
    services.net.disconnect();
    platform.netCalls.clear();
    // A refused connect gives None like an accepted one; the script learns of the refusal from
    // net.error alone, and the first connection stays as it was.
    const std::vector<std::string> got = results(
        {"net.connect('" + std::string(c.address) + "')", "net.status", "net.mode", "net.error",
         "net.connect('ws://other')", "net.error", "net.host(5)", "net.status"});
    EXPECT_EQ(got, (std::vector<std::string>{"None", "'connecting'", std::to_string(c.mode), "None", "None",
                                             "'already connected or hosting'", "None", "'connecting'"}));
    EXPECT_EQ(services.net.address, c.address);
    EXPECT_EQ(platform.netCalls, (std::vector<std::string>{"connect " + std::string(c.address) + " " +
                                                           std::to_string(c.mode)}));
  }
}

TEST_F(HostNet, HostTakesItsKeywordsBeforeItsPositionsAndSendsOnlyWhenItMay) {
  // The port keyword wins over the first position, so 7000 is used and not 8000. A send without a
  // peer goes to peer 0, and 5, which is neither text nor bytes, is sent as an empty message.
  const std::vector<std::string> got = results({
      "net.host(8000, port=7000, mode=3)",
      "net.status",
      "net.mode",
      "net.send(struct.pack('5s', 'hello'), 4)",
      "net.send('text', peer=9)",
      "net.send(5)",
      "net.send(struct.pack(''), 1)",
      "net.broadcast(struct.pack('3s', 'all'))",
      "net.stop()",
      "net.status",
      "net.host()",
      "net.disconnect()",
      "net.status",
      "net.latency",
      "(net.WS, net.WSS, net.SOCKET, net.STEAM)",
  });
  EXPECT_EQ(got, (std::vector<std::string>{"None", "'hosting'", "3", "None", "None", "None", "None", "None", "None",
                                           "'disconnected'", "None", "None", "'disconnected'", "0",
                                           "(0, 1, 2, 3)"}));
  // stop ends the first hosting as "stop hosting", while disconnect ends the second as
  // "disconnect"; both leave the status 'disconnected'.
  EXPECT_EQ(platform.netCalls,
            (std::vector<std::string>{"host 7000 3", "send hello to 4", "send text to 9", "send  to 0",
                                      "send  to 1", "broadcast all", "stop hosting", "host 0 0", "disconnect"}));
}

TEST_F(HostNet, NothingIsSentWhileConnectingAndNoBroadcastWhileConnected) {
  load("def go():\n    net.connect('ws://x')\n    net.send('a')\n    net.broadcast('b')\n"
       "def more():\n    net.send('c', 2)\n    net.broadcast('d')\n    net.stop()\n");
  ASSERT_TRUE(call("go").ok());
  // The test platform only records calls, so nothing would ever complete the connection; the state
  // is set by hand.
  services.net.state = kNetConnected;  // the transport's move
  ASSERT_TRUE(call("more").ok());
  EXPECT_EQ(services.net.state, kNetConnected);
  // Of the six calls two get through: the messages 'a' and 'b' are dropped while connecting, and
  // once connected the broadcast and the stop do nothing.
  EXPECT_EQ(platform.netCalls, (std::vector<std::string>{"connect ws://x 0", "send c to 2"}));
}

TEST_F(HostNet, RecvGivesPairsWhileHostingAndBytesWhileConnected) {
  load("def recv():\n    return net.recv()\n"
       "def host():\n    net.host(1)\n"
       "def lists():\n    return (net.peers, net.joined, net.joined, net.left, net.left)\n");
  EXPECT_EQ(vm->value_repr(value_of("recv")), "()");
  ASSERT_TRUE(call("host").ok());
  {
    // Held only for this block, so the lock is free again before the script calls below use the
    // session on the same thread.
    std::lock_guard<std::mutex> guard(services.net.lock);
    services.net.inbox.push_back({3, {'h', 'i'}});
    services.net.inbox.push_back({5, {}});
    services.net.peerIds = {3, 5};
    services.net.joined = {5};
    services.net.left = {7, 8};
  }
  // While hosting, each message comes with its sender's id, and an empty message still counts as
  // one. The read takes them all, so the next gives an empty tuple.
  EXPECT_EQ(vm->value_repr(value_of("recv")), "((3, b'hi'), (5, b''))");
  EXPECT_EQ(vm->value_repr(value_of("recv")), "()");
  // Reading joined or left empties it, as the second read of each shows; peers is a standing list
  // and stays.
  EXPECT_EQ(vm->value_repr(value_of("lists")), "((3, 5), (5,), (), (7, 8), ())");
  services.net.state = kNetConnected;
  services.net.inbox.push_back({1, {'x'}});
  EXPECT_EQ(vm->value_repr(value_of("recv")), "(b'x',)");
}

TEST(NetSession, DisconnectAndStopClearTheSession) {
  TestPlatform platform;
  Engine engine(&platform);
  Engine* previous = setCurrentEngine(&engine);
  NetSession session;
  session.host(1, 0);
  session.latency = 30;
  session.inbox.push_back({1, {1}});
  session.peerIds = {1};
  session.connect("ws://x");
  EXPECT_EQ(session.error, "already connected or hosting");
  session.disconnect();
  EXPECT_EQ(session.state, kNetIdle);
  // What the old session held must not leak into the next: messages, peers and latency all go with
  // the disconnect.
  EXPECT_TRUE(session.inbox.empty() && session.peerIds.empty());
  EXPECT_EQ(session.latency, 0);
  session.connect("ws://x");
  EXPECT_TRUE(session.error.empty());
  session.stop();  // connecting: stop does nothing
  EXPECT_EQ(session.state, kNetConnecting);
  EXPECT_TRUE(session.takeMessages().empty());
  session.disconnect();
  // Neither the refused connect nor the stop made while connecting reached the transport.
  EXPECT_EQ(platform.netCalls,
            (std::vector<std::string>{"host 1 0", "disconnect", "connect ws://x 0", "disconnect"}));
  // The engine lives on this function's stack, so the current engine must be put back before it
  // goes.
  setCurrentEngine(previous);
}

}  // namespace
}  // namespace kelto_script::testing
