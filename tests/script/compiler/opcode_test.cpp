// The opcode table and its lookups against the instruction set as written down
// for the compiler, the verifier and the VM: every name, operand size and stack
// effect, with operand-dependent effects evaluated from their formulas.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/compiler/opcode.h"
#include "script/compiler/program.h"

namespace kelto_script {
namespace {

// One opcode as the tests expect it. The lookups are called with number, not with the row's
// position, so the rows could stand in another order without changing a result.
struct Row {
  int number;
  const char* name;
  int operand_bytes;
  // In a formula n is the whole assembled operand and byte k is its k-th byte counted from the low
  // end. For jumps this is the effect of falling through; the taken branch is tested apart.
  const char* effect;  // a number, or a formula over n and byte k
};

// The last row is the count marker, not an instruction. It is listed because the lookups answer
// for byte 90 too, with a name of its own, no operand and no effect.
const Row kRows[] = {
    {0, "nop", 0, "0"},
    {1, "pop", 0, "-1"},
    {2, "dup", 0, "1"},
    {3, "load_nil", 0, "1"},
    {4, "load_true", 0, "1"},
    {5, "load_false", 0, "1"},
    {6, "load_small_int", 1, "1"},
    {7, "load_const", 2, "1"},
    {8, "load_local", 1, "1"},
    {9, "store_local", 1, "-1"},
    {10, "load_global", 2, "1"},
    {11, "store_global", 2, "-1"},
    {12, "load_upvalue", 1, "1"},
    {13, "store_upvalue", 1, "-1"},
    {14, "load_attr", 2, "0"},
    {15, "store_attr", 2, "-2"},
    {16, "load_index", 0, "-1"},
    {17, "store_index", 0, "-3"},
    {18, "build_slice", 1, "1 - n"},
    {19, "load_component", 2, "0"},
    {20, "load_field", 3, "0"},
    {21, "store_field", 3, "-2"},
    {22, "call_method", 3, "-(byte 2)"},
    {23, "has_component", 2, "0"},
    {24, "add", 0, "-1"},
    {25, "subtract", 0, "-1"},
    {26, "multiply", 0, "-1"},
    {27, "divide", 0, "-1"},
    {28, "floor_divide", 0, "-1"},
    {29, "modulo", 0, "-1"},
    {30, "power", 0, "-1"},
    {31, "negate", 0, "0"},
    {32, "positive", 0, "0"},
    {33, "invert", 0, "0"},
    {34, "bit_and", 0, "-1"},
    {35, "bit_or", 0, "-1"},
    {36, "bit_xor", 0, "-1"},
    {37, "shift_left", 0, "-1"},
    {38, "shift_right", 0, "-1"},
    {39, "compare_eq", 0, "-1"},
    {40, "compare_ne", 0, "-1"},
    {41, "compare_lt", 0, "-1"},
    {42, "compare_le", 0, "-1"},
    {43, "compare_gt", 0, "-1"},
    {44, "compare_ge", 0, "-1"},
    {45, "compare_is", 0, "-1"},
    {46, "compare_is_not", 0, "-1"},
    {47, "compare_in", 0, "-1"},
    {48, "compare_not_in", 0, "-1"},
    {49, "not", 0, "0"},
    {50, "jump", 2, "0"},
    {51, "jump_if_false", 2, "-1"},
    {52, "jump_if_true", 2, "-1"},
    {53, "jump_if_false_or_pop", 2, "-1"},
    {54, "jump_if_true_or_pop", 2, "-1"},
    {55, "get_iter", 0, "0"},
    {56, "for_iter_next", 2, "1"},
    {57, "call", 1, "-n"},
    {58, "call_keyword", 4, "-(byte 0 + byte 1)"},
    {59, "return", 0, "-1"},
    {60, "return_nil", 0, "0"},
    {61, "build_list", 2, "1 - n"},
    {62, "build_tuple", 2, "1 - n"},
    {63, "build_dict", 2, "1 - 2n"},
    {64, "build_set", 2, "1 - n"},
    {65, "build_vec2", 0, "-1"},
    {66, "build_string", 2, "1 - n"},
    {67, "format_value", 2, "0"},
    {68, "format_dynamic", 0, "-1"},
    {69, "convert_value", 1, "0"},
    {70, "unpack_sequence", 1, "n - 1"},
    {71, "unpack_star", 2, "byte 0 + byte 1"},
    {72, "list_append", 1, "-1"},
    {73, "set_add", 1, "-1"},
    {74, "dict_insert", 1, "-2"},
    {75, "list_extend", 1, "-1"},
    {76, "dict_merge", 1, "-1"},
    {77, "call_spread", 1, "-1 - (n AND 1)"},
    {78, "make_function", 4, "1 - byte 2 - byte 3"},
    {79, "make_closure", 3, "1 - byte 2"},
    {80, "rebind_upvalue", 3, "0"},
    {81, "import_name", 2, "1"},
    {82, "import_from", 2, "1"},
    {83, "import_star", 2, "-1"},
    {84, "delete_global", 2, "0"},
    {85, "delete_local", 1, "0"},
    {86, "delete_attr", 2, "-1"},
    {87, "delete_index", 0, "-2"},
    {88, "assert", 0, "-1"},
    {89, "assert_message", 0, "-1"},
    {90, "<count>", 0, "0"},
};

// Evaluates an effect formula such as "1 - 2n", "-(byte 0 + byte 1)" or
// "-1 - (n AND 1)" for one operand value.
class Formula {
 public:
  // Keeps only a view of the text, so the text must outlive the object. The effects in kRows are
  // string literals, which live as long as the program.
  Formula(std::string_view text, std::uint32_t n) : text_(text), n_(n) {}

