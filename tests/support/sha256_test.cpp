/*
 * Tests the SHA-256 code against published digests, against the sha256sum program and against
 * itself. The one-call form gives the reference text, and the stepwise form, which is init, any
 * number of updates and then final, must agree however the input is split. Other tests look into
 * the state after final to check the padding. Random inputs use fixed seeds, so a failure repeats.
 */
#include "support/sha256.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/outside_oracle.h"

namespace {

std::string hexOf(const std::string& text) { return klu::sha256Hex(text.data(), text.size()); }

// Feeds the listed pieces in order and then whatever is left, which may be no bytes. The pieces
// must not add up to more than the text, or the remaining size would wrap round to a huge number.
std::string digestInPieces(const std::string& text, const std::vector<size_t>& pieces) {
  klu::Sha256 state;
  klu::sha256Init(state);
  size_t at = 0;
  for (size_t piece : pieces) {
    klu::sha256Update(state, text.data() + at, piece);
    at += piece;
  }
  klu::sha256Update(state, text.data() + at, text.size() - at);
  uint8_t digest[32];
  klu::sha256Final(state, digest);
  std::string hex;
  for (uint8_t b : digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // The high four bits come first, so 0xba becomes "ba".
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

TEST(Sha256, MatchesTheStandardExamples) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.substr(0, 20));
    EXPECT_EQ(hexOf(c.message), c.digest);
  }
}

TEST(Sha256, NullRangeOfNoBytesIsTheEmptyDigest) {
  EXPECT_EQ(klu::sha256Hex(nullptr, 0), hexOf(""));
}

TEST(Sha256, FeedingInPiecesGivesTheWholeDigest) {
  std::string text(300, '\0');
  std::mt19937 random(7);
  for (char& c : text) c = char(random());
  const std::string whole = hexOf(text);
  // The pieces put breaks before, on and after the 64-byte block edge, with empty updates in
  // between. A list may stop short of 300: 10 + 100 + 0 + 150 leaves 40 bytes for the last update.
  const std::vector<std::vector<size_t>> splits = {
      {0, 0, 0},          {1, 63, 64},       {63, 0, 2},  {64, 64, 64, 64},
      {10, 100, 0, 150},  {299},             {300},       {55, 1, 8, 0, 1},
  };
  for (const auto& pieces : splits) {
    EXPECT_EQ(digestInPieces(text, pieces), whole);
  }
  for (int round = 0; round < 50; ++round) {
    std::vector<size_t> pieces;
    size_t left = text.size();
    while (left > 0) {
      // Gives 0 to 129 bytes and never more than are left. A zero piece just goes round again, and
      // adds another empty update to the test.
      size_t piece = random() % std::min<size_t>(left + 1, 130);
      pieces.push_back(piece);
      left -= piece;
    }
    EXPECT_EQ(digestInPieces(text, pieces), whole);
  }
}

TEST(Sha256, UpdatesChainOnTheSameState) {
  klu::Sha256 state;
  klu::sha256Init(state);
  uint8_t digest[32];
  // Update must return the same state and not a copy, since the total is read from state
  // afterwards.
  klu::sha256Final(klu::sha256Update(klu::sha256Update(state, "ab", 2), "c", 1), digest);
  EXPECT_EQ(digest[0], 0xba);
  EXPECT_EQ(digest[31], 0xad);
  EXPECT_EQ(state.total, 64u);  // "abc" plus its one padding block
}

TEST(Sha256, PaddingTakesOneOrTwoBlocks) {
  struct Case {
    size_t length;
    uint64_t paddedTotal;
  };
  // Padding adds at least 9 bytes, a marker byte and an 8-byte length. So 55 + 9 fills one block
  // of 64 exactly, while 56 + 9 = 65 needs a second; 119 and 120 are the same edge one block
  // later.
  const Case cases[] = {{0, 64}, {55, 64}, {56, 128}, {63, 128}, {64, 128}, {119, 128}, {120, 192}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'x');
    klu::Sha256 state;
    klu::sha256Init(state);
    klu::sha256Update(state, text.data(), text.size());
    uint8_t digest[32];
    klu::sha256Final(state, digest);
    EXPECT_EQ(state.total, c.paddedTotal);
    EXPECT_EQ(state.used, 0u);
  }
}

TEST(Sha256, AgreesWithSha256sumAroundBlockBoundaries) {
  klu::testing::TempDir dir;
  // A missing tool fails the test instead of skipping it, so the comparison cannot drop out
  // unnoticed.
  if (!klu::testing::runCommand("command -v sha256sum >/dev/null")) GTEST_FAIL() << "sha256sum is not installed";
  std::mt19937 random(11);
  for (size_t length : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 1000, 65537}) {
    SCOPED_TRACE(length);
    std::string text(length, '\0');
    for (char& c : text) c = char(random());
    const std::string file = dir.write("data.bin", text);
    const auto output = klu::testing::runCommand("sha256sum '" + file + "'");
    ASSERT_TRUE(output.has_value());
    // The tool prints the digest first and the file name after it, so only the first 64 characters
    // are compared.
    EXPECT_EQ(output->substr(0, 64), hexOf(text));
  }
}

TEST(Sha256, TextFormIsSixtyFourLowerCaseHexDigits) {
  for (const std::string text : {"", "a", "The quick brown fox", "\xff\x00\x01"}) {
    const std::string hex = hexOf(text);
    ASSERT_EQ(hex.size(), 64u);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
  }
}

TEST(Sha256, DigestTextCheckTakesOnlyTheLowerCaseForm) {
  const std::string digest = hexOf("abc");
  EXPECT_TRUE(klu::isSha256Hex(digest));
  std::string upper = digest;
  // Changes a single letter, the first one, so "ba78..." becomes "Ba78..."; one capital is enough
  // for refusal.
  upper[upper.find_first_of("abcdef")] -= 'a' - 'A';
  for (const std::string& refused : {digest.substr(1), digest + "0", upper, std::string(63, 'a') + "g",
                                     std::string(63, '0') + " ", std::string()})
    EXPECT_FALSE(klu::isSha256Hex(refused)) << refused;
}

}  // namespace
