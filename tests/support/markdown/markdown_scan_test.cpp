// The inline reader remembers its scans ahead to stay linear; here a reader
// that scans afresh at every opener, written straight from the rules, must
// give the same runs and links on random texts made of the syntax's bytes.
// The block reader must take the same texts as whole documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/markdown/markdown.h"
#include "support/markdown/markdown_text.h"

namespace {

using klu::MarkdownDocument;
using klu::MarkdownRun;

// Compares the inline Markdown reader with a plain one on random short texts, then feeds longer
// random texts to the block reader. PlainReader walks a text from left to right, searches for a
// closer afresh at each opener and calls itself on what lies between. Both readers fill a run list
// and a link list, which describe turns into one string for comparison. The block test has no
// second reader and checks only what must hold for any document, such as link indexes within
// range.
constexpr size_t kNone = std::string_view::npos;
// Shared by links and emphasis. It has to agree with the limit of the reader under test, or deeply
// nested texts could read differently.
constexpr int kMaxNesting = 16;

bool letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool alnum(unsigned char c) { return letter(c) || (c >= '0' && c <= '9'); }
// Bytes from 0x80 up are not boundaries, so an underscore beside an accented letter counts as
// being inside a word.
bool boundary(unsigned char c) { return c < 0x80 && !alnum(c); }

struct PlainReader {
  MarkdownDocument& document;
  std::vector<MarkdownRun>& runs;

  // Finds n backticks not followed by another one. In "`a``b`" with n = 1 and from = 2, the hit at
  // 2 has a backtick after it, so the search goes on from 4 and returns 5.
  static size_t codeCloser(std::string_view t, size_t from, size_t n) {
    const std::string ticks(n, '`');
    for (size_t pos = from;;) {
      const size_t q = t.find(ticks, pos);
      if (q == kNone || q + n >= t.size() || t[q + n] != '`') return q;
      pos = q + n + 1;
    }
  }

  // Expects b to stand on the opening bracket, which brings depth to 1. In "[a[b]c]" depth goes to
  // 2 and back to 1, and reaches 0 at index 6, the result. Brackets after a backslash or between
  // backticks do not count.
  static size_t bracketCloser(std::string_view t, size_t b) {
    int depth = 0;
    for (size_t j = b; j < t.size();) {
      if (t[j] == '[') {
        ++depth;
      } else if (t[j] == ']') {
        if (--depth == 0) return j;
      } else if (t[j] == '\\') {
        ++j;
      } else if (t[j] == '`') {
        j = t.find('`', j + 1);
        // A backtick without a partner ends the whole search, even if a closing bracket follows
        // it.
        if (j == kNone) return kNone;
      }
      ++j;
    }
    return kNone;
  }

  // Counts nested parentheses from the one at p and skips the character after a backslash. Unlike
  // in bracketCloser, backticks have no meaning here.
  static size_t parenCloser(std::string_view t, size_t p) {
    int depth = 0;
    for (size_t j = p; j < t.size(); ++j) {
      if (t[j] == '(') ++depth;
      if (t[j] == ')' && --depth == 0) return j;
      if (t[j] == '\\') ++j;
    }
    return kNone;
  }

  // The end of the closing run, or kNone.
  static size_t emphasisCloser(std::string_view t, size_t from, char c, size_t d) {
    for (size_t j = from; j + d <= t.size();) {
      if (t[j] == '`') {
        j = t.find('`', j + 1);
        if (j == kNone) return kNone;
        ++j;
      } else if (t[j] == '\\') {
        // May step past the end after a final backslash; the loop condition then stops the search.
        j += 2;
      } else if (t[j] == c) {
        size_t e = j;
        while (e < t.size() && t[e] == c) ++e;
        // Looks at the character before the last d markers, so a run longer than d passes this
        // test on its own markers. In "*a**" with d = 1 the run ends at 4, which is returned, and
        // the inner text becomes "a*". An underscore run must also be followed by a boundary or
        // the end of the text.
        if (e - j >= d && t[e - d - 1] != ' ' && (c != '_' || e == t.size() || boundary(t[e])))
          return e;
        // A run that cannot close is passed over whole, so its later markers are not tried on
        // their own.
        j = e;
      } else {
        ++j;
      }
    }
    return kNone;
  }

