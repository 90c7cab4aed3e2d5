// The str methods' entry point with its keyword rules, and the methods that
// search and test text: find, index, count, startswith, the is* tests,
// partition and format. Positions are code points; searches run on bytes.
#include "script/builtins/text/str_methods.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "script/builtins/builtin_checks.h"
#include "script/builtins/text/text_search.h"
#include "script/syntax/char_classes.h"
#include "script/syntax/char_classes_table.h"
#include "script/builtins/methods/methods.h"
#include "script/builtins/methods/methods_call.h"
#include "script/builtins/methods/methods_names.h"
#include "script/builtins/text/str_format.h"
#include "script/builtins/text/str_objects.h"
#include "script/syntax/utf8_chars.h"
#include "script/vm/values/value_protocol.h"

namespace kelto_script {

// The result is false in every case, so a caller can report the type error and leave with a single
// return statement.
bool fail_not_str(VM& vm, VM::Failure* failure, const Value& v) {
  vm.fail(failure, kFailType, std::string("must be str, not ") + type_name(v));
  return false;
}

// When the byte count equals the character count, each character takes one byte and the offset
// already is the position. Otherwise the code points before the offset are counted, which costs
// time in proportion to the offset. In "héllo" (6 bytes, 5 characters) offset 3 has the prefix
// "hé", so the position is 2. The offset must lie on a character boundary.
std::int64_t char_position(std::string_view text, std::uint32_t chars, std::size_t offset) {
  if (text.size() == chars) return static_cast<std::int64_t>(offset);
  return static_cast<std::int64_t>(count_code_points(text.substr(0, offset)));
}

std::size_t char_offset(std::string_view text, std::uint32_t chars, std::int64_t position) {
  return utf8_advance(text, chars, position);
}

// The argument at index first is the optional start, and the one after it the end. read_window
// works in code points against s->chars, and both results are turned into byte offsets only
// afterwards. When it fails, *start and *end keep their old values.
bool text_search_bounds(VM& vm, VM::Failure* failure, const StrObject* s, const VM::CallArgs& args,
                        std::uint32_t first, std::size_t* start, std::size_t* end) {
  std::int64_t from = 0;
  std::int64_t to = 0;
  if (!read_window(vm, failure, args, first, s->chars, &from, &to)) return false;
  const std::string_view text(s->data(), s->length);
  *start = char_offset(text, s->chars, from);
  *end = char_offset(text, s->chars, to);
  return true;
}

std::int64_t rfind_text(std::string_view text, std::string_view needle, std::size_t limit) {
  // An empty needle matches at the last place allowed, so the answer is the limit cut to the
  // text's length: 3 for "abc" with limit 3.
  if (needle.empty()) return static_cast<std::int64_t>(std::min(text.size(), limit));
  const std::size_t at = rfind_bytes(text, needle, limit);
  return at == std::string_view::npos ? -1 : static_cast<std::int64_t>(at);
}

namespace {

// The byte window [start, end) of the receiver that the arguments give.
struct Window {
  // Both are byte offsets into the receiver, not code points. The methods below take end - start
  // in unsigned arithmetic, so start must not exceed end.
  std::size_t start = 0;
  std::size_t end = 0;
};

// The window of the optional start and end after the first argument;
// without them the whole text.
bool read_text_window(MethodCall& call, Window* w) {
  // With only the first argument given there are no positions to translate, and the byte length
  // serves directly as the end.
  if (call.args.count <= 1) {
    *w = {0, receiver_str(call)->length};
    return true;
  }
  return text_search_bounds(call.vm, call.failure, receiver_str(call), call.args, 1, &w->start,
                            &w->end);
}

bool read_search(MethodCall& call, std::string_view* sub, Window* w) {
  // The && fixes the order: a first argument that is no str is reported before the bounds are
  // looked at.
  return expect_str_arg(call.vm, call.failure, call.arg(0), sub) && read_text_window(call, w);
}

// find, rfind, index and rindex.
bool str_find(MethodCall& call) {
  std::string_view sub;
  Window w;
  if (!read_search(call, &sub, &w)) return false;
  const std::string_view text = receiver_text(call);
  // Cutting the text to the window first means that a match reaching past the end bound is not
  // found.
  const std::string_view window = text.substr(w.start, w.end - w.start);
  const bool backward = call.method == method_id::rfind || call.method == method_id::rindex;
  std::int64_t at = -1;
  if (backward) {
    at = rfind_text(window, sub, window.size());
  } else {
    const std::size_t found = find_bytes(window, sub);
    if (found != std::string_view::npos) at = static_cast<std::int64_t>(found);
  }
  if (at < 0) {
    // Only here do the two pairs differ: index and rindex fail, while find and rfind give -1.
    if (call.method == method_id::index || call.method == method_id::rindex) {
      return call.fail(kFailValue, "substring not found");
    }
    *call.out = Value::from_int(-1);
    return true;
  }
  // The match was found relative to the window, so w.start is added before the whole text's
  // characters are counted. For "ébéb".find("b", 2) the window starts at byte 3 and the match is
  // at 2 within it. Offset 5 then has three characters before it, giving 3.
  const std::size_t offset = w.start + static_cast<std::size_t>(at);
  *call.out = Value::from_int(char_position(text, receiver_str(call)->chars, offset));
  return true;
}

bool str_count(MethodCall& call) {
  std::string_view sub;
  Window w;
  if (!read_search(call, &sub, &w)) return false;
  const std::string_view window = receiver_text(call).substr(w.start, w.end - w.start);
  std::int64_t n = 0;
  // An empty substring matches before each character and once at the end, so "abc" gives 4. It
  // must stay out of the search loop below, which moves on by sub.size() and would find the same
  // place forever.
  if (sub.empty()) {
    n = static_cast<std::int64_t>(count_code_points(window)) + 1;
  } else if (sub.size() == 1) {
    n = static_cast<std::int64_t>(count_byte(window, sub[0]));
  } else {
    // The next search starts after the whole match, so matches do not overlap: "aa" in "aaaa" is
    // found at 0 and 2, giving 2.
    for (std::size_t at = find_bytes(window, sub); at != std::string_view::npos;
         at = find_bytes(window, sub, at + sub.size())) {
      ++n;
    }
  }
  *call.out = Value::from_int(n);
  return true;
}

// Whether the text starts (or ends) with the affix.
bool has_affix(std::string_view text, std::string_view affix, bool at_start) {
  // This test must come first: with a longer affix, the start computed for endswith would lie
  // before the text and the comparison would read out of bounds.
  if (affix.size() > text.size()) return false;
  const char* from = at_start ? text.data() : text.data() + text.size() - affix.size();
  return str_words::same_bytes(from, affix.data(), affix.size());
}

// startswith and endswith.
bool str_affix(MethodCall& call) {
  const Value& first = call.arg(0);
  const bool at_start = call.method == method_id::startswith;
  if (call.args.count == 1) {
    // One str over the whole text, the usual call.
    if (const StrObject* affix = as_str_object(first)) {
      *call.out = Value::from_bool(
          has_affix(receiver_text(call), {affix->data(), affix->length}, at_start));
      return true;
    }
  }
  // A lone str is treated as a list of one, so the loop below serves both forms. An empty tuple
  // leaves the result False.
  const Value* candidates = &first;
  std::uint32_t count = 1;
  if (const TupleObject* tuple = as_tuple_object(first)) {
    candidates = tuple->items();
    count = tuple->count;
  } else if (!as_str_object(first)) {
    return call.fail(kFailType, std::string(method_name(call.method)) +
                                    " first arg must be str or a tuple of str, not " +
                                    type_name(first));
  }
  Window w;
  if (!read_text_window(call, &w)) return false;
  const std::string_view window = receiver_text(call).substr(w.start, w.end - w.start);
  bool found = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string_view candidate;
    // The loop goes on after a match so that each candidate's type is still checked: ("a", 1)
    // fails even if "a" matches.
    if (!expect_str_arg(call.vm, call.failure, candidates[i], &candidate)) return false;
    found = found || has_affix(window, candidate, at_start);
  }
  *call.out = Value::from_bool(found);
  return true;
}

// Calls visit(code point) for each character of the text in order.
template <typename Visit>
void for_each_char(std::string_view text, Visit visit) {
  // The visitor cannot end the walk early, so callers keep their verdict in a captured flag that
  // later characters cannot undo.
  for (std::size_t pos = 0; pos < text.size(); pos += utf8_char_length(text, pos)) {
    visit(utf8_decode(text, pos));
  }
}

// This choice must agree with ascii_class_bits, because str_class_test uses one or the other
// depending on the text. A new test added to only one of them would be treated as a digit test by
// the other.
bool in_class(std::uint16_t method, std::int32_t cp) {
  switch (method) {
    case method_id::isalpha:
      return is_letter_char(cp);
    case method_id::isalnum:
      return is_letter_char(cp) || is_digit_char(cp);
    case method_id::isspace:
      return is_space_char(cp);
    default:
      return is_digit_char(cp);  // isdigit, isnumeric, isdecimal
  }
}

// The ASCII table's bits of the class a test asks for.
std::uint8_t ascii_class_bits(std::uint16_t method) {
  switch (method) {
    case method_id::isalpha: return kLetterClass;
    case method_id::isalnum: return kLetterClass | kDigitClass;
    case method_id::isspace: return kSpaceClass;
    default: return kDigitClass;  // isdigit, isnumeric, isdecimal
  }
}

bool str_class_test(MethodCall& call) {
  const std::string_view text = receiver_text(call);
  // Starting from false for an empty text makes each of these tests False on "".
  bool all = !text.empty();
  if (receiver_str(call)->chars == text.size()) {
    // No byte continues a character: each ASCII byte is classed by the
    // table, and any other is a character that cannot be decoded, in no
    // class.
    const std::uint8_t bits = ascii_class_bits(call.method);
    for (std::size_t i = 0; all && i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      // The range test comes before the lookup, so only ASCII values index the table. For isalnum
      // the mask holds two class bits, and either one is enough.
      all = byte < 0x80u && (kAsciiClasses[byte] & bits) != 0;
    }
    *call.out = Value::from_bool(all);
    return true;
  }
  for_each_char(text, [&](std::int32_t cp) { all = all && in_class(call.method, cp); });
  *call.out = Value::from_bool(all);
  return true;
}

// isupper and islower: cased letters exist and all have the asked case.
bool str_case_test(MethodCall& call) {
  const bool upper = call.method == method_id::isupper;
  bool cased = false;
  bool wrong = false;
  for_each_char(receiver_text(call), [&](std::int32_t cp) {
    const bool is_upper = is_upper_char(cp);
    // Characters without case do not affect the result: "A1" is upper, while "12" is neither upper
    // nor lower because cased stays false.
    if (!is_upper && !is_lower_char(cp)) return;
    cased = true;
    wrong = wrong || is_upper != upper;
  });
  *call.out = Value::from_bool(cased && !wrong);
  return true;
}

bool str_partition(MethodCall& call) {
  std::string_view sep;
  if (!expect_str_arg(call.vm, call.failure, call.arg(0), &sep)) return false;
  if (sep.empty()) return call.fail(kFailValue, "empty separator");
  const std::string_view text = receiver_text(call);
  const bool backward = call.method == method_id::rpartition;
  const std::size_t at = backward ? rfind_bytes(text, sep) : find_bytes(text, sep);
  std::string_view parts[3];
  if (at == std::string_view::npos) {
    // Without a match the whole text goes first for partition and last for rpartition, and the
    // other two parts stay empty. With one, "a.b.c" splits on "." into "a", ".", "b.c" going
    // forward and "a.b", ".", "c" going backward.
    parts[backward ? 2 : 0] = text;
  } else {
    parts[0] = text.substr(0, at);
    parts[1] = sep;
    parts[2] = text.substr(at + sep.size());
  }
  Value items[3];
  for (int i = 0; i < 3; ++i)
    if (!call.vm.make_str(parts[i].data(), parts[i].size(), &items[i], call.failure)) return false;
  return make_tuple_from(call.vm, call.failure, items, 3, call.out);
}

bool str_format_method(MethodCall& call) {
  return expand_format_template(call.vm, receiver_text(call), call.args, call.out, call.failure);
}

// The two numbers bound the count of positional arguments. Handlers read call.arg(0) without
// checking that it exists, so their lower bound must stay at 1. Handlers shared by several ids
// branch on call.method.
constexpr MethodRow kSearchRows[] = {
    {method_id::find, 1, 3, str_find},
    {method_id::rfind, 1, 3, str_find},
    {method_id::index, 1, 3, str_find},
    {method_id::rindex, 1, 3, str_find},
    {method_id::count, 1, 3, str_count},
    {method_id::startswith, 1, 3, str_affix},
    {method_id::endswith, 1, 3, str_affix},
    {method_id::isdigit, 0, 0, str_class_test},
    {method_id::isnumeric, 0, 0, str_class_test},
    {method_id::isdecimal, 0, 0, str_class_test},
    {method_id::isalpha, 0, 0, str_class_test},
    {method_id::isalnum, 0, 0, str_class_test},
    {method_id::isspace, 0, 0, str_class_test},
    {method_id::isupper, 0, 0, str_case_test},
    {method_id::islower, 0, 0, str_case_test},
    {method_id::partition, 1, 1, str_partition},
    {method_id::rpartition, 1, 1, str_partition},
    {method_id::format, 0, kAnyCount, str_format_method},
};
// Being constexpr, the index is ready before gather_str_rows reads it at program start.
constexpr RowIndex kSearchIndex = make_row_index(kSearchRows);

// Only these str methods take keywords; split and rsplit check the names.
bool check_str_keywords(VM& vm, const VM::CallArgs& args, std::uint16_t method,
                        VM::Failure* failure) {
  if (args.keyword_count == 0) return true;
  if (method == method_id::split || method == method_id::rsplit) {
    return check_builtin_keywords(args, failure, method_name(method), {"sep", "maxsplit"});
  }
  // Any keyword name is let through for format, since its fields look keywords up by the name
  // written in the template.
  if (method == method_id::splitlines || method == method_id::format) return true;
  vm.fail(failure, kFailType,
          std::string("str.") + method_name(method) + "() takes no keyword arguments");
  return false;
}

// The row of each method id from the three tables, which hold exactly the
// methods a str has.
std::array<const MethodRow*, kMethodNameCount> gather_str_rows() {
  std::array<const MethodRow*, kMethodNameCount> rows{};
  for (std::uint16_t id = 0; id < kMethodNameCount; ++id) {
    // The first table that has a row wins, and an id found in none keeps a null entry, which means
    // that str has no such method.
    const MethodRow* row = str_search_row(id);
    if (!row) row = str_split_row(id);
    if (!row) row = str_text_row(id);
    rows[id] = row;
  }
  return rows;
}

}  // namespace

