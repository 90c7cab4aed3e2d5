// The bytecode verifier on hand-assembled code: each error rule, where it is
// reported, the stack depth it measures, and arbitrary bytes that must never
// crash it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "script/compiler/opcode.h"
#include "script/compiler/program.h"
#include "script/compiler/verifier.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace kelto_script {
namespace {

using Bytes = std::vector<std::uint8_t>;

using testing::op;

// A program with two constants, three names and two functions; the function
// under test is placed at index 0.
Program program_with(const FunctionCode& f) {
  // The table sizes are the limits the cases play against: constant indices below 2, name indices
  // below 3 and function indices below 2. Changing a size here moves the edge that many cases sit
  // on.
  Program p;
  p.constants.resize(2);
  p.names = {"main", "main.x", "speed"};
  p.functions.push_back(f);
  // The second function is valid, so when the whole program is verified an error can only come
  // from the function under test or from what a test adds.
  FunctionCode other;
  other.code = {op(Opcode::return_nil)};
  other.max_stack = 1;
  p.functions.push_back(other);
  return p;
}

// The defaults leave room for two locals and eight stack values, so a case fails for its own
// reason and not for a tight limit.
FunctionCode function_of(Bytes code, std::uint8_t params = 0, std::uint8_t locals = 2,
                         std::uint16_t max_stack = 8) {
  FunctionCode f;
  f.code = std::move(code);
  f.param_count = params;
  f.local_count = locals;
  f.max_stack = max_stack;
  return f;
}

// The defaults match those of function_of. Values after the offset are params, locals and
// max_stack in that order, so a tail of "1, 0, 2, 1" means an error at offset 1 with no
// parameters, two locals and a maximum of one.
struct VerifyCase {
  const char* what;
  Bytes code;
  VerifyErrorCode error;
  std::uint32_t offset;
  std::uint8_t params = 0;
  std::uint8_t locals = 2;
  std::uint16_t max_stack = 8;
};

using O = Opcode;
using E = VerifyErrorCode;

// Jump offsets count from the byte after the instruction: 0xFFFD is -3 and takes a jump at 0 back
// to 3 - 3 = 0. Unknown opcodes and cut-off operands are errors even behind a return, while
// operand ranges and stack depths are checked only in code that control can reach. Falling off the
// end is reported at the last instruction, and a depth mismatch at the instruction where the paths
// meet: in the if case the jump brings depth 0 to offset 5 and the fall-through brings 1.
const VerifyCase kVerifyCases[] = {
    {"only return_nil", {op(O::return_nil)}, E::ok, 0},
    {"empty code", {}, E::no_code, 0},
    {"more parameters than locals", {op(O::return_nil)}, E::too_many_parameters, 0, 3, 2},
    {"parameters equal to locals", {op(O::return_nil)}, E::ok, 0, 2, 2},
    {"pop first", {op(O::pop), op(O::return_nil)}, E::stack_underflow, 0},
    {"return on an empty stack", {op(O::return_)}, E::stack_underflow, 0},
    {"load_nil without a return", {op(O::load_nil)}, E::falls_off_end, 0},
    {"body ending after a store", {op(O::load_nil), op(O::store_local), 0}, E::falls_off_end, 1},
    {"jump to itself", {op(O::jump), 0xFD, 0xFF}, E::ok, 0},
    {"jump into its own operand", {op(O::jump), 0xFE, 0xFF}, E::bad_jump_target, 0},
    {"jump past the end", {op(O::jump), 0x10, 0x00}, E::bad_jump_target, 0},
    {"jump onto the end", {op(O::jump), 0x00, 0x00}, E::bad_jump_target, 0},
    {"jump before the start", {op(O::jump), 0x00, 0x80}, E::bad_jump_target, 0},
    {"jump into an instruction's operand",
     {op(O::load_const), 0, 0, op(O::pop), op(O::jump), 0xFA, 0xFF},
     E::bad_jump_target, 4},
    {"conditional jump as the last instruction",
     {op(O::load_true), op(O::jump_if_false), 0xFD, 0xFF},
     E::falls_off_end, 1},
    {"unknown opcode reached", {90}, E::unknown_opcode, 0},
    {"unknown opcode after a return", {op(O::return_nil), 90}, E::unknown_opcode, 1},
    {"opcode 255", {op(O::return_nil), 255}, E::unknown_opcode, 1},
    {"operand cut off", {op(O::load_const), 0}, E::truncated_instruction, 0},
    {"operand cut off after a return", {op(O::return_nil), op(O::call_keyword), 0, 0}, E::truncated_instruction, 1},
    {"load_const in range", {op(O::load_const), 1, 0, op(O::return_)}, E::ok, 0},
    {"load_const equal to the constant count", {op(O::load_const), 2, 0, op(O::return_)}, E::operand_out_of_range, 0},
    {"format_value past the constants", {op(O::load_nil), op(O::format_value), 9, 0, op(O::return_)}, E::operand_out_of_range, 1},
    {"call_keyword names constant in range",
     {op(O::load_nil), op(O::load_nil), op(O::call_keyword), 0, 1, 1, 0, op(O::return_)},
     E::ok, 0},
    {"call_keyword names constant out of range",
     {op(O::load_nil), op(O::load_nil), op(O::call_keyword), 0, 1, 2, 0, op(O::return_)},
     E::operand_out_of_range, 2},
    {"load_local at the slot count", {op(O::load_local), 2, op(O::return_)}, E::operand_out_of_range, 0},
    {"store_local in range", {op(O::load_nil), op(O::store_local), 1, op(O::return_nil)}, E::ok, 0},
    {"delete_local out of range", {op(O::delete_local), 5, op(O::return_nil)}, E::operand_out_of_range, 0},
    {"load_global at the names count", {op(O::load_global), 3, 0, op(O::return_)}, E::operand_out_of_range, 0},
    {"load_attr in range", {op(O::load_nil), op(O::load_attr), 2, 0, op(O::return_)}, E::ok, 0},
    {"store_attr out of range",
     {op(O::load_nil), op(O::load_nil), op(O::store_attr), 0, 1, op(O::return_nil)},
     E::operand_out_of_range, 2},
    {"delete_attr out of range", {op(O::load_nil), op(O::delete_attr), 3, 0, op(O::return_nil)}, E::operand_out_of_range, 1},
    {"delete_global out of range", {op(O::delete_global), 7, 0, op(O::return_nil)}, E::operand_out_of_range, 0},
    {"import_name out of range", {op(O::import_name), 3, 0, op(O::return_)}, E::operand_out_of_range, 0},
    {"import_from out of range", {op(O::import_from), 3, 0, op(O::return_)}, E::operand_out_of_range, 0},
    {"import_star out of range", {op(O::load_nil), op(O::import_star), 3, 0, op(O::return_nil)}, E::operand_out_of_range, 1},
    {"call_method name is not checked",
     {op(O::load_nil), op(O::call_method), 0xFF, 0xFF, 0, op(O::return_)},
     E::ok, 0},
    {"component indices are not checked",
     {op(O::load_nil), op(O::load_field), 9, 9, 9, op(O::has_component), 7, 7, op(O::return_)},
     E::ok, 0},
    {"upvalue indices are not checked", {op(O::load_upvalue), 200, op(O::return_)}, E::ok, 0},
    {"rebind_upvalue with slots in range", {op(O::rebind_upvalue), 0, 200, 1, op(O::return_nil)}, E::ok, 0},
    {"rebind_upvalue closure slot out of range", {op(O::rebind_upvalue), 2, 0, 0, op(O::return_nil)}, E::operand_out_of_range, 0},
    {"rebind_upvalue source slot out of range", {op(O::rebind_upvalue), 0, 0, 2, op(O::return_nil)}, E::operand_out_of_range, 0},
    {"make_function in range", {op(O::make_function), 1, 0, 0, 0, op(O::return_)}, E::ok, 0},
    {"make_function at the function count", {op(O::make_function), 2, 0, 0, 0, op(O::return_)}, E::bad_function_index, 0},
    {"make_closure past the functions", {op(O::make_closure), 0, 1, 0, op(O::return_)}, E::bad_function_index, 0},
    {"if branches leave different depths",
     {op(O::load_true), op(O::jump_if_false), 1, 0, op(O::load_nil), op(O::return_nil)},
     E::depth_mismatch, 5},
    {"if branches meeting at one depth",
     {op(O::load_true), op(O::jump_if_false), 4, 0, op(O::load_nil), op(O::jump), 1, 0,
      op(O::load_false), op(O::return_)},
     E::ok, 0},
    {"stack above the declared maximum",
     {op(O::load_nil), op(O::load_nil), op(O::pop), op(O::pop), op(O::return_nil)},
     E::stack_overflow, 1, 0, 2, 1},
    {"stack at the declared maximum",
     {op(O::load_nil), op(O::load_nil), op(O::pop), op(O::pop), op(O::return_nil)},
     E::ok, 0, 0, 2, 2},
    {"dead code with an out-of-range local", {op(O::return_nil), op(O::load_local), 5}, E::ok, 0},
    {"dead code that underflows", {op(O::return_nil), op(O::pop), op(O::pop)}, E::ok, 0},
    {"for loop",
     {op(O::load_global), 0, 0, op(O::get_iter), op(O::for_iter_next), 4, 0, op(O::pop),
      op(O::jump), 0xF9, 0xFF, op(O::return_nil)},
     E::ok, 0},
    {"for loop body that leaves an item",
     {op(O::load_global), 0, 0, op(O::get_iter), op(O::for_iter_next), 3, 0, op(O::jump),
      0xFA, 0xFF, op(O::return_nil)},
     E::depth_mismatch, 4},
    {"or keeps the deciding value",
     {op(O::load_true), op(O::jump_if_true_or_pop), 1, 0, op(O::load_false), op(O::return_)},
     E::ok, 0},
    {"call pops its arguments",
     {op(O::load_global), 0, 0, op(O::load_nil), op(O::load_nil), op(O::call), 2, op(O::return_)},
     E::ok, 0},
    {"call with more arguments than the stack holds",
     {op(O::load_global), 0, 0, op(O::call), 2, op(O::return_)},
     E::stack_underflow, 3},
    {"call_spread with keywords",
     {op(O::load_nil), op(O::load_nil), op(O::load_nil), op(O::call_spread), 1, op(O::return_)},
     E::ok, 0},
    {"unpack_sequence pushes its items",
     {op(O::load_nil), op(O::unpack_sequence), 3, op(O::pop), op(O::pop), op(O::return_)},
     E::ok, 0},
};

TEST(Verifier, ReportsEachRuleAtItsOffset) {
  for (const VerifyCase& c : kVerifyCases) {
    SCOPED_TRACE(c.what);
    const FunctionCode f = function_of(c.code, c.params, c.locals, c.max_stack);
    const Program p = program_with(f);
    // The 3 is deliberately not the function's real index, which is 0. It shows that an error
    // carries the number the caller passed in, while a success leaves function and offset at 0.
    const VerifyError e = verify_function(p, f, 3, VerifyMode::check);
    EXPECT_EQ(e.code, static_cast<std::uint8_t>(c.error)) << verify_error_text(e.code);
    if (c.error == E::ok) {
      EXPECT_EQ(e.function, 0u);
      EXPECT_EQ(e.offset, 0u);
    } else {
      EXPECT_EQ(e.function, 3u);
      EXPECT_EQ(e.offset, c.offset);
    }
  }
}

TEST(Verifier, MeasuresTheLargestDepth) {
  struct Measure {
    const char* what;
    Bytes code;
    std::uint16_t depth;
  };
  // The for loop needs 2, the iterator and the current item. unpack_star with 2 and 1 replaces one
  // value by four, two leading, the rest and one trailing, so the depth goes from 1 to 4. In the
  // last case the jump arrives with depth 0, but the path beside it climbs to 3, and the larger
  // one counts.
  const Measure cases[] = {
      {"only return_nil", {op(O::return_nil)}, 0},
      {"one value returned", {op(O::load_nil), op(O::return_)}, 1},
      {"two values added", {op(O::load_nil), op(O::load_nil), op(O::add), op(O::return_)}, 2},
      {"for loop",
       {op(O::load_global), 0, 0, op(O::get_iter), op(O::for_iter_next), 4, 0, op(O::pop),
        op(O::jump), 0xF9, 0xFF, op(O::return_nil)},
       2},
      {"unpack_star of 2 and 1",
       {op(O::load_nil), op(O::unpack_star), 2, 1, op(O::build_tuple), 4, 0, op(O::return_)},
       4},
      {"a deeper branch counts",
       {op(O::load_true), op(O::jump_if_false), 6, 0, op(O::load_nil), op(O::load_nil),
        op(O::load_nil), op(O::pop), op(O::pop), op(O::pop), op(O::return_nil)},
       3},
  };
  for (const Measure& c : cases) {
    SCOPED_TRACE(c.what);
    // The declared maximum plays no part in measuring.
    const FunctionCode f = function_of(c.code, 0, 2, 0);
    const Program p = program_with(f);
    // Starts at a value no case expects, so a depth that was never written would show.
    std::uint16_t depth = 999;
    const VerifyError e = measure_max_stack(p, f, depth);
    EXPECT_TRUE(e.ok()) << verify_error_text(e.code) << " at " << e.offset;
    EXPECT_EQ(depth, c.depth);
  }
}

TEST(Verifier, MeasuringReportsTheErrorsOfChecking) {
  const FunctionCode f = function_of({op(O::pop), op(O::return_nil)});
  const Program p = program_with(f);
  std::uint16_t depth = 999;
  const VerifyError e = measure_max_stack(p, f, depth);
  // Underflow is found although nothing was declared about the stack. On an error the depth is set
  // to 0, not left at the caller's 999.
  EXPECT_EQ(e.code, static_cast<std::uint8_t>(E::stack_underflow));
  EXPECT_EQ(e.function, 0u);
  EXPECT_EQ(depth, 0);
}

TEST(Verifier, DepthBeyondSixteenBitsFailsBothModes) {
  // Each unpack_star of 255 leading and 255 trailing items adds 510.
  Bytes code = {op(O::load_nil)};
  for (int i = 0; i < 129; ++i) code.insert(code.end(), {op(O::unpack_star), 255, 255});
  code.push_back(op(O::return_));
  // 0xFFFF is the largest maximum the field can hold, so the failure below cannot be cured by
  // declaring more.
  const FunctionCode f = function_of(code, 0, 0, 0xFFFF);
  const Program p = program_with(f);
  std::uint16_t depth = 1;
  VerifyError e = measure_max_stack(p, f, depth);
  EXPECT_EQ(e.code, static_cast<std::uint8_t>(E::stack_overflow));
  // The depth is 1 after load_nil and 1 + 510 * 128 = 65281 after 128 unpacks, which still fits 16
  // bits. The 129th would make it 65791, and it starts behind one single-byte and 128 three-byte
  // instructions, at offset 385.
  EXPECT_EQ(e.offset, 1u + 3u * 128u);
  EXPECT_EQ(depth, 0);
  e = verify_function(p, f, 0, VerifyMode::check);
  EXPECT_EQ(e.code, static_cast<std::uint8_t>(E::stack_overflow));
}

TEST(Verifier, ProgramNeedsAnEntryFunction) {
  // With no functions at all, no entry index can be in range, so an empty program is an error and
  // not trivially valid.
  Program empty;
  VerifyError e = verify_program(empty);
  EXPECT_EQ(e.code, static_cast<std::uint8_t>(E::bad_function_index));
  EXPECT_EQ(e.function, 0u);
  EXPECT_EQ(e.offset, 0u);

  // The broken first function is not looked at: the entry is checked first.
  Program p = program_with(function_of({}));
  // The program has functions 0 and 1, so 2 is the first index out of range.
  p.entry_function = 2;
  e = verify_program(p);
  EXPECT_EQ(e.code, static_cast<std::uint8_t>(E::bad_function_index));
  EXPECT_EQ(e.offset, 0u);
}

TEST(Verifier, ProgramReportsTheFirstFailingFunction) {
  Program p = program_with(function_of({op(O::return_nil)}));
  // The entry may be any function in range; it need not be the first.
  p.entry_function = 1;
  EXPECT_TRUE(verify_program(p).ok());
  // Functions 2 and 3 are both broken in different ways, so the result tells which was met first.
  // Function 2 holds two load_nil and no return, and is reported at its last instruction, offset
  // 1.
  p.functions.push_back(function_of({op(O::load_nil), op(O::load_nil)}));
  p.functions.push_back(function_of({}));
  const VerifyError e = verify_program(p);
  EXPECT_EQ(e.code, static_cast<std::uint8_t>(E::falls_off_end));
  EXPECT_EQ(e.function, 2u);
  EXPECT_EQ(e.offset, 1u);
}

TEST(Verifier, ErrorTextsNameEveryCode) {
  const char* texts[] = {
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
  // The position in texts is the numeric error code, so a code inserted in the middle of the
  // enumeration shifts everything behind it. 13 is the first number without a text of its own.
  for (std::uint8_t code = 0; code < 13; ++code) EXPECT_EQ(verify_error_text(code), texts[code]);
  EXPECT_EQ(verify_error_text(13), "unknown verification error");
  EXPECT_EQ(verify_error_text(255), "unknown verification error");
}

// A small deterministic generator, so a failing input can be replayed.
struct Lcg {
  // The whole state of the generator: the same start value gives the same sequence, so a loop
  // index from a failure message leads back to the same input.
  std::uint64_t state;
  std::uint32_t next() {
    // The product is meant to wrap modulo 2^64, which is well defined for unsigned integers.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // Returns the top 31 bits. In a generator of this form the low bits repeat after short
    // periods, and the callers take remainders by small numbers, which would expose that.
    return static_cast<std::uint32_t>(state >> 33);
  }
};

// Random code: either raw bytes or known opcodes with random operands, which
// reach deeper into the flow pass.
Bytes random_code(Lcg& rng) {
  Bytes code;
  // 0 to 47 bytes, so empty code is among the inputs. A structured body can run a few bytes over,
  // since an instruction is added with all its operand bytes; cut-off operands come from the raw
  // form.
  const std::uint32_t length = rng.next() % 48;
  const bool structured = rng.next() % 2 == 0;
  while (code.size() < length) {
    if (!structured) {
      code.push_back(static_cast<std::uint8_t>(rng.next()));
      continue;
    }
    // The remainder keeps the opcode below the count, so structured code never stops at an unknown
    // opcode.
    const auto o = static_cast<std::uint8_t>(rng.next() % kOpcodeCount);
    code.push_back(o);
    for (int k = 0; k < opcode_operand_size(o); ++k) {
      // Small operands keep indices and jumps mostly in range.
      const std::uint32_t r = rng.next();
      // Three draws in four give a byte from 0 to 5, and one in four takes any byte value, so
      // out-of-range operands still turn up.
      code.push_back(static_cast<std::uint8_t>(r % 4 == 0 ? r >> 8 : r % 6));
    }
  }
  // Code without a final return often falls off the end. Adding one to half of the structured
  // bodies lets more of them verify, while the rest keep testing that error.
  if (structured && rng.next() % 2 == 0) code.push_back(op(O::return_nil));
  return code;
}

TEST(Verifier, ArbitraryBytesNeverCrashAndMeasureAgreesWithCheck) {
  // A fixed seed makes each run test the same 20000 inputs.
  Lcg rng{12345};
  int verified = 0;
  for (int i = 0; i < 20000; ++i) {
    // Drawn into named locals: another compiler works a call's arguments
    // out in another order.
    Bytes code = random_code(rng);
    // 0 to 2 parameters against 0 to 3 locals, so some functions have more parameters than locals.
    const auto params = static_cast<std::uint8_t>(rng.next() % 3);
    const auto locals = static_cast<std::uint8_t>(rng.next() % 4);
    FunctionCode f = function_of(std::move(code), params, locals);
    const Program p = program_with(f);
    std::uint16_t depth = 0;
    const VerifyError measured = measure_max_stack(p, f, depth);
    // 11 is the last code that speaks of the function itself; 12 means memory ran out, which
    // inputs this small must not cause.
    ASSERT_LE(measured.code, 11) << i;
    // An error has to point into the code. Empty code has no valid offset, and max with 1 admits
    // the 0 reported for it.
    ASSERT_LT(measured.offset, std::max<std::size_t>(f.code.size(), 1)) << i;
    if (!measured.ok()) continue;
    ++verified;
    // The measured depth is exactly the least maximum that checks.
    f.max_stack = depth;
    // p still holds the earlier copy of the function with a maximum of 8, so this passes for the
    // right reason only if the limit is read from f.
    ASSERT_TRUE(verify_function(p, f, 0, VerifyMode::check).ok()) << i;
    // At depth 0 there is no smaller maximum to try, and subtracting 1 would wrap around to 65535.
    if (depth > 0) {
      f.max_stack = static_cast<std::uint16_t>(depth - 1);
      ASSERT_EQ(verify_function(p, f, 0, VerifyMode::check).code,
                static_cast<std::uint8_t>(E::stack_overflow))
          << i;
    }
  }
  // The checks on depth run only for inputs that verify. Without this floor, a change to the
  // generator that made nearly everything invalid would leave them untested while the test still
  // passed.
  EXPECT_GT(verified, 100);
}

}  // namespace
}  // namespace kelto_script
