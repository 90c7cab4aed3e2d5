// Making strs: the word-at-a-time code-point count and ASCII test against a
// byte-by-byte count, at every place a character past ASCII can stand in a
// word, and strs written in place at the size and budget limits.
#include "script/builtins/text/str_objects.h"

#include <gtest/gtest.h>

#include <string>

#include "script/vm/vm.h"

namespace kelto_script {
namespace {

std::uint64_t bytes_not_continuing(const std::string& text) {
  std::uint64_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
  return n;
}

// Texts of 0 to 40 bytes, plain and with a two-, three- or four-byte
// character or a lone continuation byte at each position, so each lands in
// the words and in the short tail alike.
std::vector<std::string> texts_across_words() {
  std::vector<std::string> texts;
  for (const char* odd : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x80", "\xFF"}) {
    for (std::size_t length = 0; length <= 40; ++length) {
      const std::string plain(length, 'a');
      texts.push_back(plain);
      for (std::size_t at = 0; at <= length; ++at)
        texts.push_back(plain.substr(0, at) + odd + plain.substr(at));
    }
  }
  return texts;
}

TEST(StrObjects, CodePointCountsMatchAByteByByteCount) {
  for (const std::string& text : texts_across_words()) {
    SCOPED_TRACE(text);
    const std::uint64_t expected = bytes_not_continuing(text);
    EXPECT_EQ(count_code_points(text), expected);
    std::string copy(text.size(), '\0');
    EXPECT_EQ(copy_counting(copy.data(), text.data(), static_cast<std::uint32_t>(text.size())),
              expected);
    EXPECT_EQ(copy, text);
    std::string short_copy(text.size(), '\0');
    copy_text(short_copy.data(), text.data(), text.size());
    EXPECT_EQ(short_copy, text);
    bool ascii = true;
    for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80u;
    EXPECT_EQ(is_ascii_text(text), ascii);
  }
  // A long text takes the library copy, then the count.
  const std::string long_text = std::string(300, 'x') + "\xC3\xA9" + std::string(300, 'y');
  std::string copy(long_text.size(), '\0');
  EXPECT_EQ(copy_counting(copy.data(), long_text.data(),
                          static_cast<std::uint32_t>(long_text.size())),
            601u);
  EXPECT_EQ(copy, long_text);
}

TEST(StrObjects, NewStrsCountTheirCodePoints) {
  Program program;
  VM vm(program, 0x100000);
  for (const std::string& text : texts_across_words()) {
    StrObject* frame =
        vm.new_str_object(text.data(), static_cast<std::uint32_t>(text.size()), false);
    StrObject* kept = vm.new_str_object(text.data(), static_cast<std::uint32_t>(text.size()), true);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(kept, nullptr);
    for (const StrObject* s : {frame, kept}) {
      EXPECT_EQ(s->chars, bytes_not_continuing(text));
      EXPECT_EQ(std::string(s->data(), s->length), text);
      EXPECT_EQ(s->data()[s->length], '\0');
    }
    EXPECT_TRUE(kept->persistent());
    EXPECT_EQ(kept->refcount, 1);
    EXPECT_FALSE(frame->persistent());
    vm.release(Value::from_object(kept));
  }
  vm.end_frame();
}

TEST(StrObjects, WrittenStrsStopAtTheSizeAndTheFrameBudget) {
  Program program;
  VM vm(program, 0x100000);
  bool written = false;
  const auto write = [&](char*) {
    written = true;
    return 0u;
  };
  Value out;
  VM::Failure failure;
  // Past a str's 32-bit length nothing is asked of the heap.
  EXPECT_FALSE(make_written_str(vm, std::size_t{UINT32_MAX} + 1, write, &out, &failure));
  EXPECT_EQ(failure.kind, kFailMemory);
  EXPECT_EQ(failure.message, "frame budget exhausted");
  EXPECT_FALSE(written);
  VMLimits limits = vm.limits();
  limits.frame_bytes = vm.heap().used_bytes() + 64;
  vm.set_limits(limits);
  failure = {};
  EXPECT_FALSE(make_written_str(vm, 64, write, &out, &failure));
  EXPECT_EQ(failure.kind, kFailMemory);
  EXPECT_FALSE(written);
  EXPECT_TRUE(out.is_none());
  // What still fits is written once, with the count the writer gives.
  const auto fill = [&](char* dest) {
    written = true;
    std::memcpy(dest, "ab\xC3\xA9", 4);
    return 3u;
  };
  ASSERT_TRUE(make_written_str(vm, 4, fill, &out, &failure));
  EXPECT_TRUE(written);
  EXPECT_EQ(vm.value_text(out), "ab\xC3\xA9");
  EXPECT_EQ(as_str_object(out)->chars, 3u);
}

TEST(StrObjects, PiecesOfAnAsciiStrKeepTheirLengthAsCount) {
  Program program;
  VM vm(program, 0x100000);
  const std::string ascii = "abc,def";
  const std::string mixed = "a\xC3\xA9,def";
  Value out;
  VM::Failure failure;
  for (const std::string* whole : {&ascii, &mixed}) {
    const StrObject* s =
        vm.new_str_object(whole->data(), static_cast<std::uint32_t>(whole->size()), false);
    const std::string_view text(s->data(), s->length);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      ASSERT_TRUE(make_piece_str(vm, s, text.substr(0, cut), &out, &failure));
      EXPECT_EQ(as_str_object(out)->chars, bytes_not_continuing(std::string(text.substr(0, cut))));
    }
  }
}

}  // namespace
}  // namespace kelto_script
