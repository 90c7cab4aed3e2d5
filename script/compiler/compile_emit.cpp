// Writing instructions into the function being compiled: stack depth
// accounting, jumps and their patching, the line table and the constants.
#include <bit>
#include <cstring>

#include "script/compiler/compiler.h"

namespace kelto_script {

namespace {

// Marks an opcode whose stack effect has to be worked out from its operand; account() tests for
// it.
constexpr std::int32_t kOperandDependent = -128;

}  // namespace

// This is also the offset the next instruction will get, which is why callers save it as a loop
// start or pass it as a jump target.
std::uint32_t Compiler::code_size() const {
  return static_cast<std::uint32_t>(current->code.size());
}

// The effect is added without a test for the operand-dependent marker, so an opcode with such an
// effect must go through one of the emitters that take operands.
void Compiler::emit(Opcode op) {
  current->code.push_back(opcode_byte(op));
  current->depth += opcode_stack_effect(op);
  if (current->depth > current->max_depth) current->max_depth = current->depth;
}

namespace {

// Depth follows the order in which code is emitted, not the paths taken at run time, so code that
// branches has to set current->depth itself where paths part or meet. max_depth keeps the highest
// value reached.
void account(Compiler::FunctionState& state, Opcode op, std::uint32_t operand) {
  std::int32_t effect = opcode_stack_effect(op);
  if (effect == kOperandDependent) effect = opcode_operand_stack_effect(op, operand);
  state.depth += effect;
  if (state.depth > state.max_depth) state.max_depth = state.depth;
}

}  // namespace

void Compiler::emit_u8(Opcode op, std::uint8_t operand) {
  current->code.push_back(opcode_byte(op));
  current->code.push_back(operand);
  account(*current, op, operand);
}

// The low byte comes first: 0x1234 is stored as 0x34, 0x12. patch_jump writes its operand in the
// same order.
void Compiler::emit_u16(Opcode op, std::uint16_t operand) {
  current->code.push_back(opcode_byte(op));
  current->code.push_back(static_cast<std::uint8_t>(operand & 0xFF));
  current->code.push_back(static_cast<std::uint8_t>(operand >> 8));
  account(*current, op, operand);
}

void Compiler::emit_u16_u8(Opcode op, std::uint16_t field16, std::uint8_t field8) {
  current->code.push_back(opcode_byte(op));
  current->code.push_back(static_cast<std::uint8_t>(field16 & 0xFF));
  current->code.push_back(static_cast<std::uint8_t>(field16 >> 8));
  current->code.push_back(field8);
  // Both fields are packed into one number for the accounting, the 16-bit one lowest: field16 2
  // and field8 1 give 0x10002.
  account(*current, op, std::uint32_t{field16} | std::uint32_t{field8} << 16);
}

void Compiler::emit_u8_u8(Opcode op, std::uint8_t first, std::uint8_t second) {
  current->code.push_back(opcode_byte(op));
  current->code.push_back(first);
  current->code.push_back(second);
  account(*current, op, std::uint32_t{first} | std::uint32_t{second} << 8);
}

void Compiler::emit_call_keyword(std::uint8_t positional, std::uint8_t keywords,
                                 std::uint16_t names) {
  current->code.push_back(opcode_byte(Opcode::call_keyword));
  current->code.push_back(positional);
  current->code.push_back(keywords);
  current->code.push_back(static_cast<std::uint8_t>(names & 0xFF));
  current->code.push_back(static_cast<std::uint8_t>(names >> 8));
  // The packing follows the byte order of the instruction: 2 positional, 1 keyword and names index
  // 5 give 0x50102.
  account(*current, Opcode::call_keyword,
          std::uint32_t{positional} | std::uint32_t{keywords} << 8 | std::uint32_t{names} << 16);
}

void Compiler::emit_rebind(std::uint8_t closure_slot, std::uint8_t upvalue,
                           std::uint8_t source_slot) {
  // Refreshing a captured copy moves nothing on the stack.
  current->code.push_back(opcode_byte(Opcode::rebind_upvalue));
  current->code.push_back(closure_slot);
  current->code.push_back(upvalue);
  current->code.push_back(source_slot);
}

// Returns the offset of the two operand bytes, not of the opcode, for patch_jump to fill in later.
// Until then the operand is 0, a jump to the instruction that follows.
std::uint32_t Compiler::emit_jump(Opcode op) {
  emit_u16(op, 0);
  return code_size() - 2;
}

void Compiler::patch_jump(std::uint32_t operand_at, std::uint32_t target,
                          const SourceSpan& span) {
  // Distances count from the byte after the operand: an operand at 10 with target 20 stores 8. The
  // subtraction is done in 64 bits so that a backward jump gives a negative number instead of
  // wrapping.
  const std::int64_t value = std::int64_t{target} - (std::int64_t{operand_at} + 2);
  if (value < -32768 || value > 32767) {
    // The operand keeps its old bytes here; the reported error is the only result.
    report(diagnostic_code::branch_too_far, span, {});
    return;
  }
  const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
  current->code[operand_at] = static_cast<std::uint8_t>(bits & 0xFF);
  current->code[operand_at + 1] = static_cast<std::uint8_t>(bits >> 8);
}

// The start must be an offset already reached, so the distance comes out negative: an operand at
// 30 jumping back to 4 stores -28.
void Compiler::emit_loop(Opcode op, std::uint32_t start, const SourceSpan& span) {
  patch_jump(emit_jump(op), start, span);
}

void Compiler::note_position(const Node* node) {
  if (!node) return;
  position = node->span;
  std::vector<LineEntry>& lines = current->lines;
  const std::uint32_t offset = code_size();
  // No code was emitted since the last entry, so that entry is overwritten instead of doubled. For
  // `a + b` the binary node notes its place first, then the name `a` replaces it at the same
  // offset.
  if (!lines.empty() && lines.back().offset == offset) {
    lines.back().line = node->span.line;
    lines.back().column = node->span.column;
    return;
  }
  // An entry holds until the next one begins, so code that stays at the same line and column needs
  // no new entry.
  if (!lines.empty() && lines.back().line == node->span.line &&
      lines.back().column == node->span.column)
    return;
  lines.push_back(LineEntry{offset, node->span.line, node->span.column});
}

std::uint16_t Compiler::add_constant(const Constant& c, const SourceSpan& span) {
  const std::int32_t index = constant_table.find_or_add(c, program.constants);
  if (index < 0) {
    report(diagnostic_code::too_many_constants, span, {});
    // Index 0 lets the caller go on emitting a well-formed instruction after the error has been
    // reported.
    return 0;
  }
  return static_cast<std::uint16_t>(index);
}

std::uint16_t Compiler::int_constant(std::int64_t value, const SourceSpan& span) {
  Constant c;
  c.kind = ConstantKind::integer;
  c.int_value = value;
  return add_constant(c, span);
}

std::uint16_t Compiler::float_constant(double value, const SourceSpan& span) {
  Constant c;
  c.kind = ConstantKind::floating;
  c.float_value = value;
  return add_constant(c, span);
}

std::uint16_t Compiler::string_constant(std::string_view text, const SourceSpan& span) {
  Constant c;
  c.kind = ConstantKind::string;
  c.text = name_index(text);
  return add_constant(c, span);
}

void Compiler::emit_load_string(std::string_view text, const SourceSpan& span) {
  emit_u16(Opcode::load_const, string_constant(text, span));
}

// On false, `out` may already have been overwritten, so a caller must not use it. Folding also has
// side effects: strings are entered through name_index and tuple items through add_constant.
bool Compiler::fold_constant(const Node* node, Constant& out) {
  if (!node) return false;
  out = Constant{};
  switch (node->kind) {
    case NodeKind::literal: {
      const Value v = static_cast<const LiteralNode*>(node)->value();
      if (v.is_none()) {
        out.kind = ConstantKind::none;
      } else if (v.is_bool()) {
        out.kind = ConstantKind::boolean;
        out.flag = v.as_bool() ? 1 : 0;
      } else if (v.is_int()) {
        out.kind = ConstantKind::integer;
        out.int_value = v.as_int();
      } else if (v.is_float()) {
        out.kind = ConstantKind::floating;
        out.float_value = v.as_float();
      } else {
        return false;
      }
      return true;
    }
    case NodeKind::string:
      out.kind = ConstantKind::string;
      out.text = name_index(symbols.text(static_cast<const StringNode*>(node)->text));
      return true;
    case NodeKind::unary: {
      const auto* unary = static_cast<const UnaryNode*>(node);
      if (unary->op != UnaryOp::negative && unary->op != UnaryOp::positive) return false;
      // The operand is folded into `out` and then changed in place, so `--5` works by recursion.
      // Anything but an integer or float falls through to false, which leaves `-True` to be
      // evaluated at run time.
      if (!fold_constant(unary->operand, out)) return false;
      const bool negate = unary->op == UnaryOp::negative;
      if (out.kind == ConstantKind::integer) {
        // Two's complement: the smallest integer negates to itself.
        if (negate)
          out.int_value = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(out.int_value));
        return true;
      }
      if (out.kind == ConstantKind::floating) {
        if (negate) {
          // Flipping the sign bit turns 0.0 into -0.0, which subtracting from zero would not do.
          const std::uint64_t bits = std::bit_cast<std::uint64_t>(out.float_value) ^ (1ull << 63);
          out.float_value = std::bit_cast<double>(bits);
        }
        return true;
      }
      return false;
    }
    case NodeKind::tuple: {
      const NodeList& items = static_cast<const SequenceNode*>(node)->items;
      // Shorter tuples are not folded, and compile_tuple gives pairs their own instruction. A pair
      // inside a longer tuple stops that one from folding too: `((1, 2), 3, 4)` is built at run
      // time.
      if (items.count < 3) return false;
      Constant tuple;
      tuple.kind = ConstantKind::tuple;
      for (std::uint32_t i = 0; i < items.count; ++i) {
        Constant item;
        // One item that cannot be folded gives up the whole tuple. For `(1, 2, x)` the constants 1
        // and 2 have been added by then, and nothing here removes them.
        if (!fold_constant(items.items[i], item)) return false;
        // A tuple constant holds the indices of its items in the constant table, not their values,
        // so the items are added before the tuple itself.
        tuple.items.push_back(add_constant(item, node->span));
      }
      out = std::move(tuple);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace kelto_script
