// Stored values: the reader of the stored-values text with its lenient and
// stopping cases, the writer, and the two together over a round trip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/engine_json_scanner.h"
#include "engine/core/storage_json.h"

namespace {

using Values = std::unordered_map<std::string, StoredValue>;

// Fields that the kind does not use stay at zero, empty or false, so a whole value can be
// compared. A Float or String has to pass placeholders for the parameters before its own.
StoredValue make(StoredValue::Kind kind, int64_t i = 0, double f = 0, std::string s = {}, bool b = false) {
  StoredValue v;
  v.kind = kind;
  v.intValue = i;
  v.floatValue = f;
  v.stringValue = std::move(s);
  v.boolValue = b;
  return v;
}

// Compares the fields of every kind, not just the one in use, so a leftover from an earlier entry
// or a number put in the wrong field is noticed.
void expectSame(const StoredValue& got, const StoredValue& want) {
  EXPECT_EQ(got.kind, want.kind);
  EXPECT_EQ(got.intValue, want.intValue);
  // NaN is unequal even to itself, so it needs a test of its own.
  if (std::isnan(want.floatValue))
    EXPECT_TRUE(std::isnan(got.floatValue));
  else
    EXPECT_EQ(got.floatValue, want.floatValue);
  EXPECT_EQ(got.stringValue, want.stringValue);
  EXPECT_EQ(got.boolValue, want.boolValue);
}

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

TEST(EngineStoredValues, ReadingTheTextGivesTheEntries) {
  struct Case {
    const char* text;
    const char* key;  // null: nothing is read
    StoredValue want;
  };
  // Numbers are read as doubles and cut toward zero for an int: 12.9 gives 12 and -12.9 gives -12.
  // That is also why 9007199254740993, which is 2^53 + 1, comes back as 9007199254740992. An
  // unknown escape such as \q keeps its letter and loses the backslash.
  const Case cases[] = {
      {R"({"score":{"t":"i","v":12.9}})", "score", make(StoredValue::Int, 12)},
      {R"({"score":{"t":"i","v":-12.9}})", "score", make(StoredValue::Int, -12)},
      {R"({"name":{"t":"s","v":"a\"b\n"}})", "name", make(StoredValue::String, 0, 0, "a\"b\n")},
      {R"({"name":{"t":"s","v":"\\\r\t\q"}})", "name", make(StoredValue::String, 0, 0, "\\\r\tq")},
      {R"({"ok":{"t":"b","v":false}})", "ok", make(StoredValue::Bool, 0, 0, {}, false)},
      {R"({"ok":{"t":"b","v":true}})", "ok", make(StoredValue::Bool, 0, 0, {}, true)},
      {R"({"x":{"v":2.5,"t":"f"}})", "x", make(StoredValue::Float, 0, 2.5)},
      // A "v" before the "t" is a float even for an int entry.
      {R"({"x":{"v":7,"t":"i"}})", "x", make(StoredValue::Int, 0, 7)},
      {R"({"x":{"t":"f","v":-1.5e3}})", "x", make(StoredValue::Float, 0, -1500)},
      {R"({"x":{"t":"f","v":0.30000000000000004}})", "x", make(StoredValue::Float, 0, 0.30000000000000004)},
      {" \t\r\n{ \"k\" : { \"t\" : \"i\" , \"v\" : 5 } }", "k", make(StoredValue::Int, 5)},
      // No "t", or an unknown letter: an int holding what was read.
      {R"({"k":{"v":3}})", "k", make(StoredValue::Int, 0, 3)},
      {R"({"k":{"t":"z","v":3}})", "k", make(StoredValue::Int, 0, 3)},
      // Numbers beyond the 64-bit range keep its ends; beyond doubles, infinity.
      {R"({"k":{"t":"i","v":1e300}})", "k", make(StoredValue::Int, kMax)},
      {R"({"k":{"t":"i","v":-1e300}})", "k", make(StoredValue::Int, kMin)},
      {R"({"k":{"t":"i","v":9223372036854775807}})", "k", make(StoredValue::Int, kMax)},
      {R"({"k":{"t":"i","v":-9223372036854775808}})", "k", make(StoredValue::Int, kMin)},
      {R"({"k":{"t":"i","v":1e999}})", "k", make(StoredValue::Int, kMax)},
      {R"({"k":{"t":"f","v":-1e999}})", "k", make(StoredValue::Float, 0, -kInf)},
      {R"({"k":{"t":"i","v":9007199254740993}})", "k", make(StoredValue::Int, 9007199254740992)},
      // Other members are passed over.
      {R"({"k":{"t":"i","note":"x","v":4}})", "k", make(StoredValue::Int, 4)},
      // Text that ends early keeps what was read of the entry.
      {R"({"k":{"t":"i","v":42)", "k", make(StoredValue::Int, 42)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Values values;
    Engine::readStoredValues(c.text, values);
    ASSERT_EQ(values.size(), 1u);
    ASSERT_EQ(values.count(c.key), 1u);
    expectSame(values.at(c.key), c.want);
  }
}

