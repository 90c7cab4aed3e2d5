// Readable listings of compiled code, for tests and for people reading what
// the compiler made. The text is deterministic and stable (no addresses, no
// locale), so listings can be kept as golden files and compared as text.
#pragma once

#include <string>

#include "script/compiler/program.h"

namespace kelto_script {

// One function, in this form (fields separated by single spaces):
//
//   function "main.update" module "main" first_line 3
//     params 1 locals 2 max_stack 3 code 9 bytes
//     locals
//       0 "dt"
//       1 "<temp>"
//     code
//       0000 load_local 0                 ; "dt"
//       0002 load_const 4                 ; float 0.5
//       0005 multiply
//       0006 jump_if_false +0             ; -> 0009
//     lines
//       0000 3:5
//
// An instruction is its 4-digit offset, its name, the operand fields in
// encoding order (jumps as a signed offset) and, after " ; ", what the
// operand refers to: constants by kind and value, names and locals quoted,
// jump targets, components and fields, functions. Indices outside their table
// show as "<bad ...>", an unknown opcode byte as "<invalid 0xNN>", and code
// that ends inside an instruction as "<truncated>". Every line ends in "\n",
// none in a space.
std::string disassemble_function(const Program& program, const FunctionCode& function);

// The whole program: its entry and module functions, then the constant, names,
// component, tune and diagnostic tables, then every function as above with
// its index ("function 2 ...").
std::string disassemble_program(const Program& program);

// One constant as the listing shows it: None, True, int 5, float 2.5,
// str "text", tuple (int 1, str "a"), packed 1.5 0x3fc00000.
std::string describe_constant(const Program& program, std::uint32_t index);

}  // namespace kelto_script
