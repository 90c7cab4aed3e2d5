// The bytecode verifier: checks that a compiled Program is well-formed for the
// VM (whole, known instructions; indices in range; jumps onto instructions; one
// stack depth per instruction within the declared maximum; no path off the
// end), and measures a function's largest stack depth for the compiler.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/compiler/program.h"

namespace kelto_script {

enum class VerifyErrorCode : std::uint8_t {
  ok = 0,
  no_code = 1,
  unknown_opcode = 2,
  truncated_instruction = 3,
  operand_out_of_range = 4,
  bad_jump_target = 5,
  stack_underflow = 6,
  stack_overflow = 7,
  depth_mismatch = 8,
  falls_off_end = 9,
  bad_function_index = 10,
  too_many_parameters = 11,
  out_of_memory = 12,  // the verifier's own records could not be allocated
};

// The result of every verification; a success is {0, 0, 0}.
struct VerifyError {
  std::uint8_t code = 0;       // a VerifyErrorCode
  std::uint32_t function = 0;  // index of the function
  std::uint32_t offset = 0;    // code offset the error is reported at

  bool ok() const { return code == 0; }
};

enum class VerifyMode : std::uint8_t {
  check,    // the depth must stay within the function's max_stack
  measure,  // the largest depth reached is recorded instead
};

// Error 10 when `functions` is empty or `entry_function` is not below their
// number; otherwise every function in index order, in check mode, stopping at
// the first error.
VerifyError verify_program(const Program& program);

// One function; `function_index` is only copied into the error. In measure
// mode the largest depth reached is written to `max_depth` (when given).
VerifyError verify_function(const Program& program, const FunctionCode& function,
                            std::uint32_t function_index, VerifyMode mode,
                            std::uint16_t* max_depth = nullptr);

// verify_function in measure mode with function index 0; `max_depth` gets the
// largest depth reached (0 on failure). A depth above 65535 cannot be a
// function's max_stack and fails with error 7.
VerifyError measure_max_stack(const Program& program, const FunctionCode& function,
                              std::uint16_t& max_depth);

// "ok", "function has no code", ...; "unknown verification error" for any
// other code.
std::string_view verify_error_text(std::uint8_t code);

}  // namespace kelto_script
