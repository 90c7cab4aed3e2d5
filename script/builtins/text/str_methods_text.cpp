// The str methods that make a new text from the receiver: stripping,
// replacing, padding and case mapping.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "script/builtins/text/text_search.h"
#include "script/builtins/text/case_map.h"
#include "script/builtins/text/case_map_ascii.h"
#include "script/syntax/char_classes.h"
#include "script/syntax/char_classes_table.h"
#include "script/builtins/value_format.h"
#include "script/builtins/methods/methods.h"
#include "script/builtins/methods/methods_call.h"
#include "script/builtins/methods/methods_names.h"
#include "script/builtins/text/str_methods.h"
#include "script/builtins/text/str_objects.h"
#include "script/syntax/utf8_chars.h"

namespace kelto_script {
namespace {

// A new str of the receiver's own text.
bool copy_receiver(MethodCall& call) {
  return make_counted_str(call.vm, receiver_text(call), receiver_str(call)->chars, call.out,
                          call.failure);
}

// The code point at pos and its byte length: an ASCII byte is one
// character on its own, so it needs no decoding.
std::int32_t char_at(std::string_view text, std::size_t pos, std::size_t* length) {
  const auto byte = static_cast<unsigned char>(text[pos]);
  if (byte < 0x80u) {
    *length = 1;
    return byte;
  }
  *length = utf8_char_length(text, pos);
  return utf8_decode(text, pos);
}

bool is_space_byte(unsigned char byte) { return (kAsciiClasses[byte] & kSpaceClass) != 0; }

// strip, lstrip and rstrip of white space where the ends met are ASCII: the
// bytes walked over are characters of their own. *done stays false, with
// nothing made, when a walk stops at a byte of a longer character, which may
// be a space.
bool strip_ascii_spaces(MethodCall& call, bool left, bool right, bool* done) {
  const std::string_view text = receiver_text(call);
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::size_t start = 0;
  std::size_t end = text.size();
  if (left) {
    while (start < end && byte(start) < 0x80u && is_space_byte(byte(start))) ++start;
    if (start < end && byte(start) >= 0x80u) return true;
  }
  if (right) {
    while (end > start && byte(end - 1) < 0x80u && is_space_byte(byte(end - 1))) --end;
    if (end > start && byte(end - 1) >= 0x80u) return true;
  }
  *done = true;
  return make_piece_str(call.vm, receiver_str(call), text.substr(start, end - start), call.out,
                        call.failure);
}

// strip, lstrip and rstrip.
bool str_strip(MethodCall& call) {
  const bool left = call.method != method_id::rstrip;
  const bool right = call.method != method_id::lstrip;
  if (call.args.count == 0 || call.arg(0).is_none()) {
    bool done = false;
    const bool ok = strip_ascii_spaces(call, left, right, &done);
    if (done) return ok;
  }
  std::vector<std::uint32_t> chars;
  bool custom = false;
  if (call.args.count == 1 && !call.arg(0).is_none()) {
    std::string_view given;
    if (!expect_str_arg(call.vm, call.failure, call.arg(0), &given)) return false;
    chars = decode_utf8(given);
    custom = true;
  }
  const auto strips = [&](std::int32_t cp) {
    if (!custom) return cp < 0x80 ? cp >= 0 && is_space_byte(static_cast<unsigned char>(cp))
                                  : is_space_char(cp);
    return cp >= 0 &&
           std::find(chars.begin(), chars.end(), static_cast<std::uint32_t>(cp)) != chars.end();
  };
  const std::string_view text = receiver_text(call);
  std::size_t start = 0;
  if (left) {
    std::size_t length = 0;
    while (start < text.size() && strips(char_at(text, start, &length))) start += length;
  }
  std::size_t end = text.size();
  if (right) {
    // Walking back over ASCII bytes finds the same end as the walk forward:
    // such a byte is always a character of its own.
    while (end > start && static_cast<unsigned char>(text[end - 1]) < 0x80u &&
           strips(static_cast<unsigned char>(text[end - 1]))) {
      --end;
    }
    if (end > start && static_cast<unsigned char>(text[end - 1]) >= 0x80u) {
      // The end of the last character that is kept, walking forward.
      end = start;
      for (std::size_t pos = start; pos < text.size();) {
        std::size_t length = 0;
        const bool stripped = strips(char_at(text, pos, &length));
        pos += length;
        if (!stripped) end = pos;
      }
    }
  }
  return make_piece_str(call.vm, receiver_str(call), text.substr(start, end - start), call.out,
                        call.failure);
}

// Where the cuts of a replace fall: one byte searched for as a byte, a
// longer text with the substring search, the empty text before every
// character and at the end.
struct Cuts {
  std::string_view text;
  std::string_view old_text;

