// The pretty JSON writer of JsonValue: two blanks of indent per level and
// every object's members sorted, so a rewritten file keeps one diff-friendly
// form whatever order its members were added in. Also the natural key order
// and the quoting shared with the JsonTree writer.
#pragma once

#include <cstddef>
#include <string>

#include "support/json/json_value.h"

namespace klu {

// `natural` sorts keys in natural order and writes non-integral numbers with
// 17 significant digits; without it keys go in byte order and such numbers
// in their shortest exact text.
std::string toJsonPretty(const JsonValue& value, bool natural);
// Appends the value's text; `depth` is its nesting level (0 for the top).
void writeJsonPretty(std::string& out, const JsonValue& value, unsigned depth, bool natural);
// Appends a quoted JSON string: BS, TAB, LF, FF and CR short, '/' escaped,
// other control bytes as \u00XX, text that is not UTF-8 as U+FFFD.
void appendJsonQuoted(std::string& out, const std::string& text);
// -1, 0 or 1. `digits` compares runs of digits by value, `fold` counts
// 'A' to 'Z' as 'a' to 'z'.
int naturalCompare(const std::string& a, const std::string& b, bool digits, bool fold);
// Natural order with digits and folding, ties broken by byte order.
bool naturalKeyLess(const std::string& a, const std::string& b);
// The layout of a container in both pretty writers: the opening bracket and
// LF, each entry on its own line indented one level deeper (`entry(i)`
// writes what follows the indent), entries separated by ',' and LF, then LF
// and the closing bracket at the container's own indent. An empty container
// therefore has an empty line between its brackets.
template <class Entry>
void appendIndentedList(std::string& out, unsigned depth, char open, char close, size_t count, Entry&& entry) {
  out += open;
  out += '\n';
  for (size_t i = 0; i < count; ++i) {
    if (i) out += ",\n";
    out.append(2 * (static_cast<size_t>(depth) + 1), ' ');
    entry(i);
  }
  out += '\n';
  out.append(2 * static_cast<size_t>(depth), ' ');
  out += close;
}
// The shortest "%.*g" text that reads back equal; integers below 1e15 whole.
std::string jsonNumberText(double x);

}  // namespace klu
