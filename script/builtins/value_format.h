// Format specifications (the >6 of {score:>6} or the .2f of {:.2f}): one
// script value turned into text under Python's format mini-language, and the
// text helpers that the str.format and % formatters share with it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/builtins/text/text_out.h"
#include "script/vm/values/value.h"

namespace kelto_script {

class VM;

// A width or precision is read up to Python's size limit; whether the field
// can be made is the frame budget's to say (field_fits), so a huge number
// never reaches an allocation.
inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

inline constexpr std::uint64_t kMaxFormatCount = INT64_MAX;
// The digits a float may be asked for, as Python allows them.
inline constexpr std::uint64_t kMaxFormatPrecision = INT32_MAX;
inline constexpr const char* kTooManyDigits = "Too many decimal digits in format string";
inline constexpr const char* kWidthTooBig = "width too big";
inline constexpr const char* kPrecisionTooBig = "precision too big";

// The bytes of a str value (a format or a spec); empty for any other value.
inline std::string_view str_bytes(const Value& v) {
  const StrObject* s = as_str_object(v);
  return s ? std::string_view(s->data(), s->length) : std::string_view();
}

// Reads the run of decimal digits at pos (all of it is consumed); false
// when its value passes kMaxFormatCount.
inline bool read_format_count(std::string_view text, std::size_t& pos, std::uint64_t* out) {
  std::uint64_t n = 0;
  bool over = false;
  std::size_t at = pos;
  for (; at < text.size(); ++at) {
    const auto digit = static_cast<std::uint64_t>(static_cast<unsigned char>(text[at]) - '0');
    if (digit > 9) break;
    // Past the limit the count stays as it was, so it cannot wrap.
    if (n <= (kMaxFormatCount - digit) / 10) n = n * 10 + digit;
    else over = true;
  }
  pos = at;
  *out = n;
  return !over;
}

// Whether a field padded to `width` copies of a fill of `fill_bytes` bytes,
// with `digits` digits of a number, can be a text of this frame.
bool field_fits(VM& vm, std::uint64_t width, std::size_t fill_bytes, std::uint64_t digits);

// The failure kind of a refused spec: a field past the frame budget is out
// of memory, every other refusal a ValueError.
std::uint8_t format_refusal_kind(std::string_view error);

// The value under the spec. True: `out` holds the text. False: `error` holds
// the refusal and `out` is unchanged. The VM gives the value's display text.
bool apply_format_spec(VM& vm, const Value& value, std::string_view spec, std::string& out,
                       std::string& error);

// apply_format_spec appending to `out`; a refusal leaves `out` as it was.
// Formatters that join several texts (f-strings, str.format) write them all
// through one TextOut.
bool append_format_spec(VM& vm, const Value& value, std::string_view spec, TextOut& out,
                        std::string& error);

// apply_format_spec, or the value's display text when the spec is refused.
std::string format_or_text(VM& vm, const Value& value, std::string_view spec);

// The digits with the separator after every third one counted from the right.
std::string group_digits(const std::string& digits, char separator);

// One code point per character; 0xFFFFFFFF for a character that cannot be
// decoded.
std::vector<std::uint32_t> decode_utf8(std::string_view text);

// The first `count` code points of the text, encoded again; undecodable
// characters among them are dropped. A text that is not longer comes back as is.
std::string first_code_points(std::string_view text, std::uint64_t count);

// The text cut to its first `precision` code points (uncut when negative)
// and padded to `width` code points with copies of `fill` as align_text
// pads, appended to out.
void append_text_field(TextOut& out, std::string_view text, std::int64_t precision,
                       std::uint64_t width, char align, std::string_view fill);

// Copies of the fill before the prefix, between prefix and text, and after
// the text.
struct Padding {
  std::uint64_t before = 0;
  std::uint64_t between = 0;
  std::uint64_t after = 0;
};

// append_aligned for a fill of more than one byte.
void append_copies_aligned(TextOut& out, std::string_view prefix, std::string_view text,
                           const Padding& padding, std::string_view fill);

// Appends the prefix and the text (`chars` code points together) padded to
// `width` code points with copies of fill, in order, so no byte is moved:
// '<' after, '>' before, '^' split with the odd copy after, '=' between
// prefix and text. Inline: every number field ends here.
inline void append_aligned(TextOut& out, std::string_view prefix, std::string_view text,
                           std::uint64_t chars, std::uint64_t width, char align,
                           std::string_view fill) {
  const std::uint64_t pad = width > chars ? width - chars : 0;
  if (fill.size() != 1) {
    Padding padding;
    switch (align) {
      case '<': padding.after = pad; break;
      case '^':
        padding.before = pad / 2;
        padding.after = pad - pad / 2;
        break;
      case '=': padding.between = pad; break;
      default: padding.before = pad; break;
    }
    append_copies_aligned(out, prefix, text, padding, fill);
    return;
  }
  // Room for the whole field at once, then every byte stored in place.
  const auto copies = static_cast<std::size_t>(pad);
  const std::size_t total = prefix.size() + text.size() + copies;
  char* dest = out.room(total);
  const char c = fill[0];
  const auto put = [&dest](std::string_view piece) {
    copy_text(dest, piece.data(), piece.size());
    dest += piece.size();
  };
  // Most numbers have no sign or base mark.
  switch (align) {
    case '<':
      if (!prefix.empty()) put(prefix);
      put(text);
      fill_text(dest, c, copies);
      break;
    case '^':
      fill_text(dest, c, copies / 2);
      dest += copies / 2;
      if (!prefix.empty()) put(prefix);
      put(text);
      fill_text(dest, c, copies - copies / 2);
      break;
    case '=':
      put(prefix);
      fill_text(dest, c, copies);
      dest += copies;
      put(text);
      break;
    default:
      fill_text(dest, c, copies);
      dest += copies;
      if (!prefix.empty()) put(prefix);
      put(text);
      break;
  }
  out.commit(total);
}

// The same padding as a new text.
std::string align_text(std::string_view prefix, std::string_view text, std::uint64_t width,
                       char align, std::string_view fill);

// A float truncated toward zero when the result fits a signed 64-bit int;
// false for NaN, the infinities and everything outside [-2^63, 2^63).
bool float_to_int64(double x, std::int64_t* out);

// The printf texts of a number under a conversion spec ("%+.3f", "%llx"),
// however long; numbers only, so the conversion never reads past them.
std::string printf_double(const std::string& conversion, double x);
std::string printf_signed(const std::string& conversion, long long n);
std::string printf_unsigned(const std::string& conversion, unsigned long long n);

}  // namespace kelto_script