  std::size_t next(std::size_t from) const {
    if (old_text.empty()) return from <= text.size() ? from : std::string_view::npos;
    return find_bytes(text, old_text, from);
  }
  std::size_t after(std::size_t at) const {
    return old_text.empty() ? at + std::max<std::size_t>(utf8_char_length(text, at), 1)
                            : at + old_text.size();
  }
};

// replace of one byte in a short text, in one pass over it. When every
// occurrence goes and the new text is at most one byte, no byte needs a
// branch: removal keeps a byte by moving past it, a swap picks the byte.
void replace_byte(std::string_view text, char old_byte, std::string_view new_text,
                  std::uint64_t cuts, bool every, char* dest) {
  if (every && new_text.empty()) {
    for (const char c : text) {
      *dest = c;
      dest += c != old_byte;
    }
    return;
  }
  if (every && new_text.size() == 1) {
    for (const char c : text) *dest++ = c == old_byte ? new_text[0] : c;
    return;
  }
  for (const char c : text) {
    if (c == old_byte && cuts > 0) {
      --cuts;
      if (!new_text.empty()) std::memcpy(dest, new_text.data(), new_text.size());
      dest += new_text.size();
    } else {
      *dest++ = c;
    }
  }
}

// The text with every `old_byte` made `new_byte`, a word at a time.
void swap_byte_words(std::string_view text, char old_byte, char new_byte, char* dest) {
  using namespace str_words;
  const auto b = static_cast<unsigned char>(old_byte);
  // Each marked byte's 0x01 times the bits that differ: no byte carries.
  const std::uint64_t flip = static_cast<unsigned char>(old_byte ^ new_byte);
  const auto swap = [&](std::size_t at) {
    const std::uint64_t w = load(text.data() + at);
    store(dest + at, w ^ (byte_marks(w, b) >> 7) * flip);
  };
  const std::size_t n = text.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) swap(i);
  // The last word overlaps swapped ones, which it writes again the same.
  if (i < n && n >= 8) {
    swap(n - 8);
    return;
  }
  for (; i < n; ++i) dest[i] = text[i] == old_byte ? new_byte : text[i];
}

// The text without any `byte`, a word at a time: the bytes of a word up to
// each match are stored as a whole word where the kept text ends, the next
// store writing over what lies past them. So dest needs room for 8 bytes
// past the kept ones. Answers how many are kept.
std::size_t remove_byte_words(std::string_view text, char byte, char* dest) {
  using namespace str_words;
  const auto b = static_cast<unsigned char>(byte);
  char* out = dest;
  const auto visit = [&](std::uint64_t w, std::size_t, unsigned fresh, std::uint64_t valid) {
    unsigned passed = 0;  // bytes of w kept or dropped so far
    for (std::uint64_t marks = byte_marks(w, b) & valid; marks != 0; marks &= marks - 1) {
      const unsigned at = first_marked(marks);
      store(out, w >> (8 * passed));
      out += at - passed;
      passed = at + 1;
    }
    if (passed < fresh) {
      store(out, w >> (8 * passed));
      out += fresh - passed;
    }
  };
  visit_words(text.data(), text.size(), visit);
  return static_cast<std::size_t>(out - dest);
}

// replace of every occurrence of one byte by one byte or none, in a short
// text, with no count first: a swap keeps the length and the code points,
// a removal is made on the stack and copied once. Both bytes are ASCII
// characters, so each removal takes one code point.
bool replace_every_byte(MethodCall& call, std::string_view text, char old_byte,
                        std::string_view new_text) {
  const std::uint32_t chars = receiver_str(call)->chars;
  if (!new_text.empty()) {
    const auto write = [&](char* dest) {
      swap_byte_words(text, old_byte, new_text[0], dest);
      return chars;
    };
    return make_written_str(call.vm, text.size(), write, call.out, call.failure);
  }
  char kept[kByteScanLimit + 8];
  const std::size_t length = remove_byte_words(text, old_byte, kept);
  const auto removed = static_cast<std::uint32_t>(text.size() - length);
  return make_counted_str(call.vm, {kept, length}, chars - removed, call.out, call.failure);
}

bool str_replace(MethodCall& call) {
  const StrObject* old_str = nullptr;
  const StrObject* new_str = nullptr;
  if (!expect_str_object(call.vm, call.failure, call.arg(0), &old_str) ||
      !expect_str_object(call.vm, call.failure, call.arg(1), &new_str)) {
    return false;
  }
  const std::string_view old_text(old_str->data(), old_str->length);
  const std::string_view new_text(new_str->data(), new_str->length);
  std::int64_t limit = -1;
  if (call.args.count == 3 && call.arg(2).is_int()) limit = call.arg(2).as_int();
  if (call.args.count == 3 && call.arg(2).is_bool()) limit = call.arg(2).as_bool() ? 1 : 0;
  const std::string_view text = receiver_text(call);
  const Cuts cuts_of{text, old_text};
  const bool byte_scan = old_text.size() == 1 && text.size() <= kByteScanLimit;
  const auto ascii = [](std::string_view t) {
    return t.empty() || static_cast<unsigned char>(t[0]) < 0x80u;
  };
  if (byte_scan && limit < 0 && new_text.size() <= 1 && ascii(old_text) && ascii(new_text))
    return replace_every_byte(call, text, old_text[0], new_text);
  // Counted first, so the result is written once at its final length.
  std::uint64_t cuts = 0;
  bool every = true;  // the limit leaves no occurrence in place
  if (byte_scan) {
    cuts = count_byte(text, old_text[0]);
    every = limit < 0 || cuts <= static_cast<std::uint64_t>(limit);
    if (!every) cuts = static_cast<std::uint64_t>(limit);
  } else {
    for (std::size_t at = cuts_of.next(0); at != std::string_view::npos;
         at = cuts_of.next(cuts_of.after(at))) {
      if (limit >= 0 && static_cast<std::int64_t>(cuts) == limit) break;
      ++cuts;
    }
  }
  // Lengths are below 2^32 and cuts at most 2^32 + 1, so these cannot wrap;
  // the code points change by whole texts, as the bytes do.
  const std::uint64_t length = text.size() + cuts * new_text.size() - cuts * old_text.size();
  const std::uint64_t chars =
      receiver_str(call)->chars + cuts * new_str->chars - cuts * old_str->chars;
  if (length > UINT32_MAX) return call.fail_memory();
  const auto write = [&](char* dest) {
    if (byte_scan) {
      replace_byte(text, old_text[0], new_text, cuts, every, dest);
      return static_cast<std::uint32_t>(chars);
    }
    std::size_t from = 0;
    std::size_t at = cuts_of.next(0);
    for (std::uint64_t i = 0; i < cuts; ++i) {
      std::memcpy(dest, text.data() + from, at - from);
      dest += at - from;
      std::memcpy(dest, new_text.data(), new_text.size());
      dest += new_text.size();
      from = std::min(at + old_text.size(), text.size());
      at = cuts_of.next(cuts_of.after(at));
    }
    std::memcpy(dest, text.data() + from, text.size() - from);
    return static_cast<std::uint32_t>(chars);
  };
  return make_written_str(call.vm, static_cast<std::size_t>(length), write, call.out,
                          call.failure);
}

// The text with `left` and `right` copies of fill around it; the caller
// has refused sizes past a str's length.
bool make_padded(MethodCall& call, std::string_view fill, std::int64_t left, std::int64_t right,
                 std::string_view head, std::string_view body) {
  const std::uint64_t length =
      static_cast<std::uint64_t>(left + right) * fill.size() + head.size() + body.size();
  // One fill is one code point; head and body are the receiver's.
  const std::uint64_t chars = static_cast<std::uint64_t>(left + right) + receiver_str(call)->chars;
  if (!text_fits(call.vm, length)) return call.fail_memory();
  const auto fills = [&](char* dest, std::int64_t count) {
    if (fill.size() == 1) {
      std::memset(dest, fill[0], static_cast<std::size_t>(count));
      return dest + count;
    }
    for (std::int64_t i = 0; i < count; ++i, dest += fill.size())
      std::memcpy(dest, fill.data(), fill.size());
    return dest;
  };
  const auto write = [&](char* dest) {
    if (!head.empty()) std::memcpy(dest, head.data(), head.size());
    dest = fills(dest + head.size(), left);
    std::memcpy(dest, body.data(), body.size());
    fills(dest + body.size(), right);
    return static_cast<std::uint32_t>(chars);
  };
  return make_written_str(call.vm, static_cast<std::size_t>(length), write, call.out,
                          call.failure);
}

// A pad wider than any str could be fails before its bytes are counted.
constexpr std::int64_t kWidestPad = std::int64_t{UINT32_MAX} + 1;

bool str_zfill(MethodCall& call) {
  const Value& width = call.arg(0);
  const std::string_view text = receiver_text(call);
  std::int64_t w = 0;
  if (width.is_int()) w = width.as_int();
  if (width.is_bool()) w = width.as_bool() ? 1 : 0;
  // Compared before subtracting, so the most negative width cannot wrap.
  if (w <= receiver_str(call)->chars) return copy_receiver(call);
  const std::int64_t p = w - receiver_str(call)->chars;
  if (p > kWidestPad) return call.fail_memory();
  const std::size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  return make_padded(call, "0", p, 0, text.substr(0, sign), text.substr(sign));
}

// center, ljust and rjust.
bool str_justify(MethodCall& call) {
  std::int64_t width = 0;
  if (!read_integer_arg(call.vm, call.failure, call.arg(0), &width)) return false;
  std::string_view fill = " ";
  if (call.args.count == 2) {
    if (!expect_str_arg(call.vm, call.failure, call.arg(1), &fill)) return false;
    if (as_str_object(call.arg(1))->chars != 1) {
      return call.fail(kFailType, "The fill character must be exactly one character long");
    }
  }
  const std::string_view text = receiver_text(call);
  if (width <= receiver_str(call)->chars) return copy_receiver(call);
  const std::int64_t p = width - receiver_str(call)->chars;
  if (p > kWidestPad) return call.fail_memory();
  std::int64_t left = 0;
  if (call.method == method_id::rjust) left = p;
  if (call.method == method_id::center) left = p / 2 + (p & width & 1);
  return make_padded(call, fill, left, p - left, {}, text);
}

// Maps every code point of the text by the rule; -1 (undecodable) is dropped
// when encoded again.
std::string map_case(std::string_view text, CaseRule rule) {
  std::string out;
  out.reserve(text.size());
  bool previous_cased = false;
  bool first = true;
  for (std::size_t pos = 0; pos < text.size(); pos += utf8_char_length(text, pos)) {
    const std::int32_t cp = utf8_decode(text, pos);
    std::int32_t mapped = cp;
    switch (rule) {
      case CaseRule::upper:
        mapped = to_upper_char(cp);
        break;
      case CaseRule::lower:
        mapped = to_lower_char(cp);
        break;
      case CaseRule::swap:
        if (is_upper_char(cp))
          mapped = to_lower_char(cp);
        else if (is_lower_char(cp))
          mapped = to_upper_char(cp);
        break;
      case CaseRule::capitalize:
        mapped = first ? to_upper_char(cp) : to_lower_char(cp);
        break;
      case CaseRule::title:
        mapped = previous_cased ? to_lower_char(cp) : to_upper_char(cp);
        previous_cased = is_upper_char(cp) || to_upper_char(cp) != cp || cp == 0xDF;
        break;
    }
    first = false;
    append_utf8(out, static_cast<std::uint64_t>(static_cast<std::int64_t>(mapped)));
  }
  return out;
}

// A text with characters past ASCII, mapped through a buffer: its length
// may change. Out of line, so the ASCII path keeps a small frame.
[[gnu::noinline]] bool make_mapped_text(VM& vm, std::string_view text, CaseRule rule, Value* out,
                                        VM::Failure* failure) {
  const std::string mapped = map_case(text, rule);
  return vm.make_str(mapped.data(), mapped.size(), out, failure);
}

// `ascii`: every byte of the text is below 0x80, as the caller knows.
bool make_mapped(VM& vm, std::string_view text, bool ascii, CaseRule rule, Value* out,
                 VM::Failure* failure) {
  if (!ascii) return make_mapped_text(vm, text, rule, out, failure);
  // ASCII texts keep their length and count, mapped straight into the str.
  const auto write = [&](char* dest) {
    map_ascii_case(text, rule, dest);
    return static_cast<std::uint32_t>(text.size());
  };
  return make_written_str(vm, text.size(), write, out, failure);
}

CaseRule case_rule(std::uint16_t method) {
  switch (method) {
    case method_id::upper: return CaseRule::upper;
    case method_id::lower: return CaseRule::lower;
    case method_id::swapcase: return CaseRule::swap;
    case method_id::title: return CaseRule::title;
    default: return CaseRule::capitalize;
  }
}

bool str_case(MethodCall& call) {
  // A str of as many code points as bytes is ASCII: no scan is needed.
  const StrObject* s = receiver_str(call);
  return make_mapped(call.vm, receiver_text(call), s->chars == s->length, case_rule(call.method),
                     call.out, call.failure);
}

constexpr MethodRow kTextRows[] = {
    {method_id::strip, 0, 1, str_strip},     {method_id::lstrip, 0, 1, str_strip},
    {method_id::rstrip, 0, 1, str_strip},    {method_id::replace, 2, 3, str_replace},
    {method_id::zfill, 1, 1, str_zfill},     {method_id::center, 1, 2, str_justify},
    {method_id::ljust, 1, 2, str_justify},   {method_id::rjust, 1, 2, str_justify},
    {method_id::upper, 0, 0, str_case},      {method_id::lower, 0, 0, str_case},
    {method_id::swapcase, 0, 0, str_case},   {method_id::title, 0, 0, str_case},
    {method_id::capitalize, 0, 0, str_case},
};
constexpr RowIndex kTextIndex = make_row_index(kTextRows);

}  // namespace

const MethodRow* str_text_row(std::uint16_t method) {
  return indexed_row(kTextRows, kTextIndex, method);
}

bool VM::upper_text(std::string_view text, Value* out, Failure* failure) {
  return make_mapped(*this, text, is_ascii_text(text), CaseRule::upper, out, failure);
}
bool VM::lower_text(std::string_view text, Value* out, Failure* failure) {
  return make_mapped(*this, text, is_ascii_text(text), CaseRule::lower, out, failure);
}
bool VM::swapcase_text(std::string_view text, Value* out, Failure* failure) {
  return make_mapped(*this, text, is_ascii_text(text), CaseRule::swap, out, failure);
}
bool VM::title_text(std::string_view text, Value* out, Failure* failure) {
  return make_mapped(*this, text, is_ascii_text(text), CaseRule::title, out, failure);
}

}  // namespace kelto_script
