#include "support/text/text_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/outside_oracle.h"

namespace {

using klu::code::LineChange;
using klu::code::TextLines;
using klu::code::TextPos;
using klu::code::TextRange;

TextLines linesOf(std::string_view text) {
  TextLines lines;
  lines.setText(text);
  return lines;
}

std::string show(TextPos p) {
  std::string text = "(";
  text += std::to_string(p.line);
  text += ", ";
  text += std::to_string(p.column);
  text += ")";
  return text;
}

// A character from outside the Basic Multilingual Plane, four bytes in UTF-8.
const std::string kEmoji = "\xF0\x9F\x98\x80";                          // U+1F600
const std::string kFlagPartA = "\xF0\x9F\x87\xAB";                      // U+1F1EB
const std::string kFlagPartB = "\xF0\x9F\x87\xB7";                      // U+1F1F7
const std::string kAcute = "\xCC\x81";                                  // U+0301
const std::string kJoiner = "\xE2\x80\x8D";                             // U+200D
const std::string kEAcute = "\xC3\xA9";                                 // é

TEST(TextLines, SplitsAtEveryKindOfLineBreak) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
    std::string joined;
  };
  const Case cases[] = {
      {"", {""}, ""},
      {"a\n", {"a", ""}, "a\n"},
      {"a\r\nb\rc", {"a", "b", "c"}, "a\nb\nc"},
      {"\r\r\n\n", {"", "", "", ""}, "\n\n\n"},
      {"x\xff\x80y", {"x\xff\x80y"}, "x\xff\x80y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const TextLines lines = linesOf(c.text);
    EXPECT_EQ(lines.lines(), c.lines);
    EXPECT_EQ(lines.text(), c.joined);
    ASSERT_EQ(lines.utf16Lengths().size(), c.lines.size());
  }
  EXPECT_EQ(TextLines().lines(), std::vector<std::string>{""});
  EXPECT_EQ(klu::code::normalizeNewlines("a\r\n\r\rb\n"), "a\n\n\nb\n");
}

TEST(TextLines, ClampsPositionsOntoCharacterStarts) {
  const TextLines lines = linesOf("ab\nc" + kEAcute + "d" + kEmoji + "e");
  struct Case {
    TextPos in, out;
  };
  const Case cases[] = {
      {{5, 99}, {1, 9}},  {{-3, -1}, {0, 0}}, {{0, 2}, {0, 2}}, {{1, 2}, {1, 1}},  // inside é
      {{1, 3}, {1, 3}},   {{1, 5}, {1, 4}},   {{1, 6}, {1, 4}}, {{1, 7}, {1, 4}},   // inside the emoji
      {{1, 8}, {1, 8}},   {{INT32_MIN, INT32_MAX}, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(show(c.in));
    EXPECT_EQ(lines.clampPosition(c.in), c.out);
  }
}

TEST(TextLines, TextInRangeOrdersAndClampsTheCallersRange) {
  const TextLines lines = linesOf("first\nsecond\nthird");
  struct Case {
    TextRange range;
    std::string text;
    TextRange written;
  };
  const Case cases[] = {
      {{{0, 1}, {0, 4}}, "irs", {{0, 1}, {0, 4}}},
      {{{2, 2}, {0, 3}}, "st\nsecond\nth", {{0, 3}, {2, 2}}},
      {{{1, 6}, {2, 0}}, "\n", {{1, 6}, {2, 0}}},
      {{{-1, 0}, {9, 9}}, "first\nsecond\nthird", {{0, 0}, {2, 5}}},
  };
  for (const Case& c : cases) {
    TextRange range = c.range;
    SCOPED_TRACE(show(range.start) + "-" + show(range.end));
    EXPECT_EQ(lines.textInRange(range), c.text);
    EXPECT_EQ(range.start, c.written.start);
    EXPECT_EQ(range.end, c.written.end);
  }
}

TEST(TextLines, ReplaceReportsTheLinesItChanged) {
  struct Case {
    std::string before;
    TextRange range;
    std::string text;
    std::vector<std::string> after;
    TextPos end;
    LineChange change;
  };
  const Case cases[] = {
      {"ab\ncd\nef", {{0, 1}, {2, 0}}, "X\nY", {"aX", "Yef"}, {1, 1}, {0, 3, 2}},
      {"ab\ncd", {{1, 1}, {1, 1}}, "", {"ab", "cd"}, {1, 1}, {1, 1, 1}},
      {"ab\ncd", {{0, 1}, {0, 1}}, "1\r\n2\r3\n", {"a1", "2", "3", "b", "cd"}, {3, 0}, {0, 1, 4}},
      {"ab\ncd\nef\ngh", {{3, 1}, {0, 1}}, "-", {"a-h"}, {0, 2}, {0, 4, 1}},
      {"ab", {{0, 2}, {0, 2}}, "cd", {"abcd"}, {0, 4}, {0, 1, 1}},
      {"", {{0, 0}, {0, 0}}, "\n", {"", ""}, {1, 0}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.before) + " <- " + testing::PrintToString(c.text));
    TextLines lines = linesOf(c.before);
    TextRange range = c.range;
    LineChange change;
    EXPECT_EQ(lines.replace(range, c.text, &change), c.end);
    EXPECT_EQ(lines.lines(), c.after);
    EXPECT_EQ(change.firstLine, c.change.firstLine);
    EXPECT_EQ(change.oldCount, c.change.oldCount);
    EXPECT_EQ(change.newCount, c.change.newCount);
    EXPECT_LE(range.start, range.end);
  }
}

