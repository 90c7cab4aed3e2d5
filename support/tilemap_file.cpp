/*
 * Reads a tile map from JSON in one forward pass that puts up with missing punctuation and unknown
 * members. All methods of the reader advance the one scanner position they share: read() picks a
 * method by the key of each top-level member, and what no method wants goes through skip(). Values
 * that cannot be used leave defaults or are dropped. Too many entries end the reading with a
 * reason in the result's refusal, so a caller must look at that before using the rest.
 */
#include "support/tilemap_file.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include "support/text/utf8.h"

namespace klu::tilemap {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Truncated toward zero; NaN and numbers past the 64-bit range give 0 and
// the range's ends, never an undefined conversion.
int64_t truncated(double d) {
  // NaN fails both comparisons below and would otherwise reach the cast.
  if (std::isnan(d)) return 0;
  // The bounds lie a little inside the 64-bit range, whose ends are near 9.22e18.
  if (d >= 9.2e18) return INT64_MAX;
  if (d <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(d);
}

// Stored in 16 or 8 bits: the low bits of the truncated number.
int16_t low16(double d) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(truncated(d)))); }
// Going through unsigned makes out-of-range numbers wrap: 300 gives 44 and -1 gives 255.
uint8_t low8(double d) { return static_cast<uint8_t>(static_cast<uint64_t>(truncated(d))); }
// Caps instead of wrapping, unlike the two above: 3e9 gives INT32_MAX.
int32_t int32Of(double d) {
  const int64_t n = truncated(d);
  return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : static_cast<int32_t>(n);
}

// Meant for one read(): the refusal and the places already taken stay in the object and would
// affect a second one. The scanner is held by reference and must outlive it.
class Reader {
 public:
  explicit Reader(JsonScanner& s) : s_(s) {}

  TilemapFile read();

 private:
  char peek() {
    s_.skipBlanks();
    // '\0' stands for the end, so a NUL byte in the text ends a list just as the end does.
    return s_.atEnd() ? '\0' : *s_.pos;
  }
  bool hex4(uint32_t& code) {
    if (!s_.readHex4(s_.pos, code)) return false;
    s_.pos += 4;
    return true;
  }
  std::string string();
  double number() { return s_.readNumber(); }
  void skip();
  void pair(int16_t& first, int16_t& second);
  void cells(TilemapFile& file);
  bool cell(TilemapFileCell& cell);
  void list(TilemapFile& file, bool things);
  void kind(TilemapFileKind& kind);
  void thing(TilemapFileThing& thing);
  void props(TilemapFileThing& thing);
  bool property(TilemapFileProperty& p);
  // The elements of a list (or the members of "props") after `open`, which
  // may be missing as any expected punctuation may: each read by `element`
  // until `close` (passed), the end, an element that says stop, or a round
  // that consumed nothing; "," between them is optional.
  template <class Element>
  void elements(char open, char close, Element&& element) {
    s_.expect(open);
    while (true) {
      const char c = peek();
      if (c == '\0') return;
      if (c == close) {
        ++s_.pos;
        return;
      }
      // Taken after peek() has passed the blanks, so blanks alone do not count as progress in the
      // test below, which keeps an unreadable byte from looping forever.
      const char* before = s_.pos;
      if (!element()) return;
      s_.expect(',');
      if (s_.pos == before) return;
    }
  }
  // Stops the reading: the file holds more than one map may.
  void refuse(std::string reason) {
    // The first reason is kept. Moving to the end makes peek() give '\0', which ends the enclosing
    // elements() loops too.
    if (refusal_.empty()) refusal_ = std::move(reason);
    s_.pos = s_.end;
  }
  template <class T>
  bool bounded(const std::vector<T>& list, size_t bound, const char* what) {
    // Asked before an append, so exactly `bound` entries fit and the next one is refused.
    if (list.size() < bound) return true;
    refuse("more than " + std::to_string(bound) + " " + what);
    return false;
  }

  JsonScanner& s_;
  std::string refusal_;
  std::unordered_set<uint32_t> thingPlaces_;  // row and column of each thing taken
};

// The reader's own strings: a broken \u escape gives U+FFFD and what
// follows it is read as text.
std::string Reader::string() {
  std::string out;
  // Without an opening quote nothing but blanks is passed and the result is empty.
  if (peek() != '"') return out;
  ++s_.pos;
  while (!s_.atEnd() && *s_.pos != '"') {
    const char c = *s_.pos++;
    // A backslash that is the very last byte is kept as text.
    if (c != '\\' || s_.atEnd()) {
      out += c;
      continue;
    }
    const char e = *s_.pos++;
    switch (e) {
      case 'b': out += '\b'; continue;
      case 'f': out += '\f'; continue;
      case 'n': out += '\n'; continue;
      case 'r': out += '\r'; continue;
      case 't': out += '\t'; continue;
      case 'u': break;
      // An unknown escape gives the character itself, which also covers the escaped quote,
      // backslash and slash.
      default: out += e; continue;
    }
    uint32_t code = 0;
    if (!hex4(code) || (code >= 0xDC00 && code <= 0xDFFF)) {
      appendUtf8(out, U'\uFFFD');
      continue;
    }
    if (code >= 0xD800 && code <= 0xDBFF) {
      uint32_t low = 0;
      const char* before = s_.pos;
      if (s_.end - s_.pos >= 2 && s_.pos[0] == '\\' && s_.pos[1] == 'u' && (s_.pos += 2, hex4(low)) &&
          low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
        appendUtf8(out, static_cast<char32_t>(0x10000 + (code - 0xD800) * 0x400 + (low - 0xDC00)));
      } else {
        s_.pos = before;
        appendUtf8(out, U'\uFFFD');
      }
      continue;
    }
    appendUtf8(out, static_cast<char32_t>(code));
  }
  if (!s_.atEnd()) ++s_.pos;
  return out;
}

