// The text of recorded values: the literal look of each kind, quoting,
// numbers, and the item and nesting limits.
#include "project/value_history/value_text.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/project/value_history/history_game.h"

namespace klu::game {
namespace {

using kelto_script::Value;
using testing::HistoryGame;

// The text of a value as recorded at one frame.
std::string recordedText(HistoryGame& g, const Value& v, uint64_t maxItems) {
  // Reuses one name, so repeated calls on the same game add frames to one track. record advances
  // g.frame before the lookup below reads it, so the text is that of the frame just recorded and
  // comes from the snapshot, not the live value.
  g.set("main.v", v);
  g.record();
  return scriptValueText(g.at("main.v", g.frame), maxItems);
}

TEST(ValueText, EachKindReadsAsItsLiteral) {
  HistoryGame g;
  Value ints[10];
  for (int i = 0; i < 10; ++i) ints[i] = Value::from_int(i + 1);
  kelto_script::TupleObject* one = g.vm->new_tuple_object(1, false);
  one->items()[0] = g.str("a");
  kelto_script::DictObject* d = g.vm->new_dict_object(4, false);
  g.vm->dict_set(d, g.str("x"), Value::from_float(1.5));
  kelto_script::DictObject* s = g.vm->new_set_object(4, false);
  kelto_script::DictObject* s2 = g.vm->new_set_object(4, false);
  // A set is stored as a dict whose values are None; the text shows just the key, as {3}.
  g.vm->dict_set(s2, Value::from_int(3), Value{});
  const unsigned char raw[] = {'a', 0};
  struct Case {
    Value value;
    uint64_t maxItems;
    const char* text;
  };
  // Ten items with a limit of 4 show four and count the other 6, while two items with a limit of 2
  // show no ellipsis. An empty set reads as set() because {} is the empty dict. The entity packs 2
  // into the upper 32 bits and 7 into the lower, giving 7:2.
  const Case cases[] = {
      {Value{}, 4, "None"},
      {Value::from_bool(true), 4, "True"},
      {Value::from_bool(false), 4, "False"},
      {Value::from_int(-42), 4, "-42"},
      {Value::from_int(std::numeric_limits<int64_t>::min()), 4, "-9223372036854775808"},
      {g.list({ints[0], ints[1], ints[2], ints[3], ints[4], ints[5], ints[6], ints[7], ints[8], ints[9]}), 4,
       "[1, 2, 3, 4, \xE2\x80\xA6 6 more]"},
      {g.list({ints[0], ints[1]}), 2, "[1, 2]"},
      {Value::from_object(one), 4, "('a',)"},
      {Value::from_object(g.vm->new_tuple_object(0, false)), 4, "()"},
      {Value::from_object(g.vm->new_dict_object(4, false)), 4, "{}"},
      {Value::from_object(d), 4, "{'x': 1.5}"},
      {Value::from_object(s), 4, "set()"},
      {Value::from_object(s2), 4, "{3}"},
      {g.list({}), 4, "[]"},
      {g.str(""), 4, "''"},
      {Value::from_vector2(3, 0.5f), 4, "(3.0, 0.5)"},
      {Value::from_vector2(0.1f, -0.0f), 4, "(0.1, -0.0)"},
      {Value::from_entity(uint64_t{2} << 32 | 7), 4, "<entity 7:2>"},
      {Value::from_object(g.vm->new_bytes_object(raw, 2, false)), 4, "b'a\\x00'"},
  };
  for (const Case& c : cases) EXPECT_EQ(recordedText(g, c.value, c.maxItems), c.text);
  // Any other object reads as the VM wrote it at the frame it was recorded.
  const Value range = Value::from_object(g.vm->new_range_object(0, 3, 1, false));
  // Compared with the VM's own text instead of a fixed string, so the two must agree whatever form
  // the VM chooses.
  EXPECT_EQ(recordedText(g, range, 4), g.vm->value_text(range));
}

TEST(ValueText, StrsAreQuotedAsTheLanguageWritesThem) {
  HistoryGame g;
  struct Case {
    std::string characters;
    const char* text;
  };
  // Single quotes are the default. Double quotes are used when the text holds ' but no ", and with
  // both present the ' is escaped. The string with a NUL passes its length 8, or it would end at
  // the NUL. UTF-8 bytes go through unescaped.
  const Case cases[] = {
      {"it's", "\"it's\""},
      {"it's \"so\"", "'it\\'s \"so\"'"},
      {"say \"hi\"", "'say \"hi\"'"},
      {std::string("nul\0del\x7f", 8), "'nul\\x00del\\x7f'"},
      {"tab\tcr\rlf\n\\", "'tab\\tcr\\rlf\\n\\\\'"},
      {"\x01\x1f caf\xc3\xa9", "'\\x01\\x1f caf\xc3\xa9'"},
      {std::string(500, 'z'), nullptr},
  };
  for (const Case& c : cases) {
    // The item limit is 1, yet the str of 500 characters must come out whole: the limit counts
    // items of containers, not characters.
    const std::string text = recordedText(g, g.str(c.characters), 1);
    if (c.text) {
      EXPECT_EQ(text, c.text);
    } else {
      EXPECT_EQ(text, "'" + c.characters + "'") << "a str is never shortened";
    }
  }
}

// The shorter of plain and exponent form wins, and a tie goes to plain: 10000 and 1e+04 are both
// five characters, so it stays plain, while 100000 is longer than 1e+05. Text without a point or
// exponent then gets ".0", so it still reads as a float.
TEST(ValueText, FloatsAreTheirShortestText) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {5, "5.0"},         {10000, "10000.0"},  {100000, "1e+05"}, {0.0001, "1e-04"},
      {-0.0, "-0.0"},     {0.1, "0.1"},        {100, "100.0"},    {0.001, "0.001"},
      {1e22, "1e+22"},    {1e20, "1e+20"},     {3.0, "3.0"},      {-2.5, "-2.5"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
  };
  for (const Case& c : cases) EXPECT_EQ(scriptValueText(Value::from_float(c.value), 4), c.text) << c.value;
  // Widened to double, 0.1f is 0.10000000149011612; the digits must be chosen at float precision
  // to give 0.1.
  EXPECT_EQ(floatText(0.1f), "0.1") << "not the digits of its widening";
  EXPECT_EQ(floatText(16777216.0f), "16777216.0");
  EXPECT_EQ(floatText(1e-10f), "1e-10");
}

// Depth and item count are limited separately: 40 nested lists stop at 33 levels although each
// holds a single item, and a dict counts a key with its value as one item, so 300 pairs with a
// limit of 200 leave 100.
TEST(ValueText, LimitsBoundHugeAndDeepValues) {
  HistoryGame g;
  Value deep;
  for (int i = 0; i < 40; ++i) deep = g.list({deep});
  EXPECT_EQ(recordedText(g, deep, 4), std::string(33, '[') + "\xE2\x80\xA6" + std::string(33, ']'));
  kelto_script::DictObject* d = g.vm->new_dict_object(512, false);
  for (int i = 0; i < 300; ++i) g.vm->dict_set(d, Value::from_int(i), Value::from_int(-i));
  const std::string text = recordedText(g, Value::from_object(d), 200);
  EXPECT_EQ(text.rfind("{0: 0, 1: -1, ", 0), 0u);
  const std::string tail = "199: -199, \xE2\x80\xA6 100 more}";
  // Must stop the test when the text is too short, because the unsigned subtraction below would
  // wrap round and substr would throw.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

}  // namespace
}  // namespace klu::game
