// The inline reader: one block's text into styled runs with links (code
// spans, links and images, emphasis, addresses and tags in angle brackets).
// Every scan ahead is remembered by the position it passed through, so a text
// full of unclosed openers is still read in time proportional to its length.
#include <algorithm>
#include <unordered_map>

#include "support/markdown/markdown.h"
#include "support/markdown/markdown_text.h"

namespace klu {

namespace {

// Emphasis and links inside each other beyond this stay literal text, which
// bounds both the recursion and the rereading of nested contents.
constexpr int kMaxNesting = 16;

constexpr size_t kNone = std::string_view::npos;

bool isAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiAlnum(unsigned char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9'); }
bool isAsciiPunctuation(unsigned char c) { return c >= 0x21 && c <= 0x7E && !isAsciiAlnum(c); }
// Beside "_" emphasis: an ASCII byte that is neither a letter nor a digit.
bool isWordBoundary(unsigned char c) { return c < 0x80 && !isAsciiAlnum(c); }

bool isLineBreak(const MarkdownRun& run) {
  return run.text == "\n" && run.style == 0 && run.link == -1;
}

void appendLineBreak(std::vector<MarkdownRun>& runs) { runs.push_back({"\n", 0, -1}); }

// The results of scans already made, by the position a scan stood at. Where
// a scan goes on from a position depends on that position alone, so every
// position a scan passed through shares its result.
class ScanMemo {
 public:
  static constexpr uint32_t kUnknown = 0;
  static constexpr uint32_t kFailed = 1;

  // Texts too long for 32-bit positions are scanned without memory.
  void prepare(size_t length) {
    if (cells_.empty() && length < 0xFFFFFFF0u) cells_.assign(length, kUnknown);
  }
  uint32_t get(size_t i) const { return i < cells_.size() ? cells_[i] : kUnknown; }
  void set(size_t i, uint32_t value) {
    if (i < cells_.size()) cells_[i] = value;
  }
  static uint32_t found(size_t position) { return static_cast<uint32_t>(position + 2); }
  static size_t position(uint32_t value) { return value - 2; }

 private:
  std::vector<uint32_t> cells_;
};

// The first occurrence of a byte after a position, for positions that only
// grow: no byte is searched twice.
class ForwardFind {
 public:
  explicit ForwardFind(char byte) : byte_(byte) {}
  size_t after(std::string_view text, size_t i) {
    if (from_ == kNone || from_ > i + 1 || (at_ != kNone && at_ <= i)) {
      from_ = i + 1;
      at_ = text.find(byte_, from_);
    }
    return at_;
  }

 private:
  char byte_;
  size_t from_ = kNone;
  size_t at_ = kNone;
};

class InlineReader {
 public:
  InlineReader(MarkdownInlineContext& context, std::string_view text, uint8_t style, int32_t link)
      : context_(context), text_(text), style_(style), link_(link) {}

  void read() {
    size_t i = 0;
    while (i < text_.size()) {
      const char c = text_[i];
      bool consumed = false;
      switch (c) {
        case '\n':
          flush();
          appendLineBreak(context_.runs);
          ++i;
          consumed = true;
          break;
        case '\\':
          if (i + 1 < text_.size() && isAsciiPunctuation(static_cast<unsigned char>(text_[i + 1]))) {
            pending_ += text_[i + 1];
            i += 2;
            consumed = true;
          }
          break;
        case '`': consumed = codeSpan(i); break;
        case '[': consumed = linkAt(i, i); break;
        case '!':
          if (i + 1 < text_.size() && text_[i + 1] == '[') consumed = linkAt(i, i + 1);
          break;
        case '*':
        case '_':
        case '~': consumed = emphasis(i); break;
        case '<': consumed = angleBracket(i); break;
        default: break;
      }
      if (!consumed) pending_ += text_[i++];
    }
    flush();
  }

 private:
  void flush() {
    addMarkdownRun(context_.runs, pending_, style_, link_);
    pending_.clear();
  }

  void readNested(std::string_view text, uint8_t style, int32_t link) {
    ++context_.depth;
    parseMarkdownInline(context_, text, style, link);
    --context_.depth;
  }

  size_t runLength(size_t i, char c, size_t most = kNone) const {
    size_t end = i;
    while (end < text_.size() && end - i < most && text_[end] == c) ++end;
    return end - i;
  }

  void findBackticks() {
    if (ticksFound_) return;
    ticksFound_ = true;
    for (size_t i = 0; i < text_.size(); ++i) {
      if (text_[i] != '`') continue;
      if (!tickRuns_.empty() && tickRuns_.back().first + tickRuns_.back().second == i)
        ++tickRuns_.back().second;
      else
        tickRuns_.push_back({i, 1});
    }
  }

  // The first backtick after position i.
  size_t nextBacktick(size_t i) {
    findBackticks();
    auto run = std::upper_bound(tickRuns_.begin(), tickRuns_.end(), i,
                                [](size_t p, const std::pair<size_t, size_t>& r) {
                                  return p < r.first + r.second - 1;
                                });
    if (run == tickRuns_.end()) return kNone;
    return std::max(run->first, i + 1);
  }

  // Where the closing sequence of n backticks lies, searching from s (just
  // after a whole run). A sequence of n followed by another backtick is
  // passed over together with that backtick, so a run of length L closes
  // exactly when L leaves n after whole steps of n + 1, at its last n bytes.
  size_t codeSpanCloser(size_t n, size_t s) {
    auto failed = codeSpanFailedFrom_.find(n);
    if (failed != codeSpanFailedFrom_.end() && s >= failed->second) return kNone;
    findBackticks();
    auto run = std::lower_bound(tickRuns_.begin(), tickRuns_.end(), s,
                                [](const std::pair<size_t, size_t>& r, size_t p) { return r.first < p; });
    for (; run != tickRuns_.end(); ++run)
      if (run->second >= n && run->second % (n + 1) == n) return run->first + run->second - n;
    size_t& from = codeSpanFailedFrom_.try_emplace(n, s).first->second;
    from = std::min(from, s);
    return kNone;
  }

  bool codeSpan(size_t& i) {
    const size_t n = runLength(i, '`');
    const size_t s = i + n;
    const size_t closer = codeSpanCloser(n, s);
    if (closer == kNone) {
      pending_.append(n, '`');
      i = s;
      return true;
    }
    std::string_view content = text_.substr(s, closer - s);
    if (content.size() > 1 && content.front() == ' ' && content.back() == ' ')
      content = content.substr(1, content.size() - 2);
    flush();
    addMarkdownRun(context_.runs, content, style_ | MarkdownRun::Code, link_);
    i = closer + n;
    return true;
  }

  // The closing byte matching the opening one at p, by depth, or kNone. Every
  // opening byte met on the way learns its own match, so a later scan from
  // one of them, or across one, is answered at once.
  size_t matchClosing(ScanMemo& memo, size_t p, char open, char close, bool backticksJump) {
    memo.prepare(text_.size());
    const uint32_t known = memo.get(p);
    if (known != ScanMemo::kUnknown)
      return known == ScanMemo::kFailed ? kNone : ScanMemo::position(known);
    stack_.clear();
    size_t result = kNone;
    size_t i = p;
    while (i < text_.size()) {
      const char c = text_[i];
      if (c == open) {
        const uint32_t inner = i == p ? ScanMemo::kUnknown : memo.get(i);
        if (inner == ScanMemo::kFailed) break;
        if (inner != ScanMemo::kUnknown) {
          i = ScanMemo::position(inner) + 1;
          continue;
        }
        stack_.push_back(i++);
      } else if (c == close) {
        memo.set(stack_.back(), ScanMemo::found(i));
        stack_.pop_back();
        if (stack_.empty()) {
          result = i;
          break;
        }
        ++i;
      } else if (c == '\\') {
        i += 2;
      } else if (c == '`' && backticksJump) {
        const size_t next = nextBacktick(i);
        if (next == kNone) break;
        i = next + 1;
      } else {
        ++i;
      }
    }
    if (result == kNone)
      for (size_t open : stack_) memo.set(open, ScanMemo::kFailed);
    return result;
  }

  static std::string_view linkTarget(std::string_view inside) {
    std::string_view target = trimLine(inside);
    target = target.substr(0, target.find(' '));
    if (target.size() >= 2 && target.front() == '<' && target.back() == '>')
      target = target.substr(1, target.size() - 2);
    return target;
  }

  int32_t addLink(std::string_view target) {
    std::vector<std::string>& links = context_.document.links;
    links.emplace_back(target);
    return static_cast<int32_t>(std::min<size_t>(links.size() - 1, INT32_MAX));
  }

  // A link or an image read as one, opened at i with its "[" at b.
  bool linkAt(size_t& i, size_t b) {
    if (link_ != -1 || context_.depth >= kMaxNesting) return false;
    const size_t textEnd = matchClosing(brackets_, b, '[', ']', true);
    if (textEnd == kNone || textEnd + 1 >= text_.size() || text_[textEnd + 1] != '(')
      return false;
    const size_t targetEnd = matchClosing(parentheses_, textEnd + 1, '(', ')', false);
    if (targetEnd == kNone) return false;
    flush();
    const int32_t index = addLink(linkTarget(text_.substr(textEnd + 2, targetEnd - textEnd - 2)));
    readNested(text_.substr(b + 1, textEnd - b - 1), style_, index);
    i = targetEnd + 1;
    return true;
  }

  static size_t emphasisKind(char c, size_t d) {
    if (c == '*') return d - 1;
    if (c == '_') return 3 + d - 1;
    return 6;
  }

  // The start of the run that closes emphasis of d bytes of c, scanning from
  // `from`, or kNone.
  size_t emphasisCloser(char c, size_t d, size_t from) {
    ScanMemo& memo = emphasis_[emphasisKind(c, d)];
    memo.prepare(text_.size());
    visited_.clear();
    size_t result = kNone;
    size_t i = from;
    while (i + d <= text_.size()) {
      const uint32_t known = memo.get(i);
      if (known != ScanMemo::kUnknown) {
        result = known == ScanMemo::kFailed ? kNone : ScanMemo::position(known);
        break;
      }
      visited_.push_back(i);
      const char b = text_[i];
      if (b == '`') {
        const size_t next = nextBacktick(i);
        if (next == kNone) break;
        i = next + 1;
      } else if (b == '\\') {
        i += 2;
      } else if (b == c) {
        const size_t t = runLength(i, c);
        const size_t end = i + t;
        const bool closes =
            t >= d && text_[end - d - 1] != ' ' &&
            (c != '_' || end == text_.size() || isWordBoundary(static_cast<unsigned char>(text_[end])));
        if (closes) {
          result = i;
          break;
        }
        i = end;
      } else {
        ++i;
      }
    }
    const uint32_t value = result == kNone ? ScanMemo::kFailed : ScanMemo::found(result);
    for (size_t v : visited_) memo.set(v, value);
    return result;
  }

  bool emphasis(size_t& i) {
    if (context_.depth >= kMaxNesting) return false;
    const char c = text_[i];
    // An opener is at most 3 bytes wide; counting further would reread a
    // long run at each of its openers.
    const size_t d = runLength(i, c, 3);
    const size_t from = i + d;
    const bool opens =
        from < text_.size() && text_[from] != ' ' && (c != '~' || d == 2) &&
        (c != '_' || i == 0 || isWordBoundary(static_cast<unsigned char>(text_[i - 1]))) &&
        from + d <= text_.size();
    const size_t closer = opens ? emphasisCloser(c, d, from) : kNone;
    const size_t closerEnd = closer == kNone ? 0 : closer + runLength(closer, c);
    if (closer == kNone || closerEnd - d <= from) {
      pending_.append(d, c);
      i = from;
      return true;
    }
    uint8_t added = MarkdownRun::Strike;
    if (c != '~') added = d == 1 ? MarkdownRun::Italic
                          : d == 2 ? MarkdownRun::Bold
                                   : MarkdownRun::Bold | MarkdownRun::Italic;
    flush();
    readNested(text_.substr(from, closerEnd - d - from), style_ | added, link_);
    i = closerEnd;
    return true;
  }

  bool angleBracket(size_t& i) {
    const size_t close = greater_.after(text_, i);
    if (close == kNone) return false;
    const std::string_view inside = text_.substr(i + 1, close - i - 1);
    if ((inside.size() >= 7 && inside.substr(0, 7) == "http://") ||
        (inside.size() >= 8 && inside.substr(0, 8) == "https://")) {
      flush();
      addMarkdownRun(context_.runs, inside, style_, addLink(inside));
      i = close + 1;
      return true;
    }
    const size_t nextOpen = less_.after(text_, i);
    const bool tag = !inside.empty() &&
                     (isAsciiLetter(static_cast<unsigned char>(inside[0])) || inside[0] == '/' ||
                      inside[0] == '!') &&
                     (nextOpen == kNone || nextOpen > close);
    if (!tag) return false;
    if (inside.size() >= 2 && (inside[0] | 0x20) == 'b' && (inside[1] | 0x20) == 'r') {
      flush();
      appendLineBreak(context_.runs);
    }
    i = close + 1;
    return true;
  }

  MarkdownInlineContext& context_;
  std::string_view text_;
  uint8_t style_;
  int32_t link_;
  std::string pending_;
  bool ticksFound_ = false;
  std::vector<std::pair<size_t, size_t>> tickRuns_;  // start and length of each backtick run
  std::unordered_map<size_t, size_t> codeSpanFailedFrom_;
  ScanMemo brackets_, parentheses_, emphasis_[7];
  std::vector<size_t> visited_, stack_;
  ForwardFind greater_{'>'}, less_{'<'};
};

}  // namespace

void addMarkdownRun(std::vector<MarkdownRun>& runs, std::string_view text, uint8_t style,
                    int32_t link) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().style == style && runs.back().link == link &&
      !isLineBreak(runs.back()) && text != "\n") {
    runs.back().text.append(text);
    return;
  }
  runs.push_back({std::string(text), style, link});
}

void parseMarkdownInline(MarkdownInlineContext& context, std::string_view text, uint8_t style,
                         int32_t link) {
  InlineReader(context, text, style, link).read();
}

void parseMarkdownRuns(MarkdownDocument& document, std::string_view text,
                       std::vector<MarkdownRun>& runs) {
  MarkdownInlineContext context{document, runs};
  parseMarkdownInline(context, text, 0, -1);
  while (!runs.empty() && isLineBreak(runs.back())) runs.pop_back();
}

std::string markdownPlainText(const std::vector<MarkdownRun>& runs) {
  std::string text;
  for (const MarkdownRun& run : runs) text += isLineBreak(run) ? std::string_view(" ") : std::string_view(run.text);
  return text;
}

}  // namespace klu
