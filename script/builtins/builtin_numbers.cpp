// The builtins that convert to numbers and do checked arithmetic: int,
// float, round, divmod and pow. Ints are signed 64-bit: a result outside
// that range is an OverflowError, never a wrap.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "script/builtins/builtin_checks.h"
#include "script/builtins/builtin_functions.h"
#include "script/builtins/int_text.h"
#include "script/maths/maths.h"
#include "script/vm/heap/heap_objects.h"
#include "script/builtins/number_ops.h"
#include "script/vm/values/value_protocol.h"
#include "support/json/json_number.h"

namespace kelto_script {

namespace {

// 2^63 is exact as a double, while the largest int, 2^63 - 1, is not and would round up to this
// very value; range tests must therefore exclude it.
constexpr double kTwoTo63 = 9223372036854775808.0;

// A byte read as a code point is white space; the printable ASCII bytes,
// the usual ends of a number's text, are told at once.
bool is_space_byte(char c) {
  // Converted to unsigned first, since where char is signed a byte from 0x80 up would turn into a
  // huge code point.
  const auto byte = static_cast<unsigned char>(c);
  return (byte <= ' ' || byte >= 0x7F) && is_space_code_point(byte);
}

// Leading and trailing white space off, byte by byte.
std::string_view trim_spaces(std::string_view s) {
  while (!s.empty() && is_space_byte(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space_byte(s.back())) s.remove_suffix(1);
  // The result still points into the caller's bytes and lives only as long as they do; a text of
  // nothing but white space ends up empty.
  return s;
}

// A float's value as an int: truncated toward zero when it fits.
// `range_message` names the failure of a finite float that does not fit.
bool float_to_int(double x, VM::Failure* failure, const char* range_message, Value* out) {
  // NaN has to be told apart first: it fails every comparison, so the range test below would
  // report it with range_message.
  if (std::isnan(x)) return fail_with(failure, kFailValue, "cannot convert float NaN to integer");
  if (std::isinf(x))
    return fail_with(failure, kFailOverflow, "cannot convert float infinity to integer");
  // The range is half open: -2^63 fits and 2^63 does not. Casting a double outside it to an int is
  // undefined behaviour, so the test must come before the cast.
  if (!(x >= -kTwoTo63 && x < kTwoTo63)) return fail_with(failure, kFailOverflow, range_message);
  *out = Value::from_int(static_cast<std::int64_t>(x));
  return true;
}

// The value of a digit or letter in either case, 0 to 35. Anything else gives 99, above the
// highest base of 36, so a caller's single test against the base refuses both foreign characters
// and digits too large.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// int() of a str in base 0 or 2..36.
bool parse_int_text(VM& vm, const Value& text_value, std::int64_t base, Value* out,
                    VM::Failure* failure) {
  const ByteView bytes = value_as_str(text_value);
  std::string_view s = trim_spaces(std::string_view(bytes.data ? bytes.data : "", bytes.length));
  bool negative = false;
  // The sign comes off before the prefix is looked for, so "-0x1f" shows its 0x at the front.
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.size() >= 2 && s[0] == '0') {
    // Setting bit 0x20 lowers an ASCII letter, so 0X and 0x read alike.
    const char p = static_cast<char>(s[1] | 0x20);
    const std::int64_t prefix_base = p == 'b' ? 2 : p == 'o' ? 8 : p == 'x' ? 16 : 0;
    // A prefix counts only in base 0 or in its own base. In base 16 the text "0b1" keeps all its
    // characters, b is the digit 11, and the result is 177.
    if (prefix_base != 0 && (base == 0 || base == prefix_base)) {
      base = prefix_base;
      s.remove_prefix(2);
      // One underscore may follow the prefix, as in "0x_ff". The digit loop would refuse it, since
      // no digit has come before; a second one is left for the loop to refuse.
      if (!s.empty() && s.front() == '_') s.remove_prefix(1);
    }
  }
  if (base == 0) {
    base = 10;
    // Base 0 without a prefix is decimal, but a leading zero may then be followed only by zeros
    // and underscores: "00" passes, "010" fails. This has to be settled before the decimal
    // shortcut below.
    if (s.size() > 1 && s[0] == '0' && s.find_first_not_of("0_") != std::string_view::npos)
      return fail_invalid_int_literal(failure, vm, base, text_value);
  }
  const auto ubase = static_cast<std::uint64_t>(base);
  std::int64_t plain = 0;
  if (ubase == 10 && plain_decimal(s, &plain)) {
    *out = Value::from_int(negative ? -plain : plain);
    return true;
  }
  // The magnitude is gathered unsigned, because that of the smallest int, 2^63, does not fit a
  // signed 64-bit int.
  std::uint64_t value = 0;
  bool previous_digit = false;
  bool any_digit = false;
  for (const char c : s) {
    if (c == '_') {
      // An underscore must directly follow a digit, which refuses "_1" and "1__2".
      if (!previous_digit) return fail_invalid_int_literal(failure, vm, base, text_value);
      previous_digit = false;
      continue;
    }
    const int d = digit_value(c);
    if (d >= base) return fail_invalid_int_literal(failure, vm, base, text_value);
    const auto digit = static_cast<std::uint64_t>(d);
    // Tests value * ubase + digit against the unsigned maximum without computing it, as the
    // product itself could wrap. In base 10 with value 1844674407370955161, the digit 5 still
    // passes and 6 fails.
    if ((std::numeric_limits<std::uint64_t>::max() - digit) / ubase < value)
      return fail_with(failure, kFailOverflow, "int() result is beyond 64 bits");
    value = value * ubase + digit;
    previous_digit = true;
    any_digit = true;
  }
  // Refuses a text with no digits left, such as a lone sign or a bare "0x", and one that ends in
  // an underscore.
  if (!any_digit || !previous_digit) return fail_invalid_int_literal(failure, vm, base, text_value);
  // The negative side reaches one further: 9223372036854775808 is accepted only with a minus sign.
  const std::uint64_t limit = negative ? (std::uint64_t{1} << 63) : (std::uint64_t{1} << 63) - 1;
  if (value > limit) return fail_with(failure, kFailOverflow, "int() result is beyond 64 bits");
  // Two's complement conversion: 0 - 2^63 becomes the smallest int.
  *out = Value::from_int(static_cast<std::int64_t>(negative ? 0 - value : value));
  return true;
}

// Words for infinity and NaN are matched first, in any letter case and with an optional sign.
// Whatever remains must pass a character filter and then be read to its end by klu::readDecimal;
// otherwise the ValueError quotes the str as it was given.
bool float_from_str(VM& vm, const Value& text_value, Value* out, VM::Failure* failure) {
  const ByteView bytes = value_as_str(text_value);
  const std::string_view trimmed =
      trim_spaces(std::string_view(bytes.data ? bytes.data : "", bytes.length));
  std::string text;
  for (const char c : trimmed)
    if (c != '_') text += c;
  // A lower-case copy without its sign, used only for comparing words; the sign of an infinity is
  // taken from text.
  std::string word;
  for (const char c : text) word += (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c;
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) word.erase(0, 1);
  if (word == "inf" || word == "infinity") {
    const double inf = std::numeric_limits<double>::infinity();
    *out = Value::from_float(!text.empty() && text[0] == '-' ? -inf : inf);
    return true;
  }
  if (word == "nan") {
    *out = Value::from_float(std::numeric_limits<double>::quiet_NaN());
    return true;
  }
  // Keeps every letter but e and E away from the reader, whatever spellings it might accept
  // itself.
  const bool plain = !text.empty() &&
                     text.find_first_not_of("0123456789.eE+-") == std::string::npos;
  if (plain) {
    double value = 0.0;
    const char* last = text.data() + text.size();
    // The filter checks characters, not their order, so "1-2" gets this far; only a read that
    // stops exactly at the end counts.
    if (klu::readDecimal(text.data(), last, value) == last) {
      *out = Value::from_float(value);
      return true;
    }
  }
  return fail_with(failure, kFailValue,
                   "could not convert string to float: " + vm.quoted_repr(text_value));
}

// round(x, n) of a float for -308 <= n <= 300.
double round_float_digits(double x, std::int64_t n) {
  if (n >= 0) {
    // Room for the largest double in full with 300 decimals.
    char text[720];
    // Printing rounds the exact binary value in decimal, and reading the text back gives the
    // nearest double: 2.675 is stored slightly below its decimal form, so two decimals give 2.67.
    // At most a sign, 309 digits, a point and 300 decimals are written, 611 characters with no
    // terminator, hence printed.ptr as the end.
    const auto printed = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed,
                                       static_cast<int>(n));
    if (printed.ec != std::errc()) return x;
    double back = x;
    klu::readDecimal(text, printed.ptr, back);
    return back;
  }
  // For negative n, x is counted in units of 10^-n and scaled back. With 1250.0 and n = -2, 12.5
  // goes to the even 12 under the default rounding mode, giving 1200.0.
  const double p = maths::pow(10.0, static_cast<double>(-n));
  const double r = p * std::nearbyint(x / p);
  // Scaling back can pass the largest double: 1.7e308 with n = -308 becomes 2e308, and x is then
  // returned as it was.
  return std::isfinite(r) ? r : x;
}

// round(x, n) of an int for n < 0: to a multiple of 10^-n, ties to even.
bool round_int_digits(std::int64_t x, std::int64_t n, Value* out, VM::Failure* failure) {
  if (n < -18) {
    *out = Value::from_int(0);
    return true;
  }
  std::int64_t m = 1;
  // n is between -18 and -1 here, so m is at most 10^18 and both m and 2 * r below fit 64 bits.
  for (std::int64_t i = 0; i < -n; ++i) m *= 10;
  std::int64_t q = 0;
  floor_divide_exact(x, m, &q);  // m > 1, so the quotient always fits
  const std::int64_t r = floor_modulo(x, m);
  // Floor division leaves r in 0..m-1 for negative x too, so one rule serves both signs. For -25
  // and n = -1, q is -3 and r is 5: a tie with odd q, which moves to -2 and gives -20.
  if (2 * r > m || (2 * r == m && (q & 1) != 0)) ++q;
  std::int64_t result = 0;
  // Rounding up near the ends can leave the range: the largest int with n = -1 would become
  // 9223372036854775810.
  if (!multiply_exact(q, m, &result)) return fail_with(failure, kFailOverflow, "integer overflow");
  *out = Value::from_int(result);
  return true;
}

// The keywords are among `allowed`: a call without any, the usual one,
// skips the check and the table it makes.
bool check_number_keywords(const VM::CallArgs& args, VM::Failure* failure, const char* name,
                           std::initializer_list<std::string_view> allowed) {
  return args.keyword_count == 0 || check_builtin_keywords(args, failure, name, allowed);
}

}  // namespace

