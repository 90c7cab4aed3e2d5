// python3's json module as an outside oracle: what we read and write must
// mean to it what it means to us.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/json_test_util.h"
#include "support/json/json_node.h"
#include "support/json/json_pretty.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/json/json_tree.h"

namespace {

// GTEST_FAIL returns from the function it stands in, so this belongs directly in a test body,
// right after the run and before its output is used. A machine without python3 thus fails the
// test.
#define REQUIRE_PYTHON(run)                                                       \
  if (!(run).available) GTEST_FAIL() << "python3 was not found; the oracle is skipped"

// Documents made by python's own writer, separated by NUL bytes.
const char* kGenerate = R"PY(
import json, random, sys
random.seed(1216)
def text():
    pieces = ['a', 'Z', ' ', '"', '\\', '/', '\t', '\n', '\x00', '\x01', '\x1f', '\x7f', 'é', '€', '😀', '\U0010ffff', 'key', 'x10']
    return ''.join(random.choice(pieces) for _ in range(random.randint(0, 10)))
def number():
    k = random.randint(0, 5)
    if k == 0: return random.randint(-2**53, 2**53)
    if k == 1: return random.random()
    if k == 2: return random.uniform(-1, 1) * 10 ** random.randint(-320, 300)
    if k == 3: return float(random.randint(-10**6, 10**6))
    if k == 4: return -0.0
    return random.choice([0.1, 0.3, 1e21, 1e15, 2.0**53, 5e-324, 1.7976931348623157e308])
def value(depth):
    k = random.randint(0, 6 if depth > 0 else 3)
    if k == 0: return None
    if k == 1: return random.choice([True, False])
    if k == 2: return number()
    if k == 3: return text()
    if k in (4, 5): return [value(depth - 1) for _ in range(random.randint(0, 5))]
    return {text(): value(depth - 1) for _ in range(random.randint(0, 5))}
docs = []
for i in range(300):
    indent = None if i % 3 == 0 else 2
    docs.append(json.dumps(value(5), ensure_ascii=(i % 2 == 0), indent=indent))
sys.stdout.buffer.write('\0'.join(docs).encode('utf-8'))
)PY";

// Groups of texts separated by NUL bytes, groups by 0x1E: each group's
// texts must be UTF-8 and mean the same as its first text.
const char* kCompare = R"PY(
import json, math, sys
data = open(sys.argv[1], 'rb').read()
groups = [g for g in data.split(b'\x1e') if g]
def same(a, b):
    if isinstance(a, float) or isinstance(b, float):
        return isinstance(b, (int, float)) and isinstance(a, (int, float)) and float(a) == float(b)
    if isinstance(a, dict):
        return isinstance(b, dict) and a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    if isinstance(a, list):
        return isinstance(b, list) and len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    return type(a) == type(b) and a == b
bad = 0
for n, g in enumerate(groups):
    texts = g.split(b'\0')
    expected = json.loads(texts[0].decode('utf-8'))
    for i, t in enumerate(texts[1:]):
        try:
            got = json.loads(t.decode('utf-8'))
        except Exception as e:
            print('group', n, 'text', i + 1, 'does not read:', e, t[:200]); bad += 1; continue
        if not same(expected, got):
            print('group', n, 'text', i + 1, 'differs:', texts[0][:200], t[:200]); bad += 1
print('checked', len(groups), 'bad', bad)
)PY";

// Gives one part more than there are separators: "a,,b" split on a comma gives "a", an empty part
// and "b", and an empty text gives one empty part. The loop runs one step past the last byte to
// push the final part, so the size test must come before text[i].
std::vector<std::string> splitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Python's documents go through three readers, and the texts written from the results go back to
// python beside the original. NUL and 0x1E can separate them because JSON writers escape control
// bytes inside strings.
TEST(JsonPythonOracle, PythonDocumentsReadAndWrittenByUsMeanTheSameToPython) {
  json_test::PythonRun generated = json_test::runPython(kGenerate, "");
  REQUIRE_PYTHON(generated);
  ASSERT_EQ(generated.status, 0) << generated.output;
  std::vector<std::string> docs = splitOn(generated.output, '\0');
  ASSERT_EQ(docs.size(), 300u);
  std::string groups;
  for (const std::string& doc : docs) {
    JsonValue lenient, strict;
    ASSERT_TRUE(klu::parseJson(doc.data(), doc.size(), lenient)) << doc;
    klu::JsonReader reader;
    reader.cursor = doc.data();
    reader.end = doc.data() + doc.size();
    ASSERT_TRUE(reader.valueAt(strict, 0)) << doc;
    Arena arena(0x10000);
    // The text search in the check below is exact: no piece the generator draws from holds a
    // letter u, so an escaped backslash is never followed by a plain u0000.
    const JsonNode* node = json_node_parse(doc.data(), static_cast<int>(doc.size()), &arena);
    // The arena document refuses an escaped NUL; python writes no other.
    ASSERT_EQ(node == nullptr, doc.find("\\u0000") != std::string::npos) << doc;
    groups += doc;
    // Each group ends up with six texts, the original first. If there is no node, the lenient
    // compact text is sent once more in its place.
    for (const std::string& written :
         {klu::toJsonText(lenient), klu::toJsonText(strict), klu::toJsonPretty(strict, true),
          klu::toJsonPretty(strict, false), node ? json_test::nodeText(node) : klu::toJsonText(lenient)}) {
      groups += '\0';
      groups += written;
    }
    // A separator also follows the last group; the script drops the empty piece it leaves, so the
    // count stays 300.
    groups += '\x1e';
  }
  json_test::PythonRun compared = json_test::runPython(kCompare, groups);
  // The script ends with status 0 even when texts differ, so the status shows only a failure such
  // as a first text that python can't read. Differences show in the output, which must match as a
  // whole.
  ASSERT_EQ(compared.status, 0) << compared.output;
  EXPECT_EQ(compared.output, "checked 300 bad 0\n");
}

