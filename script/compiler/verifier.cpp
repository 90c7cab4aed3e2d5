/*
 * Verifies bytecode in two passes per function and reports the first error found. A linear pass
 * decodes from byte 0 and marks where instructions begin; the second follows control from offset 0
 * with a worklist, checking operands and the stack depth on entry to each instruction it reaches.
 * The second pass relies on the first having shown that the code splits into whole, known
 * instructions. Code that no path reaches must therefore still decode, but its operands and stack
 * use are not examined.
 */
#include "script/compiler/verifier.h"

#include <array>
#include <cstddef>
#include <vector>

#include "script/compiler/opcode.h"
#include "script/syntax/allocation_failure.h"

namespace kelto_script {

namespace {

// Indexed by the numeric VerifyErrorCode, so the order must follow the enum: entry 7 is the text
// of stack_overflow.
constexpr std::array<std::string_view, 13> kVerifyErrorTexts = {
    "ok",
    "function has no code",
    "unknown opcode",
    "instruction runs past the end of the code",
    "operand indexes outside its table",
    "jump target is not an instruction boundary",
    "operand stack underflows",
    "operand stack exceeds the declared maximum",
    "two paths reach one instruction at different stack depths",
    "control reaches the end of a function without returning",
    "function index is out of range",
    "more parameters than locals",
    "not enough memory to verify the code",
};

// The largest depth a function can declare in its 16-bit max_stack.
constexpr std::int64_t kDepthLimit = 0xFFFF;

// Working state of one function's verification.
class FunctionVerifier {
 public:
  FunctionVerifier(const Program& program, const FunctionCode& function, std::uint32_t index,
                   VerifyMode mode)
      : program_(program), function_(function), index_(index), mode_(mode),
        size_(function.code.size()) {}

  VerifyError run() {
    // Comes first because follow_flow writes depths_[0] unconditionally.
    if (size_ == 0) return fail(VerifyErrorCode::no_code, 0);
    if (function_.param_count > function_.local_count)
      return fail(VerifyErrorCode::too_many_parameters, 0);
    if (VerifyError e = mark_boundaries(); !e.ok()) return e;
    return follow_flow();
  }

  std::uint16_t max_depth() const { return static_cast<std::uint16_t>(max_depth_); }

 private:
  VerifyError fail(VerifyErrorCode code, std::size_t offset) const {
    return VerifyError{static_cast<std::uint8_t>(code), index_, static_cast<std::uint32_t>(offset)};
  }

  VerifyError mark_boundaries() {
    starts_.assign(size_, false);
    std::size_t offset = 0;
    while (offset < size_) {
      const std::uint8_t op = function_.code[offset];
      if (op >= kOpcodeCount) return fail(VerifyErrorCode::unknown_opcode, offset);
      // The 1 is the opcode byte. In 10 bytes of code, an instruction at 8 with a one-byte operand
      // gives 10 and just fits; with a two-byte operand it gives 11 and is rejected.
      const std::size_t next = offset + opcode_operand_size(op) + 1;
      if (next > size_) return fail(VerifyErrorCode::truncated_instruction, offset);
      starts_[offset] = true;
      offset = next;
    }
    return {};
  }

  // Error 4 (10 for a function index) when an operand indexes outside its table.
  VerifyError check_operand(std::uint8_t op, std::uint32_t operand, std::size_t at) const {
    const std::size_t constants = program_.constants.size();
    const std::size_t names = program_.names.size();
    const std::size_t locals = function_.local_count;
    bool in_range = true;
    switch (opcode_operand_shape(op)) {
      case OperandShape::constant: in_range = operand < constants; break;
      // The constant index is the part above the low 16 bits: an operand of 0x00030002 refers to
      // constant 3.
      case OperandShape::keyword_call: in_range = (operand >> 16) < constants; break;
      case OperandShape::local: in_range = operand < locals; break;
      case OperandShape::name: in_range = operand < names; break;
      case OperandShape::rebind:
        in_range = static_cast<std::size_t>(operand_byte(operand, 0)) < locals &&
                   static_cast<std::size_t>(operand_byte(operand, 2)) < locals;
        break;
      case OperandShape::make_function:
      case OperandShape::make_closure:
        // Only the low 16 bits are compared as the function index.
        if ((operand & 0xFFFFu) >= program_.functions.size())
          return fail(VerifyErrorCode::bad_function_index, at);
        break;
      default: break;
    }
    if (!in_range) return fail(VerifyErrorCode::operand_out_of_range, at);
    return {};
  }

