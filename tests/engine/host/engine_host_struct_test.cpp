// The struct module from scripts: packed bytes against python3's struct
// module on a table of formats, the engine's own readings where it parts
// from Python, and formats refused with a clear failure.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/host/engine_host_expressions.h"
#include "tests/engine/host/python_lines.h"

namespace kelto_script::testing {
namespace {

// Checks struct.pack, struct.unpack and struct.calcsize as scripts see them. Where engine and
// Python should agree, a test builds a script and a Python program from one table, runs both and
// compares the printed lines by index. Where they differ, the expected text is written out by
// hand. The packed helper turns each script result into text, with bytes shown as quoted hex, so
// that it can be matched with Python's repr(....hex()) output.
class HostStruct : public HostExpressions {
 protected:
  // Bytes as lower-case hex digits in quotes, as Python's repr of bytes.hex()
  // shows them; any other value as its repr.
  std::vector<std::string> packed(const std::vector<std::string>& expressions) {
    // The math import is there for expressions such as math.nan.
    load_expressions(expressions, "import math\n");
    std::vector<std::string> out;
    for (size_t i = 0; i < expressions.size(); ++i) {
      const RunResult r = call("e" + std::to_string(i));
      if (!r.ok()) {
        // A failure becomes an entry of its own, so the output keeps one item per expression and
        // the indexes still line up with the expected list.
        out.push_back("fail: " + r.failure.message);
        continue;
      }
      const ByteView b = value_as_bytes(r.value);
      if (!as_bytes(r.value)) {
        out.push_back(vm->value_repr(r.value));
        continue;
      }
      std::string hex = "'";
      for (uint32_t k = 0; k < b.length; ++k) {
        static const char digits[] = "0123456789abcdef";
        // The unsigned cast keeps both digit indexes within 0 to 15 where char is signed: 0x80
        // gives 8 and then 0.
        const auto byte = static_cast<unsigned char>(b.data[k]);
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
      }
      out.push_back(hex + "'");
    }
    return out;
  }
  static bool as_bytes(const Value& v) {
    // A value that holds no heap object gives null here, so the pointer is tested before its kind.
    const HeapObject* o = v.object();
    return o && o->kind == ObjectKind::bytes;
  }
  Value bytes_of(const std::vector<uint8_t>& data) {
    return Value::from_object(vm->new_bytes_object(data.data(), static_cast<uint32_t>(data.size()), false));
  }
};

struct PackCase {
  const char* kelto;   // the arguments of struct.pack in a script
  const char* python;  // the same in Python (null: the same text)
};

// The second text is needed where Python would refuse the script's arguments: it wants bytes for
// 's', no surplus values, and no float for 'i', so 2.9 is paired with 2 to show truncation. For
// 's', short text is padded with zeros and long text is cut by bytes, even inside a character:
// '\xff\x80' is c3 bf c2 80 in UTF-8, and '3s' keeps c3 bf c2.
const PackCase kPacks[] = {
    {"'<h', 1", nullptr},
    {"'>h', 1", nullptr},
    {"'<ihb', 1, -2, 3", nullptr},
    {"'@ihb', 1, -2, 3", nullptr},
    {"'=ihb', -100000, 300, -128", nullptr},
    {"'!ihb', -100000, 300, 127", nullptr},
    {"'>bBhHiIlLqQ', -1, 255, -300, 65535, -70000, 4000000000, 5, 6, -7, 8", nullptr},
    {"'<qQ', -123456789012, 1099511627776", nullptr},
    {"'<d', 1.5", nullptr},
    {"'>d', -0.1", nullptr},
    {"'<f', 0.1", nullptr},
    {"'>2f', 3.25, -1e10", nullptr},
    {"'<?', True", nullptr},
    {"'2?', 0, 5", nullptr},
    {"'4s', 'hi'", "'4s', b'hi'"},
    {"'4s', 'hello'", "'4s', b'hello'"},
    {"'3s2x', 'abc'", "'3s2x', b'abc'"},
    // A text's characters are packed as their UTF-8 bytes, escaped or not.
    {"'5s', 'caf\\xe9'", "'5s', 'caf\\xe9'.encode()"},
    {"'5s', 'café'", "'5s', 'café'.encode()"},
    {"'3s', '\\xff\\x80'", "'3s', '\\xff\\x80'.encode()"},
    {"'<x3h', 1, 2, 3", nullptr},
    {"'0s'", "'0s', b''"},
    {"'<3i', 7, 8, 9", nullptr},
    {"'2B0h', 1, 2", nullptr},
    {"'', 1", "''"},
    {"'<i', 2.9", "'<i', 2"},
    {"'<i', True", nullptr},
};

TEST_F(HostStruct, PackedBytesAgreeWithPythonsStructModule) {
  std::vector<std::string> expressions;
  std::string program = "import struct\n";
  for (const PackCase& c : kPacks) {
    expressions.push_back(std::string("struct.pack(") + c.kelto + ")");
    // Each case prints exactly one line, which is what lets line i stand for case i.
    program += std::string("print(repr(struct.pack(") + (c.python ? c.python : c.kelto) + ").hex()))\n";
  }
  const auto want = python_lines(program);
  if (!want) GTEST_FAIL() << "python3 is not available";
  ASSERT_EQ(want->size(), expressions.size());
  const std::vector<std::string> got = packed(expressions);
  for (size_t i = 0; i < expressions.size(); ++i) EXPECT_EQ(got[i], (*want)[i]) << expressions[i];
}

TEST_F(HostStruct, UnpackAgreesWithPythonWhereValuesFitIn32Bits) {
  // I, q and Q are left out because the engine reads them back as signed 32-bit values, unlike
  // Python; the next test pins those readings.
  const char* formats[] = {"<ihb", ">bBhH", "<i?d", ">2f", "<x3h", "!i4xb", "=BHi"};
  std::string source;
  std::string program = "import struct\n";
  for (size_t i = 0; i < std::size(formats); ++i) {
    source += "def u" + std::to_string(i) + "(data):\n    return struct.unpack('" + formats[i] + "', data)\n";
    // Python's unpack insists on exactly calcsize bytes, so it gets a run of that length counting
    // down from 200.
    program += "f = '" + std::string(formats[i]) + "'\n" +
               "print(repr(struct.unpack(f, bytes(range(200, 200 - struct.calcsize(f), -1)))))\n";
  }
  const auto want = python_lines(program);
  if (!want) GTEST_FAIL() << "python3 is not available";
  ASSERT_EQ(want->size(), std::size(formats));
  load(source);
  for (size_t i = 0; i < std::size(formats); ++i) {
    std::vector<uint8_t> data;
    // The engine gets 40 bytes with the same start, more than the longest format here needs (13
    // for '<i?d'), so this also shows that trailing bytes are ignored.
    for (int b = 200; data.size() < 40; --b) data.push_back(static_cast<uint8_t>(b));
    const RunResult r = call("u" + std::to_string(i), {bytes_of(data)});
    ASSERT_TRUE(r.ok()) << r.failure.message;
    EXPECT_EQ(vm->value_repr(r.value), (*want)[i]) << formats[i];
  }
}

TEST_F(HostStruct, TheEnginesOwnReadingsAndFailures) {
  // Numbers out of range do not fail: -1 as 'I' wraps to ffffffff, and 1e30 as 'i' packs as 0.
  // Unpacking keeps the low 32 bits, so 4294967296 read as 'q' gives 0. A missing value is an
  // error for 'i' but zero bytes for 's'. In the size cases, 536870912 items of 8 bytes make
  // 2**32, which would wrap to 0 in 32-bit arithmetic, so the limit must be tested on the
  // unwrapped size. '999999i' needs only 3999996 bytes, passes that limit and fails on its missing
  // values instead.
  const ExpressionCase cases[] = {
      {"struct.calcsize('<ihb')", "7"},
      {"struct.calcsize('@ihb')", "7"},
      {"struct.calcsize('')", "0"},
      {"struct.calcsize('<')", "0"},
      {"struct.calcsize('3s2x')", "5"},
      {"struct.calcsize(5)", "0"},
      {"struct.calcsize('i4')", "fail: struct format ends with a repeat count"},
      {"struct.calcsize('i h')", "fail: struct format has no code ' '"},
      {"struct.pack('e', 1)", "fail: struct format has no code 'e'"},
      {"struct.pack('<I', -1)", "'ffffffff'"},
      {"struct.pack('<i', 1e30)", "'00000000'"},
      {"struct.pack('<q', math.nan)", "'0000000000000080'"},
      {"struct.pack('c', 65)", "'41'"},
      {"struct.pack('c', 'A')", "'00'"},
      {"struct.pack('s')", "'00'"},
      {"struct.pack('3s', 5)", "'000000'"},
      {"struct.pack('ii', 1)", "fail: struct.pack has fewer values than the format needs"},
      {"struct.pack('i', 1, 2)", "'01000000'"},
      {"struct.unpack('<I', struct.pack('<i', -1))", "(-1,)"},
      {"struct.unpack('<H', struct.pack('<h', -1))", "(65535,)"},
      {"struct.unpack('<q', struct.pack('<q', 4294967296))", "(0,)"},
      {"struct.unpack('<b', struct.pack('<B', 255))", "(-1,)"},
      {"struct.unpack('<h', struct.pack('3B', 1, 2, 3))", "(513,)"},
      {"struct.unpack('<h', struct.pack('B', 1))", "fail: struct.unpack needs 2 bytes and was given 1"},
      {"struct.unpack('2s', struct.pack('2B', 97, 0))", "('a\\x00',)"},
      {"struct.unpack('<h', 'AB')", "(16961,)"},
      {"struct.unpack('<h', 5)", "fail: struct.unpack needs 2 bytes and was given 0"},
      {"struct.unpack('', 'x')", "()"},
      {"struct.unpack('<536870912q', 'abcdefgh')", "fail: struct format needs more than 16777216 bytes"},
      {"struct.calcsize('<536870912q')", "fail: struct format needs more than 16777216 bytes"},
      {"struct.pack('<536870912q', 1)", "fail: struct format needs more than 16777216 bytes"},
      {"struct.pack('16777217x')", "fail: struct format needs more than 16777216 bytes"},
      {"struct.calcsize('4294967296x')", "fail: struct repeat count is beyond 32 bits"},
      {"struct.calcsize('99999999999999999999999q')", "fail: struct repeat count is beyond 32 bits"},
      {"struct.pack('999999i', 1)", "fail: struct.pack has fewer values than the format needs"},
  };
  // Going through packed is what makes the expected bytes hex text, while tuples and numbers stay
  // as their repr.
  expect_cases(cases, [&](const std::vector<std::string>& e) { return packed(e); });
}

}  // namespace
}  // namespace kelto_script::testing