  // Plain bytes gather in pending and become a run only when something else has to be added. style
  // and link apply to the whole of t, and link is -1 outside a link.
  void read(std::string_view t, uint8_t style, int32_t link, int depth) {
    std::string pending;
    // Has to run before anything else is added to runs, or the text would land after what follows
    // it.
    auto flush = [&] {
      klu::addMarkdownRun(runs, pending, style, link);
      pending.clear();
    };
    size_t i = 0;
    while (i < t.size()) {
      const char c = t[i];
      if (c == '\n') {
        flush();
        // A line break carries neither style nor link, even inside emphasis or a link.
        runs.push_back({"\n", 0, -1});
        ++i;
      } else if (c == '\\' && i + 1 < t.size() && t[i + 1] >= 0x21 && t[i + 1] <= 0x7E &&
                 !alnum(t[i + 1])) {
        pending += t[i + 1];
        i += 2;
      } else if (c == '`') {
        size_t k = i;
        while (k < t.size() && t[k] == '`') ++k;
        const size_t n = k - i;
        const size_t q = codeCloser(t, k, n);
        if (q == kNone) {
          // Without a closer the whole run of backticks is plain text. Going on from k keeps a
          // shorter part of it from being tried as an opener.
          pending.append(n, '`');
          i = k;
          continue;
        }
        std::string_view code = t.substr(k, q - k);
        // Takes one space off each end, and only when both are there. A single space is kept,
        // since it would be both the first and the last.
        if (code.size() > 1 && code.front() == ' ' && code.back() == ' ')
          code = code.substr(1, code.size() - 2);
        flush();
        klu::addMarkdownRun(runs, code, style | MarkdownRun::Code, link);
        i = q + n;
      } else if ((c == '[' || (c == '!' && i + 1 < t.size() && t[i + 1] == '[')) && link == -1 &&
                 depth < kMaxNesting && linkAt(t, i, c == '[' ? i : i + 1, style, depth, flush)) {
      } else if ((c == '*' || c == '_' || c == '~') && depth < kMaxNesting) {
        size_t k = i;
        while (k < t.size() && t[k] == c) ++k;
        // At most 3 markers open at once; those left over begin the inner text, or are tried again
        // if this opener fails.
        const size_t d = std::min<size_t>(k - i, 3);
        const size_t from = i + d;
        // An opener needs a character other than a space after it and room for a closer. Tildes
        // work only in twos, and an underscore must follow a boundary or start the text, so names
        // like a_b stay whole.
        const bool opens = from < t.size() && t[from] != ' ' && (c != '~' || d == 2) &&
                           (c != '_' || i == 0 || boundary(t[i - 1])) && from + d <= t.size();
        const size_t end = opens ? emphasisCloser(t, from, c, d) : kNone;
        // Also refuses a closer with nothing in between. For six asterisks d is 3 and the end is
        // 6, so 6 - 3 is not beyond from, and the first three become text.
        if (end == kNone || end - d <= from) {
          pending.append(d, c);
          i = from;
          continue;
        }
        // These are style bits: one marker adds 2, two add 1, three add both, and tildes add 8.
        // Joining them to style keeps the styles of the outer levels.
        const uint8_t added = c == '~' ? 8 : d == 1 ? 2 : d == 2 ? 1 : 3;
        flush();
        read(t.substr(from, end - d - from), style | added, link, depth + 1);
        i = end;
      } else if (c == '<' && angle(t, i, style, flush)) {
      } else {
        pending += c;
        ++i;
      }
    }
    flush();
  }

  // Runs as part of a condition in read, so it moves i itself on success. On failure it must leave
  // i, the runs and the links untouched, because the opener is then read as plain text. For an
  // image b is one past i, and the label is read just as a link's is.
  template <typename Flush>
  bool linkAt(std::string_view t, size_t& i, size_t b, uint8_t style, int depth, Flush& flush) {
    const size_t close = bracketCloser(t, b);
    if (close == kNone || close + 1 >= t.size() || t[close + 1] != '(') return false;
    const size_t end = parenCloser(t, close + 1);
    if (end == kNone) return false;
    std::string_view target = klu::trimLine(t.substr(close + 2, end - close - 2));
    // Only the part before the first space is the target, which drops a title. Without a space,
    // find gives npos and the whole is kept.
    target = target.substr(0, target.find(' '));
    if (target.size() >= 2 && target.front() == '<' && target.back() == '>')
      target = target.substr(1, target.size() - 2);
    flush();
    // Stored before the label is read, because an address in angle brackets inside the label adds
    // links of its own and would shift the index.
    document.links.emplace_back(target);
    read(t.substr(b + 1, close - b - 1), style, static_cast<int32_t>(document.links.size() - 1),
         depth + 1);
    i = end + 1;
    return true;
  }

