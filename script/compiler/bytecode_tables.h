// Data tables of the bytecode: one row per opcode (name, operand bytes, stack
// effect, operand layout) and the names of component field types. The compiler,
// the verifier, the disassembler and the VM all read these rows.
#pragma once

#include <cstdint>

namespace kelto_script {

// How an instruction's operand bytes are laid out and what they index.
enum class OperandShape : std::uint8_t {
  none,             // no operand
  small_int,        // i8 value
  constant,         // u16 constant index
  local,            // u8 local slot
  name,             // u16 names index
  upvalue,          // u8 captured-value index
  byte,             // u8 count, depth, flags or conversion
  count16,          // u16 count
  jump,             // i16 offset from the end of the instruction
  component,        // u16 component index
  component_field,  // u16 component index, u8 field index
  method,           // u16 names index, u8 argument count
  keyword_call,     // u8 positional count, u8 keyword count, u16 constant index
  make_function,    // u16 function index, u8 default count, u8 capture count
  make_closure,     // u16 function index, u8 capture count
  rebind,           // u8 closure slot, u8 upvalue index, u8 source slot
  byte_pair,        // u8 leading count, u8 trailing count
};

// Stack effect entry of the opcodes whose effect is computed from the operand.
inline constexpr std::int32_t kOperandStackEffect = -128;

struct OpcodeInfo {
  const char* name;
  std::uint8_t operand_size;
  std::int32_t stack_effect;
  OperandShape shape;
};

inline constexpr int kOpcodeCount = 90;

// Indexed by opcode; the last row, "<count>", is the number of opcodes.
inline constexpr OpcodeInfo kOpcodeTable[kOpcodeCount + 1] = {
    {"nop", 0, 0, OperandShape::none},
    {"pop", 0, -1, OperandShape::none},
    {"dup", 0, 1, OperandShape::none},
    {"load_nil", 0, 1, OperandShape::none},
    {"load_true", 0, 1, OperandShape::none},
    {"load_false", 0, 1, OperandShape::none},
    {"load_small_int", 1, 1, OperandShape::small_int},
    {"load_const", 2, 1, OperandShape::constant},
    {"load_local", 1, 1, OperandShape::local},
    {"store_local", 1, -1, OperandShape::local},
    {"load_global", 2, 1, OperandShape::name},
    {"store_global", 2, -1, OperandShape::name},
    {"load_upvalue", 1, 1, OperandShape::upvalue},
    {"store_upvalue", 1, -1, OperandShape::upvalue},
    {"load_attr", 2, 0, OperandShape::name},
    {"store_attr", 2, -2, OperandShape::name},
    {"load_index", 0, -1, OperandShape::none},
    {"store_index", 0, -3, OperandShape::none},
    {"build_slice", 1, kOperandStackEffect, OperandShape::byte},
    {"load_component", 2, 0, OperandShape::component},
    {"load_field", 3, 0, OperandShape::component_field},
    {"store_field", 3, -2, OperandShape::component_field},
    {"call_method", 3, kOperandStackEffect, OperandShape::method},
    {"has_component", 2, 0, OperandShape::component},
    {"add", 0, -1, OperandShape::none},
    {"subtract", 0, -1, OperandShape::none},
    {"multiply", 0, -1, OperandShape::none},
    {"divide", 0, -1, OperandShape::none},
    {"floor_divide", 0, -1, OperandShape::none},
    {"modulo", 0, -1, OperandShape::none},
    {"power", 0, -1, OperandShape::none},
    {"negate", 0, 0, OperandShape::none},
    {"positive", 0, 0, OperandShape::none},
    {"invert", 0, 0, OperandShape::none},
    {"bit_and", 0, -1, OperandShape::none},
    {"bit_or", 0, -1, OperandShape::none},
    {"bit_xor", 0, -1, OperandShape::none},
    {"shift_left", 0, -1, OperandShape::none},
    {"shift_right", 0, -1, OperandShape::none},
    {"compare_eq", 0, -1, OperandShape::none},
    {"compare_ne", 0, -1, OperandShape::none},
    {"compare_lt", 0, -1, OperandShape::none},
    {"compare_le", 0, -1, OperandShape::none},
    {"compare_gt", 0, -1, OperandShape::none},
    {"compare_ge", 0, -1, OperandShape::none},
    {"compare_is", 0, -1, OperandShape::none},
    {"compare_is_not", 0, -1, OperandShape::none},
    {"compare_in", 0, -1, OperandShape::none},
    {"compare_not_in", 0, -1, OperandShape::none},
    {"not", 0, 0, OperandShape::none},
    {"jump", 2, 0, OperandShape::jump},
    {"jump_if_false", 2, -1, OperandShape::jump},
    {"jump_if_true", 2, -1, OperandShape::jump},
    {"jump_if_false_or_pop", 2, -1, OperandShape::jump},
    {"jump_if_true_or_pop", 2, -1, OperandShape::jump},
    {"get_iter", 0, 0, OperandShape::none},
    {"for_iter_next", 2, 1, OperandShape::jump},
    {"call", 1, kOperandStackEffect, OperandShape::byte},
    {"call_keyword", 4, kOperandStackEffect, OperandShape::keyword_call},
    {"return", 0, -1, OperandShape::none},
    {"return_nil", 0, 0, OperandShape::none},
    {"build_list", 2, kOperandStackEffect, OperandShape::count16},
    {"build_tuple", 2, kOperandStackEffect, OperandShape::count16},
    {"build_dict", 2, kOperandStackEffect, OperandShape::count16},
    {"build_set", 2, kOperandStackEffect, OperandShape::count16},
    {"build_vec2", 0, -1, OperandShape::none},
    {"build_string", 2, kOperandStackEffect, OperandShape::count16},
    {"format_value", 2, 0, OperandShape::constant},
    {"format_dynamic", 0, -1, OperandShape::none},
    {"convert_value", 1, 0, OperandShape::byte},
    {"unpack_sequence", 1, kOperandStackEffect, OperandShape::byte},
    {"unpack_star", 2, kOperandStackEffect, OperandShape::byte_pair},
    {"list_append", 1, -1, OperandShape::byte},
    {"set_add", 1, -1, OperandShape::byte},
    {"dict_insert", 1, -2, OperandShape::byte},
    {"list_extend", 1, -1, OperandShape::byte},
    {"dict_merge", 1, -1, OperandShape::byte},
    {"call_spread", 1, kOperandStackEffect, OperandShape::byte},
    {"make_function", 4, kOperandStackEffect, OperandShape::make_function},
    {"make_closure", 3, kOperandStackEffect, OperandShape::make_closure},
    {"rebind_upvalue", 3, 0, OperandShape::rebind},
    {"import_name", 2, 1, OperandShape::name},
    {"import_from", 2, 1, OperandShape::name},
    {"import_star", 2, -1, OperandShape::name},
    {"delete_global", 2, 0, OperandShape::name},
    {"delete_local", 1, 0, OperandShape::local},
    {"delete_attr", 2, -1, OperandShape::name},
    {"delete_index", 0, -2, OperandShape::none},
    {"assert", 0, -1, OperandShape::none},
    {"assert_message", 0, -1, OperandShape::none},
    {"<count>", 0, 0, OperandShape::none},
};

inline constexpr int kFieldTypeCount = 14;

// Indexed by field type code; the VM's value type names use the same words.
inline constexpr const char* kFieldTypeNames[kFieldTypeCount] = {
    "int",     "float",    "bool",    "str",      "Entity", "Vector2", "Vector2i",
    "Vector3", "Vector3i", "Vector4", "Vector4i", "Color",  "list",    "dict",
};

}  // namespace kelto_script