TEST(TextLines, RandomReplacementsMatchEditingTheWholeText) {
  std::mt19937 random(17);
  const std::vector<std::string> alphabet = {"a", "b", " ", "\n", "\r\n", "\r", kEAcute, kEmoji, "\xff"};
  const auto randomText = [&](int maxPieces) {
    std::string text;
    for (int n = int(random() % (maxPieces + 1)); n > 0; --n) text += alphabet[random() % alphabet.size()];
    return text;
  };
  TextLines lines = linesOf(randomText(30));
  std::string model = lines.text();
  for (int round = 0; round < 2000; ++round) {
    TextRange range = {{int32_t(random() % 8) - 1, int32_t(random() % 12) - 1},
                       {int32_t(random() % 8) - 1, int32_t(random() % 12) - 1}};
    const std::string text = randomText(4);
    TextRange ordered = range;
    lines.textInRange(ordered);
    const size_t from = size_t(lines.byteOffset(ordered.start)), to = size_t(lines.byteOffset(ordered.end));
    const std::string inserted = klu::code::normalizeNewlines(text);
    const TextPos end = lines.replace(range, text, nullptr);
    model = model.substr(0, from) + inserted + model.substr(to);
    ASSERT_EQ(lines.text(), model);
    ASSERT_EQ(lines.byteOffset(end), int32_t(from + inserted.size()));
    ASSERT_EQ(end, klu::code::advancePosition(ordered.start, inserted));
    ASSERT_EQ(lines.utf16Lengths().size(), lines.lines().size());
    for (size_t i = 0; i < lines.lines().size(); ++i) {
      ASSERT_EQ(lines.utf16Lengths()[i], klu::code::utf16Length(lines.lines()[i]));
    }
    // Offsets kept from before the edit agree with a fresh count.
    const TextLines fresh = linesOf(model);
    for (uint64_t offset = 0; offset <= model.size() + 1; offset += 1 + random() % 3) {
      ASSERT_EQ(lines.positionAtByteOffset(offset), fresh.positionAtByteOffset(offset));
    }
    for (int32_t l = 0; l < lines.lineCount(); ++l) ASSERT_EQ(lines.byteOffset({l, 1}), fresh.byteOffset({l, 1}));
  }
}