bool builtin_int(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                 const char* name) {
  // int() of a str of a few plain digits, the usual call, before any check.
  const StrObject* text = args.count == 1 && args.keyword_count == 0
                              ? as_str_object(args.positional[0])
                              : nullptr;
  std::int64_t plain = 0;
  // A false return is no error here; the str goes on to the full parser below.
  if (text && plain_decimal({text->data(), text->length}, &plain)) {
    *out = Value::from_int(plain);
    return true;
  }
  if (!check_number_keywords(args, failure, name, {"base"})) return false;
  if (!check_builtin_arg_count(args.count, failure, name, 0, 2)) return false;
  // Not passed through given(), so an explicit None counts as a base and is refused as a
  // non-integer.
  const Value* base = args.count == 2 ? &args.positional[1] : args.find_keyword("base");
  if (!base) {
    if (args.count == 0) {
      *out = Value::from_int(0);
      return true;
    }
    const Value& v = args.positional[0];
    if (is_integer(v)) {
      *out = Value::from_int(integer_of(v));
      return true;
    }
    if (v.is_float()) return float_to_int(v.as_float(), failure, "this float is beyond a 64-bit integer", out);
    if (as_str_object(v)) return parse_int_text(vm, v, 10, out, failure);
    return fail_wrong_type(failure, v.tag, v.object(),
                           "int() argument must be a string, a bytes-like object or a real number");
  }
  // The count is tested first because without positional arguments there is no first one to look
  // at.
  if (args.count == 0 || !as_str_object(args.positional[0]))
    return fail_with(failure, kFailType, "int() can't convert non-string with explicit base");
  if (!is_integer(*base)) return fail_not_integer(failure, *base);
  const std::int64_t b = integer_of(*base);
  // parse_int_text divides by the base and relies on digit values below 36, so it must only see
  // bases in this range, or 0, which it replaces itself.
  if (b != 0 && (b < 2 || b > 36))
    return fail_with(failure, kFailValue, "int() base must be >= 2 and <= 36, or 0");
  return parse_int_text(vm, args.positional[0], b, out, failure);
}

