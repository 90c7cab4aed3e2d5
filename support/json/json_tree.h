// JsonTree: a small JSON value that keeps integers apart from other numbers,
// and its writer: indented text with every object's keys in natural order
// and every number in its shortest exact form, so the same settings always
// give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct JsonTreeMember;

// Every node carries all fields; only the one `type` names has a meaning.
// There is no null kind.
struct JsonTree {
  enum : uint8_t { kObject = 0, kArray = 1, kString = 2, kInteger = 3, kNumber = 4, kBool = 5 };

  uint8_t type = kObject;
  std::string text;  // UTF-8
  int64_t integer = 0;
  double number = 0;
  uint8_t boolean = 0;
  std::vector<JsonTreeMember> members;  // in the order added; sorted only when written
  std::vector<JsonTree> items;
};

struct JsonTreeMember {
  std::string key;
  JsonTree value;
};

namespace klu {

// Appends the node's text; `depth` is its nesting level (0 for the top).
void writeJsonTree(std::string& out, const JsonTree& node, unsigned depth);
// The shortest "%.*e" digits that read back exactly, in fixed notation from
// 1e-4 up to 2^53 and in exponent notation outside; NaN gives "0".
std::string formatShortestDouble(double x);
// Natural order: digit runs by value, ASCII case folded, ties in byte order.
bool jsonTreeKeyLess(const std::string& a, const std::string& b);

}  // namespace klu
