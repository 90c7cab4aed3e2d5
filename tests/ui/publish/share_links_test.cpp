// Share links: the upload's signature against RFC 4231's values, the
// service's answers read into codes and links, the link's form, the C
// entries' buffers and the messages a person reads.
#include "ui/publish/share_links.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/c_interface/account/klu_share.h"

namespace {

// Checks that the C++ signing function and its C entry agree on a digest, and that a service's
// answer becomes a result code plus either a link or an empty string. Several tests loop over a
// table of rows, and SCOPED_TRACE names the row that failed where the values alone would not.
// Output strings and buffers are often filled beforehand, so a call that leaves old content behind
// fails. The host name used in the messages outlives a call, so the last test resets it at both
// ends.
std::string bytes(size_t n, uint8_t value) { return std::string(n, char(value)); }

// Keys and messages are held as std::string and passed with their sizes, because the byte patterns
// are not text and the function must not look for a terminator.
TEST(ShareSignature, MatchesRfc4231) {
  struct Case {
    std::string key, message;
    const char* hex;
  };
  const Case cases[] = {
      {bytes(20, 0x0b), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {bytes(20, 0xaa), bytes(50, 0xdd), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      // A key longer than the block is hashed first.
      {bytes(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(klu::hmacSha256Hex(c.key.data(), c.key.size(), c.message.data(), c.message.size()), c.hex);
  }
}

// SHA-256 works on 64-byte blocks, so HMAC uses a 64-byte key as it is and hashes a 65-byte key
// first. The two keys differ by one byte and catch an off-by-one in that choice.
TEST(ShareSignature, KeysAtTheBlockSizeAndAnEmptyMessage) {
  // Values from python3's hmac module.
  const std::string key64 = bytes(64, 0x61), key65 = bytes(65, 0x61);
  EXPECT_EQ(klu::hmacSha256Hex(key64.data(), 64, "x", 1),
            "b65ca3a3235f948bc0e6bd747532c54a983b54ddad1a4d1bd8b958e065b1cab4");
  EXPECT_EQ(klu::hmacSha256Hex(key65.data(), 65, "x", 1),
            "5c8ad20f6d25c86ccfc9774f1c0ca49d3675f3a112d9905cce286e2636681b75");
  // A null message is allowed as long as its length is 0.
  EXPECT_EQ(klu::hmacSha256Hex("key", 3, nullptr, 0),
            "5d5d139563c95b5967b9bd9a8c9b233a9dedb45072794cd232dc1b74832607d0");
}

TEST(ShareSign, ChecksInOrder) {
  // 64 hex digits and the NUL fill the 65 bytes. The old text shows that a refused call empties
  // the buffer.
  char out[65] = "stale";
  const char key[] = "k";
  EXPECT_EQ(klu_share_sign("abc", 3, nullptr, 0, out), 7);
  EXPECT_EQ(out[0], '\0');
  // Without a key the result is 7 whatever the size.
  EXPECT_EQ(klu_share_sign(nullptr, klu::kShareMaxBytes + 1, key, 0, out), 7);
  // The data is null here too, yet the result is 2 and not 5: the size is checked before the
  // pointer.
  EXPECT_EQ(klu_share_sign(nullptr, klu::kShareMaxBytes + 1, key, 1, out), 2);
  EXPECT_EQ(klu_share_sign(nullptr, 5, key, 1, out), 5);
  // Null data of length 0 counts as an empty upload and is signed. The assertion stops the test on
  // failure, since the next line reads the digest.
  ASSERT_EQ(klu_share_sign(nullptr, 0, key, 1, out), 0);
  EXPECT_EQ(std::string(out), klu::hmacSha256Hex(key, 1, nullptr, 0));
  // Exactly the limit is signed (the value from python3's hmac module).
  const std::vector<uint8_t> big(klu::kShareMaxBytes, 7);
  ASSERT_EQ(klu_share_sign(big.data(), unsigned(big.size()), key, 1, out), 0);
  EXPECT_STREQ(out, "07a2e7a9ac7f52e1d9b97df0e9481504211a11f39b43f9367bc77db777e7c694");
}

// The status is judged before the body: a good key under 413, 500 or 302 still gives no link. With
// 200, the key must be a string of exactly 12 lowercase hex digits in an object with nothing after
// it. The last row's escape decodes to a NUL, so its key has 12 characters but the last is no hex
// digit.
TEST(ShareAnswer, StatusesAndBodies) {
  const char* endpoint = "https://play.kelto.app/share";
  struct Case {
    int status;
    const char* body;
    int code;
    const char* link;
  };
  const Case cases[] = {
      {0, nullptr, 1, ""},
      {-1, R"({"key":"0123456789ab"})", 1, ""},
      {200, R"({"key":"0123456789ab"})", 0, "https://play.kelto.app/0123456789ab/"},
      {201, R"({"url":"x","key":"a1b2c3d4e5f6"})", 0, "https://play.kelto.app/a1b2c3d4e5f6/"},
      {413, R"({"key":"0123456789ab"})", 2, ""},
      {400, "", 5, ""},
      {403, "no", 3, ""},
      {429, "", 4, ""},
      {500, R"({"key":"0123456789ab"})", 6, ""},
      {302, R"({"key":"0123456789ab"})", 6, ""},
      {200, "", 6, ""},
      {200, R"({"key":"0123456789a"})", 6, ""},
      {200, R"({"key":"0123456789abc"})", 6, ""},
      {200, R"({"key":"0123456789AB"})", 6, ""},
      {200, R"({"key":12})", 6, ""},
      {200, R"(["0123456789ab"])", 6, ""},
      {200, R"({"key":"0123456789ab"} trailing)", 6, ""},
      {200, "{\"key\":\"0123456789a\\u0000\"}", 6, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + (c.body ? c.body : "(null)"));
    // Rows that fail expect an empty link, so the old value must be cleared and not just left
    // alone.
    std::string link = "stale";
    const int length = c.body ? int(std::string(c.body).size()) : 0;
    EXPECT_EQ(share_read_answer(endpoint, c.status, c.body, length, &link), c.code);
    EXPECT_EQ(link, c.link);
  }
}

// The link is the endpoint with its final "/share" replaced by the key between slashes. An
// endpoint without an http or https scheme, or with another ending, gives an empty address, which
// the reader reports as 6 even for a good 200 answer.
TEST(ShareAnswer, TheEndpointDecidesTheLink) {
  struct Case {
    const char* endpoint;
    const char* link;
  };
  const Case cases[] = {
      {"http://127.0.0.1:9/share", "http://127.0.0.1:9/0123456789ab/"},
      {"https://h/share", "https://h/0123456789ab/"},
      {"https://h/upload", ""},
      {"ftp://h/share", ""},
      {"/share", ""},
      {"https://h/share/", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endpoint);
    EXPECT_EQ(share_link_address(c.endpoint, "0123456789ab"), c.link);
    std::string link;
    const char body[] = R"({"key":"0123456789ab"})";
    EXPECT_EQ(share_read_answer(c.endpoint, 200, body, int(sizeof body - 1), &link), *c.link ? 0 : 6);
    EXPECT_EQ(link, c.link);
  }
  EXPECT_EQ(share_link_address(nullptr, "0123456789ab"), "");
  EXPECT_EQ(share_link_address("https://h/share", nullptr), "");
}

TEST(ShareAnswer, TheCallersBufferMustHoldTheLink) {
  // The link would take 8 + 560 + 14 = 582 characters, more than the 512-byte buffer holds. It
  // must be refused whole, not cut short.
  const std::string endpoint = "https://" + std::string(560, 'h') + "/share";
  const char body[] = R"({"key":"0123456789ab"})";
  char out[512];
  std::memset(out, 'x', sizeof out);
  EXPECT_EQ(klu_share_read_answer(endpoint.c_str(), 200, body, int(sizeof body - 1), out, sizeof out), 6);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(klu_share_read_answer("https://h/share", 200, body, int(sizeof body - 1), out, sizeof out), 0);
  EXPECT_STREQ(out, "https://h/0123456789ab/");
  // Exactly fitting, NUL included.
  char tight[24];
  // The link has 23 characters: 8 for the scheme, 1 for the host and 14 for the key with its
  // slashes. With the NUL that makes 24.
  EXPECT_EQ(klu_share_read_answer("https://h/share", 200, body, int(sizeof body - 1), tight, 24), 0);
  EXPECT_STREQ(tight, "https://h/0123456789ab/");
  // One byte less fails, and the link left by the previous call must be gone.
  EXPECT_EQ(klu_share_read_answer("https://h/share", 200, body, int(sizeof body - 1), tight, 23), 6);
  EXPECT_STREQ(tight, "");
  EXPECT_EQ(klu_share_read_answer("https://h/share", 0, nullptr, 0, out, sizeof out), 1);
  EXPECT_STREQ(out, "");
}

TEST(ShareMessages, EachCodeItsSentence) {
  share_set_host_name(nullptr);
  struct Case {
    int code, status;
    const char* text;
  };
  // The status appears only in the general sentence, which also serves a code the table doesn't
  // know, such as 42.
  const Case cases[] = {
      {0, 0, ""},
      {1, 0, "Kelto couldn't reach play.kelto.app. Check your connection, then try again."},
      {2, 413, "This game is too large to share: 20 MB at most. Smaller or fewer assets bring it under."},
      {3, 403, "play.kelto.app didn't accept this copy of Kelto. Update Kelto, then try again."},
      {4, 429, "Too many shares in a minute. Wait a moment, then try again."},
      {5, 400, "play.kelto.app couldn't read this game. Try sharing it again."},
      {6, 500, "play.kelto.app answered with an error (500). Try again later."},
      {42, 302, "play.kelto.app answered with an error (302). Try again later."},
      {7, 0, "Vuzodud Adire isn't available in this build of Kelto."},
  };
  for (const Case& c : cases) EXPECT_STREQ(klu_share_error_text(c.code, c.status), c.text);
  klu_share_set_host_name("127.0.0.1");
  EXPECT_STREQ(klu_share_error_text(1, 0),
               "Kelto couldn't reach 127.0.0.1. Check your connection, then try again.");
  // Null brings the default host back, so later tests don't see 127.0.0.1.
  klu_share_set_host_name(nullptr);
  EXPECT_STREQ(share_host_name(), "play.kelto.app");
}

}  // namespace