TEST(TextLines, ConvertsByteOffsetsBothWays) {
  const TextLines lines = linesOf("ab\n" + kEAcute + "x\n\nend");
  struct Case {
    uint64_t offset;
    TextPos pos;
  };
  const Case cases[] = {
      {0, {0, 0}}, {2, {0, 2}}, {3, {1, 0}}, {4, {1, 0}},  // inside é
      {5, {1, 2}}, {6, {1, 3}}, {7, {2, 0}}, {8, {3, 0}}, {11, {3, 3}}, {12, {3, 3}}, {UINT64_MAX, {3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(lines.positionAtByteOffset(c.offset), c.pos);
  }
  EXPECT_EQ(lines.byteOffset({1, 3}), 6);
  EXPECT_EQ(lines.byteOffset({3, 99}), 11);
  EXPECT_EQ(lines.byteOffset({-5, -5}), 0);
}

TEST(TextLines, ConvertsUtf16OffsetsBothWays) {
  const TextLines lines = linesOf("a" + kEmoji + "b\n" + kEAcute);
  struct Case {
    int32_t offset;
    TextPos pos;
  };
  const Case cases[] = {
      {0, {0, 0}}, {1, {0, 1}}, {2, {0, 1}},  // the second unit of the emoji
      {3, {0, 5}}, {4, {0, 6}}, {5, {1, 0}}, {6, {1, 2}}, {7, {1, 2}}, {-1, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(lines.positionAtUtf16Offset(c.offset), c.pos);
  }
  EXPECT_EQ(lines.utf16Offset({0, 5}), 3);  // the emoji counts 2
  EXPECT_EQ(lines.utf16Offset({1, 2}), 6);
  EXPECT_EQ(lines.utf16Offset({0, 3}), 1);  // clamped to the emoji's start
}

TEST(TextFunctions, DecodeUtf8ReadsWhatIsThereAndReplacesTheRest) {
  struct Case {
    std::string text;
    uint32_t code;
    size_t length;
  };
  const Case cases[] = {
      {"A", 'A', 1},           {kEAcute, 0xE9, 2},      {"\xE2\x82\xAC", 0x20AC, 3}, {kEmoji, 0x1F600, 4},
      {"\x80", 0xFFFD, 1},     {"\xC3", 0xFFFD, 1},     {"\xC3(", 0xFFFD, 1},        {"\xE2\x82", 0xFFFD, 1},
      {"\xF8\x80\x80\x80", 0xFFFD, 1}, {"\xFF", 0xFFFD, 1},
      {"\xC0\xAF", 0x2F, 2},   // overlong forms decode as they stand
      {"\xED\xA0\x80", 0xD800, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    size_t length = 0;
    EXPECT_EQ(klu::code::decodeUtf8(c.text, 0, &length), c.code);
    EXPECT_EQ(length, c.length);
  }
  EXPECT_EQ(klu::code::utf16Length("\x80"), 1);
}

TEST(TextFunctions, Utf16CountsAgreeWithPython) {
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 not found; the UTF-16 cross-check needs it";
  const std::vector<std::string> texts = {"", "plain", kEAcute + "t" + kEAcute, kEmoji + kEmoji + "x",
                                          "\xE4\xB8\xAD\xE6\x96\x87", kFlagPartA + kFlagPartB + "e" + kAcute};
  klu::testing::TempDir dir;
  std::vector<std::string> files;
  std::string expected;
  for (size_t i = 0; i < texts.size(); ++i) {
    files.push_back(dir.write("text" + std::to_string(i), texts[i]));
    expected += std::to_string(klu::code::utf16Length(texts[i])) + "\n";
  }
  const char* script = R"(
import sys
for path in sys.argv[1:]:
    print(len(open(path, encoding='utf-8').read().encode('utf-16-le')) // 2)
)";
  const auto output = klu::testing::runPython(dir, script, files);
  ASSERT_TRUE(output.has_value());
  EXPECT_EQ(*output, expected);
}

TEST(TextFunctions, ColumnAndCharacterCountsToBytes) {
  const std::string text = "a" + kEmoji + kEAcute;
  struct Case {
    uint32_t column;
    size_t offset;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 5}, Case{4, 7}, Case{99, 7}}) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(klu::code::byteOffsetOfUtf16Column(text, c.column), c.offset);
  }
  struct Count {
    int32_t count;
    size_t offset;
  };
  for (const Count& c : {Count{0, 0}, Count{-2, 0}, Count{1, 1}, Count{2, 5}, Count{3, 7}, Count{9, 7}}) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(klu::code::byteOffsetOfCharacters(text, c.count), c.offset);
  }
  EXPECT_EQ(klu::code::byteOffsetOfCharacters("", 3), 0u);
}

