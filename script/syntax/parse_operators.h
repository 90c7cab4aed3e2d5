// Which tokens stand for which operator codes of the syntax tree: the binary
// levels of expressions, augmented assignments and comparisons.
#pragma once

#include <array>
#include <optional>

#include "script/syntax/syntax_tree.h"
#include "script/syntax/token.h"

namespace kelto_script {

struct OperatorToken {
  TokenKind token;
  BinaryOp op;
};

// The binary operators of expressions with their binding levels, from the
// loosest (1, "|") to the tightest (6, the multiplicative operators); all of
// them associate to the left. "**" is read apart, with the unary operators.
struct BinaryOperatorToken {
  TokenKind token;
  BinaryOp op;
  unsigned level;
};

inline constexpr std::array<BinaryOperatorToken, 12> kBinaryOperators = {{
    {TokenKind::pipe, BinaryOp::bit_or, 1},
    {TokenKind::caret, BinaryOp::bit_xor, 2},
    {TokenKind::amper, BinaryOp::bit_and, 3},
    {TokenKind::left_shift, BinaryOp::left_shift, 4},
    {TokenKind::right_shift, BinaryOp::right_shift, 4},
    {TokenKind::plus, BinaryOp::add, 5},
    {TokenKind::minus, BinaryOp::subtract, 5},
    {TokenKind::star, BinaryOp::multiply, 6},
    {TokenKind::slash, BinaryOp::divide, 6},
    {TokenKind::double_slash, BinaryOp::floor_divide, 6},
    {TokenKind::percent, BinaryOp::modulo, 6},
    {TokenKind::at, BinaryOp::matrix_multiply, 6},
}};

// Each augmented operator with the code of its operator without the "=".
inline constexpr std::array<OperatorToken, 13> kAugmentedOperators = {{
    {TokenKind::plus_assign, BinaryOp::add},
    {TokenKind::minus_assign, BinaryOp::subtract},
    {TokenKind::star_assign, BinaryOp::multiply},
    {TokenKind::slash_assign, BinaryOp::divide},
    {TokenKind::double_slash_assign, BinaryOp::floor_divide},
    {TokenKind::percent_assign, BinaryOp::modulo},
    {TokenKind::double_star_assign, BinaryOp::power},
    {TokenKind::at_assign, BinaryOp::matrix_multiply},
    {TokenKind::amper_assign, BinaryOp::bit_and},
    {TokenKind::pipe_assign, BinaryOp::bit_or},
    {TokenKind::caret_assign, BinaryOp::bit_xor},
    {TokenKind::left_shift_assign, BinaryOp::left_shift},
    {TokenKind::right_shift_assign, BinaryOp::right_shift},
}};

struct CompareToken {
  TokenKind token;
  CompareOp op;
};

// The single-token comparisons; "not in", "is" and "is not" are read apart.
inline constexpr std::array<CompareToken, 7> kCompareOperators = {{
    {TokenKind::less, CompareOp::less},
    {TokenKind::greater, CompareOp::greater},
    {TokenKind::less_equal, CompareOp::less_equal},
    {TokenKind::greater_equal, CompareOp::greater_equal},
    {TokenKind::equal, CompareOp::equal},
    {TokenKind::not_equal, CompareOp::not_equal},
    {TokenKind::kw_in, CompareOp::in},
}};

template <std::size_t N>
constexpr std::optional<BinaryOp> find_operator(const std::array<OperatorToken, N>& table,
                                                TokenKind kind) {
  for (const OperatorToken& entry : table) {
    if (entry.token == kind) return entry.op;
  }
  return std::nullopt;
}

}  // namespace kelto_script
