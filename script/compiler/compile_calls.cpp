// Calls in their four forms (plain, method, keyword, spread) and the
// component test `e.has(C)`, after their callee is compiled.
#include "script/compiler/compiler.h"

namespace kelto_script {

namespace {

// The counts are written to single operand bytes, which hold at most 255.
constexpr std::uint32_t kMaxArguments = 255;

bool is_spread_call(const CallNode& node) {
  for (const Node* arg : node.args)
    if (arg && arg->kind == NodeKind::starred) return true;
  // A `**mapping` argument is held as a keyword without a name.
  for (const KeywordArg& keyword : node.keywords)
    if (keyword.name == kNoSymbol) return true;
  return false;
}

}  // namespace

// Removes a load_attr that ends the code from `start` and hands back its name index, or leaves the
// code as it is and returns false. It steps forward from `start`, which must be the first byte of
// an instruction, because looking back from the end could take an operand byte for an opcode.
bool Compiler::take_back_load_attr(std::uint32_t start, std::uint16_t& name) {
  const std::vector<std::uint8_t>& code = current->code;
  std::size_t at = start;
  std::size_t last = code.size();
  while (at < code.size()) {
    last = at;
    at += 1 + opcode_operand_size(code[at]);
  }
  if (at != code.size() || last >= code.size() ||
      code[last] != opcode_byte(Opcode::load_attr))
    return false;
  // The low byte comes first: 0x05 then 0x01 give 0x0105, or 261.
  name = static_cast<std::uint16_t>(code[last + 1] | code[last + 2] << 8);
  // The code before it stays, so the object is left on the stack for call_method.
  current->code.resize(last);
  // A row for code that is no longer there would point past the end.
  std::vector<LineEntry>& lines = current->lines;
  while (!lines.empty() && lines.back().offset > last) lines.pop_back();
  return true;
}

// Gathers the arguments at run time, as a spread hides their number: `f(*a, 1, k=2)` extends a
// list with a, appends 1, then puts k into a dict. The operand of call_spread tells whether that
// dict was built.
void Compiler::compile_spread_call(const CallNode& node) {
  emit_u16(Opcode::build_list, 0);
  for (const Node* arg : node.args) {
    if (arg && arg->kind == NodeKind::starred) {
      compile_expression(static_cast<const StarredNode*>(arg)->operand);
      emit_u8(Opcode::list_extend, 0);
    } else {
      compile_expression(arg);
      emit_u8(Opcode::list_append, 0);
    }
  }
  const bool keywords = node.keywords.count > 0;
  if (keywords) {
    emit_u16(Opcode::build_dict, 0);
    for (const KeywordArg& keyword : node.keywords) {
      if (keyword.name == kNoSymbol) {
        compile_expression(keyword.value);
        emit_u8(Opcode::dict_merge, 0);
      } else {
        emit_load_string(symbols.text(keyword.name), keyword.span);
        compile_expression(keyword.value);
        emit_u8(Opcode::dict_insert, 0);
      }
    }
  }
  emit_u8(Opcode::call_spread, keywords ? 1 : 0);
}

std::int32_t Compiler::has_component_test(const CallNode& node) const {
  if (!node.callee || node.callee->kind != NodeKind::attribute || node.args.count != 1 ||
      node.keywords.count != 0 || !node.args[0] || node.args[0]->kind != NodeKind::name)
    return -1;
  const auto* callee = static_cast<const AttributeNode*>(node.callee);
  const std::int32_t component = component_index(static_cast<const NameNode*>(node.args[0])->name);
  // The operand for a component index is 16 bits wide, so a larger index counts as no component
  // test.
  if (symbols.text(callee->attribute) != "has" || component > 0xFFFF) return -1;
  return component;
}

void Compiler::finish_call(const CallNode& node, std::uint32_t start) {
  if (node.args.count > kMaxArguments) {
    report(diagnostic_code::too_many_arguments, node.span, {});
    return;
  }
  if (is_spread_call(node)) {
    compile_spread_call(node);
    return;
  }
  const auto positional = static_cast<std::uint8_t>(node.args.count);
  if (node.keywords.count == 0) {
    std::uint16_t method = 0;
    // Only a callee that is itself an attribute ends in the one load_attr
    // every path runs; a branch or an `or` may end in one on a single path.
    if (node.callee && node.callee->kind == NodeKind::attribute &&
        take_back_load_attr(start, method)) {
      compile_items(node.args);
      emit_u16_u8(Opcode::call_method, method, positional);
      return;
    }
    compile_items(node.args);
    emit_u8(Opcode::call, positional);
    return;
  }
  // Tested only after spread calls have returned, since those put their keywords in a dict and
  // need no count byte.
  if (node.keywords.count > kMaxArguments) {
    report(diagnostic_code::too_many_arguments, node.span, {});
    return;
  }
  // `f(1, a=2, b=3)` pushes 1, 2 and 3 and joins the names as a, 0x1F, b in one constant, so names
  // and values must keep the same order.
  compile_items(node.args);
  std::string names;
  for (const KeywordArg& keyword : node.keywords) {
    if (&keyword != node.keywords.begin()) names.push_back('\x1F');
    names.append(symbols.text(keyword.name));
    compile_expression(keyword.value);
  }
  emit_call_keyword(positional, static_cast<std::uint8_t>(node.keywords.count),
                    string_constant(names, node.span));
}

}  // namespace kelto_script
