// The texts formatting writes into: the VM's reused text buffer, lent to
// one formatting at a time, and the writer of a format spec's field, a % or
// str.format result, which keeps a short text in its own bytes (a piece
// costs a few stores rather than a library call) and borrows the buffer
// for a longer one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "script/builtins/text/str_objects.h"

namespace kelto_script {

// The VM's reused text buffer, emptied, for the life of one formatting; a
// formatting that runs inside another finds the buffer lent out and works
// in a fresh one, so neither sees the other's text.
class BorrowedText {
 public:
  static constexpr std::size_t kKeptTextBytes = 1 << 16;

  explicit BorrowedText(std::string& home) : home_(home), text_(std::move(home)) { text_.clear(); }
  // A text grown past kKeptTextBytes is let go rather than kept for good.
  ~BorrowedText() {
    if (text_.capacity() <= kKeptTextBytes) home_ = std::move(text_);
  }
  BorrowedText(const BorrowedText&) = delete;
  BorrowedText& operator=(const BorrowedText&) = delete;
  std::string& text() { return text_; }

 private:
  std::string& home_;
  std::string text_;
};

// n copies of c at dest, the short runs that padding mostly needs inline.
inline void fill_text(char* dest, char c, std::size_t n) {
  if (n < 4) {
    if (n > 0) {
      dest[0] = c;
      dest[n / 2] = c;
      dest[n - 1] = c;
    }
    return;
  }
  if (n > 16) {
    std::memset(dest, c, n);
    return;
  }
  const std::uint64_t word = 0x0101010101010101ull * static_cast<unsigned char>(c);
  if (n >= 8) {
    std::memcpy(dest, &word, 8);
    std::memcpy(dest + n - 8, &word, 8);
  } else {
    const auto half = static_cast<std::uint32_t>(word);
    std::memcpy(dest, &half, 4);
    std::memcpy(dest + n - 4, &half, 4);
  }
}

class TextOut {
 public:
  // Bytes kept in the writer itself.
  static constexpr std::size_t kOwnBytes = 256;

  // `home` is the reused text buffer; it is borrowed only when the text
  // outgrows the writer's own bytes, and kept no larger than BorrowedText
  // keeps it.
  explicit TextOut(std::string& home) : home_(home) {}
  ~TextOut() {
    if (begin_ != own_ && spill_.capacity() <= BorrowedText::kKeptTextBytes)
      home_ = std::move(spill_);
  }
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  std::size_t size() const { return static_cast<std::size_t>(end_ - begin_); }
  std::string_view view() const { return {begin_, size()}; }

  // Where the next n bytes go; the caller writes them, then commits them.
  char* room(std::size_t n) {
    if (static_cast<std::size_t>(limit_ - end_) < n) grow(n);
    return end_;
  }
  void commit(std::size_t n) { end_ += n; }

  void append(const char* data, std::size_t n) {
    copy_text(room(n), data, n);
    end_ += n;
  }
  void append(std::string_view text) { append(text.data(), text.size()); }
  void push(char c) {
    *room(1) = c;
    ++end_;
  }
  // n copies of c.
  void fill(char c, std::size_t n) {
    fill_text(room(n), c, n);
    end_ += n;
  }
  // Drops what was written after the first n bytes.
  void truncate(std::size_t n) { end_ = begin_ + n; }

 private:
  void grow(std::size_t n) {
    const std::size_t used = size();
    const std::size_t held = static_cast<std::size_t>(limit_ - begin_);
    const std::size_t wanted = used + n > 2 * held ? used + n : 2 * held;
    const bool own = begin_ == own_;
    if (own) spill_ = std::move(home_);
    spill_.resize(wanted);
    if (own) copy_text(spill_.data(), own_, used);
    begin_ = spill_.data();
    end_ = begin_ + used;
    limit_ = begin_ + spill_.size();
  }

  std::string& home_;
  std::string spill_;
  char own_[kOwnBytes];
  char* begin_ = own_;
  char* end_ = own_;
  char* limit_ = own_ + kOwnBytes;
};

}  // namespace kelto_script
