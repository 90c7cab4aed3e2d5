// Every statement form of Kelto Script: simple statements, compound
// statements with their blocks, parameter lists and imports.
#include <algorithm>

#include "script/syntax/parse_operators.h"
#include "script/syntax/parser_state.h"

namespace kelto_script {

Node* Parser::simple_statement() {
  const SourceSpan start = current().span;
  switch (kind()) {
    case TokenKind::kw_assert: {
      advance();
      Expr test = expression();
      Expr message;
      if (accept(TokenKind::comma)) message = expression();
      auto* n = node<AssertNode>(NodeKind::assert_statement, start);
      if (n) {
        n->test = test.node;
        n->message = message.node;
      }
      return n;
    }
    case TokenKind::kw_break:
    case TokenKind::kw_continue:
    case TokenKind::kw_pass: {
      const NodeKind k = at(TokenKind::kw_break)      ? NodeKind::break_statement
                         : at(TokenKind::kw_continue) ? NodeKind::continue_statement
                                                      : NodeKind::pass_statement;
      advance();
      return node<Node>(k, start);
    }
    case TokenKind::kw_del: {
      advance();
      const std::size_t mark = nodes_.size();
      do {
        push_node(expression().node);
      } while (!too_deep_ && accept(TokenKind::comma));
      NodeList targets = take_nodes(mark);
      auto* n = node<DelNode>(NodeKind::del_statement, start);
      if (n) n->targets = targets;
      return n;
    }
    case TokenKind::kw_from:
      return from_import();
    case TokenKind::kw_global:
      return global_statement();
    case TokenKind::kw_import:
      return import_statement();
    case TokenKind::kw_raise: {
      advance();
      Expr exception;
      Expr cause;
      if (!at_line_end() && !at(TokenKind::semicolon)) {
        exception = expression();
        if (accept(TokenKind::kw_from)) cause = expression();
      }
      auto* n = node<RaiseNode>(NodeKind::raise_statement, start);
      if (n) {
        n->exception = exception.node;
        n->cause = cause.node;
      }
      return n;
    }
    case TokenKind::kw_return: {
      advance();
      Expr value;
      if (!at_line_end() && !at(TokenKind::semicolon)) value = expression_list();
      auto* n = node<ReturnNode>(NodeKind::return_statement, start);
      if (n) n->value = value.node;
      return n;
    }
    default:
      return expression_or_assignment();
  }
}

// An expression statement, an assignment chain, an augmented assignment or
// an annotated name.
Node* Parser::expression_or_assignment() {
  const SourceSpan start = current().span;
  Expr first = expression_list();
  if (at(TokenKind::assign)) {
    const std::size_t mark = nodes_.size();
    push_node(first.node);
    Expr value;
    while (!too_deep_ && accept(TokenKind::assign)) {
      Expr part = expression_list();
      if (at(TokenKind::assign)) {
        push_node(part.node);
      } else {
        value = part;
      }
    }
    for (std::size_t i = mark; i < nodes_.size(); ++i) {
      // A missing target has been reported already, or its node could not
      // be had.
      if (nodes_[i] && !is_assignable(nodes_[i])) {
        report(diagnostic_code::cannot_assign, start, {});
        break;
      }
    }
    NodeList targets = take_nodes(mark);
    auto* n = node<AssignmentNode>(NodeKind::assignment, start);
    if (n) {
      n->targets = targets;
      n->value = value.node;
    }
    return n;
  }
  if (const auto op = find_operator(kAugmentedOperators, kind())) {
    advance();
    if (first.node && !is_assignable(first.node)) {
      report(diagnostic_code::cannot_assign, start, {});
    }
    Expr value = expression_list();
    auto* n = node<AugmentedAssignmentNode>(NodeKind::augmented_assignment, start);
    if (n) {
      n->op = *op;
      n->target = first.node;
      n->value = value.node;
    }
    return n;
  }
  if (accept(TokenKind::colon)) {
    Expr annotation = expression();
    if (accept(TokenKind::assign)) {
      Expr value = expression_list();
      NodeList targets = copy_list(arena_, &first.node, first.node ? 1 : 0);
      auto* n = node<AssignmentNode>(NodeKind::assignment, start);
      if (n) {
        n->targets = targets;
        n->value = value.node;
        n->annotation = annotation.node;
      }
      return n;
    }
    auto* n = node<ExpressionStatementNode>(NodeKind::expression_statement, start);
    if (n) {
      n->expression = first.node;
      n->annotation = annotation.node;
    }
    return n;
  }
  auto* n = node<ExpressionStatementNode>(NodeKind::expression_statement, start);
  if (n) n->expression = first.node;
  return n;
}

Node* Parser::compound_statement() {
  switch (kind()) {
    case TokenKind::kw_def:
      return function_definition();
    case TokenKind::kw_for:
      return for_statement();
    case TokenKind::kw_if:
      return if_statement();
    case TokenKind::kw_try:
      return try_statement();
    case TokenKind::kw_while:
      return while_statement();
    default:
      return component_declaration();
  }
}

// Also reads the elifs, each of which stands in its if's orelse as the
// single item. A chain of them is read as a loop and built from its end;
// later walks go along it as a loop, so it may be of any length.
Node* Parser::if_statement() {
  struct Link {
    SourceSpan start;
    Node* test;
    NodeList body;
  };
  std::vector<Link> links;
  NodeList orelse;
  do {
    const SourceSpan start = current().span;
    advance();
    Expr test = expression();
    NodeList body = block();
    links.push_back({start, test.node, body});
  } while (at(TokenKind::kw_elif));
  if (accept(TokenKind::kw_else)) orelse = block();
  Node* n = nullptr;
  for (auto link = links.rbegin(); link != links.rend(); ++link) {
    auto* made = node<IfNode>(NodeKind::if_statement, link->start);
    if (made) {
      made->test = link->test;
      made->body = link->body;
      made->orelse = orelse;
    }
    n = made;
    orelse = copy_list(arena_, &n, n ? 1 : 0);
  }
  return n;
}

Node* Parser::while_statement() {
  const SourceSpan start = current().span;
  advance();
  Expr test = expression();
  NodeList body = block();
  NodeList orelse;
  if (accept(TokenKind::kw_else)) orelse = block();
  auto* n = node<WhileNode>(NodeKind::while_statement, start);
  if (n) {
    n->test = test.node;
    n->body = body;
    n->orelse = orelse;
  }
  return n;
}

Node* Parser::for_statement() {
  const SourceSpan start = current().span;
  advance();
  Expr target = target_list();
  if (target.node && !is_assignable(target.node)) {
    report(diagnostic_code::cannot_assign, start, {});
  }
  expect(TokenKind::kw_in, diagnostic_code::unexpected_token);
  Expr iterable = expression_list();
  NodeList body = block();
  NodeList orelse;
  if (accept(TokenKind::kw_else)) orelse = block();
  auto* n = node<ForNode>(NodeKind::for_statement, start);
  if (n) {
    n->target = target.node;
    n->iterable = iterable.node;
    n->body = body;
    n->orelse = orelse;
  }
  return n;
}

Node* Parser::function_definition() {
  const SourceSpan start = current().span;
  advance();
  const Token& name = current();
  if (!expect(TokenKind::identifier, diagnostic_code::expected_name)) {
    recovering_ = false;
    skip_line();
    return nullptr;
  }
  std::uint32_t params_height = 0;
  ArenaArray<Param> params = parameters(true, params_height);
  Expr returns;
  if (accept(TokenKind::arrow)) returns = expression();
  NodeList body = block();
  auto* n = node<FunctionNode>(NodeKind::function, start);
  if (n) {
    n->name = text_id(name);
    n->params = params;
    n->body = body;
    n->doc = docstring(body);
    n->returns = returns.node;
  }
  return n;
}

Node* Parser::try_statement() {
  const SourceSpan start = current().span;
  advance();
  NodeList body = block();
  const std::size_t mark = handlers_.size();
  while (at(TokenKind::kw_except)) {
    ExceptHandler handler;
    const SourceSpan handler_start = current().span;
    advance();
    if (!at(TokenKind::colon)) {
      handler.type = expression().node;
      if (accept(TokenKind::kw_as)) {
        const Token& name = current();
        if (expect(TokenKind::identifier, diagnostic_code::expected_name)) {
          handler.name = text_id(name);
        }
      }
    }
    handler.body = block();
    handler.span = span_from(handler_start);
    handlers_.push_back(handler);
  }
  ArenaArray<ExceptHandler> handlers =
      copy_list(arena_, handlers_.data() + mark, handlers_.size() - mark);
  handlers_.resize(mark);
  NodeList orelse;
  NodeList finalbody;
  if (accept(TokenKind::kw_else)) orelse = block();
  if (accept(TokenKind::kw_finally)) finalbody = block();
  auto* n = node<TryNode>(NodeKind::try_statement, start);
  if (n) {
    n->body = body;
    n->handlers = handlers;
    n->orelse = orelse;
    n->finalbody = finalbody;
  }
  return n;
}

Node* Parser::component_declaration() {
  const SourceSpan start = current().span;
  advance();
  const Token& name = current();
  const bool header = expect(TokenKind::identifier, diagnostic_code::expected_name) &&
                      expect(TokenKind::colon, diagnostic_code::expected_colon) &&
                      expect(TokenKind::newline, diagnostic_code::expected_end_of_line) &&
                      expect(TokenKind::indent, diagnostic_code::expected_indented_block);
  if (!header) {
    recovering_ = false;
    skip_line();
    return nullptr;
  }
  Nesting nesting(*this);
  const std::size_t mark = fields_.size();
  if (!nesting.enter(current())) {
    skip_block();
  } else {
    while (!at(TokenKind::end_of_file) && !accept(TokenKind::dedent)) {
      const std::uint64_t before = index_;
      const Token& line = current();
      if (accept(TokenKind::newline)) continue;
      if (accept(TokenKind::kw_pass)) {
        if (!at(TokenKind::end_of_file) && !at(TokenKind::dedent) &&
            !expect(TokenKind::newline, diagnostic_code::expected_end_of_line)) {
          synchronize();
        }
      } else if (line.kind == TokenKind::identifier) {
        advance();
        if (accept(TokenKind::colon)) {
          ComponentField field;
          field.name = text_id(line);
          field.annotation = expression().node;
          if (accept(TokenKind::assign)) field.default_value = expression().node;
          field.span = span_from(line.span);
          fields_.push_back(field);
          if (too_deep_) {
            skip_line();
          } else if (!at(TokenKind::end_of_file) && !at(TokenKind::dedent)) {
            expect(TokenKind::newline, diagnostic_code::expected_end_of_line);
          }
        } else {
          report(diagnostic_code::field_needs_annotation, line.span,
                 symbols_.text(text_id(line)));
          skip_line();
        }
      } else {
        report(diagnostic_code::component_body_fields_only, line.span,
               token_kind_name(line.kind));
        skip_line();
      }
      recovering_ = false;
      if (index_ == before) advance();
    }
  }
  ArenaArray<ComponentField> fields =
      copy_list(arena_, fields_.data() + mark, fields_.size() - mark);
  fields_.resize(mark);
  auto* n = node<ComponentNode>(NodeKind::component, start);
  if (n) {
    n->name = text_id(name);
    n->fields = fields;
  }
  return n;
}

// A dotted module name: one identifier keeps its own id, several parts are
// interned as one text.
std::uint32_t Parser::dotted_name() {
  const Token& first = current();
  if (!expect(TokenKind::identifier, diagnostic_code::expected_name)) return kNoSymbol;
  if (!at(TokenKind::dot)) return text_id(first);
  text_buffer_.assign(symbols_.text(text_id(first)));
  while (accept(TokenKind::dot)) {
    const Token& part = current();
    if (!expect(TokenKind::identifier, diagnostic_code::expected_name)) break;
    text_buffer_.push_back('.');
    text_buffer_.append(symbols_.text(text_id(part)));
  }
  return symbols_.intern(text_buffer_);
}

ImportName Parser::import_entry(bool dotted) {
  ImportName entry;
  const SourceSpan start = current().span;
  if (dotted) {
    entry.name = dotted_name();
  } else {
    entry.name = text_id(current());
    advance();
  }
  if (accept(TokenKind::kw_as)) {
    const Token& alias = current();
    if (expect(TokenKind::identifier, diagnostic_code::expected_name)) {
      entry.alias = text_id(alias);
    }
  }
  entry.span = span_from(start);
  return entry;
}

Node* Parser::import_statement() {
  const SourceSpan start = current().span;
  advance();
  const std::size_t mark = imports_.size();
  do {
    imports_.push_back(import_entry(true));
  } while (accept(TokenKind::comma));
  ArenaArray<ImportName> names = copy_list(arena_, imports_.data() + mark, imports_.size() - mark);
  imports_.resize(mark);
  auto* n = node<ImportNode>(NodeKind::import_statement, start);
  if (n) n->names = names;
  return n;
}

Node* Parser::from_import() {
  const SourceSpan start = current().span;
  advance();
  const std::uint32_t module = dotted_name();
  expect(TokenKind::kw_import, diagnostic_code::unexpected_token);
  const std::size_t mark = imports_.size();
  bool star = false;
  if (accept(TokenKind::star)) {
    star = true;
  } else {
    const bool parenthesised = accept(TokenKind::lparen);
    for (;;) {
      if (parenthesised && at(TokenKind::rparen)) break;
      if (!at(TokenKind::identifier)) {
        expect(TokenKind::identifier, diagnostic_code::expected_name);
        break;
      }
      imports_.push_back(import_entry(false));
      if (!accept(TokenKind::comma)) break;
    }
    if (parenthesised) expect(TokenKind::rparen, diagnostic_code::unexpected_token);
  }
  ArenaArray<ImportName> names = copy_list(arena_, imports_.data() + mark, imports_.size() - mark);
  imports_.resize(mark);
  auto* n = node<FromImportNode>(NodeKind::from_import, start);
  if (n) {
    n->module = module;
    n->names = names;
    n->star = star;
  }
  return n;
}

Node* Parser::global_statement() {
  const SourceSpan start = current().span;
  advance();
  const std::size_t mark = names_.size();
  do {
    const Token& name = current();
    if (!expect(TokenKind::identifier, diagnostic_code::expected_name)) break;
    names_.push_back(text_id(name));
  } while (accept(TokenKind::comma));
  ArenaArray<std::uint32_t> names = copy_list(arena_, names_.data() + mark, names_.size() - mark);
  names_.resize(mark);
  auto* n = node<GlobalNode>(NodeKind::global_statement, start);
  if (n) n->names = names;
  return n;
}

// A def's parameters in parentheses, or a lambda's up to its ":".
ArenaArray<Param> Parser::parameters(bool in_def, std::uint32_t& height) {
  if (in_def && !expect(TokenKind::lparen, diagnostic_code::unexpected_token)) return {};
  const TokenKind end = in_def ? TokenKind::rparen : TokenKind::colon;
  const std::size_t mark = params_.size();
  auto at_end = [&] { return at(end) || at_line_end(); };
  if (!at_end()) {
    for (;;) {
      const Token& first = current();
      if (first.kind == TokenKind::star || first.kind == TokenKind::double_star) {
        report(diagnostic_code::star_parameters, first.span,
               first.kind == TokenKind::star ? "*" : "**");
        advance();
        accept(TokenKind::identifier);
      } else {
        if (!expect(TokenKind::identifier, diagnostic_code::expected_name)) break;
        Param param;
        param.name = text_id(first);
        param.span = first.span;
        for (std::size_t i = mark; i < params_.size(); ++i) {
          if (params_[i].name == param.name) {
            report(diagnostic_code::duplicate_parameter, first.span, symbols_.text(param.name));
            break;
          }
        }
        if (in_def && accept(TokenKind::colon)) {
          Expr annotation = expression();
          param.annotation = annotation.node;
          height = std::max(height, annotation.height);
        }
        if (accept(TokenKind::assign)) {
          Expr default_value = expression();
          param.default_value = default_value.node;
          height = std::max(height, default_value.height);
        }
        params_.push_back(param);
      }
      if (too_deep_ || !accept(TokenKind::comma) || at_end()) break;
    }
  }
  ArenaArray<Param> params = copy_list(arena_, params_.data() + mark, params_.size() - mark);
  params_.resize(mark);
  if (in_def) expect(TokenKind::rparen, diagnostic_code::unexpected_token);
  return params;
}

}  // namespace kelto_script