bool builtin_float(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                   const char* name) {
  // No keyword check is needed: the builtin table marks float as taking none, so a call with one
  // fails before it gets here.
  if (!check_builtin_arg_count(args.count, failure, name, 0, 1)) return false;
  if (args.count == 0) {
    *out = Value::from_float(0.0);
    return true;
  }
  const Value& v = args.positional[0];
  if (v.is_number()) {
    *out = Value::from_float(Value::as_number(v));
    return true;
  }
  if (as_str_object(v)) return float_from_str(vm, v, out, failure);
  return fail_wrong_type(failure, v.tag, v.object(),
                         "float() argument must be a string or a real number");
}

bool builtin_round(VM&, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                   const char* name) {
  if (!check_number_keywords(args, failure, name, {"ndigits"})) return false;
  if (!check_builtin_arg_count(args.count, failure, name, 1, 2)) return false;
  const Value& x = args.positional[0];
  // An ndigits of None is the same as leaving it out, and that decides the result type: round(2.5)
  // is the int 2, round(2.5, 1) the float 2.5.
  const Value* digits = given(args.count == 2 ? &args.positional[1] : args.find_keyword("ndigits"));
  if (!x.is_number())
    return fail_with(failure, kFailType,
                     std::string("type ") + type_name(x) + " doesn't define __round__ method");
  if (digits && !is_integer(*digits)) return fail_not_integer(failure, *digits);
  if (!digits) {
    if (is_integer(x)) {
      *out = Value::from_int(integer_of(x));
      return true;
    }
    // nearbyint takes ties to even in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4.
    // NaN and the infinities pass through it and are refused by float_to_int.
    return float_to_int(std::nearbyint(x.as_float()), failure,
                        "round() result is beyond 64-bit integers", out);
  }
  const std::int64_t n = integer_of(*digits);
  if (is_integer(x)) {
    if (n >= 0) {
      *out = Value::from_int(integer_of(x));
      return true;
    }
    return round_int_digits(integer_of(x), n, out, failure);
  }
  const double f = x.as_float();
  // These bounds keep n within the -308..300 that round_float_digits handles. From -309 down the
  // unit is at least 10^309, more than twice the largest double, so the result is a zero with the
  // sign of f.
  if (f == 0.0 || !std::isfinite(f) || n >= 301) {
    *out = x;
  } else if (n <= -309) {
    *out = Value::from_float(std::copysign(0.0, f));
  } else {
    *out = Value::from_float(round_float_digits(f, n));
  }
  return true;
}