  // A formula depends on its operand only through "n" or "byte", so finding neither letter means a
  // plain number. The capitals of "AND" do not match, but an AND is of use only beside an n, which
  // does.
  bool is_constant() const { return text_.find_first_of("nb") == std::string_view::npos; }

  // Starts from the beginning on each call, so it can be repeated. The check after the parse
  // catches text the grammar could not read, which would otherwise be dropped silently and give a
  // plausible wrong value.
  std::int64_t evaluate() {
    pos_ = 0;
    std::int64_t v = sum();
    skip();
    EXPECT_EQ(pos_, text_.size()) << "unparsed formula " << text_;
    return v;
  }

 private:
  void skip() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  // Consumes the word only on a match; on a mismatch just the blanks before it are gone. There is
  // no check for a word boundary, which is what lets "2n" be read as 2 followed by n. At the end
  // of the text substr gives an empty view, so the answer is false.
  bool take(std::string_view word) {
    skip();
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  // Gives 0 and consumes nothing when no digit follows, so a malformed formula surfaces as
  // unparsed text in evaluate().
  std::int64_t number() {
    skip();
    std::int64_t v = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
      v = v * 10 + (text_[pos_++] - '0');
    return v;
  }
  // The tightest-binding level: a parenthesised sum, "byte k", n, or a number with an optional n
  // behind it. For "2n" with n = 3 the number is 2 and the n that follows makes it 6.
  std::int64_t primary() {
    if (take("(")) {
      std::int64_t v = sum();
      EXPECT_TRUE(take(")")) << text_;
      return v;
    }
    // Byte 2 of 0x00030207 is 0x03. k has to stay below 4, since shifting a 32-bit value by 32 or
    // more is undefined; the table goes no higher than byte 3.
    if (take("byte")) return (n_ >> (8 * number())) & 0xFF;
    if (take("n")) return n_;
    std::int64_t v = number();
    if (take("n")) v *= n_;
    return v;
  }
  // AND is a bitwise and that binds tighter than plus and minus. In "-1 - (n AND 1)" with n = 3 it
  // gives 1, so the whole comes to -2.
  std::int64_t conjunction() {
    std::int64_t v = primary();
    while (take("AND")) v &= primary();
    return v;
  }
  // A leading minus covers just the first operand, so "-1 - (n AND 1)" starts from -1, while
  // "-(byte 0 + byte 1)" negates the whole parenthesis.
  std::int64_t term() { return take("-") ? -conjunction() : conjunction(); }
  // Works from left to right: "1 - byte 2 - byte 3" with bytes 2 and 3 is (1 - 2) - 3 = -4.
  // Grouping from the right would give 2.
  std::int64_t sum() {
    std::int64_t v = term();
    for (;;) {
      if (take("+")) v += conjunction();
      else if (take("-")) v -= conjunction();
      else return v;
    }
  }

  std::string_view text_;
  std::uint32_t n_;
  // Never passes the end of text_: it moves only over characters that were matched. take() relies
  // on this, because substr throws for a start beyond the end.
  std::size_t pos_ = 0;
};

// Operand values of every size: small, large, and mixed bytes.
std::uint32_t operand_of_size(std::uint32_t raw, int bytes) {
  // Four bytes are handled apart because shifting a 32-bit 1 by 32 is undefined. For 0 bytes the
  // mask is 0, so the operand is 0; for 2 bytes 0x00030207 becomes 0x0207.
  return bytes >= 4 ? raw : raw & ((1u << (8 * bytes)) - 1u);
}

// Each value is masked to the opcode's operand size before use, so one list serves all sizes. Some
// values then coincide, such as 0xFFFFFFFF and 0x000000FF for one byte, which only repeats a
// check.
const std::uint32_t kRawOperands[] = {0,          1,          2,          3,
                                      0x00000102, 0x00030207, 0x0001FFFF, 0x12345678,
                                      0xFFFFFFFF, 0x80808080, 0x000000FF, 0x00FF00FF};

// The other table tests loop over kRows, so a missing row would simply go unchecked there. The row
// count guards against that.
TEST(OpcodeTable, HasNinetyOpcodesAndTheCountRow) {
  ASSERT_EQ(std::size(kRows), 91u);
  EXPECT_EQ(kOpcodeCount, 90);
  EXPECT_EQ(opcode_byte(Opcode::count), 90);
}

TEST(OpcodeTable, NamesMatchEveryOpcode) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    EXPECT_STREQ(opcode_name(static_cast<std::uint8_t>(r.number)), r.name);
  }
}

TEST(OpcodeTable, OperandSizesMatchEveryOpcode) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(opcode_operand_size(static_cast<std::uint8_t>(r.number)), r.operand_bytes);
  }
}

