/*
 * Writes a JSON value as indented text with sorted object keys, calling itself for nested items
 * and members. The natural flag is passed down unchanged, so one choice of key order and number
 * form holds for the whole text. The key comparisons work on bytes and need no locale.
 */
#include "support/json/json_pretty.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "support/json/json_bytes.h"
#include "support/json/json_escape.h"
#include "support/json/json_number.h"

namespace klu {

namespace {


// Only ASCII capitals are folded; the bytes of other UTF-8 letters stay as they are.
unsigned char folded(unsigned char c, bool fold) { return fold && c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Compares two digit runs by value without converting them, so runs of any
// length are fine; moves both positions past their runs.
int compareDigitRuns(const std::string& a, size_t& i, const std::string& b, size_t& j) {
  // Skips leading zeros but keeps the last digit, so 000 counts as 0 and 007 as 7.
  auto span = [](const std::string& s, size_t& p, size_t& start) {
    while (p + 1 < s.size() && s[p] == '0' && jsonDigit(s[p + 1])) ++p;
    start = p;
    while (p < s.size() && jsonDigit(s[p])) ++p;
    return p - start;
  };
  size_t startA, startB;
  size_t lengthA = span(a, i, startA), lengthB = span(b, j, startB);
  // Without leading zeros the longer run is the larger number: 7 comes before 12 by length, and
  // only runs of equal length need their digits compared.
  if (lengthA != lengthB) return lengthA < lengthB ? -1 : 1;
  for (size_t k = 0; k < lengthA; ++k) {
    if (a[startA + k] != b[startB + k]) return a[startA + k] < b[startB + k] ? -1 : 1;
  }
  return 0;
}

bool byteLess(const std::string& a, const std::string& b) {
  // std::string compares as unsigned char, shorter first on a common prefix.
  return a.compare(b) < 0;
}

void appendNumber(std::string& out, double x, bool natural) {
  int64_t integer;
  if (smallIntegral(x, integer)) {
    out += integerText(integer).view();
  } else if (natural) {
    // Here 0.1 becomes 0.10000000000000001, while the other branch writes 0.1.
    out += numberTextG(x, 17).view();
  } else {
    out += jsonNumberText(x);
  }
}

}  // namespace

// Walks both texts in step and the first difference decides. With digits on, a9 comes before a10,
// because 9 and 10 are compared as numbers; with it off, the byte 1 puts a10 first. When one text
// runs out, the shorter comes first.
int naturalCompare(const std::string& a, const std::string& b, bool digits, bool fold) {
  if (a.empty()) return b.empty() ? 0 : -1;
  size_t i = 0, j = 0;
  while (i < a.size()) {
    if (j >= b.size()) return 1;
    auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
    if (digits && jsonDigit(ca) && jsonDigit(cb)) {
      if (int c = compareDigitRuns(a, i, b, j)) return c;
      continue;
    }
    ca = folded(ca, fold);
    cb = folded(cb, fold);
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
    ++j;
  }
  return j < b.size() ? -1 : 0;
}

// Keys such as A1 and a01 are equal in natural order, so the byte order decides and A1 comes
// first. Different keys thus never tie.
bool naturalKeyLess(const std::string& a, const std::string& b) {
  int c = naturalCompare(a, b, true, true);
  return c != 0 ? c < 0 : byteLess(a, b);
}

std::string jsonNumberText(double x) {
  int64_t integer;
  if (smallIntegral(x, integer)) return std::string(integerText(integer).view());
  NumberText nonFinite = nonFiniteText(x);
  if (nonFinite.size) return std::string(nonFinite.view());
  // The search tries precisions from 1 upwards, as one significant digit is the least that %g
  // prints.
  return std::string(firstExactPrecision(x, 1, 1, numberTextG).view());
}

void appendJsonQuoted(std::string& out, const std::string& text) {
  quoteJson(text, JsonQuoteStyle::pretty, [&](const char* bytes, size_t n) { out.append(bytes, n); });
}

void writeJsonPretty(std::string& out, const JsonValue& value, unsigned depth, bool natural) {
  switch (value.type) {
    case JsonValue::kBool:
      out += value.boolean ? "true" : "false";
      return;
    case JsonValue::kNumber:
      appendNumber(out, value.number, natural);
      return;
    case JsonValue::kString:
      appendJsonQuoted(out, value.text);
      return;
    case JsonValue::kArray:
      appendIndentedList(out, depth, '[', ']', value.items.size(),
                         [&](size_t i) { writeJsonPretty(out, value.items[i], depth + 1, natural); });
      return;
    case JsonValue::kObject: {
      const std::vector<JsonMember>& members = value.members;
      // Indexes are sorted instead of members, since the value is const and copying its members
      // would copy whole subtrees. The stable sort keeps equal keys in their stored order.
      std::vector<uint64_t> order(members.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::stable_sort(order.begin(), order.end(), [&](uint64_t x, uint64_t y) {
        return natural ? naturalKeyLess(members[x].key, members[y].key) : byteLess(members[x].key, members[y].key);
      });
      appendIndentedList(out, depth, '{', '}', order.size(), [&](size_t i) {
        // The loop counter is a place in sorted order and must go through the index list to reach
        // its member.
        const JsonMember& m = members[order[i]];
        appendJsonQuoted(out, m.key);
        out += " : ";
        writeJsonPretty(out, m.value, depth + 1, natural);
      });
      return;
    }
    default:
      out += "null";
      return;
  }
}

std::string toJsonPretty(const JsonValue& value, bool natural) {
  std::string out;
  writeJsonPretty(out, value, 0, natural);
  return out;
}

}  // namespace klu
