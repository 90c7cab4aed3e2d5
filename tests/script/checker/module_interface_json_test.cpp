// The JSON text of module interfaces: the fixed layout byte for byte, string
// escapes, number and default forms, golden texts of whole modules, and
// python3's json module reading every text back to the record's values.
// Regenerate the goldens (tests/script/golden/interface_<name>.json) with
//   KELTO_UPDATE_GOLDEN=1 build-interface/tests/kelto_script_tests --gtest_filter='*InterfaceJsonGolden*'
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <system_error>
#include <string>
#include <vector>

#include "script/checker/interface_json.h"
#include "script/checker/module_interface.h"
#include "tests/script/syntax/parser_test_support.h"

namespace kelto_script {
namespace {

using Setting = ModuleInterface::Setting;
using SettingKind = ModuleInterface::SettingKind;

// Checks the JSON writer for module interfaces in three ways: against texts spelled out here,
// against golden files, and by a round trip through python3. Records come from hand-built values,
// from script sources that are parsed and extracted, or from a seeded generator. For the round
// trip, a small Python reader flattens the parsed JSON into tokens, expected_tokens() flattens the
// record in the same order, and the two lists are compared. A change to the layout or member order
// therefore has to be made in the writer, the literal texts, the goldens and expected_tokens()
// together.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The extraction reads the tree, the source text and the symbols together, so all three come from
// the one parse result, which lives until the record is returned. A source with parse errors fails
// the calling test through the empty code list.
ModuleInterface extract_source(const std::string& source) {
  auto parsed = testing::parse_text(source);
  EXPECT_EQ(parsed->codes(), std::vector<int>{});
  return extract_interface(parsed->result.module, parsed->source, *parsed->symbols);
}

Setting number_setting(std::string name, double min, double max, double step, Value value,
                       std::string label = "") {
  Setting setting;
  setting.name = std::move(name);
  setting.kind = SettingKind::Number;
  setting.min = min;
  setting.max = max;
  setting.step = step;
  setting.default_value = value;
  setting.label = std::move(label);
  return setting;
}

// A switch carries the limits 0, 1 and step 1 in the record, but its JSON line leaves them out, as
// row S of NumbersAndDefaults shows.
Setting switch_setting(std::string name, bool value) {
  Setting setting;
  setting.name = std::move(name);
  setting.kind = SettingKind::Switch;
  setting.min = 0;
  setting.max = 1;
  setting.step = 1;
  setting.default_value = Value::from_bool(value);
  return setting;
}

// The record's text must equal interface_hero.json, which the golden test also compares with the
// extraction of hero.ks. An edit here has to be matched in both files.
ModuleInterface example_record() {
  ModuleInterface in;
  in.doc = "Moves the hero and keeps the best score.";
  in.functions = {{"jump", "jump(e, power: float = 1.5) -> bool", "Starts a jump.\nReturns False in mid-air."},
                  {"update", "update()", ""}};
  in.components = {{"Hero", {{"speed", "float"}, {"lives", "int"}}}, {"Health", {{"hp", "int"}}}};
  in.settings = {number_setting("GRAVITY", 0.5, 4, 0.5, Value::from_int(2), "Pull of gravity"),
                 switch_setting("DOUBLE_JUMP", true)};
  in.storage = {"best"};
  in.uses = {"draw.rect", "input.keyboard", "storage.save", "world"};
  return in;
}

// Empty lists stay on one line as [], which gives six member lines plus the two braces.
const char kEmptyText[] =
    "{\n"
    "  \"doc\": \"\",\n"
    "  \"functions\": [],\n"
    "  \"components\": [],\n"
    "  \"settings\": [],\n"
    "  \"storage\": [],\n"
    "  \"uses\": []\n"
    "}\n";

TEST(InterfaceJson, EmptyInterfaceIsEightLines) {
  EXPECT_EQ(interface_to_json(ModuleInterface{}), kEmptyText);
  SymbolTable symbols;
  // A null module is a valid input and gives the same text as a default record.
  EXPECT_EQ(interface_to_json(extract_interface(nullptr, "", symbols)), kEmptyText);
}

TEST(InterfaceJson, ExampleRecordIsWrittenByteForByte) {
  const std::string expected = read_file(std::string(KELTO_TEST_DATA_DIR) + "/golden/interface_hero.json");
  // A file that cannot be opened reads as an empty text, so this stops the test with a clear
  // failure when the golden is missing.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(interface_to_json(example_record()), expected);
}

// The part of the text after `"doc": ` up to the line's end.
std::string doc_text(const std::string& doc) {
  ModuleInterface in;
  in.doc = doc;
  const std::string text = interface_to_json(in);
  // The 7 is the length of the searched text: five characters for the quoted name, the colon and
  // the space. The first comma followed by a raw line break ends the value, since line breaks
  // inside the string are written as escapes.
  const std::size_t start = text.find("\"doc\": ") + 7;
  return text.substr(start, text.find(",\n", start) - start);
}

TEST(InterfaceJson, StringsEscapeOnlyWhatJsonNeeds) {
  struct Case {
    std::string doc, written;
  };
  // Tab, line feed and carriage return have short escapes; the other control characters, backspace
  // and form feed among them, become four-digit ones. The slash, DEL and valid UTF-8 pass through
  // unchanged. The row with a zero byte gives its length, because a plain literal would end at
  // that byte.
  const Case cases[] = {
      {"a\n\tb", "\"a\\n\\tb\""},
      {std::string("\x01", 1), "\"\\u0001\""},
      {"\x1b", "\"\\u001b\""},
      {"\r\b\f", "\"\\r\\u0008\\u000c\""},
      {std::string("a\0b", 3), "\"a\\u0000b\""},
      {"\"quoted\" \\ back/slash", "\"\\\"quoted\\\" \\\\ back/slash\""},
      {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae", "\"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae\""},
      {"\x7f", "\"\x7f\""},
      // Bytes that are not UTF-8 would make the text unreadable; they become U+FFFD.
      {"a\xff" "b", "\"a\xef\xbf\xbd" "b\""},
      {"\xc3", "\"\xef\xbf\xbd\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(doc_text(c.doc), c.written);
  }
}

// The setting line of a one-setting interface.
std::string setting_line(const Setting& setting) {
  ModuleInterface in;
  in.settings = {setting};
  const std::string text = interface_to_json(in);
  // Functions and components are empty here, so the first brace indented by four spaces opens the
  // setting. Adding 4 skips the indent but keeps the brace, and a lone setting has no comma after
  // it to strip.
  const std::size_t start = text.find("    {") + 4;
  return text.substr(start, text.find('\n', start) - start);
}

TEST(InterfaceJson, NumbersAndDefaults) {
  struct Case {
    Setting setting;
    std::string line;
  };
  // Whole doubles lose their fraction (2.0 becomes 2) and -0.0 becomes 0. Digits are written in
  // full up to 999999999999999, while 1e15 takes the exponent form. The smallest 64-bit integer
  // keeps all its digits, which a detour through double could not promise for integers in general.
  // A default without a value is written as null, and a number setting may hold a bool.
  const Case cases[] = {
      {number_setting("A", 0.1, 1, 0.1, Value::from_float(0.3)),
       R"({"name": "A", "kind": "number", "min": 0.1, "max": 1, "step": 0.1, "default": 0.3, "label": ""})"},
      {number_setting("B", -10, 0, 1, Value::from_int(-5), "Low"),
       R"({"name": "B", "kind": "number", "min": -10, "max": 0, "step": 1, "default": -5, "label": "Low"})"},
      {number_setting("C", 1, 3, 0.5, Value::from_float(2.0)),
       R"({"name": "C", "kind": "number", "min": 1, "max": 3, "step": 0.5, "default": 2, "label": ""})"},
      {number_setting("D", -0.0, 1e15, 1e-7, Value::from_float(1.0 / 3)),
       R"({"name": "D", "kind": "number", "min": 0, "max": 1e+15, "step": 1e-07, "default": 0.3333333333333333, "label": ""})"},
      {number_setting("E", -3.0, 999999999999999.0, 0.5, Value::from_int(std::numeric_limits<std::int64_t>::min())),
       R"({"name": "E", "kind": "number", "min": -3, "max": 999999999999999, "step": 0.5, "default": -9223372036854775808, "label": ""})"},
      {number_setting("F", 0, 1e300, 2.5e-300, Value::from_float(123456.789)),
       R"({"name": "F", "kind": "number", "min": 0, "max": 1e+300, "step": 2.5e-300, "default": 123456.789, "label": ""})"},
      {number_setting("G", 0, 1, 1, Value{}),
       R"({"name": "G", "kind": "number", "min": 0, "max": 1, "step": 1, "default": null, "label": ""})"},
      {number_setting("H", 0, 1, 1, Value::from_bool(false)),
       R"({"name": "H", "kind": "number", "min": 0, "max": 1, "step": 1, "default": false, "label": ""})"},
      // An infinite limit (tune(0, 1e999)) gets a form JSON readers accept.
      {number_setting("I", 0, HUGE_VAL, 1, Value::from_float(-HUGE_VAL)),
       R"({"name": "I", "kind": "number", "min": 0, "max": 1e+999, "step": 1, "default": -1e+999, "label": ""})"},
      {switch_setting("S", false), R"({"name": "S", "kind": "switch", "default": false, "label": ""})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(setting_line(c.setting), c.line);
  }
}

TEST(InterfaceJson, ComponentsAndArrays) {
  ModuleInterface in;
  // A component without fields gets an empty object on its own line, and a field name that occurs
  // twice is written twice, in order, rather than merged.
  in.components = {{"Tag", {}}, {"Twice", {{"a", "int"}, {"a", "any"}}}};
  in.storage = {"a", "b"};
  in.uses = {"log"};
  EXPECT_EQ(interface_to_json(in),
            "{\n"
            "  \"doc\": \"\",\n"
            "  \"functions\": [],\n"
            "  \"components\": [\n"
            "    {\"name\": \"Tag\", \"fields\": {}},\n"
            "    {\"name\": \"Twice\", \"fields\": {\"a\": \"int\", \"a\": \"any\"}}\n"
            "  ],\n"
            "  \"settings\": [],\n"
            "  \"storage\": [\"a\", \"b\"],\n"
            "  \"uses\": [\"log\"]\n"
            "}\n");
}

class InterfaceJsonGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(InterfaceJsonGolden, ModuleTextMatches) {
  const std::string base = std::string(KELTO_TEST_DATA_DIR) + "/golden/interface_" + GetParam();
  const std::string source = read_file(base + ".ks");
  // Checked before the update branch, so a missing source cannot overwrite a golden with the text
  // of an empty module.
  ASSERT_FALSE(source.empty()) << base << ".ks is missing";
  const std::string actual = interface_to_json(extract_source(source));
  // In update mode the golden is replaced and nothing is compared, so such a run says nothing
  // about whether the text was right.
  if (std::getenv("KELTO_UPDATE_GOLDEN")) {
    std::ofstream(base + ".json", std::ios::binary) << actual;
    return;
  }
  EXPECT_EQ(actual, read_file(base + ".json")) << "interface of " << base << ".ks differs";
}

// A name added here needs interface_<name>.ks in the golden directory, and its .json, which update
// mode can write.
INSTANTIATE_TEST_SUITE_P(Modules, InterfaceJsonGolden, ::testing::Values("hero", "arcade"));

// What python3 reads from a text, one token per entry: "s" strings (keys
// included), "f" floats, "i" ints, "b" bools, "z" null, "{" and "[" openers
// with their sizes. Member order is kept.
constexpr const char* kReader = R"PY(
import json, sys
def walk(v, out):
    if isinstance(v, Obj):
        out.append('{%d' % len(v))
        for k, x in v:
            out.append('s' + k)
            walk(x, out)
    elif isinstance(v, list):
        out.append('[%d' % len(v))
        for x in v:
            walk(x, out)
    elif isinstance(v, bool):
        out.append('b' + ('true' if v else 'false'))
    elif isinstance(v, int):
        out.append('i%d' % v)
    elif isinstance(v, float):
        out.append('f' + repr(v))
    elif v is None:
        out.append('z')
    else:
        out.append('s' + v)
class Obj(list):
    pass
# Each text: its token count and ';', then each token as its UTF-8 length,
# ':' and its bytes.
out = bytearray()
for path in sys.argv[2:]:
    with open(path, encoding='utf-8') as f:
        value = json.load(f, object_pairs_hook=Obj)
    tokens = []
    walk(value, tokens)
    out += b'%d;' % len(tokens)
    for token in tokens:
        data = token.encode('utf-8')
        out += b'%d:' % len(data) + data
with open(sys.argv[1], 'wb') as f:
    f.write(out)
)PY";

// A number by its bits; -0 is written as 0, so the two zeros are one.
std::string number_token(double x) {
  // The comparison is true for -0.0 as well, whose sign bit would otherwise give it a different
  // token from the 0 that the JSON holds.
  if (x == 0) x = 0;
  return "F" + std::to_string(std::bit_cast<std::uint64_t>(x));
}

std::vector<std::string> expected_tokens(const ModuleInterface& in) {
  std::vector<std::string> t;
  auto s = [&t](const std::string& text) { t.push_back("s" + text); };
  auto f = [&t](double x) { t.push_back(number_token(x)); };
  // The tokens must follow the reader's walk exactly: an opener with its size, then key and value
  // in the order written. The 6 counts the top-level members, so a new member changes it.
  t.push_back("{6");
  // The comma operator runs its operands from left to right, which puts the key's token before the
  // value's.
  s("doc"), s(in.doc);
  s("functions"), t.push_back("[" + std::to_string(in.functions.size()));
  for (const auto& fn : in.functions) {
    t.push_back("{3");
    s("name"), s(fn.name), s("signature"), s(fn.signature), s("doc"), s(fn.doc);
  }
  s("components"), t.push_back("[" + std::to_string(in.components.size()));
  for (const auto& c : in.components) {
    t.push_back("{2");
    s("name"), s(c.name), s("fields"), t.push_back("{" + std::to_string(c.fields.size()));
    for (const auto& field : c.fields) s(field.name), s(field.type);
  }
  s("settings"), t.push_back("[" + std::to_string(in.settings.size()));
  for (const auto& setting : in.settings) {
    const bool number = setting.kind == SettingKind::Number;
    // A number setting has seven members: name, kind, min, max, step, default and label. A switch
    // lacks the three limits, which leaves four.
    t.push_back(number ? "{7" : "{4");
    s("name"), s(setting.name), s("kind"), s(number ? "number" : "switch");
    if (number) s("min"), f(setting.min), s("max"), f(setting.max), s("step"), f(setting.step);
    s("default");
    const Value& v = setting.default_value;
    // Float defaults are compared by their bits, integer defaults by their digits. The second way
    // keeps 64-bit integers exact, where a conversion to double would let neighbours above 2^53
    // pass as equal.
    if (v.is_float()) f(v.as_float());
    else if (v.is_int()) t.push_back("i" + std::to_string(v.as_int()));
    else if (v.is_bool()) t.push_back(v.as_bool() ? "btrue" : "bfalse");
    else t.push_back("z");
    s("label"), s(setting.label);
  }
  s("storage"), t.push_back("[" + std::to_string(in.storage.size()));
  for (const auto& key : in.storage) s(key);
  s("uses"), t.push_back("[" + std::to_string(in.uses.size()));
  for (const auto& use : in.uses) s(use);
  return t;
}

// Python gives numbers as ints or floats by their text; both stand for the
// double the record holds.
std::string as_bits(const std::string& token) {
  double x = 0;
  // Skips the one-letter tag, so i2 and f2.0 both end as the token for the double 2.
  const char* first = token.data() + 1;
  const char* last = token.data() + token.size();
  if (token[0] == 'i') {
    std::int64_t n = 0;
    std::from_chars(first, last, n);
    x = static_cast<double>(n);
  } else {
    std::from_chars(first, last, x);
  }
  return number_token(x);
}

// Reads "<count>;" and then that many "<length>:<bytes>" tokens at `at`.
bool read_tokens(const std::string& data, std::size_t& at, std::vector<std::string>& tokens) {
  // Parses the digits between at and the next end character, then moves at past that character.
  // Anything but digits filling the whole span, an empty span included, counts as failure.
  auto number = [&](char end, std::size_t& n) {
    const std::size_t stop = data.find(end, at);
    if (stop == std::string::npos) return false;
    auto [ptr, ec] = std::from_chars(data.data() + at, data.data() + stop, n);
    at = stop + 1;
    return ec == std::errc() && ptr == data.data() + stop;
  };
  std::size_t count = 0;
  if (!number(';', count)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t length = 0;
    // The length is compared with what is left instead of being added to at, so a huge value
    // cannot wrap around. The subtraction cannot wrap either, as at is at most one past a
    // character that was found. For 1;4:sdoc, at goes from 0 to 2 after the count, to 4 after the
    // length and to 8 after the token.
    if (!number(':', length) || length > data.size() - at) return false;
    tokens.push_back(data.substr(at, length));
    at += length;
  }
  return true;
}

std::string random_text(std::mt19937& rng) {
  // Each piece is a complete UTF-8 sequence. A lone byte would be replaced by U+FFFD in the JSON
  // and could not be read back to the record's text.
  static const char* const pieces[] = {"a", "Z", " ", "\t", "\n", "\r", "\"", "\\", "/", "\x01", "\x1f",
                                       "\x7f", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x8e\xae", "#", "{", "]"};
  std::string out;
  const int n = static_cast<int>(rng() % 12);
  for (int i = 0; i < n; ++i) out += pieces[rng() % std::size(pieces)];
  return out;
}

// 64 random bits, the high half drawn first. Draws go into named locals:
// another compiler works the operands of | or a call's arguments out in
// another order.
std::uint64_t random_bits(std::mt19937& rng) {
  const std::uint64_t high = rng();
  return high << 32 | rng();
}

double random_number(std::mt19937& rng) {
  switch (rng() % 6) {
    // Whole numbers from -1000 to 1000, which are written without a fraction.
    case 0: return static_cast<double>(static_cast<int>(rng() % 2001) - 1000);
    case 1: return (static_cast<double>(rng()) - 2147483648.0) / 1024.0;
    // The mask clears the sign and the lowest exponent bit. The exponent can then not be all ones,
    // so the result is finite and not NaN, while very small and very large sizes still occur.
    case 2: return std::bit_cast<double>(random_bits(rng) & 0x7fefffffffffffffull);
    // 1e15, 2e15 or 3e15, at and just above the point where the writer changes to the exponent
    // form.
    case 3: return 1e15 * (rng() % 3 + 1);
    case 4: return -0.0;
    default: {
      const double mantissa = static_cast<double>(rng());
      // Divides a 32-bit integer by a power of two from 2^0 to 2^59, which gives fractions with
      // long decimal forms.
      return std::ldexp(mantissa, -static_cast<int>(rng() % 60));
    }
  }
}

ModuleInterface random_record(std::mt19937& rng) {
  ModuleInterface in;
  in.doc = random_text(rng);
  // The elements of a braced list are evaluated from left to right, so these three draws have a
  // fixed order, unlike the arguments of a call.
  for (unsigned i = rng() % 3; i > 0; --i) in.functions.push_back({random_text(rng), random_text(rng), random_text(rng)});
  for (unsigned i = rng() % 3; i > 0; --i) {
    ModuleInterface::Component component{random_text(rng), {}};
    for (unsigned j = rng() % 3; j > 0; --j) component.fields.push_back({random_text(rng), random_text(rng)});
    in.components.push_back(component);
  }
  for (unsigned i = rng() % 3; i > 0; --i) {
    // The default branch below leaves this unset, which covers the null default.
    Value value;
    switch (rng() % 4) {
      case 0: value = Value::from_float(random_number(rng)); break;
      case 1: value = Value::from_int(static_cast<std::int64_t>(random_bits(rng))); break;
      case 2: value = Value::from_bool(rng() % 2); break;
      default: break;
    }
    if (rng() % 3 == 0) {
      const std::string name = random_text(rng);
      in.settings.push_back(switch_setting(name, rng() % 2));
      // Replaces the bool just set, so a switch may also carry a number or null. The writer has to
      // print what the record holds, whatever the kind.
      in.settings.back().default_value = value;
    } else {
      const std::string name = random_text(rng);
      // Declarators in one declaration are initialised in order, so min, max and step take their
      // draws in that sequence. The call below then has a single draw among its arguments.
      const double min = random_number(rng), max = random_number(rng), step = random_number(rng);
      in.settings.push_back(number_setting(name, min, max, step, value, random_text(rng)));
    }
  }
  for (unsigned i = rng() % 3; i > 0; --i) in.storage.push_back(random_text(rng));
  for (unsigned i = rng() % 3; i > 0; --i) in.uses.push_back(random_text(rng));
  return in;
}

TEST(InterfaceJson, PythonReadsEveryTextBackToTheRecord) {
  const std::string python = KELTO_PYTHON3;
  if (python.empty()) GTEST_FAIL() << "python3 was not found; the JSON oracle cannot run";

  std::vector<ModuleInterface> records = {ModuleInterface{}, example_record(),
                                          extract_source(read_file(std::string(KELTO_TEST_DATA_DIR) +
                                                                   "/golden/interface_arcade.ks"))};
  // A fixed seed, together with the fixed order of draws, gives the same 200 records on each run,
  // so a failing record can be reproduced.
  std::mt19937 rng(20261216);
  for (int i = 0; i < 200; ++i) records.push_back(random_record(rng));

  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "interface_json_reader.py";
  const std::string output = dir + "interface_json_tokens.txt";
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before python3 starts. The same holds for the JSON files written in the loop.
  std::ofstream(script, std::ios::binary) << kReader;
  // The reader takes the output path as its first argument and the JSON files after it, in record
  // order. Its output has no file names, so that order alone ties tokens to records.
  std::string command = python + " " + script + " " + output;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string path = dir + "interface_" + std::to_string(i) + ".json";
    std::ofstream(path, std::ios::binary) << interface_to_json(records[i]);
    command += " " + path;
  }
  ASSERT_EQ(std::system(command.c_str()), 0) << "python3 could not read a text";

  const std::string data = read_file(output);
  // Shared by all the reads below: read_tokens() moves it past one record's tokens to the start of
  // the next.
  std::size_t at = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(interface_to_json(records[i]));
    std::vector<std::string> read;
    ASSERT_TRUE(read_tokens(data, at, read));
    const std::vector<std::string> expected = expected_tokens(records[i]);
    // Stops the test on a difference in size, because the loops below index both lists with the
    // same k.
    ASSERT_EQ(read.size(), expected.size());
    // Python reads a number as an int or a float by its text; both stand
    // for the double the record holds.
    for (std::size_t k = 0; k < read.size(); ++k)
      if (read[k][0] == 'f' || (expected[k][0] == 'F' && read[k][0] == 'i')) read[k] = as_bits(read[k]);
    for (std::size_t k = 0; k < read.size(); ++k) EXPECT_EQ(read[k], expected[k]) << "token " << k;
  }
  // The reader must have written nothing beyond the tokens of these records.
  EXPECT_EQ(at, data.size());
  std::remove(script.c_str());
  std::remove(output.c_str());
  for (std::size_t i = 0; i < records.size(); ++i)
    std::remove((dir + "interface_" + std::to_string(i) + ".json").c_str());
}

}  // namespace
}  // namespace kelto_script
