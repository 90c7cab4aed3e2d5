// Format specifications: the spec is read into its fields, then the value
// takes the integer, float or text path and the result is aligned.
#include "script/builtins/value_format.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "script/builtins/float_text.h"
#include "script/builtins/int_text.h"
#include "script/builtins/text/str_objects.h"
#include "script/builtins/text/text_out.h"
#include "script/syntax/utf8_chars.h"
#include "script/vm/values/value_protocol.h"
#include "script/vm/vm.h"

namespace kelto_script {
namespace {

struct ParsedSpec {
  std::string_view fill = " ";
  char align = 0;  // 0: the path's default
  char sign = '-';
  bool alternate = false;
  std::uint64_t width = 0;
  char grouping = 0;
  std::int64_t precision = -1;
  char type = 0;
  bool has_type = false;
};

bool is_align(char c) { return c == '<' || c == '>' || c == '^' || c == '='; }
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

bool parse_spec(std::string_view spec, ParsedSpec* p, std::string& error) {
  std::size_t pos = 0;
  if (spec.empty()) return true;
  // A fill is one character of at most four bytes.
  std::size_t k = 1;
  while (k < spec.size() && k < 4 && is_continuation(spec[k])) ++k;
  if (k < spec.size() && is_align(spec[k])) {
    p->fill = spec.substr(0, k);
    p->align = spec[k];
    pos = k + 1;
  } else if (is_align(spec[0])) {
    p->align = spec[0];
    pos = 1;
  }
  if (pos < spec.size() && (spec[pos] == '+' || spec[pos] == '-' || spec[pos] == ' ')) {
    p->sign = spec[pos++];
  }
  if (pos < spec.size() && spec[pos] == '#') {
    p->alternate = true;
    ++pos;
  }
  if (pos < spec.size() && spec[pos] == '0') {
    // An explicit align keeps its own fill; the 0 is skipped.
    if (p->align == 0) {
      p->fill = "0";
      p->align = '=';
    }
    ++pos;
  }
  if (!read_format_count(spec, pos, &p->width)) {
    error = kTooManyDigits;
    return false;
  }
  if (pos < spec.size() && (spec[pos] == ',' || spec[pos] == '_')) p->grouping = spec[pos++];
  if (pos < spec.size() && spec[pos] == '.') {
    ++pos;
    std::uint64_t precision = 0;
    if (!read_format_count(spec, pos, &precision)) {
      error = kTooManyDigits;
      return false;
    }
    p->precision = static_cast<std::int64_t>(precision);
  }
  if (pos < spec.size()) {
    p->type = spec[pos++];
    p->has_type = true;
  }
  if (pos < spec.size()) {
    error = "Invalid format specifier '" + std::string(spec) + "'";
    return false;
  }
  return true;
}

// The digits of magnitude in the base at dest (room for 64); answers their
// count.
std::size_t write_base_digits(char* dest, std::uint64_t magnitude, unsigned base, bool upper) {
  const auto result = std::to_chars(dest, dest + 64, magnitude, static_cast<int>(base));
  if (upper)
    for (char* c = dest; c != result.ptr; ++c)
      if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  return static_cast<std::size_t>(result.ptr - dest);
}

// The digits with the separator after every third one from the right,
// written at dest (room for length + length / 3); answers the bytes written.
std::size_t group_into(const char* digits, std::size_t length, char separator, char* dest) {
  char* d = dest;
  for (std::size_t i = 0; i < length; ++i) {
    *d++ = digits[i];
    if (i + 1 < length && (length - 1 - i) % 3 == 0) *d++ = separator;
  }
  return static_cast<std::size_t>(d - dest);
}

std::string_view sign_prefix(const ParsedSpec& p, bool negative) {
  if (negative) return "-";
  if (p.sign == '+') return "+";
  if (p.sign == ' ') return " ";
  return "";
}

// Groups the run of digits at out[from, from + length) in place.
void group_in_place(std::string& out, std::size_t from, std::size_t length, char separator) {
  const std::string grouped = group_digits(out.substr(from, length), separator);
  out.replace(from, length, grouped);
}

bool format_integer(const ParsedSpec& p, std::int64_t n, TextOut& out, std::string& error) {
  const bool negative = n < 0;
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  char align = p.align ? p.align : '>';
  if (p.type == 'c') {
    if (n < 0 || n > 0x10FFFF) {
      error = "%c arg not in range(0x110000)";
      return false;
    }
    std::string character;
    append_utf8(character, static_cast<std::uint64_t>(n));
    align = p.align == 0 ? '<' : p.align == '=' ? '>' : p.align;
    append_aligned(out, {}, character, 1, p.width, align, p.fill);
    return true;
  }
  // The prefix and the digits are made first, then written in order.
  char prefix[4];
  const std::string_view sign = sign_prefix(p, negative);
  std::size_t prefix_length = sign.size();
  if (!sign.empty()) prefix[0] = sign[0];
  const auto add_prefix = [&](const char* base_mark) {
    if (!p.alternate) return;
    prefix[prefix_length++] = base_mark[0];
    prefix[prefix_length++] = base_mark[1];
  };
  char digits[64];
  std::size_t digit_count = 0;
  switch (p.type) {
    case 'x':
    case 'X':
      add_prefix(p.type == 'x' ? "0x" : "0X");
      digit_count = write_base_digits(digits, magnitude, 16, p.type == 'X');
      break;
    case 'o':
      add_prefix("0o");
      digit_count = write_base_digits(digits, magnitude, 8, false);
      break;
    case 'b':
      add_prefix("0b");
      digit_count = write_base_digits(digits, magnitude, 2, false);
      break;
    default:
      digit_count = static_cast<std::size_t>(write_magnitude(digits, magnitude) - digits);
      break;
  }
  // Decimal digits only are grouped: at most 20 digits and 6 separators.
  char grouped[32];
  std::string_view body(digits, digit_count);
  if (p.grouping && (p.type == 0 || p.type == 'd' || p.type == 'n'))
    body = {grouped, group_into(digits, digit_count, p.grouping, grouped)};
  // Signs, base marks and digits are ASCII: one code point a byte.
  append_aligned(out, {prefix, prefix_length}, body, prefix_length + body.size(), p.width, align,
                 p.fill);
  return true;
}

// The text of a float under a spec that asks for no fixed digits, or of a
// number past the fixed route's reach, without its sign.
void append_general_float(const ParsedSpec& p, double m, std::string& out) {
  const bool upper = p.type == 'E' || p.type == 'F' || p.type == 'G';
  if (std::isnan(m) || std::isinf(m)) {
    out.append(std::isnan(m) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf"));
    return;
  }
  // The float path refused precisions past an int's before coming here.
  const int precision = p.precision >= 0 ? static_cast<int>(p.precision) : 6;
  if (!p.has_type && p.precision < 0) {
    out += float_text(m);
  } else if (p.type == '%') {
    append_printf_float(out, m * 100.0, precision, 'f');
    out += '%';
  } else if (!p.has_type) {
    append_printf_float(out, m, p.precision > 1 ? precision : 1, 'g');
    if (out.find_first_of(".e") == std::string::npos) out += ".0";
  } else {
    append_printf_float(out, m, precision, p.type);
    if (p.alternate && (p.type == 'f' || p.type == 'F') && out.find('.') == std::string::npos)
      out += '.';
  }
}

void format_float(const ParsedSpec& p, double x, TextOut& out) {
  const bool nan = std::isnan(x);
  const bool finite = std::isfinite(x);
  const std::string_view sign = sign_prefix(p, std::signbit(x) && !nan);
  const double m = std::fabs(x);
  // Fixed digits of moderate numbers are written here, with room for a
  // '%' or an alternate '.' after them; every other text is made in `made`.
  char fixed[kFixedTextRoom + 1];
  char* end = nullptr;
  if (finite && (p.type == 'f' || p.type == 'F' || p.type == '%'))
    end = write_fixed_text(fixed, p.type == '%' ? m * 100.0 : m,
                           p.precision >= 0 ? static_cast<int>(p.precision) : 6);
  std::string made;
  std::string_view body;
  if (end) {
    if (p.type == '%') {
      *end++ = '%';
    } else if (p.alternate && p.precision == 0) {
      *end++ = '.';
    }
    body = {fixed, static_cast<std::size_t>(end - fixed)};
  } else {
    append_general_float(p, m, made);
    body = made;
  }
  if (p.grouping && finite) {
    // The integer part is the leading run of digits, whatever follows it
    // (a point, an exponent of either case, a percent sign).
    if (end) made.assign(body);
    std::size_t digits = 0;
    while (digits < made.size() && is_ascii_digit(made[digits])) ++digits;
    group_in_place(made, 0, digits, p.grouping);
    body = made;
  }
  // Signs, digits, points and exponents are ASCII: one code point a byte.
  append_aligned(out, sign, body, sign.size() + body.size(), p.width, p.align ? p.align : '>',
                 p.fill);
}

void format_text(const ParsedSpec& p, std::string_view text, TextOut& out) {
  const char align = p.align == 0 ? '<' : p.align == '=' ? '>' : p.align;
  append_text_field(out, text, p.precision, p.width, align, p.fill);
}

bool is_integer_type(char c) {
  return c == 'b' || c == 'c' || c == 'd' || c == 'o' || c == 'x' || c == 'X' || c == 'n';
}
bool is_float_type(char c) {
  return c == 'e' || c == 'E' || c == 'f' || c == 'F' || c == 'g' || c == 'G' || c == '%';
}

std::string vprintf_text(const char* format, ...) {
  char small[128];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string text;
  if (length > 0 && static_cast<std::size_t>(length) < sizeof small) {
    text.assign(small, static_cast<std::size_t>(length));
  } else if (length > 0) {
    text.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<std::size_t>(length));
  }
  va_end(again);
  return text;
}

}  // namespace

std::string printf_double(const std::string& conversion, double x) {
  return vprintf_text(conversion.c_str(), x);
}

std::string printf_signed(const std::string& conversion, long long n) {
  return vprintf_text(conversion.c_str(), n);
}

std::string printf_unsigned(const std::string& conversion, unsigned long long n) {
  return vprintf_text(conversion.c_str(), n);
}

bool float_to_int64(double x, std::int64_t* out) {
  // 2^63 is exact as a double; NaN fails both comparisons.
  constexpr double kLimit = 9223372036854775808.0;
  if (!(x >= -kLimit && x < kLimit)) return false;
  *out = static_cast<std::int64_t>(x);
  return true;
}

bool append_format_spec(VM& vm, const Value& value, std::string_view spec, TextOut& out,
                        std::string& error) {
  // The empty spec is the value's own text, whatever the value.
  if (spec.empty()) {
    if (const StrObject* s = as_str_object(value)) {
      out.append(s->data(), s->length);
    } else if (value.is_int()) {
      char* const digits = out.room(24);
      out.commit(static_cast<std::size_t>(write_decimal(digits, value.as_int()) - digits));
    } else {
      out.append(vm.value_text(value));
    }
    return true;
  }
  ParsedSpec p;
  if (!parse_spec(spec, &p, error)) return false;
  if (!field_fits(vm, p.width, p.fill.size(), 0)) {
    error = kFrameBudgetExhausted;
    return false;
  }
  const char type = p.has_type ? p.type : 0;
  const bool integral = value.is_bool() || value.is_int();
  const std::size_t start = out.size();
  if (type == 's' || (!value.is_number() && type == 0)) {
    if (const StrObject* s = as_str_object(value))
      format_text(p, std::string_view(s->data(), s->length), out);
    else
      format_text(p, vm.value_text(value), out);
  } else if (integral && (type == 0 || is_integer_type(type))) {
    if (!format_integer(p, value.is_bool() ? (value.as_bool() ? 1 : 0) : value.as_int(), out,
                        error)) {
      out.truncate(start);
      return false;
    }
  } else if (value.is_float() && (type == 'd' || type == 'n')) {
    std::int64_t n = 0;
    if (!float_to_int64(value.as_float(), &n)) {
      error = "cannot format this float as an integer";
      return false;
    }
    if (!format_integer(p, n, out, error)) {
      out.truncate(start);
      return false;
    }
  } else if (value.is_number() && (type == 0 || is_float_type(type))) {
    if (p.precision > static_cast<std::int64_t>(kMaxFormatPrecision)) {
      error = kPrecisionTooBig;
      return false;
    }
    // The fixed digits of the largest double take 309 places before the point.
    if (p.precision > 0 && !field_fits(vm, 0, 1, static_cast<std::uint64_t>(p.precision) + 400)) {
      error = kFrameBudgetExhausted;
      return false;
    }
    format_float(p, Value::as_number(value), out);
  } else {
    error = std::string("Unknown format code '") + type + "' for object of type '" +
            type_name(value) + "'";
    return false;
  }
  return true;
}

bool field_fits(VM& vm, std::uint64_t width, std::size_t fill_bytes, std::uint64_t digits) {
  // A text of the whole room is one byte too long to be a str.
  const std::uint64_t room = vm.text_room() - 1;
  return width <= room / (fill_bytes ? fill_bytes : 1) && digits <= room;
}

std::uint8_t format_refusal_kind(std::string_view error) {
  return error == kFrameBudgetExhausted ? kFailMemory : kFailValue;
}

bool apply_format_spec(VM& vm, const Value& value, std::string_view spec, std::string& out,
                       std::string& error) {
  std::string home;
  TextOut text(home);
  if (!append_format_spec(vm, value, spec, text, error)) return false;
  out.assign(text.view());
  return true;
}

std::string format_or_text(VM& vm, const Value& value, std::string_view spec) {
  std::string out;
  std::string error;
  if (apply_format_spec(vm, value, spec, out, error)) return out;
  return vm.value_text(value);
}

std::string group_digits(const std::string& digits, char separator) {
  std::string out(digits.size() + digits.size() / 3, '\0');
  out.resize(group_into(digits.data(), digits.size(), separator, out.data()));
  return out;
}

std::vector<std::uint32_t> decode_utf8(std::string_view text) {
  std::vector<std::uint32_t> code_points;
  for (std::size_t pos = 0; pos < text.size(); pos += utf8_char_length(text, pos)) {
    const std::int32_t code = utf8_decode(text, pos);
    code_points.push_back(code < 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(code));
  }
  return code_points;
}

std::string first_code_points(std::string_view text, std::uint64_t count) {
  const std::vector<std::uint32_t> code_points = decode_utf8(text);
  if (code_points.size() <= count) return std::string(text);
  std::string out;
  for (std::uint64_t i = 0; i < count; ++i) append_utf8(out, code_points[i]);
  return out;
}

void append_copies_aligned(TextOut& out, std::string_view prefix, std::string_view text,
                           const Padding& padding, std::string_view fill) {
  const auto fills = [&](std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) out.append(fill);
  };
  fills(padding.before);
  out.append(prefix);
  fills(padding.between);
  out.append(text);
  fills(padding.after);
}

void append_text_field(TextOut& out, std::string_view text, std::int64_t precision,
                       std::uint64_t width, char align, std::string_view fill) {
  std::string cut;
  if (precision >= 0) {
    cut = first_code_points(text, static_cast<std::uint64_t>(precision));
    text = cut;
  }
  // Without a width nothing is padded, so nothing is counted.
  append_aligned(out, {}, text, width == 0 ? 0 : count_code_points(text), width, align, fill);
}

std::string align_text(std::string_view prefix, std::string_view text, std::uint64_t width,
                       char align, std::string_view fill) {
  std::string home;
  TextOut out(home);
  append_aligned(out, prefix, text, count_code_points(prefix) + count_code_points(text), width,
                 align, fill);
  return std::string(out.view());
}

}  // namespace kelto_script
