// The % operator with a str on the left: printf-style conversions of the
// right operand's values, positional or looked up by key in a dict.
#include <cmath>
#include <string>
#include <vector>

#include "script/value_format.h"
#include "script/utf8_chars.h"
#include "script/vm.h"

namespace kelto_script {
namespace {

// A leading 0 is a flag here, not a width digit: "%05d" reads as flags "0" and width 5.
bool is_flag(char c) { return c == ' ' || c == '#' || c == '+' || c == '-' || c == '0'; }

// One conversion as written: flags, width and precision (-1 when absent).
struct Conversion {
  std::string flags;
  // Zero stands for no width, and spec() then leaves it out.
  std::uint64_t width = 0;
  std::int64_t precision = -1;
  bool plain = true;  // nothing between the % and the letter

  // Flags are kept as written, in order and with repeats, so this is a search and not a
  // comparison.
  bool has_flag(char c) const { return flags.find(c) != std::string::npos; }
  // "%" + flags + width + "." + precision, the printf spec before the letter.
  std::string spec() const {
    // For "%+08.3f" the flags are "+0", the width 8 and the precision 3, giving "%+08.3"; the
    // caller adds the length modifier and letter.
    std::string s = "%" + flags;
    if (width > 0) s += std::to_string(width);
    if (precision >= 0) s += "." + std::to_string(precision);
    return s;
  }
};

// A value's text under a string conversion: precision and width count code
// points, the padding is spaces, on the right with the - flag.
std::string string_conversion(const Conversion& c, std::string text) {
  // Cut first, then padded: "%-6.2s" of "hello" becomes "he" and then gains four spaces on the
  // right.
  if (c.precision >= 0) text = first_code_points(text, static_cast<std::uint64_t>(c.precision));
  return align_text("", text, c.width, c.has_flag('-') ? '<' : '>', " ");
}

// Python's texts of the infinities and NaN, the same on every platform.
std::string non_finite_conversion(const Conversion& c, double x, char letter) {
  const bool upper = letter == 'E' || letter == 'F' || letter == 'G';
  std::string text = std::isnan(x) ? "nan" : "inf";
  if (upper) text = std::isnan(x) ? "NAN" : "INF";
  const bool negative = std::isinf(x) && x < 0;
  // The + flag wins over the space flag, and a NaN never takes a minus. The 0 flag has no effect
  // here: "%06f" of minus infinity is "-inf" after two spaces.
  const std::string sign = negative ? "-" : c.has_flag('+') ? "+" : c.has_flag(' ') ? " " : "";
  return align_text("", sign + text, c.width, c.has_flag('-') ? '<' : '>', " ");
}

}  // namespace

bool VM::format_percent(const Value& format_value, const Value& operand, Value* out,
                        Failure* failure) {
  const ByteView view = value_as_str(format_value);
  const std::string_view format(view.data ? view.data : "", view.length);
  const auto refuse = [&](std::string message) {
    fail(failure, kFailValue, std::move(message));
    return false;
  };

  std::vector<Value> arguments;
  DictObject* mapping = nullptr;
  // A vec2 supplies two positional arguments, as a two-item tuple would.
  if (operand.is_vec2()) {
    arguments = {Value::from_float32(operand.vec_x()), Value::from_float32(operand.vec_y())};
  } else if (const TupleObject* tuple = as_tuple_object(operand)) {
    arguments.assign(tuple->items(), tuple->items() + tuple->count);
  } else {
    // Sets are DictObjects too, so they are ruled out before keyed lookups are allowed.
    DictObject* dict = as_dict_object(operand);
    if (dict && !dict->is_set()) mapping = dict;
    // A dict is also the single positional argument, so "%s" can show it whole.
    arguments.push_back(operand);
  }

  std::string text;
  std::size_t next_argument = 0;
  bool mapping_used = false;
  // A finished conversion leaves pos on its letter, and the loop's increment then steps past it.
  for (std::size_t pos = 0; pos < format.size(); ++pos) {
    if (format[pos] != '%') {
      text += format[pos];
      continue;
    }
    if (pos + 1 < format.size() && format[pos + 1] == '%') {
      text += '%';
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
      // make_str gets the failure record itself, so its error is passed on rather than replaced
      // through refuse.
      if (!make_str(key.data(), key.size(), &key_str, failure)) return false;
      if (!dict_get(mapping, key_str, &value))
        return refuse("format key '" + std::string(key) + "' not found");
      keyed = true;
      mapping_used = true;
      pos = close + 1;
    }
    Conversion c;
    for (; pos < format.size() && is_flag(format[pos]); ++pos) c.flags += format[pos];
    if (!read_format_count(format, pos, &c.width)) return refuse(kWidthTooBig);
    if (pos < format.size() && format[pos] == '.') {
      ++pos;
      std::uint64_t precision = 0;
      if (!read_format_count(format, pos, &precision)) return refuse(kPrecisionTooBig);
      c.precision = static_cast<std::int64_t>(precision);
    }
    c.plain = c.flags.empty() && c.width == 0 && c.precision < 0;
    // A lone % at the end also arrives here. The test comes before an argument is taken, so a
    // cut-off format is reported as such even when the arguments have run out.
    if (pos >= format.size()) return refuse("format ends in the middle of a conversion");
    if (!keyed) {
      if (next_argument >= arguments.size())
        return refuse("not enough arguments for format string");
      value = arguments[next_argument++];
    }
    const char letter = format[pos];
    switch (letter) {
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
      case 'o': {
        std::int64_t n = 0;
        if (value.is_int()) {
          n = value.as_int();
        } else if (!float_to_int64(Value::as_number(value), &n)) {
          return refuse("cannot format this float as an integer");
        }
        // The ll modifier matches the 64-bit argument. "%+05d" of 42 goes out as "%+05lld" and
        // gives "+0042"; u is printed as signed, like d.
        if (letter == 'd' || letter == 'i' || letter == 'u')
          text += printf_signed(c.spec() + "lld", n);
        else
          text += printf_unsigned(c.spec() + "ll" + letter, static_cast<unsigned long long>(n));
        break;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G': {
        const double x = Value::as_number(value);
        // Infinities and NaN bypass printf, whose spelling of them can differ between platforms.
        text += std::isfinite(x) ? printf_double(c.spec() + letter, x)
                                 : non_finite_conversion(c, x, letter);
        break;
      }
      case 's':
      case 'r':
      case 'a': {
        // The letters r and a give the same text, the value's repr.
        std::string shown = letter == 's' ? value_text(value) : value_repr(value);
        text += c.plain ? shown : string_conversion(c, std::move(shown));
        break;
      }
      case 'c':
        if (value.is_int()) {
          if (value.as_int() >= 0) append_utf8(text, static_cast<std::uint64_t>(value.as_int()));
        } else {
          text += value_text(value);
        }
        break;
      default:
        return refuse(std::string("unsupported format character '") + letter + "'");
    }
    // Conversions may repeat a long argument: the text stays within the frame budget.
    if (text.size() > limits_.frame_bytes) {
      fail(failure, kFailMemory, kFrameBudgetExhausted);
      return false;
    }
  }
  // "%d" with (1, 2) leaves one argument over and is refused. Keyed lookups don't advance
  // next_argument, so after one of them the dict still counts as unused and the test is waived.
  if (!mapping_used && next_argument < arguments.size())
    return refuse("not all arguments converted during string formatting");
  return make_str(text.data(), text.size(), out, failure);
}

}  // namespace kelto_script
