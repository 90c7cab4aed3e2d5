// The str methods that make a new text from the receiver: stripping,
// replacing, padding and case mapping.
#include <algorithm>
#include <string>
#include <vector>

#include "script/case_map.h"
#include "script/char_classes.h"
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
    if (!custom) return is_space_char(cp);
    return cp >= 0 &&
           std::find(chars.begin(), chars.end(), static_cast<std::uint32_t>(cp)) != chars.end();
  };
  const std::string_view text = receiver_text(call);
  const bool left = call.method != method_id::rstrip;
  const bool right = call.method != method_id::lstrip;
  std::size_t start = 0;
  if (left) {
    while (start < text.size() && strips(utf8_decode(text, start)))
      start += utf8_char_length(text, start);
  }
  std::size_t end = text.size();
  if (right) {
    // The end of the last character that is kept, walking forward.
    end = start;
    for (std::size_t pos = start; pos < text.size();) {
      const std::size_t next = pos + utf8_char_length(text, pos);
      if (!strips(utf8_decode(text, pos))) end = next;
      pos = next;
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
  std::vector<std::size_t> cuts;  // byte offsets where new goes in
  if (old_text.empty()) {
    for (std::size_t pos = 0;; pos += utf8_char_length(text, pos)) {
      if (limit >= 0 && static_cast<std::int64_t>(cuts.size()) == limit) break;
      cuts.push_back(pos);
      if (pos >= text.size()) break;
    }
  } else {
    for (std::size_t at = text.find(old_text); at != std::string_view::npos;
         at = text.find(old_text, at + old_text.size())) {
      if (limit >= 0 && static_cast<std::int64_t>(cuts.size()) == limit) break;
      cuts.push_back(at);
    }
  }
  // Lengths are below 2^32 and cuts at most 2^32 + 1, so this cannot wrap.
  const std::uint64_t length =
      text.size() + cuts.size() * new_text.size() - cuts.size() * old_text.size();
  if (!text_fits(call.vm, length)) return call.fail_memory();
  std::string out;
  out.reserve(length);
  std::size_t from = 0;
  for (const std::size_t at : cuts) {
    out.append(text.substr(from, at - from));
    out.append(new_text);
    from = at + old_text.size();
  }
  out.append(text.substr(std::min(from, text.size())));
  return make_text(call, out);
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
      return make_text(call, map_case(text, CaseRule::capitalize));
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

bool make_mapped(VM& vm, std::string_view text, CaseRule rule, Value* out, VM::Failure* failure) {
  const std::string mapped = map_case(text, rule);
  return vm.make_str(mapped.data(), mapped.size(), out, failure);
}

}  // namespace

std::span<const MethodRow> str_text_rows() { return kTextRows; }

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