TEST(TextFunctions, ClusterStepsKeepCharactersWhole) {
  const std::string flag = kFlagPartA + kFlagPartB;
  const std::string family = kEmoji + kJoiner + "x" + kJoiner + kEmoji;  // whatever follows a joiner joins
  struct Case {
    const char* what;
    std::string text;
    std::vector<size_t> boundaries;  // from 0 to the end, as next steps find them
  };
  const Case cases[] = {
      {"plain", "ab", {0, 1, 2}},
      {"e with an acute accent", "e" + kAcute + "x", {0, 3, 4}},
      {"two accents", "e" + kAcute + kAcute, {0, 5}},
      {"flag", flag, {0, 8}},
      {"three regional indicators", flag + kFlagPartA, {0, 8, 12}},
      {"four regional indicators", flag + flag, {0, 8, 16}},
      {"joined sequence", family, {0, 15}},
      {"skin tone", kEmoji + "\xF0\x9F\x8F\xBD", {0, 8}},
      {"variation selector", "x\xEF\xB8\x8F" "y", {0, 4, 5}},
      {"stray continuation byte", "\x80" "a", {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<size_t> forward = {0};
    while (forward.back() < c.text.size()) forward.push_back(klu::code::nextClusterBoundary(c.text, forward.back()));
    EXPECT_EQ(forward, c.boundaries);
    std::vector<size_t> backward = {c.text.size()};
    while (backward.back() > 0) backward.push_back(klu::code::previousClusterBoundary(c.text, backward.back()));
    EXPECT_EQ(std::vector<size_t>(backward.rbegin(), backward.rend()), c.boundaries);
  }
  EXPECT_EQ(klu::code::nextClusterBoundary("ab", 5), 2u);
  EXPECT_EQ(klu::code::previousClusterBoundary("ab", 0), 0u);
}

TEST(TextLines, CharacterStepsCrossLineBreaks) {
  const TextLines lines = linesOf("e" + kAcute + "\n\nab\nc");
  struct Case {
    TextPos from, next, previous;
  };
  const Case cases[] = {
      {{0, 0}, {0, 3}, {0, 0}},  {{0, 3}, {1, 0}, {0, 0}}, {{1, 0}, {2, 0}, {0, 3}}, {{2, 1}, {2, 2}, {2, 0}},
      {{3, 0}, {3, 1}, {2, 2}},  {{3, 1}, {3, 1}, {3, 0}}, {{9, 9}, {3, 1}, {3, 0}}, {{0, 2}, {0, 3}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(show(c.from));
    EXPECT_EQ(lines.nextCharPosition(c.from), c.next);
    EXPECT_EQ(lines.previousCharPosition(c.from), c.previous);
  }
}

TEST(TextFunctions, CharacterClasses) {
  struct Case {
    uint32_t code;
    int cls;
  };
  const Case cases[] = {
      {'_', 0},    {'a', 0},    {'Z', 0},    {'7', 0},    {0xE9, 0},   {0x4E2D, 0},  {0x1F600, 0},
      {'\t', 1},   {' ', 1},    {0x3000, 1}, {'.', 2},    {'\n', 2},   {'(', 2},     {0x7F, 2},
      {0x3001, 2}, {0x3003, 2}, {0x3004, 0}, {0xFF01, 2}, {0xFF0F, 2}, {0xFF10, 0},  {0x00, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(klu::code::charClass(c.code), c.cls);
  }
}

TEST(TextFunctions, AdvancePositionOverInsertedText) {
  EXPECT_EQ(klu::code::advancePosition({2, 4}, "ab"), (TextPos{2, 6}));
  EXPECT_EQ(klu::code::advancePosition({2, 4}, "ab\ncde"), (TextPos{3, 3}));
  EXPECT_EQ(klu::code::advancePosition({2, 4}, "\n\n"), (TextPos{4, 0}));
  EXPECT_EQ(klu::code::advancePosition({2, 4}, ""), (TextPos{2, 4}));
}

TEST(TextPosition, OrdersByLineThenColumnAndPacksLineLow) {
  EXPECT_LT((TextPos{0, 99}), (TextPos{1, 0}));
  EXPECT_LT((TextPos{1, -1}), (TextPos{1, 0}));
  EXPECT_LT((TextPos{-1, 5}), (TextPos{0, 0}));
  EXPECT_EQ((TextPos{3, 7}).packed(), 0x0000000700000003ull);
  EXPECT_EQ(TextPos::fromPacked(0xFFFFFFFF00000002ull), (TextPos{2, -1}));
}

}  // namespace
