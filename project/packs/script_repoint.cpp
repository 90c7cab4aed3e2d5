// A light scan of script text: comments, brackets and one-line string
// literals are all it needs to know of the language.
#include "project/packs/script_repoint.h"

#include <algorithm>
#include <vector>

namespace klu::packs {

namespace {

struct Edit {
  size_t start;
  size_t end;
  std::string text;
};

bool isOpen(char c) { return c == '(' || c == '[' || c == '{'; }
bool isClose(char c) { return c == ')' || c == ']' || c == '}'; }
bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

size_t lineEnd(const std::string& text, size_t at) {
  const size_t end = text.find('\n', at);
  return end == std::string::npos ? text.size() : end;
}

// The index just past the closing quote of the literal opening at `at`, or
// npos when it has no end on its line.
size_t literalEnd(const std::string& text, size_t at) {
  const char quote = text[at];
  for (size_t i = at + 1; i < text.size() && text[i] != '\n'; ++i) {
    if (text[i] == '\\') {
      ++i;
      if (i < text.size() && text[i] == '\n') return std::string::npos;
      continue;
    }
    if (text[i] == quote) return i + 1;
  }
  return std::string::npos;
}

// Steps over a comment or a literal at `i`; false when `i` starts neither.
bool skipInert(const std::string& text, size_t& i) {
  if (text[i] == '#') {
    i = lineEnd(text, i);
    return true;
  }
  if (text[i] == '"' || text[i] == '\'') {
    const size_t end = literalEnd(text, i);
    i = end == std::string::npos ? i + 1 : end;
    return true;
  }
  return false;
}

void skipSpaces(const std::string& text, size_t& i, size_t limit) {
  while (i < limit && text[i] == ' ') ++i;
}

bool readInteger(const std::string& text, size_t& i, size_t limit, int64_t& value) {
  bool negative = false;
  if (i < limit && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t first = i;
  int64_t v = 0;
  while (i < limit && text[i] >= '0' && text[i] <= '9') {
    if (v < (int64_t(1) << 40)) v = v * 10 + (text[i] - '0');
    ++i;
  }
  value = negative ? -v : v;
  return i > first;
}

// At `at` stands the word tile: the end of "tile = (x, y, w, h)" when its
// four numbers are the frame, else npos.
size_t tileArgumentEnd(const std::string& text, size_t at, size_t limit, const int32_t frame[4]) {
  size_t i = at + 4;
  skipSpaces(text, i, limit);
  if (i >= limit || text[i] != '=') return std::string::npos;
  ++i;
  skipSpaces(text, i, limit);
  if (i >= limit || text[i] != '(') return std::string::npos;
  ++i;
  for (int n = 0; n < 4; ++n) {
    skipSpaces(text, i, limit);
    int64_t value = 0;
    if (!readInteger(text, i, limit, value) || value != frame[n]) return std::string::npos;
    skipSpaces(text, i, limit);
    const char expected = n < 3 ? ',' : ')';
    if (i >= limit || text[i] != expected) return std::string::npos;
    ++i;
  }
  return i;
}

// The closing ")" of the call opened at `open`, or npos when a "]" or "}"
// closes it first or nothing does.
size_t callClose(const std::string& text, size_t open) {
  int depth = 0;
  size_t i = open;
  while (i < text.size()) {
    if (skipInert(text, i)) continue;
    const char c = text[i];
    if (isOpen(c)) ++depth;
    if (isClose(c)) {
      if (--depth == 0) return c == ')' ? i : std::string::npos;
    }
    ++i;
  }
  return std::string::npos;
}

// The range that removing the call's tile argument takes away, when the
// call between `open` and `close` names the frame.
bool tileArgumentRange(const std::string& text, size_t open, size_t close, const int32_t frame[4], size_t& start,
                       size_t& end) {
  int depth = 0;
  size_t i = open + 1;
  while (i < close) {
    if (skipInert(text, i)) continue;
    const char c = text[i];
    if (isOpen(c)) ++depth;
    if (isClose(c)) --depth;
    if (depth == 0 && text.compare(i, 4, "tile") == 0 && (i == 0 || !isWordByte(text[i - 1]))) {
      const size_t argEnd = tileArgumentEnd(text, i, close, frame);
      if (argEnd != std::string::npos) {
        size_t back = i;
        while (back > open + 1 && text[back - 1] == ' ') --back;
        if (back > open + 1 && text[back - 1] == ',') {
          start = back - 1;
          end = argEnd;
        } else {
          start = i;
          end = argEnd;
          skipSpaces(text, end, close);
          if (end < close && text[end] == ',') ++end;
          skipSpaces(text, end, close);
        }
        return true;
      }
    }
    ++i;
  }
  return false;
}

}  // namespace

bool repointScript(const std::string& text, const RepointNames& names, std::string& out) {
  std::vector<Edit> edits;
  std::vector<size_t> brackets;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '#') {
      i = lineEnd(text, i);
      continue;
    }
    if (isOpen(c)) brackets.push_back(i);
    if (isClose(c) && !brackets.empty()) brackets.pop_back();
    if (c != '"' && c != '\'') {
      ++i;
      continue;
    }
    const size_t end = literalEnd(text, i);
    if (end == std::string::npos) {
      ++i;
      continue;
    }
    const std::string content = text.substr(i + 1, end - i - 2);
    if (content == names.oldStem || content == names.oldPath) {
      const Edit literal{i, end, std::string(1, c) + names.newStem + c};
      if (!names.oneFrame) {
        edits.push_back(literal);
      } else if (!brackets.empty() && text[brackets.back()] == '(') {
        const size_t open = brackets.back();
        const size_t close = callClose(text, open);
        size_t start = 0, stop = 0;
        if (close != std::string::npos && tileArgumentRange(text, open, close, names.frame, start, stop)) {
          edits.push_back(literal);
          const bool known = std::any_of(edits.begin(), edits.end(), [&](const Edit& e) { return e.start == start; });
          if (!known) edits.push_back({start, stop, std::string()});
        }
      }
    }
    i = end;
  }
  if (edits.empty()) return false;
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.start < b.start; });
  out.clear();
  size_t at = 0;
  for (const Edit& e : edits) {
    out.append(text, at, e.start - at);
    out += e.text;
    at = e.end;
  }
  out.append(text, at, std::string::npos);
  return true;
}

}  // namespace klu::packs
