// The str methods that make a new text from the receiver: stripping,
// replacing, padding and case mapping.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "script/case_map.h"
#include "script/case_map_table.h"
#include "script/char_classes.h"
#include "script/char_classes_table.h"
#include "script/value_format.h"
#include "script/methods.h"
#include "script/methods_call.h"
#include "script/methods_names.h"
#include "script/str_methods.h"
#include "script/utf8_chars.h"

namespace kelto_script {
namespace {

bool make_text(MethodCall& call, std::string_view text) {
  return call.vm.make_str(text.data(), text.size(), call.out, call.failure);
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

// strip, lstrip and rstrip.
bool str_strip(MethodCall& call) {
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
  const bool left = call.method != method_id::rstrip;
  const bool right = call.method != method_id::lstrip;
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
  return make_text(call, text.substr(start, end - start));
}

bool str_replace(MethodCall& call) {
  std::string_view old_text;
  std::string_view new_text;
  if (!expect_str_arg(call.vm, call.failure, call.arg(0), &old_text) ||
      !expect_str_arg(call.vm, call.failure, call.arg(1), &new_text)) {
    return false;
  }
  std::int64_t limit = -1;
  if (call.args.count == 3 && call.arg(2).is_int()) limit = call.arg(2).as_int();
  if (call.args.count == 3 && call.arg(2).is_bool()) limit = call.arg(2).as_bool() ? 1 : 0;
  const std::string_view text = receiver_text(call);
  // Counted first, so the result is written once at its final length.
  const auto next_cut = [&](std::size_t from) {
    if (old_text.empty()) return from <= text.size() ? from : std::string_view::npos;
    // One byte is searched for as a byte, without the substring search's setup.
    return old_text.size() == 1 ? text.find(old_text[0], from) : text.find(old_text, from);
  };
  const auto after_cut = [&](std::size_t at) {
    return old_text.empty() ? at + std::max<std::size_t>(utf8_char_length(text, at), 1)
                            : at + old_text.size();
  };
  std::uint64_t cuts = 0;
  for (std::size_t at = next_cut(0); at != std::string_view::npos; at = next_cut(after_cut(at))) {
    if (limit >= 0 && static_cast<std::int64_t>(cuts) == limit) break;
    ++cuts;
  }
  // Lengths are below 2^32 and cuts at most 2^32 + 1, so this cannot wrap.
  const std::uint64_t length = text.size() + cuts * new_text.size() - cuts * old_text.size();
  if (!text_fits(call.vm, length)) return call.fail_memory();
  const auto fill = [&](char* dest) {
    std::size_t from = 0;
    std::size_t at = next_cut(0);
    for (std::uint64_t i = 0; i < cuts; ++i) {
      std::memcpy(dest, text.data() + from, at - from);
      dest += at - from;
      std::memcpy(dest, new_text.data(), new_text.size());
      dest += new_text.size();
      from = std::min(at + old_text.size(), text.size());
      at = next_cut(after_cut(at));
    }
    std::memcpy(dest, text.data() + from, text.size() - from);
  };
  return make_filled_str(call.vm, static_cast<std::size_t>(length), fill, call.out, call.failure);
}

// The text with `left` and `right` copies of fill around it; the caller
// has refused sizes past a str's length.
bool make_padded(MethodCall& call, std::string_view fill, std::int64_t left, std::int64_t right,
                 std::string_view head, std::string_view body) {
  const std::uint64_t length =
      static_cast<std::uint64_t>(left + right) * fill.size() + head.size() + body.size();
  if (!text_fits(call.vm, length)) return call.fail_memory();
  std::string out;
  out.reserve(length);
  out.append(head);
  for (std::int64_t i = 0; i < left; ++i) out.append(fill);
  out.append(body);
  for (std::int64_t i = 0; i < right; ++i) out.append(fill);
  return make_text(call, out);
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
  if (w <= receiver_str(call)->chars) return make_text(call, text);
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
  if (width <= receiver_str(call)->chars) return make_text(call, text);
  const std::int64_t p = width - receiver_str(call)->chars;
  if (p > kWidestPad) return call.fail_memory();
  std::int64_t left = 0;
  if (call.method == method_id::rjust) left = p;
  if (call.method == method_id::center) left = p / 2 + (p & width & 1);
  return make_padded(call, fill, left, p - left, {}, text);
}

enum class CaseRule { upper, lower, swap, title, capitalize };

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

// Maps each byte through the table into dest; false when a byte is past ASCII.
bool map_ascii_bytes(std::string_view text, const std::array<char, 128>& table, char* dest) {
  unsigned seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    seen |= c;
    dest[i] = table[c & 0x7Fu];
  }
  return seen < 0x80u;
}

// The rule over an ASCII-only text, written to dest byte for byte with the
// tables; false when the text has a byte past ASCII.
bool map_ascii_case(std::string_view text, CaseRule rule, char* dest) {
  if (rule == CaseRule::upper) return map_ascii_bytes(text, kAsciiToUpper, dest);
  if (rule == CaseRule::lower) return map_ascii_bytes(text, kAsciiToLower, dest);
  bool previous_cased = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80u) return false;
    const std::uint8_t classes = kAsciiClasses[c];
    char mapped = static_cast<char>(c);
    switch (rule) {
      case CaseRule::swap:
        if (classes & kUpperClass) mapped = kAsciiToLower[c];
        else if (classes & kLowerClass) mapped = kAsciiToUpper[c];
        break;
      case CaseRule::capitalize: mapped = i == 0 ? kAsciiToUpper[c] : kAsciiToLower[c]; break;
      default:  // title
        mapped = previous_cased ? kAsciiToLower[c] : kAsciiToUpper[c];
        // Cased: upper-case, or changed by the upper-case map.
        previous_cased = (classes & kUpperClass) != 0 || kAsciiToUpper[c] != static_cast<char>(c);
        break;
    }
    dest[i] = mapped;
  }
  return true;
}

bool make_mapped(VM& vm, std::string_view text, CaseRule rule, Value* out, VM::Failure* failure) {
  // ASCII texts keep their length; the stack holds the short ones.
  if (text.size() <= kStackTextBytes) {
    char buffer[kStackTextBytes];
    if (map_ascii_case(text, rule, buffer)) return vm.make_str(buffer, text.size(), out, failure);
  }
  const std::string mapped = map_case(text, rule);
  return vm.make_str(mapped.data(), mapped.size(), out, failure);
}

bool str_case(MethodCall& call) {
  const std::string_view text = receiver_text(call);
  switch (call.method) {
    case method_id::upper:
      return call.vm.upper_text(text, call.out, call.failure);
    case method_id::lower:
      return call.vm.lower_text(text, call.out, call.failure);
    case method_id::swapcase:
      return call.vm.swapcase_text(text, call.out, call.failure);
    case method_id::title:
      return call.vm.title_text(text, call.out, call.failure);
    default:
      return make_mapped(call.vm, text, CaseRule::capitalize, call.out, call.failure);
  }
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
  return make_mapped(*this, text, CaseRule::upper, out, failure);
}
bool VM::lower_text(std::string_view text, Value* out, Failure* failure) {
  return make_mapped(*this, text, CaseRule::lower, out, failure);
}
bool VM::swapcase_text(std::string_view text, Value* out, Failure* failure) {
  return make_mapped(*this, text, CaseRule::swap, out, failure);
}
bool VM::title_text(std::string_view text, Value* out, Failure* failure) {
  return make_mapped(*this, text, CaseRule::title, out, failure);
}

}  // namespace kelto_script
