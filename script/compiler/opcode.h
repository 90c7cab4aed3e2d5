// The opcodes of Kelto Script bytecode and the lookups over their table: name,
// operand size, stack effect (fixed, operand-dependent and on a taken branch).
// An instruction is one opcode byte and 0 to 4 little-endian operand bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/compiler/bytecode_tables.h"

namespace kelto_script {

// Three names are C++ keywords or macros; those enumerators carry a trailing
// underscore. Their table names are "not", "return" and "assert".
enum class Opcode : std::uint8_t {
  nop, pop, dup, load_nil, load_true, load_false, load_small_int, load_const,
  load_local, store_local, load_global, store_global, load_upvalue, store_upvalue,
  load_attr, store_attr, load_index, store_index, build_slice, load_component,
  load_field, store_field, call_method, has_component,
  add, subtract, multiply, divide, floor_divide, modulo, power,
  negate, positive, invert, bit_and, bit_or, bit_xor, shift_left, shift_right,
  compare_eq, compare_ne, compare_lt, compare_le, compare_gt, compare_ge,
  compare_is, compare_is_not, compare_in, compare_not_in, not_,
  jump, jump_if_false, jump_if_true, jump_if_false_or_pop, jump_if_true_or_pop,
  get_iter, for_iter_next, call, call_keyword, return_, return_nil,
  build_list, build_tuple, build_dict, build_set, build_vec2, build_string,
  format_value, format_dynamic, convert_value, unpack_sequence, unpack_star,
  list_append, set_add, dict_insert, list_extend, dict_merge, call_spread,
  make_function, make_closure, rebind_upvalue, import_name, import_from, import_star,
  delete_global, delete_local, delete_attr, delete_index, assert_, assert_message,
  count,
};

static_assert(static_cast<int>(Opcode::count) == kOpcodeCount);

constexpr std::uint8_t opcode_byte(Opcode op) { return static_cast<std::uint8_t>(op); }

// The name for 0..90 ("<count>" for 90), "<invalid>" above.
constexpr const char* opcode_name(std::uint8_t op) {
  return op <= kOpcodeCount ? kOpcodeTable[op].name : "<invalid>";
}

// Operand bytes after the opcode; only opcodes 6..86 have any.
constexpr std::uint8_t opcode_operand_size(std::uint8_t op) {
  return op >= 6 && op <= 86 ? kOpcodeTable[op].operand_size : 0;
}

// Table effect for 1..89, 0 otherwise; kOperandStackEffect (-128) marks the
// opcodes whose effect is computed from the operand.
constexpr std::int32_t opcode_stack_effect(std::uint8_t op) {
  return op >= 1 && op <= 89 ? kOpcodeTable[op].stack_effect : 0;
}

// Operand layout for the disassembler and the verifier's index checks.
constexpr OperandShape opcode_operand_shape(std::uint8_t op) {
  return op < kOpcodeCount ? kOpcodeTable[op].shape : OperandShape::none;
}

// Byte k of an assembled operand value.
constexpr std::int32_t operand_byte(std::uint32_t operand, int k) {
  return static_cast<std::int32_t>((operand >> (8 * k)) & 0xFFu);
}

// The effect of one instruction when it falls through, operand assembled
// little-endian into a 32-bit value.
constexpr std::int32_t opcode_operand_stack_effect(std::uint8_t op, std::uint32_t operand) {
  const std::int32_t n8 = operand_byte(operand, 0);
  const std::int32_t n16 = static_cast<std::int32_t>(operand & 0xFFFFu);
  switch (static_cast<Opcode>(op)) {
    case Opcode::build_slice: return 1 - n8;
    case Opcode::call_method: return -operand_byte(operand, 2);
    case Opcode::call: return -n8;
    case Opcode::call_keyword: return -(operand_byte(operand, 0) + operand_byte(operand, 1));
    case Opcode::build_list:
    case Opcode::build_tuple:
    case Opcode::build_set:
    case Opcode::build_string: return 1 - n16;
    case Opcode::build_dict: return 1 - 2 * n16;
    case Opcode::unpack_sequence: return n8 - 1;
    case Opcode::unpack_star: return operand_byte(operand, 0) + operand_byte(operand, 1);
    case Opcode::call_spread: return (operand & 1u) != 0 ? -2 : -1;
    case Opcode::make_function: return 1 - operand_byte(operand, 2) - operand_byte(operand, 3);
    case Opcode::make_closure: return 1 - operand_byte(operand, 2);
    default: return opcode_stack_effect(op);
  }
}

// The effect along a taken branch of a jump.
constexpr std::int32_t opcode_branch_stack_effect(std::uint8_t op) {
  switch (static_cast<Opcode>(op)) {
    case Opcode::jump_if_false_or_pop:
    case Opcode::jump_if_true_or_pop: return 0;
    case Opcode::for_iter_next: return -1;
    default: return opcode_stack_effect(op);
  }
}

constexpr bool opcode_is_jump(std::uint8_t op) {
  return opcode_operand_shape(op) == OperandShape::jump;
}

// Assembles `size` (0..4) operand bytes little-endian into one value.
constexpr std::uint32_t assemble_operand(const std::uint8_t* bytes, std::uint8_t size) {
  std::uint32_t value = 0;
  for (std::uint8_t k = 0; k < size && k < 4; ++k) value |= std::uint32_t{bytes[k]} << (8 * k);
  return value;
}

// A jump's signed 16-bit offset, counted from the byte after the instruction.
constexpr std::int32_t jump_offset(std::uint32_t operand) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(operand & 0xFFFFu));
}

constexpr const char* opcode_name(Opcode op) { return opcode_name(opcode_byte(op)); }
constexpr std::uint8_t opcode_operand_size(Opcode op) { return opcode_operand_size(opcode_byte(op)); }
constexpr std::int32_t opcode_stack_effect(Opcode op) { return opcode_stack_effect(opcode_byte(op)); }
constexpr std::int32_t opcode_operand_stack_effect(Opcode op, std::uint32_t operand) {
  return opcode_operand_stack_effect(opcode_byte(op), operand);
}
constexpr std::int32_t opcode_branch_stack_effect(Opcode op) {
  return opcode_branch_stack_effect(opcode_byte(op));
}

}  // namespace kelto_script

namespace kelto_script::detail {

constexpr std::uint8_t shape_operand_size(OperandShape shape) {
  switch (shape) {
    case OperandShape::none: return 0;
    case OperandShape::small_int:
    case OperandShape::local:
    case OperandShape::upvalue:
    case OperandShape::byte: return 1;
    case OperandShape::constant:
    case OperandShape::name:
    case OperandShape::count16:
    case OperandShape::jump:
    case OperandShape::component:
    case OperandShape::byte_pair: return 2;
    case OperandShape::component_field:
    case OperandShape::method:
    case OperandShape::make_closure:
    case OperandShape::rebind: return 3;
    case OperandShape::keyword_call:
    case OperandShape::make_function: return 4;
  }
  return 0;
}

// Every row's operand layout accounts for exactly its operand bytes.
constexpr bool table_shapes_match_sizes() {
  for (int op = 0; op <= kOpcodeCount; ++op)
    if (shape_operand_size(kOpcodeTable[op].shape) != kOpcodeTable[op].operand_size) return false;
  return true;
}
static_assert(table_shapes_match_sizes());

}  // namespace kelto_script::detail
