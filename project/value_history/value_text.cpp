// The text of a recorded value.
#include "project/value_history/value_text.h"

#include <charconv>
#include <cmath>

#include "project/value_history/value_snapshot.h"
#include "script/vm/values/str_quoting.h"

namespace klu::game {

using kelto_script::Value;
using kelto_script::ValueTag;

namespace {

// Writes a recorded value as text by appending to one string handed down through the calls.
// scriptValueText starts appendValueText at depth 0; that writes simple values directly and passes
// container nodes to appendContainer, which calls it back for each item shown, one level deeper.
// The item limit applies to each container separately, not to the whole text.
const char kEllipsis[] = "\xE2\x80\xA6";

// The width of the type matters: 0.1f gives "0.1" as a float, but widened to double first it would
// give "0.10000000149011612".
template <typename Float>
std::string shortestText(Float x) {
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  // A NaN does not compare as less than zero, so its sign has to come from signbit.
  if (std::isnan(x)) return std::signbit(x) ? "-nan" : "nan";
  char buffer[64];
  // The plain form is the shorter of fixed and exponent notation, fixed on a
  // tie, with at least two exponent digits, as printf writes them.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
  std::string text(buffer, end);
  // Keeps whole numbers apart from integers: 100 becomes "100.0", while 100000 comes out as
  // "1e+05" and needs no suffix.
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

void appendUnsigned(std::string& out, uint64_t n) {
  // Enough for the 20 digits of the largest 64-bit number.
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, n).ptr);
}

void appendContainer(const ValueSnapshot& node, uint64_t maxItems, std::string& out, int depth) {
  if (depth >= kValueTextDepth) {
    out += kEllipsis;
    return;
  }
  // Empty braces would read as an empty dict.
  if (node.kind == kSnapSet && node.children.empty()) {
    out += "set()";
    return;
  }
  const char* brackets = node.kind == kSnapList ? "[]" : node.kind == kSnapTuple ? "()" : "{}";
  out += brackets[0];
  // A dict's children are keys and values in turn, so ten children are five items, and the limit
  // counts items.
  const size_t per = node.kind == kSnapDict ? 2 : 1;
  const uint64_t n = node.children.size() / per;
  const uint64_t shown = n < maxItems ? n : maxItems;
  for (uint64_t i = 0; i < shown; ++i) {
    if (i > 0) out += ", ";
    appendValueText(node.children[i * per], maxItems, out, depth + 1);
    if (per == 2) {
      out += ": ";
      appendValueText(node.children[i * per + 1], maxItems, out, depth + 1);
    }
  }
  // The leading comma relies on at least one item having been written, hence a maxItems of 1 or
  // more.
  if (n > maxItems) {
    out += ", ";
    out += kEllipsis;
    out += ' ';
    appendUnsigned(out, n - maxItems);
    out += " more";
  }
  // A tuple of one is written (1,) because (1) would read as a plain value in parentheses.
  if (node.kind == kSnapTuple && n == 1) out += ',';
  out += brackets[1];
}

}  // namespace

std::string floatText(float x) { return shortestText(x); }
std::string doubleText(double x) { return shortestText(x); }

void appendValueText(const Value& value, uint64_t maxItems, std::string& out, int depth) {
  switch (value.tag) {
    case ValueTag::nil: out += "None"; return;
    case ValueTag::boolean: out += value.as_bool() ? "True" : "False"; return;
    case ValueTag::integer: {
      char buffer[24];
      out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value.as_int()).ptr);
      return;
    }
    case ValueTag::floating: out += doubleText(value.as_float()); return;
    case ValueTag::vec2:
      out += '(';
      out += floatText(value.vec_x());
      out += ", ";
      out += floatText(value.vec_y());
      out += ')';
      return;
    // The low 32 bits come first, then the high ones: bits 0x0000000200000007 give "<entity 7:2>".
    case ValueTag::entity:
      out += "<entity ";
      appendUnsigned(out, value.bits & 0xFFFFFFFFu);
      out += ':';
      appendUnsigned(out, value.bits >> 32);
      out += '>';
      return;
    default: break;
  }
  // Also what a container cut off by the snapshot's depth limit shows, as it gets the same marker.
  if (value.tag == kCycleTag) {
    out += "[...]";
    return;
  }
  const ValueSnapshot* node = snapshotNode(value);
  if (!node) return;
  switch (node->kind) {
    case kSnapStr: kelto_script::append_quoted(out, node->text.data(), node->text.size()); return;
    case kSnapEngine:
      out += '<';
      out += node->text;
      out += '>';
      return;
    case kSnapFunction:
      out += "def ";
      out += node->text;
      return;
    default:
      // The depth goes on unchanged, since appendContainer adds the level for its items. Other
      // kinds, bytes among them, show the text stored when the snapshot was made.
      if (isContainerKind(node->kind)) appendContainer(*node, maxItems, out, depth);
      else out += node->text;
  }
}

std::string scriptValueText(const Value& value, uint64_t maxItems) {
  std::string out;
  appendValueText(value, maxItems, out, 0);
  return out;
}

}  // namespace klu::game