TEST(EngineStoredValues, TextsThatReadNothingOrStopEarlyKeepWhatCameBefore) {
  struct Case {
    // A std::string rather than a literal pointer, because the last row is built at run time.
    std::string text;
    std::vector<std::string> keys;  // what the map holds afterwards, besides "old"
  };
  // An entry whose value cannot be read is dropped and ends the reading, so a sound "c" after a
  // bad "b" is not reached. Text that simply runs out is treated differently: with nothing after
  // "b": the entry is still added.
  const Case cases[] = {
      {"", {}},
      {"   \n\t", {}},
      {"[]", {}},
      {"nope", {}},
      {R"({"":{"t":"i","v":1}})", {}},
      {R"({"a":{"t":"i","v":1},"b":{"t":"b","v":maybe},"c":{"t":"i","v":3}})", {"a"}},
      {R"({"a":{"t":"i","v":1},"b":{"t":"i","v":[1]},"c":{"t":"i","v":3}})", {"a"}},
      {R"({"a":{"t":"i","v":1},"b":{"t":"i","v":"7"}})", {"a"}},
      {R"({"a":{"t":"i","v":1},stray})", {"a"}},
      {R"({"a":{"t":"i","v":1},"b":{"t":"s","v":nope}})", {"a"}},
      {R"({"a":{"t":"i","v":1},"b":{"t":"i","v":-}})", {"a"}},
      {R"({"a":{"t":"i","v":1}   ,   "b":{"t":"i","v":2}   }  trailing)", {"a", "b"}},
      {R"({"a":{"t":"i","v":1},"b":)", {"a", "b"}},
      // Deep nesting stops at once.
      {(std::string(R"({"a":{"t":"i","v":1},"b":{"t":"i","v":)") + std::string(100000, '[')), {"a"}},
  };
  for (const Case& c : cases) {
    // Cut to 80 characters, or a failure would print the row with 100000 brackets in full.
    SCOPED_TRACE(c.text.substr(0, 80));
    Values values;
    // Present before the read, to show that reading adds to the map and does not clear it, even
    // when the text is unusable.
    values["old"] = make(StoredValue::String, 0, 0, "kept");
    Engine::readStoredValues(c.text, values);
    std::vector<std::string> keys;
    for (const auto& [key, value] : values)
      if (key != "old") keys.push_back(key);
    // The map's order is unspecified, so the keys are sorted before they are compared with the
    // list.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(values.at("old").stringValue, "kept");
  }
}

TEST(EngineStoredValues, ALaterEntryOverwritesTheWholeValue) {
  Values values;
  // Sets a string and a true flag that must both be gone afterwards. The 9 of the first duplicate
  // must vanish too: the last entry starts from a fresh value, leaving only the float 0.5.
  values["k"] = make(StoredValue::String, 0, 0, "before", true);
  Engine::readStoredValues(R"({"k":{"t":"i","v":9},"k":{"t":"f","v":0.5}})", values);
  expectSame(values.at("k"), make(StoredValue::Float, 0, 0.5));
}

