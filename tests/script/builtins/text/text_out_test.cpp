// The formatters' text writer: the same bytes as a std::string built the
// same way, within its own bytes and past them, and the reused buffer
// borrowed only when the text outgrows them.
#include "script/builtins/text/text_out.h"

#include <string>

#include <gtest/gtest.h>

namespace kelto_script {
namespace {

TEST(TextOut, WritesWhatAStringWouldHoldAtEveryLength) {
  // Runs of 0 to 18 dots (i % 19) follow the pieces, so fill also meets an empty run; 200 pieces
  // come to 3,445 bytes, and 0 pieces leave an empty text to view and truncate.
  for (const std::size_t pieces : {0u, 1u, 20u, 60u, 200u}) {
    SCOPED_TRACE(pieces);
    std::string home;
    std::string expected;
    TextOut out(home);
    for (std::size_t i = 0; i < pieces; ++i) {
      const std::string piece = "piece" + std::to_string(i);
      out.append(piece);
      out.push('|');
      out.fill('.', i % 19);
      expected += piece + '|' + std::string(i % 19, '.');
      ASSERT_EQ(out.size(), expected.size());
    }
    EXPECT_EQ(out.view(), expected);
    out.truncate(expected.size() / 2);
    EXPECT_EQ(out.view(), expected.substr(0, expected.size() / 2));
  }
}

TEST(TextOut, BorrowsTheReusedBufferOnlyForLongTexts) {
  std::string home;
  // The pointer checks need room here for kOwnBytes + 1 bytes: a smaller buffer would be
  // reallocated for the longer text and its address would change.
  home.reserve(1000);
  const char* const buffer = home.data();
  {
    TextOut out(home);
    // Exactly kOwnBytes sits on the bound, so the single byte pushed next is what takes the
    // borrow.
    out.fill('a', TextOut::kOwnBytes);
    EXPECT_EQ(home.data(), buffer) << "a text within the own bytes leaves the buffer at home";
    out.push('b');
    EXPECT_EQ(out.view(), std::string(TextOut::kOwnBytes, 'a') + 'b');
    EXPECT_EQ(out.view().data(), buffer) << "a longer text goes to the borrowed buffer";
  }
  EXPECT_EQ(home.data(), buffer) << "the buffer comes home";
  {
    TextOut out(home);
    out.fill('c', BorrowedText::kKeptTextBytes + 1);
    EXPECT_EQ(out.size(), BorrowedText::kKeptTextBytes + 1);
  }
  EXPECT_LE(home.capacity(), BorrowedText::kKeptTextBytes) << "an outgrown buffer is let go";
}

TEST(TextOut, FillsRunsOfEveryShortLength) {
  // The run starts two bytes in, so dashes on both sides show a write that strays; at n = 40 the
  // checked part is 44 of 48 bytes.
  for (std::size_t n = 0; n <= 40; ++n) {
    char bytes[48];
    std::fill(std::begin(bytes), std::end(bytes), '-');
    fill_text(bytes + 2, '#', n);
    EXPECT_EQ(std::string(bytes, n + 4), "--" + std::string(n, '#') + "--") << n;
  }
}

}  // namespace
}  // namespace kelto_script