// There is no outside original here: the compact text leads each group and the other texts are
// measured against it.
TEST(JsonPythonOracle, OurWritersGiveUtf8JsonThatPythonReadsAlike) {
  json_test::PythonRun probe = json_test::runPython("print('ok')", "");
  REQUIRE_PYTHON(probe);
  std::mt19937 random(5);
  std::string groups;
  for (int i = 0; i < 300; ++i) {
    JsonValue value = json_test::generatedValue(random, 5);
    // Bytes that are not UTF-8 in a few strings: every writer must replace them.
    if (i % 5 == 0) value = JsonValue(std::string("bad \xFF\xC3( \xED\xA0\x80 end"));
    groups += klu::toJsonText(value);
    // The script compares objects without regard to member order, so either setting may sort its
    // own way. If a key repeats, python keeps the last one, so equal keys must stay in order.
    for (bool natural : {true, false}) {
      groups += '\0';
      groups += klu::toJsonPretty(value, natural);
    }
    std::string compact = klu::toJsonText(value);
    Arena arena(0x10000);
    const JsonNode* node = json_node_parse(compact.data(), static_cast<int>(compact.size()), &arena);
    ASSERT_EQ(node == nullptr, compact.find("\\u0000") != std::string::npos) << json_test::bytesText(compact);
    if (node) {
      groups += '\0';
      groups += json_test::nodeText(node);
    }
    groups += '\x1e';
  }
  json_test::PythonRun compared = json_test::runPython(kCompare, groups);
  ASSERT_EQ(compared.status, 0) << compared.output;
  EXPECT_EQ(compared.output, "checked 300 bad 0\n");
}

TEST(JsonPythonOracle, ReplacementCharactersAreWhatPythonSees) {
  // The literal is split because \xFFb would be read as one longer hex escape. ascii() in the
  // script keeps the output plain ASCII, whatever encoding python prints in.
  std::string text = klu::jsonQuote("a\xFF" "b\xC3");
  json_test::PythonRun run = json_test::runPython(
      "import json, sys\nprint(ascii(json.loads(open(sys.argv[1], 'rb').read().decode('utf-8'))))", text);
  REQUIRE_PYTHON(run);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "'a\\ufffdb\\ufffd'\n");
}

TEST(JsonPythonOracle, TreeIntegersAndNumbersReadBackExactly) {
  JsonTree root;
  auto add = [&](const char* key, JsonTree value) { root.members.push_back({key, std::move(value)}); };
  JsonTree big;
  big.type = JsonTree::kInteger;
  // The two ends of the 64-bit range show that integers don't pass through a double, which can't
  // hold 9223372036854775807 exactly.
  big.integer = INT64_MIN;
  add("min", big);
  big.integer = INT64_MAX;
  add("max", big);
  JsonTree number;
  number.type = JsonTree::kNumber;
  number.number = 0.1;
  add("tenth", number);
  // This is 2^53 + 1, which a double can't hold, so the literal already rounds to
  // 9007199254740992. The .0 in the expected output means python read a float, so the written text
  // needs a point or an exponent.
  number.number = 9007199254740993.0;
  add("big", number);
  number.number = 1e-7;
  add("small", number);
  std::string out;
  klu::writeJsonTree(out, root, 0);
  // A python dict keeps the order of the text, so list(d) shows the order written: sorted by key,
  // not the order of the add calls.
  json_test::PythonRun run = json_test::runPython(
      "import json, sys\nd = json.loads(open(sys.argv[1], 'rb').read())\n"
      "print(list(d), d['min'], d['max'], repr(d['tenth']), repr(d['big']), repr(d['small']))",
      out);
  REQUIRE_PYTHON(run);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output,
            "['big', 'max', 'min', 'small', 'tenth'] -9223372036854775808 9223372036854775807 0.1 "
            "9007199254740992.0 1e-07\n");
}

}  // namespace