// Made when the program starts (the three tables are constant), so a call
// reads it without a first-use check.
const std::array<const MethodRow*, kMethodNameCount> kStrMethodRows = gather_str_rows();

const MethodRow* str_method_row(std::uint16_t method) {
  // The bound keeps a foreign id from indexing past the array. Since the array is filled during
  // start-up, initialisers of other globals must not rely on it.
  return method < kMethodNameCount ? kStrMethodRows[method] : nullptr;
}

const MethodRow* str_search_row(std::uint16_t method) {
  return indexed_row(kSearchRows, kSearchIndex, method);
}

bool VM::call_str_method(std::uint16_t method, const Value& receiver, const CallArgs& args,
                         Value* out, Failure* failure) {
  *out = Value{};
  // The receiver is read after *out has been cleared, so out must not point to the receiver's own
  // Value. A receiver that is no str and an unknown method both end in the same failure, raised
  // before the keywords are looked at.
  StrObject* self = as_str_object(receiver);
  const MethodRow* row = self ? str_method_row(method) : nullptr;
  if (!row) return fail_no_method(*this, failure, type_name(receiver), method);
  if (args.keyword_count > 0 && !check_str_keywords(*this, args, method, failure)) return false;
  return run_value_method(*this, *row, method, receiver, args, out, failure);
}

}  // namespace kelto_script