bool builtin_divmod(VM& vm, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                    const char* name) {
  if (!check_builtin_arg_count(args.count, failure, name, 2, 2)) return false;
  const Value& a = args.positional[0];
  const Value& b = args.positional[1];
  if (!a.is_number() || !b.is_number())
    return fail_with(failure, kFailType,
                     std::string("unsupported operand type(s) for divmod(): '") + type_name(a) +
                         "' and '" + type_name(b) + "'");
  Value pair[2];
  if (is_integer(a) && is_integer(b)) {
    const std::int64_t x = integer_of(a), y = integer_of(b);
    if (y == 0) return fail_with(failure, kFailZeroDivision, "integer division or modulo by zero");
    std::int64_t q = 0;
    // With y nonzero, the one quotient that does not fit is the smallest int divided by -1, which
    // would be 2^63.
    if (!floor_divide_exact(x, y, &q)) return fail_with(failure, kFailOverflow, "integer overflow");
    pair[0] = Value::from_int(q);
    // Quotient and remainder both follow floor division, so divmod(-7, 2) is (-4, 1).
    pair[1] = Value::from_int(floor_modulo(x, y));
  } else {
    // One float operand is enough to make both results floats.
    const double x = Value::as_number(a), y = Value::as_number(b);
    if (y == 0.0) return fail_with(failure, kFailZeroDivision, "division by zero");
    double floordiv = 0.0;
    double mod = 0.0;
    float_div_mod(x, y, &floordiv, &mod);
    pair[0] = Value::from_float(floordiv);
    pair[1] = Value::from_float(mod);
  }
  return make_tuple_from(vm, failure, pair, 2, out);
}