  // Handles addresses and tags up to the next closing angle bracket. Returning false leaves i
  // alone and the bracket becomes text, as in "<3>", where a digit cannot start a tag.
  template <typename Flush>
  bool angle(std::string_view t, size_t& i, uint8_t style, Flush& flush) {
    const size_t g = t.find('>', i + 1);
    if (g == kNone) return false;
    const std::string_view in = t.substr(i + 1, g - i - 1);
    if (in.substr(0, 7) == "http://" || in.substr(0, 8) == "https://") {
      flush();
      document.links.emplace_back(in);
      klu::addMarkdownRun(runs, in, style, static_cast<int32_t>(document.links.size() - 1));
    } else if (!in.empty() && (letter(in[0]) || in[0] == '/' || in[0] == '!') &&
               in.find('<') == kNone) {
      // Setting bit 0x20 folds the letter case. Other tags vanish without a flush, so "a<i>b"
      // reads as the single run "ab".
      if (in.size() >= 2 && (in[0] | 0x20) == 'b' && (in[1] | 0x20) == 'r') {
        flush();
        runs.push_back({"\n", 0, -1});
      }
    } else {
      return false;
    }
    i = g + 1;
    return true;
  }
};

// Writes style and link before the text of each run, so equal text split into runs differently
// still compares as different.
std::string describe(const std::vector<MarkdownRun>& runs, const std::vector<std::string>& links) {
  std::string out;
  for (const MarkdownRun& run : runs)
    out += "{" + std::to_string(run.style) + "," + std::to_string(run.link) + "}" + run.text;
  out += " links:";
  for (const std::string& link : links) out += " " + link;
  return out;
}

// The length runs from 0 to maxLength inclusive. Taking the remainder of the raw output, instead
// of using a library distribution, gives the same texts with any standard library.
std::string randomText(std::mt19937& random, std::string_view bytes, size_t maxLength) {
  std::string text;
  const size_t length = random() % (maxLength + 1);
  for (size_t k = 0; k < length; ++k) text += bytes[random() % bytes.size()];
  return text;
}

}  // namespace

TEST(MarkdownScans, RememberedScansReadAsFreshScansDo) {
  // A byte listed twice is drawn twice as often, and the smaller alphabets make openers and
  // closers meet more often within 60 bytes.
  const std::string_view alphabets[] = {
      "*_~`[]()<>!\\ abhttp:/\n",
      "**__~~``[](a) ",
      "*_`[]()\\a b",
      "*`_a ",
  };
  // A fixed seed repeats the same texts on every run, so a failing one comes back.
  std::mt19937 random(1216);
  for (std::string_view bytes : alphabets) {
    for (int round = 0; round < 6000; ++round) {
      const std::string text = randomText(random, bytes, 60);
      SCOPED_TRACE(text);
      MarkdownDocument remembered, fresh;
      std::vector<MarkdownRun> rememberedRuns, freshRuns;
      klu::MarkdownInlineContext context{remembered, rememberedRuns};
      klu::parseMarkdownInline(context, text, 0, -1);
      PlainReader{fresh, freshRuns}.read(text, 0, -1, 0);
      ASSERT_EQ(describe(rememberedRuns, remembered.links), describe(freshRuns, fresh.links));
    }
  }
}

TEST(MarkdownScans, BlockReaderTakesAnyText) {
  const std::string_view bytes = "#*-_>|:`~!<[]() \t\r\n1.a\\";
  std::mt19937 random(2026);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = randomText(random, bytes, 300);
    SCOPED_TRACE(text);
    const MarkdownDocument document = klu::parseMarkdown(text);
    for (const klu::MarkdownBlock& block : document.blocks) {
      ASSERT_LE(block.kind, klu::MarkdownBlock::Image);
      // A row must have as many cells as the table has columns, however uneven the source lines
      // were.
      for (const auto& row : block.rows) ASSERT_EQ(row.size(), block.columnAlign.size());
      // The size is cast to signed because link is -1 for runs outside a link; an unsigned
      // comparison would make that a huge number.
      for (const MarkdownRun& run : block.runs)
        ASSERT_LT(run.link, static_cast<int32_t>(document.links.size()));
    }
    // The results here and of the front matter call are ignored: the calls only have to finish on
    // any input.
    klu::markdownDocumentText(document);
    std::string_view body;
    klu::markdownFrontMatter(text, "title", &body);
    // Filtering may only remove text, so the result can never be longer than its source.
    EXPECT_LE(klu::filterFlaggedText(text, klu::flagEnabled).size(), text.size());
  }
}
