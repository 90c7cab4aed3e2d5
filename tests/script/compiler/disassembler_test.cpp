// Listings of hand-built functions compared with golden texts, and the
// listing's shape on arbitrary code.
//
// Regenerate the golden files after an intended change of the format:
//   KELTO_UPDATE_GOLDEN=1 build-bytecode/tests/kelto_script_tests --gtest_filter='Disassembler.*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "script/compiler/disassembler.h"
#include "script/compiler/opcode.h"
#include "script/compiler/verifier.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace kelto_script {
namespace {

using O = Opcode;
using testing::op;

// Checks the text the disassembler makes from programs assembled by hand, so no compiler run is
// involved. One sample program, with a broken function and two well-formed ones, feeds the
// comparisons with stored golden files, the check of declared stack depths, the descriptions of
// constants and the random-code test. The remaining tests build tiny programs for opcode names and
// for a tuple that contains itself. Names, constants and functions refer to each other by
// position, so inserting an entry in the sample shifts the indices used after it.
std::string golden_path(const char* file) {
  return std::string(KELTO_TEST_DATA_DIR) + "/golden/" + file;
}

void expect_golden(const char* file, const std::string& actual) {
  const std::string path = golden_path(file);
  const char* update = std::getenv("KELTO_UPDATE_GOLDEN");
  // Only the exact value 1 rewrites the file, and the early return skips the comparison, so an
  // update run says nothing about whether the listing is right.
  if (update != nullptr && std::string(update) == "1") {
    // The temporary stream closes at the end of the statement, which flushes the file. Binary mode
    // here and in the read below keeps line endings byte for byte.
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // A failed assertion returns from this helper only; the calling test goes on.
  ASSERT_TRUE(in) << "missing golden file " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "listing differs from " << path;
}

// Starts from a default Constant, so assigning the result to a reused variable also clears the
// fields left by the previous kind.
Constant constant(ConstantKind kind) {
  Constant c;
  c.kind = kind;
  return c;
}

// A program that exercises every operand layout, every constant kind and the
// markers for broken code.
Program sample_program() {
  Program p;
  p.names = {"main",   "main.x", "update", "dt",     "<temp>",   "hello\n\"world\"\\", "Health",
             "hp",     "tags",   "scores", "append", "speed\x1fscale", "<lambda>", "main.speed"};

  Constant c = constant(ConstantKind::integer);
  c.int_value = 1000;
  p.constants.push_back(c);                       // 0
  c = constant(ConstantKind::floating);
  c.float_value = 0.5;
  p.constants.push_back(c);                       // 1
  // The kind is still floating from the constant before; only the value changes.
  c.float_value = 2.0;
  p.constants.push_back(c);                       // 2
  c = constant(ConstantKind::string);
  // Text is an index into names: 5 is the string with a newline, quotes and a backslash, which
  // tests escaping.
  c.text = 5;
  p.constants.push_back(c);                       // 3
  c = constant(ConstantKind::tuple);
  c.items = {0, 1, 3};
  p.constants.push_back(c);                       // 4
  p.constants.push_back(constant(ConstantKind::none));  // 5
  c = constant(ConstantKind::boolean);
  c.flag = 1;
  p.constants.push_back(c);                       // 6
  c = constant(ConstantKind::tuple);
  // Items are constant indices: 4 is itself a tuple, 2 is the float 2.0 and 5 is none, so
  // describing this one has to recurse.
  c.items = {4, 2, 5};
  p.constants.push_back(c);                       // 7
  c = constant(ConstantKind::string);
  c.text = 11;
  p.constants.push_back(c);                       // 8
  c = constant(ConstantKind::packed);
  c.float_value = 1.5;
  c.extra = 0x3fc00000;
  p.constants.push_back(c);                       // 9
  c = constant(ConstantKind::tuple);
  c.items = {10};
  p.constants.push_back(c);                       // 10: holds itself
  c = constant(ConstantKind::floating);
  // Negative zero compares equal to 0.0, so only the printed sign can show that it was kept.
  c.float_value = -0.0;
  p.constants.push_back(c);                       // 11
  c.float_value = 1e300;
  p.constants.push_back(c);                       // 12
  p.constants.push_back(constant(static_cast<ConstantKind>(9)));  // 13

  ComponentLayout health;
  health.name = 6;
  // The leading 7, 8 and 9 index names: hp, tags and scores.
  health.fields = {{7, FieldType::integer},
                   {8, FieldType::list, FieldType::string},
                   {9, FieldType::dict, FieldType::floating, FieldType::string}};
  p.components.push_back(health);
  p.tunes.push_back({13, 0, 0.0, 10.0});
  p.tunes.push_back({1, 1, 0.0, 1.0});

  Diagnostic d;
  d.code = 43;
  d.span.line = 1;
  d.span.column = 1;
  d.text = "operand stack underflows";
  p.diagnostics.push_back(d);

  FunctionCode body;  // deliberately broken: bad indices, an unknown byte, cut off
  body.name = 0;
  body.module = 0;
  body.max_stack = 1;
  // Two-byte operands are stored low byte first. Constant 99 and name 200 lie beyond the 14
  // entries of each table. The jump's 0xD0, 0xFF is 0xFFD0, or -48 as a signed 16-bit number;
  // counted from offset 44, just after the jump, it lands at -4, before the code begins. The final
  // load_const has one of its two operand bytes.
  body.code = {op(O::load_const), 9, 0,    op(O::load_const), 10, 0,   op(O::load_const), 7, 0,
               op(O::load_const), 11, 0,   op(O::load_const), 12, 0,   op(O::load_const), 3, 0,
               op(O::load_const), 13, 0,   op(O::load_const), 99, 0,   op(O::load_global), 200, 0,
               op(O::make_closure), 9, 0, 0,  op(O::load_field), 3, 0, 1,  op(O::call), 3,
               op(O::load_local), 7,       op(O::load_small_int), 127,  op(O::jump), 0xD0, 0xFF,
               0xEE,                       op(O::load_const), 7};
  body.lines = {{0, 1, 1}};
  p.functions.push_back(body);

  FunctionCode update;
  update.name = 2;
  update.module = 0;
  update.param_count = 1;
  update.local_count = 2;
  update.max_stack = 3;
  update.first_line = 3;
  update.local_names = {3, 4};
  // Jumps count from the end of their instruction: the one at 15 ends at 18, and 18 + 7 = 25. Both
  // paths must reach 25 with the same stack depth, here one value. The depth peaks at 3 after
  // load_true, matching max_stack.
  update.code = {
      op(O::load_local), 0,              // 0000
      op(O::load_const), 1, 0,           // 0002
      op(O::multiply),                   // 0005
      op(O::store_local), 1,             // 0006
      op(O::load_global), 1, 0,          // 0008
      op(O::load_small_int), 0xFB,       // 0011
      op(O::add),                        // 0013
      op(O::dup),                        // 0014
      op(O::jump_if_false), 7, 0,        // 0015
      op(O::load_const), 4, 0,           // 0018
      op(O::pop),                        // 0021
      op(O::jump), 0, 0,                 // 0022
      op(O::load_field), 0, 0, 0,        // 0025
      op(O::call_method), 10, 0, 0,      // 0029
      op(O::load_nil),                   // 0033
      op(O::load_true),                  // 0034
      op(O::call_keyword), 1, 1, 8, 0,   // 0035
      op(O::make_function), 2, 0, 0, 0,  // 0040
      op(O::rebind_upvalue), 1, 0, 0,    // 0045
      op(O::pop),                        // 0049
      op(O::return_),                    // 0050
  };
  // Each entry starts at a code offset, then gives line and column; 0, 8 and 25 are instruction
  // starts and must move if the code above changes.
  update.lines = {{0, 3, 5}, {8, 4, 5}, {25, 5, 9}};
  p.functions.push_back(update);

  FunctionCode lambda;
  lambda.name = 12;
  lambda.module = 0;
  lambda.max_stack = 2;
  lambda.first_line = 5;
  // The unpacking has to leave two values for build_list 2, which is where max_stack 2 comes from.
  lambda.code = {op(O::load_upvalue), 0,     op(O::unpack_star), 1, 0, op(O::build_list), 2, 0,
                 op(O::has_component), 0, 0, op(O::return_)};
  lambda.lines = {{0, 5, 20}};
  // This becomes function 2, the index that make_function in update names.
  p.functions.push_back(lambda);

  p.entry_function = 0;
  p.module_functions = {0};
  return p;
}

TEST(Disassembler, ProgramListingMatchesGolden) {
  expect_golden("disasm_program.txt", disassemble_program(sample_program()));
}

TEST(Disassembler, FunctionListingMatchesGolden) {
  const Program p = sample_program();
  expect_golden("disasm_function.txt", disassemble_function(p, p.functions[1]));
}

TEST(Disassembler, SampleFunctionsAreWellFormed) {
  // The well-formed functions of the sample also pass the verifier, with the
  // maximum depth they declare.
  const Program p = sample_program();
  // Starts at 1 because function 0 is the deliberately broken body.
  for (std::size_t i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    std::uint16_t depth = 0;
    ASSERT_TRUE(measure_max_stack(p, p.functions[i], depth).ok());
    EXPECT_EQ(depth, p.functions[i].max_stack);
  }
}

TEST(Disassembler, ListsEveryOpcodeByName) {
  Program p;
  FunctionCode f;
  // The 8-bit counter ends the loop only while kOpcodeCount is at most 255.
  for (std::uint8_t o = 0; o < kOpcodeCount; ++o) {
    f.code.push_back(o);
    // Zero bytes fill each operand to its full size, so the next opcode is decoded at the right
    // place.
    f.code.insert(f.code.end(), opcode_operand_size(o), 0);
  }
  const std::string listing = disassemble_function(p, f);
  std::size_t at = 0;
  for (std::uint8_t o = 0; o < kOpcodeCount; ++o) {
    SCOPED_TRACE(opcode_name(o));
    const std::string name = std::string(" ") + opcode_name(o);
    const std::size_t found = listing.find(name, at);
    ASSERT_NE(found, std::string::npos);
    // Searching on from the last match also proves that the names appear in opcode order.
    at = found + name.size();
  }
  EXPECT_EQ(listing.find("<invalid"), std::string::npos);
  EXPECT_EQ(listing.find("<truncated>"), std::string::npos);
}

TEST(Disassembler, ShowsTheSameConstantsAsTheTable) {
  const Program p = sample_program();
  EXPECT_EQ(describe_constant(p, 0), "int 1000");
  EXPECT_EQ(describe_constant(p, 2), "float 2.0");
  EXPECT_EQ(describe_constant(p, 11), "float -0.0");
  EXPECT_EQ(describe_constant(p, 7), "tuple (tuple (int 1000, float 0.5, str \"hello\\n\\\"world\\\"\\\\\"), float 2.0, None)");
  EXPECT_EQ(describe_constant(p, 500), "<bad constant 500>");
}

TEST(Disassembler, TupleHoldingItselfManyTimesStaysShort) {
  Program p;
  Constant c;
  c.kind = ConstantKind::tuple;
  // All 1000 items are index 0, the tuple itself, so full expansion would grow a thousandfold per
  // level; a depth limit alone would not keep the text short.
  c.items.assign(1000, 0);
  p.constants.push_back(c);
  const std::string text = describe_constant(p, 0);
  EXPECT_LT(text.size(), 4096u);
  EXPECT_NE(text.find("..."), std::string::npos);
}

TEST(Disassembler, ArbitraryCodeGivesWholeLines) {
  const Program p = sample_program();
  // A fixed seed makes the same bytes on each run, so a failure can be repeated.
  std::uint64_t state = 99;
  for (int i = 0; i < 3000; ++i) {
    FunctionCode f;
    f.local_names = {3};
    // Lengths run from 0 to 39, so empty code is covered too and must still give a listing ending
    // in a newline.
    const int length = static_cast<int>(i % 40);
    for (int k = 0; k < length; ++k) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      // Takes the top byte because the low bits of such a generator repeat with short periods.
      f.code.push_back(static_cast<std::uint8_t>(state >> 56));
    }
    const std::string listing = disassemble_function(p, f);
    ASSERT_FALSE(listing.empty());
    ASSERT_EQ(listing.back(), '\n');
    ASSERT_EQ(listing.find(" \n"), std::string::npos) << listing;
  }
}

}  // namespace
}  // namespace kelto_script
