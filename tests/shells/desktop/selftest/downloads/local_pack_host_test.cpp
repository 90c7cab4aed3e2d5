// The local pack host on 127.0.0.1 asked with raw requests, and the catalogue
// fixture it serves, as the pack downloads will read them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shells/desktop/selftest/downloads/local_pack_host.h"
#include "shells/platform/crypto/digest_sodium.h"
#include "shells/platform/services/tcp_loopback.h"
#include "ui/c_interface/game/klu_packs.h"

namespace klshell {
namespace {

// Returns the raw answer, head and body together, or "no connection" so that a failed connect
// cannot pass for an empty answer.
std::string ask(uint32_t port, const std::string& request) {
  const int fd = tcpConnectLoopback(uint16_t(port), 2000);
  if (fd < 0) return "no connection";
  tcpSendAll(fd, request.data(), request.size());
  // Done sending: a request cut short is answered from what arrived.
  tcpShutdown(fd, false);
  std::string answer;
  char buffer[4096];
  // Reads until the host closes the connection, an error occurs or 5 seconds pass in silence. One
  // read may hold only part of an answer, so the pieces are joined.
  while (tcpWaitReadable(fd, 5000) == 1) {
    const long n = tcpReceive(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    answer.append(buffer, size_t(n));
  }
  tcpClose(fd);
  return answer;
}

const char kNotFound[] = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";

TEST(LocalPackHost, AnswersServedPathsWholeAndEverythingElseNotFound) {
  LocalPackServer host;
  ASSERT_TRUE(host.start());
  std::vector<uint8_t> big(200000);
  // Steps through all 256 byte values, zero included, before repeating: byte 37 is 259 - 256 = 3.
  // Text handling that stops at a zero would cut the body short.
  for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
  host.serve("/big.keltopack", big);
  host.serve("/Packs.json", std::string("{}"));
  EXPECT_EQ(ask(host.port(), "GET /Packs.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"),
            "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\n{}");
  const std::string answer = ask(host.port(), "GET /big.keltopack HTTP/1.1\r\n\r\n");
  const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: 200000\r\n\r\n";
  ASSERT_EQ(answer.size(), head.size() + big.size());
  EXPECT_EQ(answer.substr(head.size()), std::string(big.begin(), big.end()));
  // Paths match whole, query included, and only GET is answered; a request that ends early gets
  // the same 404.
  struct Case {
    const char* request;
  } cases[] = {{"GET /missing.json HTTP/1.1\r\n\r\n"}, {"HEAD /Packs.json HTTP/1.1\r\n\r\n"},
               {"GET /Packs.json?x=1 HTTP/1.1\r\n\r\n"}, {"GE"}};
  for (const Case& c : cases) EXPECT_EQ(ask(host.port(), c.request), kNotFound) << c.request;
  host.remove("/Packs.json");
  EXPECT_EQ(ask(host.port(), "GET /Packs.json HTTP/1.1\r\n\r\n"), kNotFound);
}

TEST(LocalPackHost, StoppedItRefusesConnections) {
  uint32_t port = 0;
  {
    LocalPackServer host;
    ASSERT_TRUE(host.start());
    // Kept because the host is gone once the block ends, and its destructor must have stopped the
    // listening.
    port = host.port();
  }
  EXPECT_EQ(tcpConnectLoopback(uint16_t(port), 500), -1);
}

TEST(CatalogueFixture, FillsPortSizesDigestsAndPathAsGiven) {
  const std::vector<uint8_t> manifest = {'a', 'b', 'c'}, archive = {1, 2, 3, 4, 5};
  // The archive digest is passed through unchecked, hence the plain word, while the manifest
  // digest is computed: the expected value is the well-known SHA-256 of "abc". The sizes 5 and 3
  // come from the two vectors.
  const std::string text = writeCatalogueFixture(archive, manifest, 8080, "sp/x.keltopack", "DIGEST");
  EXPECT_EQ(text,
            "{\"version\":1,\"base\":\"http://127.0.0.1:8080/\",\"packs\":[{\"id\":\"sample_pack\",\"title\":"
            "\"Sample Pack\",\"version\":\"1.0\",\"bundled\":false,\"size\":5,\"sha256\":\"DIGEST\",\"manifestSize\":3,"
            "\"manifestSha256\":\"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\",\"path\":"
            "\"sp/x.keltopack\",\"manifest\":\"sp/1.0/sample_pack.json\"}]}");
}

TEST(CatalogueFixture, TheRegistryTakesItAndListsThePack) {
  const std::vector<uint8_t> manifest = {'{', '}'}, archive = {1, 2, 3};
  // Here the digest is the archive's real one, so that the registry is given a well-formed entry.
  const std::string text = writeCatalogueFixture(archive, manifest, 8080, "sp/a.keltopack", sha256Hex(archive));
  klu_packs_clear();
  EXPECT_EQ(klu_packs_apply_catalogue(text.data(), int(text.size())), 1);
  // Listed but not on the device, since applying a catalogue downloads nothing.
  EXPECT_EQ(klu_packs_state("sample_pack"), 2);
  // The registry is shared by the whole process, so the sample pack must not stay for later tests.
  klu_packs_clear();
}

}  // namespace
}  // namespace klshell
