// The expression half of the parser: precedence levels from lambda down to
// atoms and trailers, displays and comprehensions, and for-loop targets.
#include <algorithm>

#include "script/syntax/parse_operators.h"
#include "script/syntax/parser_state.h"

namespace kelto_script {

namespace {

std::uint32_t taller(std::uint32_t a, std::uint32_t b) { return std::max(a, b); }

// A trailer over another adds no height along their run (a.b(c)[0].d), as
// later walks go down it as a loop; `others` is its other parts' height.
std::uint32_t trailer_height(const Expr& object, std::uint32_t others) {
  return is_trailer(object.node) ? taller(object.height, 1 + others)
                                 : 1 + taller(object.height, others);
}

}  // namespace

Expr Parser::expression_list() { return comma_list(&Parser::expression, false); }

// Items separated by commas, a tuple when a comma appears. A trailing comma
// is allowed: an expression list ends before "=", ")", "]" or the line's
// end, a target list before "in", "=", ":" or the line's end.
Expr Parser::comma_list(Expr (Parser::*item)(), bool targets) {
  const SourceSpan start = current().span;
  Expr first = (this->*item)();
  if (!at(TokenKind::comma) || too_deep_) return first;
  const std::size_t mark = nodes_.size();
  push_node(first.node);
  std::uint32_t height = first.height;
  while (!too_deep_ && accept(TokenKind::comma)) {
    const bool closing = targets ? at(TokenKind::kw_in) || at(TokenKind::colon)
                                 : at(TokenKind::rparen) || at(TokenKind::rbracket);
    if (closing || at(TokenKind::assign) || at_line_end()) break;
    Expr next = (this->*item)();
    push_node(next.node);
    height = taller(height, next.height);
  }
  return sequence(NodeKind::tuple, start, mark, height);
}

// A tuple, list or set of the nodes gathered from `mark`.
Expr Parser::sequence(NodeKind kind, SourceSpan start, std::size_t mark,
                      std::uint32_t height) {
  const Token& here = current();
  NodeList items = take_nodes(mark);
  if (!fits(height + 1, here)) return {};
  auto* n = node<SequenceNode>(kind, start);
  if (!n) return {};
  n->items = items;
  return {n, height + 1};
}

// Each routine on the way from an expression down to its atoms is split in
// a short path that only passes the operand on and an out-of-line rest for
// the operator, so that deeply bracketed input costs little stack per level.
Expr Parser::expression() {
  if (too_deep_) return {};
  if (at(TokenKind::kw_lambda)) return lambda_expression();
  const std::uint64_t start = index_;
  Expr if_true = boolean_chain(true);
  if (!at(TokenKind::kw_if) || too_deep_) return if_true;
  return conditional_rest(start, if_true);
}

// The value after else nests to the right: a if b else c if d else e. Such
// a chain is read as a loop and built from its end, and later walks go
// along it as a loop, so its length does not count against the bound.
KELTO_OUT_OF_LINE Expr Parser::conditional_rest(std::uint64_t start, Expr if_true) {
  struct Link {
    std::uint64_t start;
    const Token* if_token;
    Expr if_true;
    Expr condition;
  };
  std::vector<Link> links;
  Expr if_false;
  for (std::uint64_t link_start = start;;) {
    const Token& if_token = current();
    advance();
    Expr condition = boolean_chain(true);
    links.push_back({link_start, &if_token, if_true, condition});
    if (!expect(TokenKind::kw_else, diagnostic_code::unexpected_token)) break;
    if (at(TokenKind::kw_lambda)) {
      if_false = lambda_expression();
      break;
    }
    link_start = index_;
    Expr next = boolean_chain(true);
    if (!at(TokenKind::kw_if) || too_deep_) {
      if_false = next;
      break;
    }
    if_true = next;
  }
  for (auto link = links.rbegin(); link != links.rend(); ++link) {
    const std::uint32_t sides = 1 + taller(link->if_true.height, link->condition.height);
    const bool chained = if_false.node && if_false.node->kind == NodeKind::conditional;
    const std::uint32_t height = chained ? taller(sides, if_false.height)
                                         : taller(sides, 1 + if_false.height);
    if (!fits(height, *link->if_token)) return {};
    auto* n = node<ConditionalNode>(NodeKind::conditional, tokens_[link->start].span);
    if (!n) return {};
    n->condition = link->condition.node;
    n->if_true = link->if_true.node;
    n->if_false = if_false.node;
    if_false = {n, height};
  }
  return if_false;
}

Expr Parser::lambda_expression() {
  const Token& lambda = current();
  Nesting nesting(*this);
  if (!nesting.enter(lambda)) return {};
  advance();
  std::uint32_t height = 0;
  ArenaArray<Param> params = parameters(false, height);
  Expr body;
  if (expect(TokenKind::colon, diagnostic_code::expected_colon)) body = expression();
  height = taller(height, body.height);
  auto* n = node<LambdaNode>(NodeKind::lambda, lambda.span);
  if (!n) return {};
  n->params = params;
  n->body = body.node;
  return {n, height + 1};
}

// `a or b or c` is one node holding every operand.
Expr Parser::boolean_chain(bool is_or) {
  const std::uint64_t start = index_;
  Expr first = is_or ? boolean_chain(false) : not_test();
  if (!at(is_or ? TokenKind::kw_or : TokenKind::kw_and) || too_deep_) return first;
  return boolean_rest(start, first, is_or);
}

KELTO_OUT_OF_LINE Expr Parser::boolean_rest(std::uint64_t start, Expr first, bool is_or) {
  const TokenKind op_kind = is_or ? TokenKind::kw_or : TokenKind::kw_and;
  const Token& op_token = current();
  const std::size_t mark = nodes_.size();
  push_node(first.node);
  std::uint32_t height = first.height;
  while (!too_deep_ && accept(op_kind)) {
    Expr next = is_or ? boolean_chain(false) : not_test();
    push_node(next.node);
    height = taller(height, next.height);
  }
  NodeList operands = take_nodes(mark);
  if (!fits(height + 1, op_token)) return {};
  auto* n = node<BoolOpNode>(NodeKind::boolop, tokens_[start].span);
  if (!n) return {};
  n->op = is_or ? BoolOp::logical_or : BoolOp::logical_and;
  n->operands = operands;
  return {n, height + 1};
}

Expr Parser::not_test() {
  if (!at(TokenKind::kw_not)) return comparison();
  return unary_rest(UnaryOp::logical_not);
}

// A unary operator at the current token over its operand: `not` over a
// not-test, the signs and `~` over a factor.
KELTO_OUT_OF_LINE Expr Parser::unary_rest(UnaryOp op) {
  const Token& op_token = current();
  Expr operand;
  {
    Nesting nesting(*this);
    if (!nesting.enter(op_token)) return {};
    advance();
    operand = op == UnaryOp::logical_not ? not_test() : factor();
  }
  if (!fits(operand.height + 1, op_token)) return {};
  auto* n = node<UnaryNode>(NodeKind::unary, op_token.span);
  if (!n) return {};
  n->op = op;
  n->operand = operand.node;
  return {n, operand.height + 1};
}

bool Parser::at_compare_operator() const {
  for (const CompareToken& entry : kCompareOperators) {
    if (entry.token == kind()) return true;
  }
  return at(TokenKind::kw_is) || (at(TokenKind::kw_not) && next().kind == TokenKind::kw_in);
}

Expr Parser::comparison() {
  const std::uint64_t start = index_;
  Expr left = binary_expression(1);
  if (too_deep_ || !at_compare_operator()) return left;
  return comparison_rest(start, left);
}

KELTO_OUT_OF_LINE Expr Parser::comparison_rest(std::uint64_t start, Expr left) {
  const Token& first_op = current();
  const std::size_t mark = nodes_.size();
  const std::size_t ops_mark = compare_ops_.size();
  std::uint32_t height = left.height;
  while (!too_deep_ && at_compare_operator()) {
    CompareOp op = CompareOp::equal;
    if (accept(TokenKind::kw_is)) {
      op = accept(TokenKind::kw_not) ? CompareOp::is_not : CompareOp::is;
    } else if (accept(TokenKind::kw_not)) {
      advance();  // the "in" of "not in"
      op = CompareOp::not_in;
    } else {
      for (const CompareToken& entry : kCompareOperators) {
        if (entry.token == kind()) op = entry.op;
      }
      advance();
    }
    Expr right = binary_expression(1);
    push_compare(op);
    push_node(right.node);
    height = taller(height, right.height);
  }
  const std::size_t count = compare_ops_.size() - ops_mark;
  ArenaArray<CompareOp> ops = copy_list(arena_, compare_ops_.data() + ops_mark, count);
  compare_ops_.resize(ops_mark);
  NodeList comparators = take_nodes(mark);
  if (!fits(height + 1, first_op)) return {};
  auto* n = node<CompareNode>(NodeKind::compare, tokens_[start].span);
  if (!n) return {};
  n->left = left.node;
  // A failed copy leaves no operators; the comparators go with them.
  n->ops = ops.items;
  n->comparators = ops.count == comparators.count ? comparators : NodeList{};
  return {n, height + 1};
}

namespace {

const BinaryOperatorToken* find_binary_operator(TokenKind kind) {
  for (const BinaryOperatorToken& entry : kBinaryOperators) {
    if (entry.token == kind) return &entry;
  }
  return nullptr;
}

}  // namespace

// Left-associative binary operators: `a - b - c` is `(a - b) - c`, by
// precedence climbing: a chain loops, only a tighter operator recurses.
Expr Parser::binary_expression(unsigned min_level) {
  const std::uint64_t start = index_;
  Expr left = factor();
  const BinaryOperatorToken* match = find_binary_operator(kind());
  if (!match || match->level < min_level || too_deep_) return left;
  return binary_rest(start, left, min_level);
}

// Later walks go down a chain's left operands (a + b - c is (a + b) - c) as
// a loop, so only the right operands nest: a chain of any length stays
// within the bound.
KELTO_OUT_OF_LINE Expr Parser::binary_rest(std::uint64_t start, Expr left,
                                           unsigned min_level) {
  while (!too_deep_) {
    const BinaryOperatorToken* match = find_binary_operator(kind());
    if (!match || match->level < min_level) break;
    const Token& op_token = current();
    const bool chained = left.node && left.node->kind == NodeKind::binary;
    if (!fits(chained ? taller(left.height, 2) : left.height + 1, op_token)) return left;
    advance();
    Expr right = binary_expression(match->level + 1);
    const std::uint32_t height =
        chained ? taller(left.height, 1 + right.height) : 1 + taller(left.height, right.height);
    if (!fits(height, op_token)) return left;
    auto* n = node<BinaryNode>(NodeKind::binary, tokens_[start].span);
    if (!n) return {};
    n->op = match->op;
    n->left = left.node;
    n->right = right.node;
    left = {n, height};
  }
  return left;
}

Expr Parser::factor() {
  switch (kind()) {
    case TokenKind::minus:
      return unary_rest(UnaryOp::negative);
    case TokenKind::plus:
      return unary_rest(UnaryOp::positive);
    case TokenKind::tilde:
      return unary_rest(UnaryOp::invert);
    default:
      return power();
  }
}

Expr Parser::power() {
  const std::uint64_t start = index_;
  Expr base = primary();
  if (!at(TokenKind::double_star) || too_deep_) return base;
  return power_rest(start, base);
}

// The right operand is a factor, so `**` groups to the right and takes a
// sign: 2 ** -1.
KELTO_OUT_OF_LINE Expr Parser::power_rest(std::uint64_t start, Expr base) {
  const Token& op_token = current();
  Expr exponent;
  {
    Nesting nesting(*this);
    if (!nesting.enter(op_token)) return base;
    advance();
    exponent = factor();
  }
  const std::uint32_t height = 1 + taller(base.height, exponent.height);
  if (!fits(height, op_token)) return base;
  auto* n = node<BinaryNode>(NodeKind::binary, tokens_[start].span);
  if (!n) return {};
  n->op = BinaryOp::power;
  n->left = base.node;
  n->right = exponent.node;
  return {n, height};
}

// An atom and its trailers: attributes, calls and subscripts.
Expr Parser::primary() {
  const std::uint64_t start = index_;
  Expr e = atom();
  if (too_deep_ || (!at(TokenKind::dot) && !at(TokenKind::lparen) && !at(TokenKind::lbracket))) {
    return e;
  }
  return trailers(start, e);
}

KELTO_OUT_OF_LINE Expr Parser::trailers(std::uint64_t start_index, Expr e) {
  const SourceSpan start = tokens_[start_index].span;
  while (!too_deep_) {
    const Token& trailer = current();
    if (trailer.kind == TokenKind::dot) {
      const std::uint32_t height = trailer_height(e, 0);
      if (!fits(height, trailer)) break;
      advance();
      const Token& name = current();
      if (!expect(TokenKind::identifier, diagnostic_code::expected_name)) break;
      auto* n = node<AttributeNode>(NodeKind::attribute, start);
      if (!n) return {};
      n->object = e.node;
      n->attribute = text_id(name);
      e = {n, height};
    } else if (trailer.kind == TokenKind::lparen) {
      e = call(start, e);
    } else if (trailer.kind == TokenKind::lbracket) {
      e = subscript(start, e);
    } else {
      break;
    }
  }
  return e;
}

KELTO_OUT_OF_LINE Expr Parser::call(SourceSpan start, Expr callee) {
  const Token& open = current();
  if (!fits(trailer_height(callee, 0), open)) return callee;
  const std::size_t mark = nodes_.size();
  const std::size_t keywords_mark = keywords_.size();
  std::uint32_t arguments_height = 0;
  {
    Nesting nesting(*this);
    if (!nesting.enter(open)) return callee;
    advance();
    while (!at(TokenKind::rparen) && !at(TokenKind::end_of_file) && !too_deep_) {
      const bool first_argument = nodes_.size() == mark && keywords_.size() == keywords_mark;
      arguments_height = taller(arguments_height, argument(first_argument));
      if (!accept(TokenKind::comma)) break;
    }
    expect(TokenKind::rparen, diagnostic_code::unexpected_token);
  }
  NodeList args = take_nodes(mark);
  ArenaArray<KeywordArg> keywords =
      copy_list(arena_, keywords_.data() + keywords_mark, keywords_.size() - keywords_mark);
  keywords_.resize(keywords_mark);
  const std::uint32_t height = trailer_height(callee, arguments_height);
  if (!fits(height, open)) return {};
  auto* n = node<CallNode>(NodeKind::call, start);
  if (!n) return {};
  n->callee = callee.node;
  n->args = args;
  n->keywords = keywords;
  return {n, height};
}

// One argument of a call, gathered as a positional node or a keyword
// record; answers its height.
KELTO_OUT_OF_LINE std::uint32_t Parser::argument(bool first_argument) {
  if ((at(TokenKind::identifier) && next().kind == TokenKind::assign) ||
      at(TokenKind::double_star)) {
    return keyword_argument();
  }
  Expr arg;
  if (at(TokenKind::star)) {
    arg = starred(&Parser::expression);
  } else {
    arg = expression();
    if (first_argument && at(TokenKind::kw_for) && !too_deep_) arg = generator_argument(arg);
  }
  push_node(arg.node);
  return arg.height;
}

// `name=value` or `**mapping`.
KELTO_OUT_OF_LINE std::uint32_t Parser::keyword_argument() {
  const Token& first = current();
  KeywordArg keyword;
  if (first.kind == TokenKind::identifier) {
    keyword.name = text_id(first);
    advance();
  }
  advance();
  Expr value = expression();
  keyword.value = value.node;
  keyword.span = span_from(first.span);
  keywords_.push_back(keyword);
  return value.height;
}

// sum(x for x in xs): the generator's span starts at its "for".
KELTO_OUT_OF_LINE Expr Parser::generator_argument(Expr element) {
  const Token& for_token = current();
  std::uint32_t clauses_height = 0;
  NodeList clauses = comprehension_clauses(clauses_height);
  return comprehension_node(NodeKind::generator_expression, for_token.span, element, clauses,
                            clauses_height, for_token);
}

KELTO_OUT_OF_LINE Expr Parser::subscript(SourceSpan start, Expr object) {
  const Token& open = current();
  if (!fits(trailer_height(object, 0), open)) return object;
  Expr index;
  {
    Nesting nesting(*this);
    if (!nesting.enter(open)) return object;
    advance();
    index = subscript_index(open);
    expect(TokenKind::rbracket, diagnostic_code::unexpected_token);
  }
  const std::uint32_t height = trailer_height(object, index.height);
  if (!fits(height, open)) return {};
  auto* n = node<SubscriptNode>(NodeKind::subscript, start);
  if (!n) return {};
  n->object = object.node;
  n->index = index.node;
  return {n, height};
}

// What stands between a subscript's brackets: an expression, a slice or a
// tuple of indices, each spanning from the first token inside.
KELTO_OUT_OF_LINE Expr Parser::subscript_index(const Token& open) {
  const std::uint64_t inner = index_;
  Expr lower;
  if (!at(TokenKind::colon)) lower = expression();
  if (at(TokenKind::colon)) return slice_rest(inner, lower, open);
  if (at(TokenKind::comma) && !too_deep_) {
    const std::size_t mark = nodes_.size();
    const std::uint32_t height = sequence_items(lower, TokenKind::rbracket);
    return sequence(NodeKind::tuple, tokens_[inner].span, mark, height);
  }
  return lower;
}

KELTO_OUT_OF_LINE Expr Parser::slice_rest(std::uint64_t inner, Expr lower, const Token& open) {
  advance();
  Expr upper;
  Expr step;
  if (!at(TokenKind::colon) && !at(TokenKind::rbracket)) upper = expression();
  if (accept(TokenKind::colon) && !at(TokenKind::rbracket)) step = expression();
  const std::uint32_t height = 1 + taller(lower.height, taller(upper.height, step.height));
  if (!fits(height, open)) return {};
  auto* n = node<SliceNode>(NodeKind::slice, tokens_[inner].span);
  if (!n) return {};
  n->lower = lower.node;
  n->upper = upper.node;
  n->step = step.node;
  return {n, height};
}

Expr Parser::atom() {
  switch (kind()) {
    case TokenKind::string:
      return string_atom();
    case TokenKind::star:
      return starred(&Parser::expression);
    case TokenKind::lparen:
      return parenthesised();
    case TokenKind::lbracket:
      return list_display();
    case TokenKind::lbrace:
      return brace_display();
    default:
      return leaf_atom();
  }
}

// Names, numbers, the constants and f-strings; anything else cannot start a
// value.
KELTO_OUT_OF_LINE Expr Parser::leaf_atom() {
  const Token& token = current();
  switch (token.kind) {
    case TokenKind::identifier: {
      advance();
      auto* n = node<NameNode>(NodeKind::name, token.span);
      if (!n) return {};
      n->name = text_id(token);
      return {n, 1};
    }
    case TokenKind::integer:
    case TokenKind::floating:
    case TokenKind::kw_true:
    case TokenKind::kw_false:
    case TokenKind::kw_none: {
      advance();
      auto* n = node<LiteralNode>(NodeKind::literal, token.span);
      if (!n) return {};
      if (token.kind == TokenKind::kw_true || token.kind == TokenKind::kw_false) {
        n->set_value(Value::from_bool(token.kind == TokenKind::kw_true));
      } else if (token.kind != TokenKind::kw_none) {
        n->set_value(token.value);
      }
      return {n, 1};
    }
    case TokenKind::fstring: {
      advance();
      auto* n = node<StringNode>(NodeKind::fstring, token.span);
      if (!n) return {};
      n->text = text_id(token);
      n->raw = token.value.is_bool() && token.value.as_bool();
      return {n, 1};
    }
    default:
      break;
  }
  if (is_unsupported_keyword(token.kind)) {
    report(diagnostic_code::unsupported_construct, token.span, token_kind_name(token.kind));
  } else {
    report(diagnostic_code::expected_expression, token.span, token_kind_name(token.kind));
  }
  return {};
}

// Adjacent string literals are one string; an f-string is never joined.
Expr Parser::string_atom() {
  const Token& first = current();
  advance();
  std::uint32_t text = text_id(first);
  if (at(TokenKind::string)) {
    text_buffer_.assign(symbols_.text(text));
    while (at(TokenKind::string)) {
      text_buffer_.append(symbols_.text(text_id(current())));
      advance();
    }
    text = symbols_.intern(text_buffer_);
  }
  auto* n = node<StringNode>(NodeKind::string, first.span);
  if (!n) return {};
  n->text = text;
  return {n, 1};
}

Expr Parser::starred(Expr (Parser::*operand)()) {
  const Token& star = current();
  Expr inner;
  {
    Nesting nesting(*this);
    if (!nesting.enter(star)) return {};
    advance();
    inner = (this->*operand)();
  }
  if (!fits(inner.height + 1, star)) return {};
  auto* n = node<StarredNode>(NodeKind::starred, star.span);
  if (!n) return {};
  n->operand = inner.node;
  return {n, inner.height + 1};
}

Expr Parser::parenthesised() {
  const Token& open = current();
  Nesting nesting(*this);
  if (!nesting.enter(open)) return {};
  advance();
  const std::size_t mark = nodes_.size();
  if (accept(TokenKind::rparen)) {
    nesting.leave();
    return sequence(NodeKind::tuple, open.span, mark, 0);
  }
  Expr first = expression();
  if (at(TokenKind::comma) && !too_deep_) {
    const std::uint32_t height = sequence_items(first, TokenKind::rparen);
    expect(TokenKind::rparen, diagnostic_code::unexpected_token);
    nesting.leave();
    return sequence(NodeKind::tuple, open.span, mark, height);
  }
  if (at(TokenKind::kw_for) && !too_deep_) {
    return comprehension_display(NodeKind::generator_expression, open, first,
                                 TokenKind::rparen, nesting);
  }
  // A parenthesised expression is the inner node itself, with its own span.
  expect(TokenKind::rparen, diagnostic_code::unexpected_token);
  return first;
}

// The items after a display's first one, up to its closing bracket (a
// trailing comma allowed); answers the tallest item's height.
std::uint32_t Parser::sequence_items(Expr first, TokenKind close) {
  push_node(first.node);
  std::uint32_t height = first.height;
  // The items read are nodes now: their tokens are given back as the list
  // goes on, keeping the comma before the next item for the spans.
  const std::uint64_t items_start = index_;
  while (!too_deep_ && accept(TokenKind::comma)) {
    if (at(close)) break;
    tokens_.give_back(items_start, index_ - 1);
    Expr item = expression();
    push_node(item.node);
    height = taller(height, item.height);
  }
  return height;
}

// A comprehension that fills a display from its opening bracket to the
// closing one.
Expr Parser::comprehension_display(NodeKind kind, const Token& open, Expr element,
                                   TokenKind close, Nesting& nesting) {
  std::uint32_t clauses_height = 0;
  NodeList clauses = comprehension_clauses(clauses_height);
  expect(close, diagnostic_code::unexpected_token);
  nesting.leave();
  return comprehension_node(kind, open.span, element, clauses, clauses_height, open);
}

Expr Parser::list_display() {
  const Token& open = current();
  Nesting nesting(*this);
  if (!nesting.enter(open)) return {};
  advance();
  const std::size_t mark = nodes_.size();
  std::uint32_t height = 0;
  if (!accept(TokenKind::rbracket)) {
    Expr first = expression();
    if (at(TokenKind::kw_for) && !too_deep_) {
      return comprehension_display(NodeKind::list_comprehension, open, first,
                                   TokenKind::rbracket, nesting);
    }
    height = sequence_items(first, TokenKind::rbracket);
    expect(TokenKind::rbracket, diagnostic_code::unexpected_token);
  }
  nesting.leave();
  return sequence(NodeKind::list, open.span, mark, height);
}

Expr Parser::brace_display() {
  const Token& open = current();
  Nesting nesting(*this);
  if (!nesting.enter(open)) return {};
  advance();
  const std::size_t mark = nodes_.size();
  if (accept(TokenKind::rbrace)) {
    nesting.leave();
    auto* n = node<DictNode>(NodeKind::dict, open.span);
    if (!n) return {};
    return {n, 1};
  }
  if (at(TokenKind::double_star)) return dict_display(open, {}, nesting);
  Expr first = expression();
  if (at(TokenKind::colon) && !too_deep_) return dict_display(open, first, nesting);
  if (at(TokenKind::kw_for) && !too_deep_) {
    return comprehension_display(NodeKind::set_comprehension, open, first,
                                 TokenKind::rbrace, nesting);
  }
  const std::uint32_t height = sequence_items(first, TokenKind::rbrace);
  expect(TokenKind::rbrace, diagnostic_code::unexpected_token);
  nesting.leave();
  return sequence(NodeKind::set, open.span, mark, height);
}

// Entries after "{": `key: value` or `**mapping` (a null key). A first
// entry `key: value` followed by "for" is a dict comprehension. `first_key`
// is the key already read, or empty when the display opens with "**".
Expr Parser::dict_display(const Token& open, Expr first_key, Nesting& nesting) {
  // Keys gather on the node stack, values on their own; nested displays
  // leave both as they found them.
  const std::size_t mark = nodes_.size();
  const std::size_t values_mark = values_.size();
  std::uint32_t height = 0;
  // As in a list, the entries read give their tokens back.
  const std::uint64_t entries_start = index_;
  for (bool first = true;; first = false) {
    if (!first) tokens_.give_back(entries_start, index_ - 1);
    Expr key;
    Expr value;
    if (first && first_key.node) {
      key = first_key;
      expect(TokenKind::colon, diagnostic_code::expected_colon);
      value = expression();
      if (at(TokenKind::kw_for) && !too_deep_) {
        std::uint32_t clauses_height = 0;
        NodeList clauses = comprehension_clauses(clauses_height);
        expect(TokenKind::rbrace, diagnostic_code::unexpected_token);
        nesting.leave();
        const std::uint32_t h = 1 + taller(key.height, taller(value.height, clauses_height));
        if (!fits(h, open)) return {};
        auto* n = node<DictComprehensionNode>(NodeKind::dict_comprehension, open.span);
        if (!n) return {};
        n->key = key.node;
        n->value = value.node;
        n->clauses = clauses;
        return {n, h};
      }
    } else if (accept(TokenKind::double_star)) {
      value = expression();
    } else {
      key = expression();
      expect(TokenKind::colon, diagnostic_code::expected_colon);
      value = expression();
    }
    push_node(key.node);
    push_value(value.node);
    height = taller(height, taller(key.height, value.height));
    if (too_deep_ || !accept(TokenKind::comma) || at(TokenKind::rbrace)) break;
  }
  expect(TokenKind::rbrace, diagnostic_code::unexpected_token);
  nesting.leave();
  NodeList keys = take_nodes(mark);
  NodeList values = copy_list(arena_, values_.data() + values_mark, values_.size() - values_mark);
  values_.resize(values_mark);
  if (!fits(height + 1, open)) return {};
  auto* n = node<DictNode>(NodeKind::dict, open.span);
  if (!n) return {};
  // A failed copy of either list leaves the dict empty rather than uneven.
  const bool whole = keys.count == values.count;
  n->keys = whole ? keys : NodeList{};
  n->values = whole ? values : NodeList{};
  return {n, height + 1};
}

NodeList Parser::comprehension_clauses(std::uint32_t& height) {
  const std::size_t mark = nodes_.size();
  height = 0;
  while (at(TokenKind::kw_for) && !too_deep_) {
    const SourceSpan start = current().span;
    advance();
    Expr target = target_list();
    expect(TokenKind::kw_in, diagnostic_code::unexpected_token);
    Expr iterable = boolean_chain(true);
    const std::size_t conditions_mark = nodes_.size();
    std::uint32_t clause_height = taller(target.height, iterable.height);
    while (!too_deep_ && accept(TokenKind::kw_if)) {
      Expr condition = boolean_chain(true);
      push_node(condition.node);
      clause_height = taller(clause_height, condition.height);
    }
    NodeList conditions = take_nodes(conditions_mark);
    auto* clause = node<ComprehensionClauseNode>(NodeKind::comprehension_clause, start);
    if (clause) {
      clause->target = target.node;
      clause->iterable = iterable.node;
      clause->conditions = conditions;
    }
    push_node(clause);
    height = taller(height, clause_height + 1);
  }
  return take_nodes(mark);
}

Expr Parser::comprehension_node(NodeKind kind, SourceSpan start, Expr element,
                                NodeList clauses, std::uint32_t clauses_height,
                                const Token& at) {
  const std::uint32_t height = 1 + taller(element.height, clauses_height);
  if (!fits(height, at)) return {};
  auto* n = node<ComprehensionNode>(kind, start);
  if (!n) return {};
  n->element = element.node;
  n->clauses = clauses;
  return {n, height};
}

// Targets of a for loop or a comprehension clause: primaries, never full
// expressions, so "in" ends them.
Expr Parser::target_list() { return comma_list(&Parser::target, true); }

Expr Parser::target() {
  if (at(TokenKind::star)) return starred(&Parser::primary);
  return primary();
}

}  // namespace kelto_script