// Groups are passed by counting their own opener against its closer only.
void Reader::skip() {
  const char c = peek();
  if (c == '"') {
    string();
  } else if (c == '[' || c == '{') {
    const char close = c == '[' ? ']' : '}';
    size_t depth = 0;
    while (!s_.atEnd()) {
      const char b = *s_.pos;
      // Strings are read whole, so brackets inside quoted text are not counted.
      if (b == '"') {
        string();
        continue;
      }
      ++s_.pos;
      // The first round meets the opener itself, so depth is at least 1 when a closer comes and
      // cannot wrap.
      if (b == c) ++depth;
      else if (b == close && --depth == 0) return;
    }
  } else {
    const char* before = s_.pos;
    number();
    // Not a number, so a bare word such as true or null is passed. Any other byte stays, and the
    // caller sees that nothing was consumed.
    if (s_.pos == before)
      while (!s_.atEnd() && ((*s_.pos >= 'a' && *s_.pos <= 'z') || (*s_.pos >= 'A' && *s_.pos <= 'Z'))) ++s_.pos;
  }
}

// "[" a, "," b "]"; both 0 unless read, the rest up to "]" passed.
void Reader::pair(int16_t& first, int16_t& second) {
  first = 0;
  second = 0;
  if (!s_.expect('[')) return;
  // Looking for "]" first leaves a missing number at 0: "[16]" gives 16 and 0.
  if (peek() != ']') first = low16(number());
  s_.expect(',');
  if (peek() != ']') second = low16(number());
  while (!s_.atEnd() && *s_.pos != ']') ++s_.pos;
  if (!s_.atEnd()) ++s_.pos;
}

bool Reader::cell(TilemapFileCell& cell) {
  const char* before = s_.pos;
  // An element that is not an object is passed over but still counts as a cell with default
  // fields, provided it took up some bytes.
  if (peek() != '{') {
    skip();
    return s_.pos != before;
  }
  klu::forEachMember(s_, [&] {
    const std::string key = string();
    s_.expect(':');
    if (key == "r") cell.row = low16(number());
    else if (key == "c") cell.column = low16(number());
    else if (key == "tile") pair(cell.tileColumn, cell.tileRow);
    else if (key == "tag") cell.tag = low8(number());
    else skip();
  });
  return s_.pos != before;
}

void Reader::cells(TilemapFile& file) {
  // No bound here, because rows and columns may come later in the file; read() compares the count
  // at the end.
  elements('[', ']', [&] {
    TilemapFileCell one;
    if (!cell(one)) return false;
    file.cells.push_back(one);
    return true;
  });
}

void Reader::kind(TilemapFileKind& kind) {
  klu::forEachMember(s_, [&] {
    const std::string key = string();
    s_.expect(':');
    // A key given twice keeps its later value.
    if (key == "name") kind.name = string();
    else if (key == "sprite") kind.sprite = string();
    else if (key == "frame") kind.frame = int32Of(number());
    else skip();
  });
}

void Reader::thing(TilemapFileThing& thing) {
  klu::forEachMember(s_, [&] {
    const std::string key = string();
    s_.expect(':');
    if (key == "name") thing.kind = string();
    else if (key == "row") thing.row = low16(number());
    else if (key == "column") thing.column = low16(number());
    else if (key == "props") props(thing);
    else skip();
  });
}