TEST(OpcodeTable, StackEffectsMatchEveryOpcode) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    const auto op = static_cast<std::uint8_t>(r.number);
    // The operand 0 is a placeholder: this object is evaluated only if its formula does not use n.
    Formula fixed(r.effect, 0);
    if (fixed.is_constant()) {
      const std::int64_t effect = fixed.evaluate();
      EXPECT_EQ(opcode_stack_effect(op), effect);
      // A fixed effect must not change with the operand, so load_const has to give 1 for index 0
      // as well as for 0xFFFF.
      for (std::uint32_t raw : kRawOperands)
        EXPECT_EQ(opcode_operand_stack_effect(op, operand_of_size(raw, r.operand_bytes)), effect);
    } else {
      // -128 marks an effect that depends on the operand. It lies outside the fixed effects, which
      // run from -3 to 1, so a caller can tell that it has to ask opcode_operand_stack_effect.
      EXPECT_EQ(opcode_stack_effect(op), -128);
      for (std::uint32_t raw : kRawOperands) {
        const std::uint32_t n = operand_of_size(raw, r.operand_bytes);
        SCOPED_TRACE(n);
        // The result needs more than 16 bits: build_dict with operand 0xFFFF gives 1 - 2 * 65535 =
        // -131069.
        EXPECT_EQ(opcode_operand_stack_effect(op, n), Formula(r.effect, n).evaluate());
      }
    }
  }
}

// The effects here are written out by hand, so a mistake shared by the formulas and their
// evaluator would still show. For call_keyword, bytes 3 and 2 give -(3 + 2) = -5 and the 7 plays
// no part; for build_list, bytes 0 and 1 make n = 256.
TEST(OpcodeTable, OperandDependentEffectsOfWorkedExamples) {
  struct Case {
    Opcode op;
    std::uint8_t bytes[4];
    std::int32_t effect;
  };
  const Case cases[] = {
      {Opcode::call_keyword, {3, 2, 7, 0}, -5},
      {Opcode::call_keyword, {2, 1, 0, 0}, -3},
      {Opcode::call_spread, {1, 0, 0, 0}, -2},
      {Opcode::call_spread, {0, 0, 0, 0}, -1},
      {Opcode::make_function, {0, 0, 2, 3}, -4},
      {Opcode::build_dict, {2, 0, 0, 0}, -3},
      {Opcode::build_dict, {3, 0, 0, 0}, -5},
      {Opcode::unpack_star, {2, 1, 0, 0}, 3},
      {Opcode::unpack_sequence, {3, 0, 0, 0}, 2},
      {Opcode::call_method, {5, 0, 2, 0}, -2},
      {Opcode::build_list, {0, 1, 0, 0}, 1 - 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(opcode_name(c.op));
    // Only as many bytes as the opcode's operand size are read, so the zeros that pad the shorter
    // cases do not count.
    const std::uint32_t n = assemble_operand(c.bytes, opcode_operand_size(c.op));
    EXPECT_EQ(opcode_operand_stack_effect(c.op, n), c.effect);
  }
}

// Effects when the jump is taken. The two or_pop jumps keep the tested value when they jump and
// pop it when they fall through, hence 0 here and -1 in kRows. for_iter_next pushes an item when
// it falls through but leaves one value fewer when it jumps. An opcode that does not jump, such as
// add, gives its ordinary effect.
TEST(OpcodeTable, BranchEffectsOfJumps) {
  EXPECT_EQ(opcode_branch_stack_effect(Opcode::jump), 0);
  EXPECT_EQ(opcode_branch_stack_effect(Opcode::jump_if_false), -1);
  EXPECT_EQ(opcode_branch_stack_effect(Opcode::jump_if_true), -1);
  EXPECT_EQ(opcode_branch_stack_effect(Opcode::jump_if_false_or_pop), 0);
  EXPECT_EQ(opcode_branch_stack_effect(Opcode::jump_if_true_or_pop), 0);
  EXPECT_EQ(opcode_branch_stack_effect(Opcode::for_iter_next), -1);
  EXPECT_EQ(opcode_branch_stack_effect(Opcode::add), -1);
  EXPECT_EQ(opcode_branch_stack_effect(std::uint8_t{200}), 0);
}

TEST(OpcodeTable, BytesOutsideTheTableGiveNeutralAnswers) {
  EXPECT_STREQ(opcode_name(std::uint8_t{90}), "<count>");
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int op = 91; op <= 255; ++op) {
    SCOPED_TRACE(op);
    const auto b = static_cast<std::uint8_t>(op);
    EXPECT_STREQ(opcode_name(b), "<invalid>");
    EXPECT_EQ(opcode_operand_size(b), 0);
    EXPECT_EQ(opcode_stack_effect(b), 0);
    EXPECT_EQ(opcode_operand_stack_effect(b, 0xFFFFFFFF), 0);
    EXPECT_FALSE(opcode_is_jump(b));
  }
  // The opcodes at both ends of the table, where a shifted size table would show first.
  // delete_attr, number 86, is the last one with an operand.
  for (int op : {0, 1, 2, 3, 4, 5, 87, 88, 89, 90}) EXPECT_EQ(opcode_operand_size(static_cast<std::uint8_t>(op)), 0);
  EXPECT_EQ(opcode_operand_size(Opcode::delete_attr), 2);
  EXPECT_EQ(opcode_stack_effect(Opcode::nop), 0);
  EXPECT_EQ(opcode_stack_effect(Opcode::count), 0);
  EXPECT_EQ(opcode_stack_effect(Opcode::call), -128);
}

