// The str methods: each checked against python3 over ASCII and UTF-8
// texts, then the exact messages, and on their own the rules Kelto keeps
// unlike Python (ASCII digits, a small set of cased letters, clamped
// search bounds, split's last piece).
#include "script/builtins/text/str_methods.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "script/builtins/text/case_map.h"
#include "script/syntax/char_classes.h"
#include "script/builtins/methods/methods_names.h"
#include "script/builtins/text/str_objects.h"
#include "tests/script/builtins/methods/methods_test_support.h"

namespace kelto_script {
namespace {

// A row holds the receiver, the method, the positional arguments and the keyword arguments as dict
// entries, each written as Python source. Rows that raise in Python, such as index with a missing
// needle or partition with an empty separator, are part of the agreement too.
TEST(StrMethods, SearchesAgreeWithPython) {
  if (!testing::python_available()) GTEST_FAIL() << "python3 not found";
  // Positions count characters, not bytes. In 'héllo' a start of -2 means character 3, and find
  // gives 3 although that l sits at byte 4. An empty needle is counted once more than there are
  // characters, so 'ébé' gives 4, not the 6 its five bytes would suggest. Matches do not overlap:
  // 'aaaa' holds 'aa' twice.
  testing::expect_as_python({
      {"'héllo'", "find", "'l'", ""},
      {"'héllo'", "find", "'l', -2", ""},
      {"'héllo'", "find", "'lo', 1, 5", ""},
      {"'héllo'", "find", "'é'", ""},
      {"'abc'", "find", "'d'", ""},
      {"'abc'", "find", "''", ""},
      {"'abc'", "find", "'', 1", ""},
      {"'abcabc'", "find", "'c', None, -1", ""},
      {"'abc'", "find", "'c', True", ""},
      {"'abc'", "find", "1", ""},
      {"'héllo'", "rfind", "'l'", ""},
      {"'abcabc'", "rfind", "'abc', 0, 5", ""},
      {"'abc'", "rfind", "''", ""},
      {"'abc'", "rfind", "'', 0, 2", ""},
      {"'日本日本'", "rfind", "'日'", ""},
      {"'abc'", "index", "'c'", ""},
      {"'abc'", "index", "'d'", ""},
      {"'ab€ab'", "rindex", "'ab'", ""},
      {"'abc'", "rindex", "'d'", ""},
      {"'abc'", "count", "''", ""},
      {"'aaaa'", "count", "'aa'", ""},
      {"'ébé'", "count", "''", ""},
      {"'ébébé'", "count", "'é', 1", ""},
      {"'abcabc'", "count", "'bc', -3", ""},
      {"'abc'", "startswith", "'ab'", ""},
      {"'abc'", "startswith", "('x', 'a')", ""},
      {"'abc'", "startswith", "'b', 1", ""},
      {"'abc'", "startswith", "'abcd'", ""},
      {"'abc'", "startswith", "()", ""},
      {"'abc'", "startswith", "['a']", ""},
      {"'abc'", "endswith", "'bc'", ""},
      {"'abc'", "endswith", "'b', 0, 2", ""},
      {"'héllo'", "endswith", "('x', 'lo')", ""},
      {"'héllo'", "endswith", "'é', 0, 2", ""},
      {"'a=b=c'", "partition", "'='", ""},
      {"'a=b=c'", "rpartition", "'='", ""},
      {"'abc'", "partition", "'='", ""},
      {"'abc'", "rpartition", "'='", ""},
      {"'abc'", "partition", "''", ""},
      {"'abc'", "partition", "3", ""},
  });
}

TEST(StrMethods, TestsAndCaseAgreeWithPython) {
  if (!testing::python_available()) GTEST_FAIL() << "python3 not found";
  // isupper and islower need at least one cased letter and none of the other case, so 'AB1 '
  // passes isupper and '123' does not. An empty text fails the class tests. title starts a word
  // after an apostrophe or a digit as well as after a space: "they're" becomes "They'Re", and '1x'
  // becomes '1X'.
  testing::expect_as_python({
      {"''", "isalpha", "", ""},
      {"'é'", "isalpha", "", ""},
      {"'abc'", "isalpha", "", ""},
      {"'ab1'", "isalpha", "", ""},
      {"'ab1'", "isalnum", "", ""},
      {"'ab 1'", "isalnum", "", ""},
      {"'123'", "isdigit", "", ""},
      {"'12a'", "isdigit", "", ""},
      {"''", "isdigit", "", ""},
      {"'0'", "isnumeric", "", ""},
      {"'09'", "isdecimal", "", ""},
      {"' \\t\\n'", "isspace", "", ""},
      {"''", "isspace", "", ""},
      {"'\\x1c\xC2\x85\xC2\xA0\xE3\x80\x80'", "isspace", "", ""},
      {"'a b'", "isspace", "", ""},
      {"'ABC'", "isupper", "", ""},
      {"'AB1 '", "isupper", "", ""},
      {"'AbC'", "isupper", "", ""},
      {"'123'", "isupper", "", ""},
      {"'ÀÉ'", "isupper", "", ""},
      {"'abc'", "islower", "", ""},
      {"'aé1'", "islower", "", ""},
      {"'aB'", "islower", "", ""},
      {"'ß'", "islower", "", ""},
      {"'hello World ÿ é'", "upper", "", ""},
      {"'ÿ'", "upper", "", ""},
      {"'HELLO ÀÉ Ÿ'", "lower", "", ""},
      {"'Hello wÖrld'", "swapcase", "", ""},
      {"'hello world'", "title", "", ""},
      {"\"they're\"", "title", "", ""},
      {"'aBC dEF 1x'", "title", "", ""},
      {"'éLAN'", "title", "", ""},
      {"'hELLO wORLD'", "capitalize", "", ""},
      {"'éCOLE'", "capitalize", "", ""},
      {"''", "capitalize", "", ""},
      {"'x'", "upper", "1", ""},
  });
}

TEST(StrMethods, TextsAgreeWithPython) {
  if (!testing::python_available()) GTEST_FAIL() << "python3 not found";
  // With odd padding, center looks at the width: 'ab' at 5 has three fills to place and puts two
  // on the left, while 'abc' at 6 puts one there. zfill pads behind a sign, so '-42' at 5 becomes
  // '-0042'. Replacing an empty text inserts at each character edge: 'ab' gives '-a-b-', and a
  // limit of 2 stops at '-a-b'.
  testing::expect_as_python({
      {"'  x '", "strip", "", ""},
      {"'xxhixx'", "strip", "'x'", ""},
      {"'ab'", "strip", "''", ""},
      {"'  x '", "strip", "None", ""},
      {"'\xE3\x80\x80 x\xC2\xA0'", "strip", "", ""},
      {"'éaé'", "strip", "'é'", ""},
      {"'abcba'", "strip", "'ab'", ""},
      {"'  x '", "lstrip", "", ""},
      {"'  x '", "rstrip", "", ""},
      {"'xyx'", "rstrip", "'x'", ""},
      {"'   '", "strip", "", ""},
      {"'a'", "strip", "1", ""},
      {"'aaa'", "replace", "'a', 'b', 2", ""},
      {"'aaa'", "replace", "'a', 'b'", ""},
      {"'aaa'", "replace", "'a', 'b', -1", ""},
      {"'aaa'", "replace", "'a', 'b', 0", ""},
      {"'aaaa'", "replace", "'aa', 'x'", ""},
      {"'ab'", "replace", "'', '-'", ""},
      {"'ab'", "replace", "'', '-', 2", ""},
      {"'éb'", "replace", "'', '-'", ""},
      {"''", "replace", "'', '-'", ""},
      {"'héllo'", "replace", "'é', 'e'", ""},
      {"'abc'", "replace", "'b', ''", ""},
      {"'abc'", "replace", "1, ''", ""},
      {"'-42'", "zfill", "5", ""},
      {"'+42'", "zfill", "5", ""},
      {"'42'", "zfill", "5", ""},
      {"'42'", "zfill", "1", ""},
      {"''", "zfill", "3", ""},
      {"'é'", "zfill", "3", ""},
      {"'ab'", "center", "5, '*'", ""},
      {"'ab'", "center", "6, '*'", ""},
      {"'abc'", "center", "6", ""},
      {"'abc'", "center", "7, 'é'", ""},
      {"'ab'", "center", "1", ""},
      {"'ab'", "center", "4, ''", ""},
      {"'ab'", "center", "4, 'xy'", ""},
      {"'ab'", "center", "4, 5", ""},
      {"'ab'", "center", "'4'", ""},
      {"'ab'", "ljust", "4, '.'", ""},
      {"'ab'", "rjust", "4, '.'", ""},
      {"'é'", "rjust", "3", ""},
      {"'ab'", "ljust", "True", ""},
      {"', '", "join", "['a', 'b']", ""},
      {"', '", "join", "[]", ""},
      {"'-'", "join", "'abc'", ""},
      {"''", "join", "('x', 'y')", ""},
      {"'é'", "join", "{'k': 1, 'j': 2}", ""},
      {"', '", "join", "5", ""},
  });
}

// Without a separator a run of white space is one break and empty pieces vanish, so '' gives [];
// with one, '' gives ['']. The scan direction shows when matches overlap: 'aaa' cut by 'aa' gives
// ['', 'a'] from split and ['a', ''] from rsplit.
TEST(StrMethods, SplittingAgreesWithPython) {
  if (!testing::python_available()) GTEST_FAIL() << "python3 not found";
  // A literal is broken off after a hex escape when a b or c follows, because C++ reads as many
  // hex digits as it can and would take \x80b as one escape.
  testing::expect_as_python({
      {"' a  b '", "split", "", ""},
      {"''", "split", "", ""},
      {"'   '", "split", "", ""},
      {"'a\xE3\x80\x80"
       "b\xC2\xA0"
       "c'",
       "split", "", ""},
      {"'a,,b'", "split", "','", ""},
      {"''", "split", "','", ""},
      {"'a,b,c'", "split", "',', 1", ""},
      {"'a,b,c'", "split", "',', 0", ""},
      {"'a,b,c'", "split", "',', -1", ""},
      {"'a,b,c'", "split", "', '", ""},
      {"'a::b::c'", "split", "'::'", ""},
      {"'a b c'", "split", "None, 1", ""},
      {"'a b c'", "split", "", "'maxsplit': 1"},
      {"'a,b,c'", "split", "", "'sep': ',', 'maxsplit': 1"},
      {"'a,b'", "split", "''", ""},
      {"'a,b'", "split", "1", ""},
      {"'a b c'", "rsplit", "None, 1", ""},
      {"'a,b,c'", "rsplit", "',', 1", ""},
      {"'a,b,c'", "rsplit", "','", ""},
      {"'a,b,c'", "rsplit", "',', 0", ""},
      {"'a'", "rsplit", "'abc'", ""},
      {"',a,'", "rsplit", "','", ""},
      {"'aaa'", "rsplit", "'aa'", ""},
      {"'aaa'", "split", "'aa'", ""},
      {"'é,é'", "rsplit", "','", ""},
      {"'a\\r\\nb\\rc\\n'", "splitlines", "", ""},
      {"'a\\r\\nb\\rc\\n'", "splitlines", "True", ""},
      {"'a\\r\\nb\\rc\\n'", "splitlines", "", "'keepends': True"},
      {"''", "splitlines", "", ""},
      {"'\\n\\n'", "splitlines", "", ""},
      {"'x\\n\\ny'", "splitlines", "1", ""},
      {"'{} {}'", "format", "1, 'a'", ""},
      {"'{x}!'", "format", "", "'x': 5"},
  });
}

// ASCII texts take the word-at-a-time paths; the same texts with a
// character past ASCII (in front, inside or at the end) take the decoding
// path. Both give Python's results, with letters and separators on both
// sides of 8-byte word edges and texts on both sides of the byte scan's
// 256 bytes.
TEST(StrMethods, AsciiAndUtf8TextsAgreeWithPython) {
  if (!testing::python_available()) GTEST_FAIL() << "python3 not found";
  std::vector<testing::MethodCase> cases;
  // Texts are Python expressions, so long ones are built by repetition. 'a,' * 128 is exactly 256
  // bytes, with neighbours of 257 and 258; 'aBcDeFgH' fills one 8-byte word and 'aBcDeFgHi' spills
  // one letter into the next. The text with @ and [ holds the characters directly beside the ASCII
  // letter ranges, which a range test off by one would change.
  const char* const texts[] = {
      "'  Alpha, BETA , gamma ,Delta, epsilon  '", "'\\t\\x1c x y\\x1f \\n'",
      "\"hello 3rd-world o'neil X\"", "'  é Alpha BETA  '", "'é  abc DEF  '",
      "'  abc DEF ÿ'", "' xé '", "'ABC xyz ~ 019'", "''",
      "'ab Cd ' * 100", "'ab Cd ' * 100 + 'é'", "'x' * 511", "'x' * 512", "'x' * 513",
      "'abcdefgHIJKLMNop qrstuvwxYZ'", "'1st,2nd,3rd x,y z'", "'aBcDeFgH'", "'aBcDeFgHi'",
      "'zZ@[`{ AaZz' * 3", "'they' + \"'\" + 're ab'", "'ÿab cdefgh'", "'a,' * 128",
      "'a,' * 128 + 'b'", "' ,' * 129", "'é,' * 9",
  };
  const char* const no_argument[] = {"strip",  "lstrip", "rstrip", "upper",
                                     "lower",  "swapcase", "title", "capitalize",
                                     "split"};
  // The replacements give results that shrink, grow or keep their length, with and without a
  // limit. Widths 300 and 301 pad the short texts and leave longer ones, such as 'x' * 511, as
  // they are. The fill 'é' takes two bytes, so byte length and character count of the padded text
  // differ.
  const std::pair<const char*, const char*> with_arguments[] = {
      {"replace", "' ', ''"}, {"replace", "' ', '--', 3"}, {"replace", "'', '.'"},
      {"replace", "',', ''"}, {"replace", "',', 'é;', 5"}, {"split", "','"},
      {"split", "',', 2"},    {"split", "',', 0"},         {"strip", "' xa'"},
      {"count", "','"},       {"zfill", "300"},            {"center", "301, 'é'"},
      {"replace", "' ', '_'"}, {"replace", "'a', 'b', 2"},  {"replace", "'a', '', 1"},
  };
  // Every text meets every method, 24 rows each: nine without arguments and fifteen with. A new
  // text or call therefore widens the whole grid.
  for (const char* text : texts) {
    for (const char* method : no_argument) cases.push_back({text, method, "", ""});
    for (const auto& [method, arguments] : with_arguments)
      cases.push_back({text, method, arguments, ""});
  }
  // White space past ASCII between ASCII spaces and the kept text (the
  // cases whose results keep it are left out: Python's repr escapes it).
  for (const char* method : {"strip", "rstrip", "split"})
    cases.push_back({"' x\xC2\xA0 '", method, "", ""});
  // White space past ASCII stands at both ends here, so the calls listed are ones that trim both;
  // lstrip would keep the one at the end and rstrip the one in front.
  for (const char* method : {"strip", "split"})
    cases.push_back({"'\xC2\xA0 x \xE3\x80\x80'", method, "", ""});
  // Each list is joined by a one-byte and by a three-byte separator. With 300 items that makes 599
  // and 1197 bytes, and the empty list has to give an empty text without a separator.
  for (const char* list : {"['ab', 'é', '']", "['x'] * 300", "('a', 'b')", "[]"}) {
    cases.push_back({"'-'", "join", list, ""});
    cases.push_back({"'—'", "join", list, ""});
  }
  testing::expect_as_python(cases);
}

// A width of 1 << 40 has to end in the budget failure. -9223372036854775807 - 1 is the lowest
// 64-bit integer, from which the text's length cannot be subtracted without overflow, and it has
// to leave 'ab' unchanged.
TEST(StrMethods, GiveTheirOwnMessages) {
  // The rsplit row fixes the order of the argument checks: three positional arguments are too many
  // and 1 is no separator, yet the unknown keyword 'y' is what gets reported. With no keyword
  // given, split reports the count ahead of the wrong type.
  testing::expect_outcomes({
      {{"'x'", "upper", "1", ""}, "fail TypeError: str.upper() takes 0 arguments (1 given)"},
      {{"'x'", "find", "", ""}, "fail TypeError: str.find() takes 1 to 3 arguments (0 given)"},
      {{"'x'", "strip", "", "'chars': 'y'"},
       "fail TypeError: str.strip() takes no keyword arguments"},
      {{"'x'", "split", "", "'maxsplits': 1"},
       "fail TypeError: 'maxsplits' is an invalid keyword argument for split()"},
      {{"'x'", "rsplit", "1, 2, 3", "'y': 1"},
       "fail TypeError: 'y' is an invalid keyword argument for rsplit()"},
      {{"'x'", "split", "1, 2, 3", ""},
       "fail TypeError: str.split() takes 0 to 2 arguments (3 given)"},
      {{"'abc'", "index", "'d'", ""}, "fail ValueError: substring not found"},
      {{"'abc'", "rindex", "'d'", ""}, "fail ValueError: substring not found"},
      {{"'abc'", "find", "1", ""}, "fail TypeError: must be str, not int"},
      {{"'abc'", "find", "'a', 1.5", ""},
       "fail TypeError: 'float' object cannot be interpreted as an integer"},
      {{"'abc'", "count", "'a', 0, '2'", ""},
       "fail TypeError: 'str' object cannot be interpreted as an integer"},
      {{"'abc'", "startswith", "['a']", ""},
       "fail TypeError: startswith first arg must be str or a tuple of str, not list"},
      {{"'abc'", "endswith", "5", ""},
       "fail TypeError: endswith first arg must be str or a tuple of str, not int"},
      {{"'abc'", "startswith", "('a', 1)", ""}, "fail TypeError: must be str, not int"},
      {{"'a,b'", "split", "''", ""}, "fail ValueError: empty separator"},
      {{"'a,b'", "rpartition", "''", ""}, "fail ValueError: empty separator"},
      {{"'ab'", "center", "4, ''", ""},
       "fail TypeError: The fill character must be exactly one character long"},
      {{"'ab'", "ljust", "4, 'ab'", ""},
       "fail TypeError: The fill character must be exactly one character long"},
      {{"'ab'", "rjust", "4, 1", ""}, "fail TypeError: must be str, not int"},
      {{"'ab'", "center", "4.0", ""},
       "fail TypeError: 'float' object cannot be interpreted as an integer"},
      {{"'ab'", "append", "1", ""}, "fail AttributeError: 'str' object has no attribute 'append'"},
      {{"', '", "join", "['a', 2, None]", ""}, "'a, 2, None'"},
      {{"'ab'", "center", "5, '*'", ""}, "'**ab*'"},
      {{"'ab'", "center", "1 << 40", ""}, "fail MemoryError: frame budget exhausted"},
      {{"'ab'", "zfill", "1 << 40", ""}, "fail MemoryError: frame budget exhausted"},
      {{"'ab'", "zfill", "-9223372036854775807 - 1", ""}, "'ab'"},
      {{"'ab'", "center", "-9223372036854775807 - 1", ""}, "'ab'"},
      {{"'-'", "replace",
        "'', '"
        "x"
        "'",
        ""},
       "'x-x'"},
  });
}

// What Kelto does on purpose unlike Python.
TEST(StrMethods, KeepTheirOwnRules) {
  // In title, ß counts as a lower-case letter but has no capital here, so 'ßa' stays as it is; ω
  // is outside the case tables, so the a behind it starts a word and 'ωa' gives 'ωA'. A start of 5
  // in 'abc' is pulled back to 3, so find gives 3 for an empty needle where Python gives -1. split
  // keeps inner runs in its last piece but trims its end: 'a b  c  ' cut once ends in 'b  c',
  // where Python keeps the two spaces.
  testing::expect_outcomes({
      // Digits are the ASCII digits alone.
      {{"'٣'", "isdigit", "", ""}, "False"},
      {{"'²'", "isdigit", "", ""}, "False"},
      {{"'½'", "isnumeric", "", ""}, "False"},
      // Letters: every code point from 0xC0 up outside a few blocks.
      {{"'Ω中'", "isalpha", "", ""}, "True"},
      {{"'×'", "isalpha", "", ""}, "False"},
      {{"'‐'", "isalpha", "", ""}, "False"},
      {{"'a\xCC\x81'", "isalpha", "", ""}, "False"},
      // Cased letters and case maps cover Latin-1 and Ÿ alone.
      {{"'Ω'", "isupper", "", ""}, "False"},
      {{"'ω'", "upper", "", ""}, "'ω'"},
      {{"'ÿ'", "upper", "", ""}, "'Ÿ'"},
      {{"'Ÿ'", "lower", "", ""}, "'ÿ'"},
      {{"'ß'", "upper", "", ""}, "'ß'"},
      // Every item of a startswith tuple must be a str, even after a match.
      {{"'abc'", "startswith", "('a', 1)", ""}, "fail TypeError: must be str, not int"},
      {{"'ß'", "swapcase", "", ""}, "'ß'"},
      {{"'ßa'", "title", "", ""}, "'ßa'"},
      {{"'ωa'", "title", "", ""}, "'ωA'"},
      // Search bounds are clamped, so an empty needle is found past the end.
      {{"'abc'", "find", "'', 5", ""}, "3"},
      {{"'abc'", "find", "'', 2, 1", ""}, "2"},
      {{"'abc'", "count", "'', 5", ""}, "1"},
      {{"'abc'", "startswith", "'', 5", ""}, "True"},
      // split's last piece loses the whitespace at its end.
      {{"'a b  c  '", "split", "None, 1", ""}, "['a', 'b  c']"},
      {{"'  a b c  '", "rsplit", "None, 1", ""}, "['a b', 'c']"},
      {{"'  a b  '", "split", "None, 0", ""}, "['a b']"},
      {{"'  a b  '", "rsplit", "None, 0", ""}, "['a b']"},
      // Only CR and LF break lines.
      {{"'a\\x0bb\\x1cc\xE2\x80\xA8"
        "d'",
        "splitlines", "", ""},
       "['a\\x0bb\\x1cc\xE2\x80\xA8"
       "d']"},
      // A count or width of another kind means no limit, or no change.
      {{"'aaa'", "replace", "'a', 'b', None", ""}, "'bbb'"},
      {{"'42'", "zfill", "'5'", ""}, "'42'"},
      {{"'a b c'", "split", "None, 'x'", ""}, "['a', 'b', 'c']"},
      // Keywords other than keepends are ignored by splitlines.
      {{"'a\\nb'", "splitlines", "", "'other': 1"}, "['a', 'b']"},
  });
}

TEST(StrMethods, CharacterClassesFollowTheirTables) {
  // The rows below give the five flags by position, so reordering these fields would change the
  // meaning of each row without a compile error.
  struct Case {
    std::int32_t cp;
    bool letter, upper, lower, space, digit;
  };
  // Many rows sit on an edge of the tables: 0x2BFF is no letter and 0x2C00 is one, and 0xD7 and
  // 0xF7 are the multiplication and division signs amid the Latin-1 letters. 0xAA and 0xB5 are
  // letters without case, the fullwidth digit 0xFF10 counts as a letter and not as a digit, and -1
  // is in no class.
  const Case cases[] = {
      {'A', true, true, false, false, false},      {'z', true, false, true, false, false},
      {'5', false, false, false, false, true},     {0xAA, true, false, false, false, false},
      {0xB5, true, false, false, false, false},    {0xBF, false, false, false, false, false},
      {0xC0, true, true, false, false, false},     {0xD7, false, false, false, false, false},
      {0xDF, true, false, true, false, false},     {0xF7, false, false, false, false, false},
      {0xFF, true, false, true, false, false},     {0x178, true, true, false, false, false},
      {0x1680, false, false, false, true, false},  {0x2BFF, false, false, false, false, false},
      {0x2C00, true, false, false, false, false},  {0x303F, false, false, false, false, false},
      {0xFF10, true, false, false, false, false},  {0x1C, false, false, false, true, false},
      {0x200B, false, false, false, false, false}, {-1, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp);
    EXPECT_EQ(is_letter_char(c.cp), c.letter);
    EXPECT_EQ(is_upper_char(c.cp), c.upper);
    EXPECT_EQ(is_lower_char(c.cp), c.lower);
    EXPECT_EQ(is_space_char(c.cp), c.space);
    EXPECT_EQ(is_digit_char(c.cp), c.digit);
  }
  // Latin-1 case pairs lie 0x20 apart, as 0xFE and 0xDE do. The same step would turn the division
  // sign 0xF7 into the multiplication sign 0xD7, so both signs have to map to themselves.
  EXPECT_EQ(to_upper_char(0xF7), 0xF7);
  EXPECT_EQ(to_lower_char(0xD7), 0xD7);
  EXPECT_EQ(to_upper_char(0xFE), 0xDE);
  EXPECT_EQ(to_upper_char(-1), -1);
}

TEST(StrMethods, BackwardSearchAndPositions) {
  // The last argument limits how far right a match may lie: with 6 the second bc at 4 is found,
  // with 3 it is out of reach and the one at 1 is the answer. An empty needle is found at the
  // limit itself, cut to the text's length, so 7 gives 3 in 'abc'.
  EXPECT_EQ(rfind_text("abcabc", "bc", 6), 4);
  EXPECT_EQ(rfind_text("abcabc", "bc", 3), 1);
  EXPECT_EQ(rfind_text("abcabc", "x", 6), -1);
  EXPECT_EQ(rfind_text("abc", "", 7), 3);
  EXPECT_EQ(rfind_text("abc", "", 1), 1);
  // The é takes bytes 1 and 2, so six bytes hold five characters and byte 3 is character 2. The
  // next two calls turn one into the other and back; the 5 they are given equals the character
  // count, not the byte count.
  const std::string text = "h\xC3\xA9llo";
  EXPECT_EQ(char_position(text, 5, 3), 2);
  EXPECT_EQ(char_offset(text, 5, 2), 3u);
  EXPECT_EQ(count_code_points(text), 5u);
}

TEST(StrMethods, UndecodableBytesAreDroppedByCaseMapsAndInNoClass) {
  testing::MethodRunner runner({{"0", "count", "", ""}});
  VM& vm = runner.vm();
  // The bytes are a, a continuation byte with no lead, b, and a lead byte with nothing after it.
  // The literal is split because the b would otherwise be read as part of the hex escape.
  const std::string bad =
      "a\x80"
      "b\xC3";
  Value text;
  VM::Failure failure;
  ASSERT_TRUE(vm.make_str(bad.data(), bad.size(), &text, &failure));
  Value out;
  ASSERT_TRUE(vm.upper_text(bad, &out, &failure));
  EXPECT_EQ(vm.value_text(out), "AB");
  VM::CallArgs none;
  // The class tests do not drop the stray bytes as upper_text does: a and b are letters, but a
  // stray byte is not, so isalpha is false.
  ASSERT_TRUE(vm.call_str_method(method_id::isalpha, text, none, &out, &failure));
  EXPECT_FALSE(out.as_bool());
}

// Every str a method makes counts its code points as its bytes hold them,
// whichever path made it: word-at-a-time ASCII paths and general ones, over
// texts around a word's length and the short-text limit, with undecodable
// bytes among them.
TEST(StrMethods, MadeStrsCountTheirCodePoints) {
  testing::MethodRunner runner({{"0", "count", "", ""}});
  VM& vm = runner.vm();
  // Seven commas put the a in the last byte of the first 8-byte word and the b in the next word;
  // eight spaces put the a at the start of the second word. 255 commas and a lone lead byte make
  // 256 bytes, with the stray byte as the last one.
  const std::vector<std::string> texts = {
      "", " ", "a,b", " ,a, b ,", "x\xC3 ,y", "\xC3 ", " \xC3", "\x80, a",
      "h\xC3\xA9 llo, w\xC3\xB6rld ", std::string(7, ',') + "ab", std::string(8, ' ') + "a",
      std::string(255, ',') + "\xC3", std::string(300, ' ') + "a,b"};
  struct Call {
    std::uint16_t method;
    std::vector<std::string> args;
  };
  const std::vector<Call> calls = {
      {method_id::strip, {}},          {method_id::lstrip, {}},
      {method_id::rstrip, {}},         {method_id::replace, {" ", ""}},
      {method_id::replace, {",", ";"}}, {method_id::replace, {",", ""}},
      {method_id::split, {","}},       {method_id::split, {" "}},
      {method_id::upper, {}},          {method_id::title, {}},
      {method_id::join, {}},
  };
  // A value that is not a str passes here, so a list result gets through and has its items tested
  // further down. For a str, the stored chars has to equal a fresh count over its bytes.
  const auto counted = [](const Value& v) {
    const StrObject* s = as_str_object(v);
    return !s || s->chars == count_code_points(s->data(), s->length);
  };
  for (const std::string& text : texts) {
    for (const Call& call : calls) {
      SCOPED_TRACE(text + " / " + method_name(call.method));
      Value receiver;
      VM::Failure failure;
      ASSERT_TRUE(vm.make_str(text.data(), text.size(), &receiver, &failure));
      std::vector<Value> args;
      for (const std::string& a : call.args) {
        ASSERT_TRUE(vm.make_str(a.data(), a.size(), &args.emplace_back(), &failure));
      }
      if (call.method == method_id::join) {
        // The receiver joined by itself: a list of it, twice.
        Value list;
        // The receiver is the separator as well, so the result holds the text three times: 'a,b'
        // gives 'a,ba,ba,b', nine characters.
        ASSERT_TRUE(vm.make_str_list({std::string_view(text), std::string_view(text)}, &list,
                                     &failure));
        args.push_back(list);
      }
      VM::CallArgs given;
      // The pointer is taken after the last push_back, the one for join's list included, because
      // growth can move the buffer.
      given.positional = args.data();
      given.count = static_cast<std::uint32_t>(args.size());
      Value out;
      ASSERT_TRUE(vm.call_str_method(call.method, receiver, given, &out, &failure))
          << failure.message;
      EXPECT_TRUE(counted(out));
      // split returns a list, and each piece in it is a str with a count of its own to verify.
      if (const ListObject* list = as_list_object(out)) {
        for (std::uint32_t i = 0; i < list->count; ++i) EXPECT_TRUE(counted(list->items[i]));
      }
    }
  }
}

// The ASCII paths of strip and the class tests stop at a byte of a longer
// character, so undecodable bytes come out as the general paths make them.
TEST(StrMethods, LoneLeadBytesTakeTheGeneralPaths) {
  testing::MethodRunner runner({{"0", "count", "", ""}});
  VM& vm = runner.vm();
  struct Case {
    std::string text;
    std::uint16_t method;
    std::string outcome;
  };
  // For the strips a stray byte is content: it ends the run of white space and stays in the
  // result, whereas the case maps drop it. For the class tests one such byte makes the answer
  // False even where the bytes before it fit, and the plain 'ab' row shows the True side.
  const std::vector<Case> cases = {
      {" \xC3 ", method_id::strip, "\xC3"},
      {"\xC3  ", method_id::rstrip, "\xC3"},
      {"  \xC3" "a", method_id::lstrip, "\xC3" "a"},
      {"ab\xC3", method_id::isalpha, "False"},
      {"12\xC3", method_id::isdigit, "False"},
      {" \xC3", method_id::isspace, "False"},
      {"\xC3", method_id::isalnum, "False"},
      {"ab", method_id::isalpha, "True"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + method_name(c.method));
    Value receiver;
    VM::Failure failure;
    ASSERT_TRUE(vm.make_str(c.text.data(), c.text.size(), &receiver, &failure));
    Value out;
    ASSERT_TRUE(vm.call_str_method(c.method, receiver, VM::CallArgs{}, &out, &failure));
    // Class tests give a bool and the strips a str; both are turned into text so that one outcome
    // column serves them.
    EXPECT_EQ(out.is_bool() ? (out.as_bool() ? "True" : "False") : vm.value_text(out),
              c.outcome);
  }
}

}  // namespace
}  // namespace kelto_script
