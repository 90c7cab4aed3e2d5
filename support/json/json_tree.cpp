/*
 * Writes a JsonTree as indented text whose bytes do not depend on the order in which differently
 * named members were added. writeJsonTree recurses by node type, passing each child the next
 * depth, and sorts pointers to the members so that the node stays unchanged. Doubles are first
 * formatted in exponent form, then taken apart into digits and exponent and laid out again.
 */
#include "support/json/json_tree.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "support/json/json_number.h"
#include "support/json/json_pretty.h"

namespace klu {

bool jsonTreeKeyLess(const std::string& a, const std::string& b) { return naturalKeyLess(a, b); }

std::string formatShortestDouble(double x) {
  // NaN, the infinities and zero leave before the split below, which counts on a mantissa, an e
  // and an exponent.
  if (std::isnan(x) || std::isinf(x)) return std::string(nonFiniteText(x).view());
  if (x == 0) return std::signbit(x) ? "-0" : "0";
  NumberText text = firstExactPrecision(x, 0, 1, numberTextE);
  // Split "-d.ddde-XX" into its digits and decimal exponent.
  std::string_view t = text.view();
  if (t.front() == '-') t.remove_prefix(1);
  size_t e = t.find('e');
  std::string digits;
  // "1.25e-03" gives the digits 125, and the exponent below becomes -3.
  for (char c : t.substr(0, e)) {
    if (c != '.') digits += c;
  }
  std::string_view exponentText = t.substr(e + 1);
  // std::from_chars takes a minus sign but no plus sign.
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out;
  if (x < 0) out += '-';
  double magnitude = std::fabs(x);
  if (magnitude >= 1e-4 && magnitude < 9007199254740992.0) {
    if (exponent < 0) {
      out += "0.";
      // Digits 125 with exponent -3 get two zeros: 0.00125.
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += digits;
    } else {
      // Exponent 3 means four integer digits: 12345 is split into 1234.5, while 15 is filled up to
      // 1500.
      size_t integerDigits = static_cast<size_t>(exponent) + 1;
      if (digits.size() > integerDigits) {
        out.append(digits, 0, integerDigits);
        out += '.';
        out.append(digits, integerDigits, std::string::npos);
      } else {
        out += digits;
        out.append(integerDigits - digits.size(), '0');
      }
    }
    return out;
  }
  out += digits[0];
  if (digits.size() > 1) {
    out += '.';
    out.append(digits, 1, std::string::npos);
  }
  int absolute = std::abs(exponent);
  out += 'e';
  out += exponent < 0 ? '-' : '+';
  // The exponent has at least two digits, as in 5e-07.
  if (absolute < 10) out += '0';
  out += integerText(absolute).view();
  return out;
}

void writeJsonTree(std::string& out, const JsonTree& node, unsigned depth) {
  switch (node.type) {
    case JsonTree::kObject: {
      std::vector<const JsonTreeMember*> order;
      order.reserve(node.members.size());
      for (const JsonTreeMember& m : node.members) order.push_back(&m);
      // Members with the same key compare equal, and the stable sort keeps them in the order
      // added.
      std::stable_sort(order.begin(), order.end(),
                       [](const JsonTreeMember* a, const JsonTreeMember* b) { return jsonTreeKeyLess(a->key, b->key); });
      appendIndentedList(out, depth, '{', '}', order.size(), [&](size_t i) {
        appendJsonQuoted(out, order[i]->key);
        out += " : ";
        writeJsonTree(out, order[i]->value, depth + 1);
      });
      return;
    }
    case JsonTree::kArray:
      appendIndentedList(out, depth, '[', ']', node.items.size(),
                         [&](size_t i) { writeJsonTree(out, node.items[i], depth + 1); });
      return;
    case JsonTree::kString:
      appendJsonQuoted(out, node.text);
      return;
    case JsonTree::kInteger:
      out += integerText(node.integer).view();
      return;
    case JsonTree::kNumber:
      out += formatShortestDouble(node.number);
      return;
    case JsonTree::kBool:
      out += node.boolean ? "true" : "false";
      return;
    default:
      // No null kind exists; a type out of range writes as JSON's null.
      out += "null";
      return;
  }
}

}  // namespace klu