// The trailing underscore exists only in the C++ names, as not and return are keywords and assert
// is a standard macro. The printed names go without it.
TEST(OpcodeTable, KeywordOpcodesKeepTheirNumbers) {
  EXPECT_EQ(opcode_byte(Opcode::not_), 49);
  EXPECT_EQ(opcode_byte(Opcode::return_), 59);
  EXPECT_EQ(opcode_byte(Opcode::assert_), 88);
  EXPECT_STREQ(opcode_name(Opcode::not_), "not");
  EXPECT_STREQ(opcode_name(Opcode::return_), "return");
  EXPECT_STREQ(opcode_name(Opcode::assert_), "assert");
  EXPECT_EQ(opcode_byte(Opcode::make_function), 78);
  EXPECT_EQ(opcode_byte(Opcode::assert_message), 89);
}

TEST(OpcodeEncoding, OperandsAssembleLittleEndian) {
  const std::uint8_t bytes[4] = {0x78, 0x56, 0x34, 0x12};
  // With size 0 the bytes are not looked at, which suits opcodes without an operand.
  EXPECT_EQ(assemble_operand(bytes, 0), 0u);
  EXPECT_EQ(assemble_operand(bytes, 1), 0x78u);
  EXPECT_EQ(assemble_operand(bytes, 2), 0x5678u);
  EXPECT_EQ(assemble_operand(bytes, 3), 0x345678u);
  EXPECT_EQ(assemble_operand(bytes, 4), 0x12345678u);
  EXPECT_EQ(operand_byte(0x12345678u, 2), 0x34);
}

TEST(OpcodeEncoding, JumpOffsetsAreSignedSixteenBit) {
  // The low 16 bits are read as two's complement: 0xFFFD is 65533, and 65533 - 65536 = -3.
  EXPECT_EQ(jump_offset(0xFFFD), -3);
  EXPECT_EQ(jump_offset(0x8000), -32768);
  EXPECT_EQ(jump_offset(0x7FFF), 32767);
  EXPECT_EQ(jump_offset(0), 0);
  for (std::uint8_t op = 0; op < 91; ++op) {
    // Number 55, get_iter, sits between the jumps without being one, so a test for the range 50 to
    // 56 would be wrong.
    const bool jump = op == 50 || op == 51 || op == 52 || op == 53 || op == 54 || op == 56;
    EXPECT_EQ(opcode_is_jump(op), jump) << opcode_name(op);
  }
}

TEST(FieldTypeNames, NameEveryTypeCode) {
  const char* expected[] = {"int",      "float",   "bool",     "str",   "Entity",
                            "Vector2",  "Vector2i", "Vector3", "Vector3i", "Vector4",
                            "Vector4i", "Color",   "list",     "dict"};
  // The position in expected is the type code, so the order of the names matters as much as their
  // spelling. 14 is the first code without a type.
  for (std::uint8_t code = 0; code < 14; ++code) EXPECT_STREQ(field_type_name(code), expected[code]);
  EXPECT_STREQ(field_type_name(std::uint8_t{14}), "?");
  EXPECT_STREQ(field_type_name(std::uint8_t{255}), "?");
  EXPECT_STREQ(field_type_name(FieldType::dict), "dict");
}

}  // namespace
}  // namespace kelto_script
