// Integer constant expressions of a script: + - * // and parentheses over
// decimal numbers and the script's own top-level constants.
#include "ui/code/pickers/int_constants.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "ui/code/code_chars.h"

namespace klu::code {

namespace {

// Reads integer values out of script text without running the script. collectIntConstants hands
// the right side of each unindented assignment to evalIntExpression, so a later constant can build
// on earlier ones. evalIntExpression drives one IntExprParser, a recursive descent in which sums
// call products, products call factors, and a parenthesised factor calls sums again. All levels
// share the parser's position and ok flag: a failure at any depth clears ok, and the callers
// unwind returning 0.
bool isIdentifierStart(char c) { return isLetter(c) || c == '_'; }

}  // namespace

void IntExprParser::skipBlanks() {
  while (position < length && isBlank(text[position])) ++position;
}

// The 0 is only a filler. It is also a valid result, so callers must test ok and not the value.
int64_t IntExprParser::fail() {
  ok = false;
  return 0;
}

int64_t IntExprParser::parseSum() {
  if (!ok) return 0;
  int64_t value = parseProduct();
  while (ok) {
    skipBlanks();
    if (position >= length || (text[position] != '+' && text[position] != '-')) break;
    const bool minus = text[position++] == '-';
    const int64_t right = parseProduct();
    if (!ok) return 0;
    // Folding into value as the loop goes makes the operators group from the left: 8 - 3 - 2
    // becomes 5, then 3.
    value = minus ? value - right : value + right;
    if (value > kIntExpressionLimit || value < -kIntExpressionLimit) return fail();
  }
  return ok ? value : 0;
}

int64_t IntExprParser::parseProduct() {
  if (!ok) return 0;
  int64_t value = parseFactor();
  while (ok) {
    skipBlanks();
    if (position >= length) break;
    // A "**" is left unread, which ends the loop; evalIntExpression then rejects the text because
    // position stops short of length.
    if (text[position] == '*' && !(position + 1 < length && text[position + 1] == '*')) {
      ++position;
      const int64_t right = parseFactor();
      if (!ok) return 0;
      value *= right;
    } else if (text[position] == '/' && position + 1 < length && text[position + 1] == '/') {
      position += 2;
      const int64_t right = parseFactor();
      if (!ok) return 0;
      if (right == 0) return fail();
      // floor rounds towards minus infinity, as the script's // does: -7 // 2 gives -4, where C++
      // integer division would give -3.
      value = int64_t(std::floor(double(value) / double(right)));
    } else {
      break;
    }
    if (value > kIntExpressionLimit || value < -kIntExpressionLimit) return fail();
  }
  return ok ? value : 0;
}

int64_t IntExprParser::parseFactor() {
  if (!ok) return 0;
  skipBlanks();
  if (position >= length) return fail();
  const char c = text[position];
  if (c == '(') {
    ++position;
    const int64_t value = parseSum();
    skipBlanks();
    if (!ok || position >= length || text[position] != ')') return fail();
    ++position;
    return value;
  }
  if (c == '+' || c == '-') {
    ++position;
    const int64_t value = parseFactor();
    return ok ? (c == '-' ? -value : value) : 0;
  }
  if (isDigit(c)) {
    int64_t value = 0;
    while (position < length && (isDigit(text[position]) || text[position] == '_')) {
      if (text[position] != '_') {
        value = value * 10 + (text[position] - '0');
        // Checked after each digit, so a long run of digits fails well before it could overflow
        // value.
        if (value > kIntExpressionLimit) return fail();
      }
      ++position;
    }
    // Without this, "1.5" or "2x" would end the number early and leave a misleading 1 or 2 behind.
    if (position < length && (text[position] == '.' || isLetter(text[position]))) return fail();
    return value;
  }
  if (isIdentifierStart(c)) {
    const size_t start = position;
    while (position < length && isWordChar(text[position])) ++position;
    if (!constants) return fail();
    const auto found = constants->find(std::string_view(text + start, position - start));
    if (found == constants->end()) return fail();
    return found->second;
  }
  return fail();
}

bool evalIntExpression(std::string_view text, const IntConstants& constants, int32_t& out) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return false;
  IntExprParser p;
  p.text = text.data();
  p.length = text.size();
  p.constants = &constants;
  const int64_t value = p.parseSum();
  p.skipBlanks();
  // Text left over after a complete expression, as in "3 4", is a failure too.
  if (!p.ok || p.position != p.length) return false;
  out = int32_t(value);
  return true;
}

IntConstants collectIntConstants(const TextLines& lines) {
  IntConstants constants;
  std::map<std::string, int, std::less<>> assignments;
  for (const std::string& line : lines.lines()) {
    if (line.empty() || !isIdentifierStart(line[0])) continue;
    size_t i = 0;
    while (i < line.size() && isWordChar(line[i])) ++i;
    const std::string name = line.substr(0, i);
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size() || line[i] != '=' || (i + 1 < line.size() && line[i + 1] == '=')) continue;
    if (name == "if" || name == "def" || name == "for" || name == "while" || name == "return") continue;
    // Counted before the value is tried, so an assignment that cannot be evaluated still counts as
    // a second one for its name.
    ++assignments[name];
    std::string_view value = std::string_view(line).substr(i + 1);
    const size_t comment = value.find('#');
    if (comment != std::string_view::npos) value = value.substr(0, comment);
    int32_t result;
    if (evalIntExpression(value, constants, result)) constants[name] = result;
    else constants.erase(name);
  }
  // Names assigned more than once have no single value. They go only after the loop, because lines
  // in between may use the value held at that point: N = 2, M = N, N = 5 leaves M as 2 and drops
  // N.
  for (const auto& [name, count] : assignments)
    if (count > 1) constants.erase(name);
  return constants;
}

}  // namespace klu::code