TEST(EngineStoredValues, TheWriterEscapesControlBytesAndWritesEachKind) {
  struct Case {
    StoredValue value;
    const char* text;
  };
  // Floats get up to 17 significant digits, enough to restore any double exactly, hence
  // 0.29999999999999999 for 0.3. JSON has no infinity or NaN: infinity is written as 1e+999, which
  // overflows back to infinity when read, and NaN becomes 0. Byte 0x7f and valid UTF-8 pass
  // through unescaped.
  const Case cases[] = {
      {make(StoredValue::Int, -42), R"({"k":{"t":"i","v":-42}})"},
      {make(StoredValue::Int, kMin), R"({"k":{"t":"i","v":-9223372036854775808}})"},
      {make(StoredValue::Float, 0, 0.3), R"({"k":{"t":"f","v":0.29999999999999999}})"},
      {make(StoredValue::Float, 0, 2), R"({"k":{"t":"f","v":2}})"},
      {make(StoredValue::Float, 0, kInf), R"({"k":{"t":"f","v":1e+999}})"},
      {make(StoredValue::Float, 0, std::nan("")), R"({"k":{"t":"f","v":0}})"},
      {make(StoredValue::String, 0, 0, "t\tn\nr\rq\"b\\\x01\xC3\xA9/"),
       "{\"k\":{\"t\":\"s\",\"v\":\"t\\tn\\nr\\rq\\\"b\\\\\\u0001\xC3\xA9/\"}}"},
      // Every control byte but the three named ones, so the file stays JSON.
      {make(StoredValue::String, 0, 0, std::string("\0\x1f\x7f", 3)), "{\"k\":{\"t\":\"s\",\"v\":\"\\u0000\\u001f\x7f\"}}"},
      {make(StoredValue::Bool, 0, 0, {}, true), R"({"k":{"t":"b","v":true}})"},
      {make(StoredValue::Bool, 0, 0, {}, false), R"({"k":{"t":"b","v":false}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A single entry in each map, so the unordered order cannot affect the exact text.
    EXPECT_EQ(klu::game::writeStorageJson(Values{{"k", c.value}}), c.text);
  }
  EXPECT_EQ(klu::game::writeStorageJson(Values{}), "{}");
}

TEST(EngineStoredValues, WhatIsWrittenReadsBackTheSame) {
  Values written;
  // Survives although numbers are read as doubles: the text rounds up to 2^63, which is past the
  // range and is held at the maximum. Large values inside the range, such as 2^53 + 1, would not
  // come back exactly, so none is used here.
  written["score"] = make(StoredValue::Int, kMax);
  written["low"] = make(StoredValue::Int, kMin);
  // The sum is 0.30000000000000004, which a writer with fewer than 17 digits would turn into 0.3.
  written["ratio"] = make(StoredValue::Float, 0, 0.1 + 0.2);
  // The smallest positive double, to show that the reader does not flush tiny numbers to zero.
  written["tiny"] = make(StoredValue::Float, 0, 5e-324);
  written["far"] = make(StoredValue::Float, 0, -kInf);
  written["name"] = make(StoredValue::String, 0, 0, "line\none \"quoted\" \\ tab\t");
  written["key with \"quotes\"\n"] = make(StoredValue::Bool, 0, 0, {}, true);
  written["off"] = make(StoredValue::Bool);
  // The explicit length keeps the zero byte and the "z" after it; a plain literal would end at
  // "a".
  written["nul"] = make(StoredValue::String, 0, 0, std::string("a\0z", 3));
  Values read;
  Engine::readStoredValues(klu::game::writeStorageJson(written), read);
  // Equal sizes together with a lookup of each written key also rule out extra entries.
  ASSERT_EQ(read.size(), written.size());
  for (const auto& [key, value] : written) {
    SCOPED_TRACE(key);
    ASSERT_EQ(read.count(key), 1u);
    expectSame(read.at(key), value);
  }
}

TEST(EngineStoredValues, TheWrittenTextIsJsonThatPythonReads) {
  const std::string python = KELTO_PYTHON3;
  // Fails instead of skipping, so a machine without python3 cannot pass unnoticed.
  if (python.empty()) GTEST_FAIL() << "python3 is not available to check the JSON";
  Values written;
  written["a"] = make(StoredValue::Int, -7);
  written["b\t"] = make(StoredValue::Float, 0, 1.0 / 3);
  written["c"] = make(StoredValue::String, 0, 0, "\"q\"\\\n\xC3\xA9");
  written["d"] = make(StoredValue::Bool, 0, 0, {}, true);
  const std::string path = testing::TempDir() + "engine_storage_test.json";
  // Binary mode, so the bytes reach python exactly as the writer made them.
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const std::string text = klu::game::writeStorageJson(written);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  // The script is passed to the shell inside double quotes, so it uses only single quotes itself
  // and spells the awkward characters by number: chr(34) is the double quote, chr(92) the
  // backslash, chr(10) the newline and chr(233) the accented e.
  const std::string script =
      "import json,sys; d=json.load(open(sys.argv[1],encoding='utf-8')); "
      "print(d['a']['t'],d['a']['v'],repr(d['b\\t']['v']),d['c']['v']==chr(34)+'q'+chr(34)+chr(92)+chr(10)+chr(233),"
      "d['d']['v'],sorted(d))";
  const std::string command = python + " -c \"" + script + "\" " + path;
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char out[256] = {};
  const size_t n = std::fread(out, 1, sizeof out - 1, p);
  pclose(p);
  // repr prints the shortest digits that identify a double, so this output shows that python got
  // the same 1.0 / 3 that was written.
  EXPECT_EQ(std::string(out, n), "i -7 0.3333333333333333 True True ['a', 'b\\t', 'c', 'd']\n");
  std::remove(path.c_str());
}

// Text that is not UTF-8 is written as U+FFFD, as every JSON writer of the
// project does: python reads the file, and what the Engine reads back is
// what python reads and writes out the same again.
TEST(EngineStoredValues, BytesThatAreNotUtf8AreWrittenAsAReplacementCharacter) {
  const std::string python = KELTO_PYTHON3;
  ASSERT_FALSE(python.empty()) << "python3 is needed to check the JSON";
  Values written;
  // 0xE9 opens a three-byte sequence that never continues, so this one byte becomes one U+FFFD.
  written["e"] = make(StoredValue::String, 0, 0, "caf\xE9");
  // Each bad byte is replaced on its own: 0xC0, 0x80 and the unfinished 0xC3 give three U+FFFD
  // around the untouched "z". The length of 4 is given explicitly.
  written["\xFF"] = make(StoredValue::String, 0, 0, std::string("\xC0\x80z\xC3", 4));
  const std::string text = klu::game::writeStorageJson(written);
  const std::string path = testing::TempDir() + "engine_storage_not_utf8.json";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  // ascii() escapes everything beyond ASCII, so the output compared below does not depend on the
  // encoding python uses for the pipe.
  const std::string script =
      "import json,sys; d=json.load(open(sys.argv[1],encoding='utf-8')); "
      "print(ascii(d['e']['v']), ascii(sorted(d)), ascii(d[chr(0xFFFD)]['v']))";
  FILE* p = popen((python + " -c \"" + script + "\" " + path).c_str(), "r");
  ASSERT_NE(p, nullptr);
  char out[256] = {};
  const size_t n = std::fread(out, 1, sizeof out - 1, p);
  pclose(p);
  std::remove(path.c_str());
  EXPECT_EQ(std::string(out, n), "'caf\\ufffd' ['e', '\\ufffd'] '\\ufffd\\ufffdz\\ufffd'\n");
  Values read;
  Engine::readStoredValues(text, read);
  ASSERT_EQ(read.count("e"), 1u);
  // EF BF BD is U+FFFD in UTF-8.
  EXPECT_EQ(read.at("e").stringValue, "caf\xEF\xBF\xBD");
  ASSERT_EQ(read.count("\xEF\xBF\xBD"), 1u);
  EXPECT_EQ(read.at("\xEF\xBF\xBD").stringValue, "\xEF\xBF\xBD\xEF\xBF\xBDz\xEF\xBF\xBD");
  // Written again, the text reads back to the same table.
  Values again;
  // The replacement happens once: what was read is valid UTF-8, so a second writing has nothing
  // left to replace.
  Engine::readStoredValues(klu::game::writeStorageJson(read), again);
  ASSERT_EQ(again.size(), read.size());
  for (const auto& [key, value] : read) expectSame(again.at(key), value);
}

// A damaged key spelled with U+FFFD can spell a sound key: the sound entry
// keeps its value whatever the table's order, and the file names it once.
TEST(EngineStoredValues, ADamagedKeyNeverReplacesTheSoundKeyItsSpellingNames) {
  // Round 0 adds no extra key and round 7 adds seven, with first bytes 0xF8 to 0xFE, none of which
  // can occur in UTF-8.
  for (int round = 0; round < 8; ++round) {
    Values written;
    // Several damaged spellings of one key, added around the sound one, so
    // the table's order differs between rounds.
    for (int i = 0; i < round; ++i) written[std::string(1, static_cast<char>(0xF8 + i)) + "e"] = make(StoredValue::Int, i, 0, "");
    // The sound key, which really contains U+FFFD. The literal is split because "e" is a hex digit
    // and would otherwise be taken into the escape before it.
    written["\xEF\xBF\xBD" "e"] = make(StoredValue::String, 0, 0, "kept");
    // One more damaged key, added after the sound one: 0xD8 needs a continuation byte and "e" is
    // none, so it too would be spelled as U+FFFD and "e".
    written["\xD8" "e"] = make(StoredValue::Int, 12, 0, "");
    const std::string text = klu::game::writeStorageJson(written);
    size_t spellings = 0;
    // The closing quote is part of the search, so only a key that ends there is counted.
    for (size_t at = text.find("\xEF\xBF\xBD" "e\""); at != std::string::npos; at = text.find("\xEF\xBF\xBD" "e\"", at + 1)) ++spellings;
    EXPECT_EQ(spellings, 1u) << text;
    Values read;
    // Reading alone would not protect the sound value, since a later duplicate overwrites an
    // earlier one; the writer has to leave the damaged spellings out.
    Engine::readStoredValues(text, read);
    ASSERT_EQ(read.count("\xEF\xBF\xBD" "e"), 1u) << text;
    EXPECT_EQ(read.at("\xEF\xBF\xBD" "e").kind, StoredValue::String);
    EXPECT_EQ(read.at("\xEF\xBF\xBD" "e").stringValue, "kept");
  }
}

TEST(EngineStoredValues, TheScannerReadsNumbersAndLeavesWhatIsNoNumber) {
  struct Case {
    const char* text;
    double value;
    size_t consumed;  // blanks included
  };
  // The number ends before whatever cannot belong to it: "  -3.5," takes two blanks and four
  // characters, and "7e" gives 7 and leaves the "e", as an exponent without digits is not
  // consumed. Where no digit is found, as in "-" or ".", the result is 0 and the position does not
  // move.
  const Case cases[] = {
      {"12", 12, 2},      {"  -3.5,", -3.5, 6}, {"+2", 2, 2},     {"1e3x", 1000, 3},
      {"1E-2", 0.01, 4},  {"7e", 7, 1},         {"5.", 5, 2},     {".5", 0.5, 2},
      {"-", 0, 0},        {".", 0, 0},          {"abc", 0, 0},    {"", 0, 0},
      {"1e+", 1, 1},      {"1e400", std::numeric_limits<double>::infinity(), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Owns the characters that the scanner points into, so it has to outlive the scanner.
    const std::string text = c.text;
    EngineJsonScanner s(text.data(), text.data() + text.size());
    EXPECT_EQ(s.readNumber(), c.value);
    EXPECT_EQ(size_t(s.pos - text.data()), c.consumed);
  }
}