namespace {

// pow(base, exp, mod) of ints, the result taking the sign of mod.
bool modular_power(std::int64_t base, std::int64_t exp, std::int64_t mod, Value* out,
                   VM::Failure* failure) {
  if (mod == 0) return fail_with(failure, kFailValue, "pow() 3rd argument cannot be 0");
  if (exp < 0)
    return fail_with(failure, kFailValue,
                     "pow() with a negative exponent and a modulus is not supported");
  // Negating as unsigned gives the smallest int its magnitude 2^63, where a signed negation would
  // overflow.
  const std::uint64_t m = mod < 0 ? 0 - static_cast<std::uint64_t>(mod) : static_cast<std::uint64_t>(mod);
  // Brings a negative base into 0..m-1: for -7 and m = 5, 7 % 5 is 2 and 5 - 2 gives 3. The last %
  // m turns m itself into 0 when the base is a multiple of m.
  std::uint64_t b = base < 0 ? (m - (0 - static_cast<std::uint64_t>(base)) % m) % m
                             : static_cast<std::uint64_t>(base) % m;
  // Modulo 1 everything is 0, including the power with exponent 0, for which the loop never runs.
  std::uint64_t result = m == 1 ? 0 : 1;
  // Square and multiply, one exponent bit per round. For 3^5 mod 7, result is 3 after the first
  // round, b goes 3, 2, 4, and the last round gives 12 mod 7 = 5; with mod -7 that 5 becomes -2.
  // The products can exceed 64 bits, hence mul_mod.
  for (auto e = static_cast<std::uint64_t>(exp); e != 0; e >>= 1) {
    if (e & 1u) result = mul_mod(result, b, m);
    b = mul_mod(b, b, m);
  }
  // result - m, taken as a signed number: the two's complement of m - result.
  if (mod < 0 && result != 0) result -= m;
  *out = Value::from_int(static_cast<std::int64_t>(result));
  return true;
}

}  // namespace

bool builtin_pow(VM&, const VM::CallArgs& args, Value* out, VM::Failure* failure,
                 const char* name) {
  if (!check_number_keywords(args, failure, name, {"base", "exp", "mod"})) return false;
  const Value* base = args.count >= 1 ? &args.positional[0] : args.find_keyword("base");
  const Value* exp = args.count >= 2 ? &args.positional[1] : args.find_keyword("exp");
  const Value* mod = given(args.count >= 3 ? &args.positional[2] : args.find_keyword("mod"));
  // The count covers positional arguments only, so pow(base=2, exp=3) has 0 and must skip this
  // check. It runs when an operand is absent or None, or there are too many; pow(None, 2) passes
  // it and fails as a non-number below.
  if (!given(base) || !given(exp) || args.count > 3) {
    if (!check_builtin_arg_count(args.count, failure, name, 2, 3)) return false;
  }
  // An operand given as None is refused like any other non-number below.
  const Value none;
  const Value& x = base ? *base : none;
  const Value& y = exp ? *exp : none;
  if (!x.is_number() || !y.is_number())
    return fail_with(failure, kFailType,
                     std::string("unsupported operand type(s) for ** or pow(): '") + type_name(x) +
                         "' and '" + type_name(y) + "'");
  if (mod) {
    if (!is_integer(x) || !is_integer(y) || !is_integer(*mod))
      return fail_with(failure, kFailType,
                       "pow() 3rd argument not allowed unless all arguments are integers");
    return modular_power(integer_of(x), integer_of(y), integer_of(*mod), out, failure);
  }
  // Ints with an exponent of 0 or more stay exact or fail with OverflowError; a negative exponent
  // goes on to floats, so pow(2, -1) is 0.5.
  if (is_integer(x) && is_integer(y) && integer_of(y) >= 0) {
    std::int64_t result = 0;
    if (!power_exact(integer_of(x), integer_of(y), &result))
      return fail_with(failure, kFailOverflow, "integer power overflows a 64-bit result");
    *out = Value::from_int(result);
    return true;
  }
  const double fx = Value::as_number(x), fy = Value::as_number(y);
  // Reached by int operands as well, so pow(0, -1) fails here; -0.0 compares equal to 0.0 and is
  // refused too.
  if (fx == 0.0 && fy < 0.0)
    return fail_with(failure, kFailZeroDivision, "zero cannot be raised to a negative power");
  *out = Value::from_float(maths::pow(fx, fy));
  return true;
}

}  // namespace kelto_script