// The type is 0 for text, 1 for a number, 2 for true or false and 3 for a link to a row and
// column. False means the value is to be dropped, not that reading must stop.
bool Reader::property(TilemapFileProperty& p) {
  const char c = peek();
  if (c == '"') {
    p.type = 0;
    p.text = string();
    return true;
  }
  if (c == '+' || c == '-' || isDigit(c)) {
    const char* start = s_.pos;
    while (!s_.atEnd() && (isDigit(*s_.pos) || *s_.pos == '+' || *s_.pos == '-' || *s_.pos == '.' ||
                           *s_.pos == 'e' || *s_.pos == 'E'))
      ++s_.pos;
    // Copied because strtod needs a terminating NUL, which the scanned text does not have after
    // the number.
    const std::string run(start, s_.pos);
    // The "C" locale makes "." the decimal point whatever the process has set. It is made once and
    // kept; if that fails, the current locale is used.
    static const locale_t c_locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    p.type = 1;
    p.number = c_locale ? strtod_l(run.c_str(), nullptr, c_locale) : std::strtod(run.c_str(), nullptr);
    // Decided by the spelling, not the value: 3 is an integer, 3.0 and 3e0 are not.
    p.integer = run.find_first_of(".eE") == std::string::npos ? 1 : 0;
    return true;
  }
  if (c == 't' || c == 'f') {
    const char* start = s_.pos;
    while (!s_.atEnd() && *s_.pos >= 'a' && *s_.pos <= 'z') ++s_.pos;
    const std::string_view word(start, static_cast<size_t>(s_.pos - start));
    p.type = 2;
    p.yes = word == "true" ? 1 : 0;
    // Any other word has been passed by now, so dropping it does not hold up the members after it.
    return word == "true" || word == "false";
  }
  if (c == '{') {
    bool row = false;
    bool column = false;
    klu::forEachMember(s_, [&] {
      const std::string key = string();
      s_.expect(':');
      const char v = peek();
      const bool numeric = v == '-' || isDigit(v);
      if (key == "column" && numeric) {
        p.linkColumn = int32Of(number());
        column = true;
      } else if (key == "row" && numeric) {
        p.linkRow = int32Of(number());
        row = true;
      } else {
        skip();
      }
    });
    p.type = 3;
    // A link needs both numbers; one given as a string was skipped and leaves its flag unset.
    return row && column;
  }
  skip();
  return false;
}

void Reader::props(TilemapFileThing& thing) {
  if (peek() != '{') {
    skip();
    return;
  }
  elements('{', '}', [&] {
    TilemapFileProperty p;
    p.key = string();
    s_.expect(':');
    const bool accepted = property(p);
    bool repeated = false;
    for (const TilemapFileProperty& q : thing.props) repeated = repeated || q.key == p.key;
    // The first accepted value of a key wins. A dropped one does not reserve the key, so a later
    // valid value is still taken.
    if (accepted && !p.key.empty() && !repeated) {
      if (!bounded(thing.props, kTilemapMaxProperties, "properties in one thing")) return false;
      thing.props.push_back(std::move(p));
    }
    return true;
  });
}

void Reader::list(TilemapFile& file, bool things) {
  elements('[', ']', [&] {
    if (peek() != '{') {
      skip();
    } else if (things) {
      TilemapFileThing t;
      thing(t);
      // props() may have refused while reading this thing, so it is not added half read.
      if (!refusal_.empty()) return false;
      // Row in the high half, column in the low one. Going through uint16_t keeps the sign of a
      // negative column out of the row's bits: row 2, column -1 gives 0x0002FFFF.
      const uint32_t place = uint32_t{static_cast<uint16_t>(t.row)} << 16 | static_cast<uint16_t>(t.column);
      // The first thing at a place wins, and one without a kind is dropped without taking the
      // place.
      if (!t.kind.empty() && !thingPlaces_.count(place)) {
        if (!bounded(file.things, kTilemapMaxThings, "things")) return false;
        thingPlaces_.insert(place);
        file.things.push_back(std::move(t));
      }
    } else {
      TilemapFileKind k;
      kind(k);
      if (!k.name.empty()) {
        if (!bounded(file.kinds, kTilemapMaxKinds, "kinds")) return false;
        file.kinds.push_back(std::move(k));
      }
    }
    return true;
  });
}

TilemapFile Reader::read() {
  TilemapFile file;
  klu::forEachMember(s_, [&] {
    const std::string key = string();
    s_.expect(':');
    if (key == "version") file.version = int32Of(number());
    else if (key == "image") file.image = string();
    else if (key == "cell") pair(file.cellWidth, file.cellHeight);
    else if (key == "rows") file.rows = low16(number());
    else if (key == "columns") file.columns = low16(number());
    else if (key == "cells") cells(file);
    else if (key == "kinds") list(file, false);
    else if (key == "things") list(file, true);
    else skip();
  });
  file.refusal = refusal_;
  // Both counts were stored as the low 16 bits and are read back unsigned, so 40000 rows, held as
  // -25536, count as 40000 again. The product is made in 64 bits so that it cannot overflow.
  const uint64_t room = uint64_t{static_cast<uint16_t>(file.rows)} * static_cast<uint16_t>(file.columns);
  // A refusal from the reading itself is not overwritten.
  if (file.refusal.empty() && file.cells.size() > room)
    file.refusal = "the file declares " + std::to_string(static_cast<uint16_t>(file.rows)) + " x " +
                   std::to_string(static_cast<uint16_t>(file.columns)) + " cells but holds " +
                   std::to_string(file.cells.size());
  return file;
}

}  // namespace

TilemapFile parseTilemapFile(JsonScanner& scanner) { return Reader(scanner).read(); }

}  // namespace klu::tilemap
