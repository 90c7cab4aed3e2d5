// The % operator with a str on the left: printf-style conversions of the
// right operand's values, positional or looked up by key in a dict.
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "script/builtins/float_text.h"
#include "script/builtins/int_text.h"
#include "script/builtins/text/text_out.h"
#include "script/builtins/value_format.h"
#include "script/syntax/utf8_chars.h"
#include "script/vm/vm.h"

namespace kelto_script {
namespace {

// A flag's bit in Conversion::flag_bits; 0 for a byte that is no flag.
constexpr unsigned flag_bit(char c) {
  switch (c) {
    case ' ': return 1;
    case '#': return 2;
    case '+': return 4;
    case '-': return 8;
    case '0': return 16;
    default: return 0;
  }
}

// One conversion as written: flags, width and precision (-1 when absent).
struct Conversion {
  std::string_view flags;  // the run of flag bytes, as written
  unsigned flag_bits = 0;
  std::uint64_t width = 0;
  std::int64_t precision = -1;
  bool plain = true;  // nothing between the % and the letter

  bool has_flag(char c) const { return (flag_bits & flag_bit(c)) != 0; }
  // "%" + flags + width + "." + precision, the printf spec before the letter.
  std::string spec() const {
    std::string s(1, '%');
    s += flags;
    if (width > 0) s += std::to_string(width);
    if (precision >= 0) {
      s += '.';
      s += std::to_string(precision);
    }
    return s;
  }
};

// A value's text under a string conversion: precision and width count code
// points, the padding is spaces, on the right with the - flag.
void append_string_conversion(TextOut& out, const Conversion& c, std::string_view text) {
  append_text_field(out, text, c.precision, c.width, c.has_flag('-') ? '<' : '>', " ");
}

// Python's texts of the infinities and NaN, the same on every platform.
void append_non_finite(TextOut& out, const Conversion& c, double x, char letter) {
  const bool upper = letter == 'E' || letter == 'F' || letter == 'G';
  const std::string_view text = std::isnan(x) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
  const bool negative = std::isinf(x) && x < 0;
  const std::string_view sign = negative            ? "-"
                                : c.has_flag('+') ? "+"
                                : c.has_flag(' ') ? " "
                                                  : "";
  append_aligned(out, sign, text, sign.size() + text.size(), c.width,
                 c.has_flag('-') ? '<' : '>', " ");
}

// printf's padding of a number's sign and digits: the - flag pads spaces
// on the right, the 0 flag zeros after the sign, and otherwise spaces go on
// the left.
void append_number(TextOut& out, const Conversion& c, std::string_view sign,
                   std::string_view digits) {
  const char align = c.has_flag('-') ? '<' : c.has_flag('0') ? '=' : '>';
  // Signs and digits are ASCII: one code point a byte.
  append_aligned(out, sign, digits, sign.size() + digits.size(), c.width, align,
                 align == '=' ? "0" : " ");
}

std::string_view sign_of(const Conversion& c, bool negative) {
  if (negative) return "-";
  if (c.has_flag('+')) return "+";
  if (c.has_flag(' ')) return " ";
  return "";
}

// The conversions that printf's rules above cover; the alternate forms and
// the integer precisions (a count of digits) go to the C library.
bool is_plain_number(const Conversion& c, bool integer) {
  return !c.has_flag('#') && (!integer || c.precision < 0);
}

void append_integer(TextOut& out, const Conversion& c, char letter, std::int64_t n) {
  const bool is_signed = letter == 'd' || letter == 'i' || letter == 'u';
  std::uint64_t magnitude = static_cast<std::uint64_t>(n);
  std::string_view sign;
  if (is_signed) {
    sign = sign_of(c, n < 0);
    if (n < 0) magnitude = std::uint64_t{0} - magnitude;
  }
  char digits[64];
  char* end = nullptr;
  if (is_signed) {
    end = write_magnitude(digits, magnitude);
  } else {
    end = std::to_chars(digits, digits + sizeof digits, magnitude, letter == 'o' ? 8 : 16).ptr;
    if (letter == 'X')
      for (char* d = digits; d != end; ++d)
        if (*d >= 'a' && *d <= 'f') *d = static_cast<char>(*d - 'a' + 'A');
  }
  append_number(out, c, sign, {digits, static_cast<std::size_t>(end - digits)});
}

void append_float(TextOut& out, const Conversion& c, char letter, double x) {
  const int precision = c.precision >= 0 ? static_cast<int>(c.precision) : 6;
  // Fixed digits of moderate numbers are written here, every other text in `made`.
  char fixed[kFixedTextRoom];
  const char* end = letter == 'f' || letter == 'F' ? write_fixed_text(fixed, std::fabs(x), precision)
                                                   : nullptr;
  std::string made;
  if (!end) append_printf_float(made, std::fabs(x), precision, letter);
  const std::string_view digits =
      end ? std::string_view(fixed, static_cast<std::size_t>(end - fixed)) : std::string_view(made);
  append_number(out, c, sign_of(c, std::signbit(x)), digits);
}

}  // namespace

bool VM::format_percent(const Value& format_value, const Value& operand, Value* out,
                        Failure* failure) {
  const std::string_view format = str_bytes(format_value);
  const auto refuse = [&](std::string message) {
    fail(failure, kFailValue, std::move(message));
    return false;
  };

  // The arguments are viewed in place: a tuple's items, or the one or two
  // values held here.
  Value held[2];
  const Value* arguments = held;
  std::size_t argument_count = 1;
  DictObject* mapping = nullptr;
  if (operand.is_vec2()) {
    held[0] = Value::from_float32(operand.vec_x());
    held[1] = Value::from_float32(operand.vec_y());
    argument_count = 2;
  } else if (const TupleObject* tuple = as_tuple_object(operand)) {
    arguments = tuple->items();
    argument_count = tuple->count;
  } else {
    DictObject* dict = as_dict_object(operand);
    if (dict && !dict->is_set()) mapping = dict;
    held[0] = operand;
  }

  TextOut text(text_scratch_);
  // The room as the formatting starts: what the conversions make in the
  // frame (a key's str) only narrows it, and the str made at the end
  // checks the text against the room it then has.
  const std::size_t room = text_room();
  std::size_t next_argument = 0;
  bool mapping_used = false;
  for (std::size_t pos = 0; pos < format.size(); ++pos) {
    if (format[pos] != '%') {
      // Literal runs between conversions are mostly short: a few bytes are
      // looked at here before the library search takes over.
      std::size_t end = pos + 1;
      while (end < format.size() && end - pos < 16 && format[end] != '%') ++end;
      if (end < format.size() && format[end] != '%') {
        const std::size_t next = format.find('%', end);
        end = next == std::string_view::npos ? format.size() : next;
      }
      text.append(format.substr(pos, end - pos));
      pos = end - 1;
      continue;
    }
    if (pos + 1 < format.size() && format[pos + 1] == '%') {
      text.push('%');
      ++pos;
      continue;
    }
    ++pos;
    Value value;
    bool keyed = false;
    if (pos < format.size() && format[pos] == '(') {
      const std::size_t close = format.find(')', pos + 1);
      if (close == std::string_view::npos) return refuse("incomplete format key");
      if (!mapping) return refuse("format requires a mapping");
      const std::string_view key = format.substr(pos + 1, close - pos - 1);
      Value key_str;
      if (!make_str(key.data(), key.size(), &key_str, failure)) return false;
      if (!dict_get(mapping, key_str, &value))
        return refuse("format key '" + std::string(key) + "' not found");
      keyed = true;
      mapping_used = true;
      pos = close + 1;
    }
    Conversion c;
    const std::size_t flags_at = pos;
    for (; pos < format.size() && flag_bit(format[pos]) != 0; ++pos) c.flag_bits |= flag_bit(format[pos]);
    c.flags = format.substr(flags_at, pos - flags_at);
    if (!read_format_count(format, pos, &c.width)) return refuse(kWidthTooBig);
    if (pos < format.size() && format[pos] == '.') {
      ++pos;
      std::uint64_t precision = 0;
      if (!read_format_count(format, pos, &precision) || precision > kMaxFormatPrecision)
        return refuse(kPrecisionTooBig);
      c.precision = static_cast<std::int64_t>(precision);
    }
    c.plain = c.flags.empty() && c.width == 0 && c.precision < 0;
    if (pos >= format.size()) return refuse("format ends in the middle of a conversion");
    if (!keyed) {
      if (next_argument >= argument_count)
        return refuse("not enough arguments for format string");
      value = arguments[next_argument++];
    }
    const char letter = format[pos];
    // The padding, and a number's digits (a str's precision only cuts), are
    // bounded by the frame budget before any of them is made.
    const bool cuts = letter == 's' || letter == 'r' || letter == 'a' || letter == 'c';
    const std::uint64_t digits = c.precision > 0 && !cuts ? static_cast<std::uint64_t>(c.precision) + 400 : 0;
    if (!field_fits(*this, c.width, 1, digits)) {
      fail(failure, kFailMemory, kFrameBudgetExhausted);
      return false;
    }
    switch (letter) {
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
      case 'o': {
        std::int64_t n = 0;
        // A value that is no number is refused, as Python does, rather
        // than printed as 0.
        if (!value.is_number()) {
          const bool decimal = letter == 'd' || letter == 'i' || letter == 'u';
          fail(failure, kFailType,
               std::string("%") + letter + " format: " +
                   (decimal ? "a real number" : "an integer") + " is required, not " +
                   type_name(value));
          return false;
        }
        if (value.is_int()) {
          n = value.as_int();
        } else if (!float_to_int64(Value::as_number(value), &n)) {
          return refuse("cannot format this float as an integer");
        }
        if (is_plain_number(c, true))
          append_integer(text, c, letter, n);
        else if (letter == 'd' || letter == 'i' || letter == 'u')
          text.append(printf_signed(c.spec() + "lld", n));
        else
          text.append(printf_unsigned(c.spec() + "ll" + letter, static_cast<unsigned long long>(n)));
        break;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G': {
        const double x = Value::as_number(value);
        if (!std::isfinite(x))
          append_non_finite(text, c, x, letter);
        else if (is_plain_number(c, false))
          append_float(text, c, letter, x);
        else
          text.append(printf_double(c.spec() + letter, x));
        break;
      }
      case 's':
      case 'r':
      case 'a': {
        const StrObject* str = letter == 's' ? as_str_object(value) : nullptr;
        const std::string shown = str ? std::string() : letter == 's' ? value_text(value)
                                                                      : value_repr(value);
        const std::string_view view = str ? std::string_view(str->data(), str->length) : shown;
        if (c.plain)
          text.append(view);
        else
          append_string_conversion(text, c, view);
        break;
      }
      case 'c':
        if (value.is_int()) {
          if (value.as_int() < 0 || value.as_int() > 0x10FFFF) {
            fail(failure, kFailOverflow, "%c arg not in range(0x110000)");
            return false;
          }
          std::string character;
          append_utf8(character, static_cast<std::uint64_t>(value.as_int()));
          text.append(character);
        } else {
          text.append(value_text(value));
        }
        break;
      default:
        return refuse(std::string("unsupported format character '") + letter + "'");
    }
    // Conversions may repeat a long argument: the text stays within the frame budget.
    if (text.size() >= room) {
      fail(failure, kFailMemory, kFrameBudgetExhausted);
      return false;
    }
  }
  if (!mapping_used && next_argument < argument_count)
    return refuse("not all arguments converted during string formatting");
  return make_str(text.view().data(), text.size(), out, failure);
}

}  // namespace kelto_script
