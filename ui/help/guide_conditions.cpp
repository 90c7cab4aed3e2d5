/*
 * Takes the text of a Guide step's condition apart and finds what a script assigns to a global
 * without running the script. For a "set:" condition the parts work in a chain: splitComparison
 * cuts off the operator and number, moduleForGlobal turns the left part into a file and a name,
 * and assignedValueText looks that name up in the parsed source. compareNumbers then decides with
 * the operator and number from the first step. The functions share no state, so each can be called
 * alone.
 */
#include "ui/help/guide_conditions.h"

#include <cstdlib>

#include "script/syntax/parser.h"

namespace klu {

void splitComparison(std::string_view text, std::string& left, std::string& op, double& number) {
  const size_t at = text.find_first_of("<>=!");
  number = 0;
  if (at == std::string_view::npos) {
    left.assign(text);
    op.clear();
    return;
  }
  left.assign(text.substr(0, at));
  // "SPEED>=4" is cut at index 5; the "=" after it makes the operator two characters, which leaves
  // "4" as the rest.
  const size_t opLength = at + 1 < text.size() && text[at + 1] == '=' ? 2 : 1;
  op.assign(text.substr(at, opLength));
  // strtod needs a terminated text and skips leading blanks itself.
  const std::string rest(text.substr(at + opLength));
  number = std::strtod(rest.c_str(), nullptr);
}

bool compareNumbers(double value, const std::string& op, double number) {
  if (op == "<=") return value <= number;
  if (op == ">=") return value >= number;
  if (op == "==" || op == "=") return value == number;
  if (op == "<") return value < number;
  if (op == ">") return value > number;
  if (op == "!=") return value != number;
  return false;
}

void moduleForGlobal(std::string_view name, std::string& module, std::string& global) {
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    module = "main.py";
    global.assign(name);
    return;
  }
  module = std::string(name.substr(0, dot)) + ".py";
  global.assign(name.substr(dot + 1));
}

std::string assignedValueText(std::string_view source, std::string_view global) {
  kelto_script::SymbolTable symbols(0x4000);
  kelto_script::BlockArena arena(0x40000, true);
  const kelto_script::ParseResult parsed = kelto_script::parse(source, symbols, arena);
  // A half-typed script therefore gives an empty value, which callers take as nothing assigned.
  if (!parsed.diagnostics.empty() || parsed.module == nullptr) return std::string();
  for (const kelto_script::Node* statement : parsed.module->statements) {
    if (statement == nullptr || statement->kind != kelto_script::NodeKind::assignment) continue;
    const auto* assignment = static_cast<const kelto_script::AssignmentNode*>(statement);
    if (assignment->targets.count != 1 || assignment->value == nullptr) continue;
    const kelto_script::Node* target = assignment->targets[0];
    if (target == nullptr || target->kind != kelto_script::NodeKind::name) continue;
    if (symbols.text(static_cast<const kelto_script::NameNode*>(target)->name) != global) continue;
    const kelto_script::SourceSpan span = assignment->value->span;
    // The sum is made in 64 bits, so a large offset cannot wrap around and pass the test.
    if (uint64_t(span.offset) + span.length > source.size()) return std::string();
    std::string text;
    // Blanks go so that reformatting "(1, 2)" to "(1,2)" does not look like a new value.
    for (char c : source.substr(span.offset, span.length))
      if (c != '\t' && c != '\n' && c != '\r' && c != ' ') text += c;
    return text;
  }
  return std::string();
}

std::string stripPyExtension(const std::string& text) {
  if (text.size() > 3 && text.compare(text.size() - 3, 3, ".py") == 0) return text.substr(0, text.size() - 3);
  return text;
}

}  // namespace klu