  // Control passes from the instruction at `from`, entered at `depth`, to
  // `target` with the stack changed by `effect`.
  VerifyError flow(std::size_t from, std::int64_t depth, std::int32_t effect, std::int64_t target) {
    const std::int64_t after = depth + effect;
    if (after < 0) return fail(VerifyErrorCode::stack_underflow, from);
    if (mode_ == VerifyMode::measure) {
      // There is no declared maximum to hold to when measuring, but the result must fit the 16-bit
      // value max_depth() returns.
      if (after > kDepthLimit) return fail(VerifyErrorCode::stack_overflow, from);
      if (after > max_depth_) max_depth_ = after;
    } else if (after > function_.max_stack) {
      return fail(VerifyErrorCode::stack_overflow, from);
    }
    // This is met by fall-through, when the last instruction of the code does not end its path.
    // Jump targets outside the code are rejected in follow_flow with bad_jump_target before they
    // get here.
    if (target < 0 || static_cast<std::size_t>(target) >= size_)
      return fail(VerifyErrorCode::falls_off_end, from);
    const auto t = static_cast<std::size_t>(target);
    if (!starts_[t]) return fail(VerifyErrorCode::bad_jump_target, from);
    // A target is queued only on its first arrival, so loops are walked once and the worklist
    // drains. Later arrivals must match the recorded depth: coming in at 2 where 1 is recorded is
    // a mismatch, reported at the target rather than the source.
    if (depths_[t] < 0) {
      depths_[t] = static_cast<std::int32_t>(after);
      work_.push_back(t);
    } else if (depths_[t] != after) {
      return fail(VerifyErrorCode::depth_mismatch, t);
    }
    return {};
  }

  VerifyError follow_flow() {
    depths_.assign(size_, -1);
    // A function starts with an empty operand stack, so a jump back to offset 0 must also arrive
    // at depth 0.
    depths_[0] = 0;
    work_.push_back(0);
    while (!work_.empty()) {
      const std::size_t at = work_.back();
      work_.pop_back();
      const std::uint8_t op = function_.code[at];
      const std::uint8_t size = opcode_operand_size(op);
      const std::uint32_t operand = assemble_operand(&function_.code[at + 1], size);
      const std::int64_t depth = depths_[at];
      const auto next = static_cast<std::int64_t>(at + size + 1);

      if (VerifyError e = check_operand(op, operand, at); !e.ok()) return e;

      const auto code = static_cast<Opcode>(op);
      // A return ends its path, so nothing is queued; only underflow is left to test, as with an
      // effect of -1 at depth 0.
      if (code == Opcode::return_ || code == Opcode::return_nil) {
        if (depth + opcode_stack_effect(op) < 0) return fail(VerifyErrorCode::stack_underflow, at);
        continue;
      }
      // An unconditional jump has no fall-through. Other jumps are followed both here and in the
      // branch below, each way with its own stack effect.
      if (code != Opcode::jump) {
        std::int32_t effect = opcode_stack_effect(op);
        if (effect == kOperandStackEffect) effect = opcode_operand_stack_effect(op, operand);
        if (VerifyError e = flow(at, depth, effect, next); !e.ok()) return e;
      }
      if (opcode_is_jump(op)) {
        // The offset counts from the instruction after the jump: for a jump at 4 with a two-byte
        // operand, next is 7 and an offset of -7 leads to 0.
        const std::int64_t target = next + jump_offset(operand);
        if (target < 0 || static_cast<std::size_t>(target) >= size_)
          return fail(VerifyErrorCode::bad_jump_target, at);
        if (VerifyError e = flow(at, depth, opcode_branch_stack_effect(op), target); !e.ok())
          return e;
      }
    }
    return {};
  }

  const Program& program_;
  const FunctionCode& function_;
  std::uint32_t index_;
  VerifyMode mode_;
  std::size_t size_;
  std::int64_t max_depth_ = 0;
  std::vector<bool> starts_;          // one bit per code byte: an instruction starts here
  std::vector<std::int32_t> depths_;  // depth on entry per code byte; -1 not yet reached
  std::vector<std::size_t> work_;     // offsets still to visit, last in first out
};

}  // namespace

VerifyError verify_function(const Program& program, const FunctionCode& function,
                            std::uint32_t function_index, VerifyMode mode,
                            std::uint16_t* max_depth) {
  // Preset to the failure, so that if an allocation fails inside run() the assignment in the
  // lambda is not reached and the caller gets out_of_memory.
  VerifyError result{static_cast<std::uint8_t>(VerifyErrorCode::out_of_memory), function_index, 0};
  std::uint16_t depth = 0;
  ran_within_memory([&] {
    FunctionVerifier verifier(program, function, function_index, mode);
    result = verifier.run();
    depth = verifier.max_depth();
  });
  // The verifier raises its maximum only in measure mode, so a successful check writes 0 here.
  if (max_depth != nullptr) *max_depth = result.ok() ? depth : 0;
  return result;
}

VerifyError measure_max_stack(const Program& program, const FunctionCode& function,
                              std::uint16_t& max_depth) {
  return verify_function(program, function, 0, VerifyMode::measure, &max_depth);
}

VerifyError verify_program(const Program& program) {
  if (program.functions.empty() || program.entry_function >= program.functions.size())
    return VerifyError{static_cast<std::uint8_t>(VerifyErrorCode::bad_function_index), 0, 0};
  for (std::size_t i = 0; i < program.functions.size(); ++i) {
    const VerifyError e = verify_function(program, program.functions[i],
                                          static_cast<std::uint32_t>(i), VerifyMode::check);
    if (!e.ok()) return e;
  }
  return {};
}

std::string_view verify_error_text(std::uint8_t code) {
  return code < kVerifyErrorTexts.size() ? kVerifyErrorTexts[code] : "unknown verification error";
}

}  // namespace kelto_script
