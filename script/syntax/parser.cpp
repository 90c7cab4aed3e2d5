// Parser entry points, its primitives, the module and block structure and the
// recovery that lets every line report once and the tree stay whole.
#include "script/syntax/parser.h"

#include <algorithm>

#include "script/syntax/allocation_failure.h"
#include "script/syntax/parser_state.h"
#include "script/syntax/tokenizer.h"

namespace kelto_script {

namespace {

ParseResult out_of_memory_result() {
  ParseResult result;
  result.diagnostics = out_of_memory_diagnostics();
  return result;
}

ParseResult parse_tokens_within_memory(const std::vector<Token>& tokens, SymbolTable& symbols,
                                       BlockArena& arena) {
  if (tokens.empty() || tokens.back().kind != TokenKind::end_of_file) {
    // Every look-ahead relies on the closing end-of-file token.
    std::vector<Token> closed = tokens;
    Token end;
    if (!tokens.empty()) {
      const SourceSpan& last = tokens.back().span;
      end.span = {last.offset + last.length, last.line, last.column + last.length, 0};
    } else {
      end.span = {0, 1, 1, 0};
    }
    closed.push_back(end);
    TokenStream stream(closed);
    Parser parser(stream, symbols, arena);
    return parser.parse_module();
  }
  TokenStream stream(tokens);
  Parser parser(stream, symbols, arena);
  return parser.parse_module();
}

// The place where the text's last line ends: a problem found at the end of
// the text goes there rather than on a line the text does not have.
SourceSpan end_of_last_line(std::string_view source) {
  std::size_t end = source.size();
  while (end > 0 && (source[end - 1] == '\n' || source[end - 1] == '\r')) --end;
  SourceSpan span{static_cast<std::uint32_t>(end), 1, 1, 0};
  for (std::size_t i = 0; i < end; ++i) {
    if (source[i] == '\n') {
      ++span.line;
      span.column = 1;
    } else if ((static_cast<unsigned char>(source[i]) & 0xC0) != 0x80) {
      ++span.column;
    }
  }
  return span;
}

// The parser's problems that are not only the echo of one the tokenizer
// reported (at its invalid token, or anywhere after a bracket that is never
// closed, which swallows the rest of the text), each on a line the text has.
std::vector<Diagnostic> own_problems(std::string_view source, const std::vector<Diagnostic>& parsed,
                                     const std::vector<Diagnostic>& tokenized) {
  std::uint64_t unclosed_from = UINT64_MAX;
  for (const Diagnostic& t : tokenized)
    if (t.code == diagnostic_code::unclosed_bracket && t.span.offset < unclosed_from) unclosed_from = t.span.offset;
  const SourceSpan last = end_of_last_line(source);
  std::vector<Diagnostic> kept;
  kept.reserve(parsed.size());
  for (Diagnostic d : parsed) {
    // Input nested past the bound is a problem of its own, bracket or not.
    if (d.span.offset > unclosed_from && d.code != diagnostic_code::nesting_too_deep) continue;
    const bool echo = std::any_of(tokenized.begin(), tokenized.end(), [&](const Diagnostic& t) {
      return !is_warning(t.code) && t.span.offset == d.span.offset;
    });
    if (echo) continue;
    if (d.span.line > last.line) d.span = last;
    kept.push_back(d);
  }
  return kept;
}

}  // namespace

// A module that runs out of memory has no tree, only diagnostic 66.
ParseResult parse(std::string_view source, SymbolTable& symbols, BlockArena& arena) {
  ParseResult result;
  const bool within = ran_within_memory([&] {
    // The tokens are read as the parser comes to them, so a long display
    // never holds all of its tokens at once.
    TokenStream stream(source, symbols);
    Parser parser(stream, symbols, arena);
    result = parser.parse_module();
    const std::vector<Diagnostic> tokenized = stream.take_diagnostics();
    result.diagnostics = own_problems(source, result.diagnostics, tokenized);
    result.diagnostics.insert(result.diagnostics.begin(), tokenized.begin(), tokenized.end());
  });
  return within ? std::move(result) : out_of_memory_result();
}

ParseResult parse_tokens(const std::vector<Token>& tokens, SymbolTable& symbols,
                         BlockArena& arena) {
  ParseResult result;
  const bool within =
      ran_within_memory([&] { result = parse_tokens_within_memory(tokens, symbols, arena); });
  return within ? std::move(result) : out_of_memory_result();
}

bool is_assignable(const Node* node) {
  while (node && node->kind == NodeKind::starred) {
    node = static_cast<const StarredNode*>(node)->operand;
  }
  if (!node) return false;
  switch (node->kind) {
    case NodeKind::name:
    case NodeKind::attribute:
    case NodeKind::subscript:
      return true;
    case NodeKind::tuple:
    case NodeKind::list:
      for (const Node* item : static_cast<const SequenceNode*>(node)->items) {
        if (!is_assignable(item)) return false;
      }
      return true;
    default:
      return false;
  }
}

Parser::Parser(TokenStream& tokens, SymbolTable& symbols, BlockArena& arena)
    : tokens_(tokens), symbols_(symbols), arena_(arena) {}

bool Parser::expect(TokenKind k, DiagnosticCode code) {
  if (accept(k)) return true;
  report(code, current().span, token_kind_name(k));
  return false;
}

void Parser::report(DiagnosticCode code, SourceSpan where, std::string_view text) {
  if (recovering_) return;
  recovering_ = true;
  Diagnostic d;
  d.code = code;
  d.span = where;
  d.text = text;
  d.module = 0;
  diagnostics_.add(d);
}

void Parser::skip_line() {
  while (!at(TokenKind::end_of_file) && !at(TokenKind::indent) && !at(TokenKind::dedent)) {
    const bool newline = at(TokenKind::newline);
    advance();
    if (newline) break;
  }
  // Whatever nested too deeply lay on this line is now behind us.
  too_deep_ = false;
}

void Parser::synchronize() {
  recovering_ = false;
  skip_line();
}

// Skips an indented region whose indent has been consumed, up to and
// including its matching dedent, without reading it.
void Parser::skip_block() {
  std::uint64_t open = 1;
  while (open > 0 && !at(TokenKind::end_of_file)) {
    if (at(TokenKind::indent)) ++open;
    if (at(TokenKind::dedent)) --open;
    advance();
  }
  too_deep_ = false;
}

void Parser::too_deep(const Token& at) {
  report(diagnostic_code::nesting_too_deep, at.span, {});
  too_deep_ = true;
}

NodeList Parser::take_nodes(std::size_t mark) {
  NodeList list = copy_list(arena_, nodes_.data() + mark, nodes_.size() - mark);
  nodes_.resize(mark);
  return list;
}

void Parser::push_node(Node* n) { nodes_.push_back(n); }
void Parser::push_value(Node* n) { values_.push_back(n); }
void Parser::push_compare(CompareOp op) { compare_ops_.push_back(op); }

std::uint32_t Parser::docstring(const NodeList& body) const {
  if (body.empty() || !body[0] || body[0]->kind != NodeKind::expression_statement) {
    return kNoSymbol;
  }
  const auto* statement = static_cast<const ExpressionStatementNode*>(body[0]);
  if (statement->annotation || !statement->expression ||
      statement->expression->kind != NodeKind::string) {
    return kNoSymbol;
  }
  return static_cast<const StringNode*>(statement->expression)->text;
}

ParseResult Parser::parse_module() {
  const std::size_t mark = nodes_.size();
  const SourceSpan first = tokens_[0].span;
  while (!at(TokenKind::end_of_file)) {
    const std::uint64_t before = index_;
    statement();
    if (index_ == before) advance();
  }
  ParseResult result;
  NodeList statements = take_nodes(mark);
  // The token before the final end of file.
  std::uint64_t end_of_file = index_;
  while (tokens_.has(end_of_file + 1)) ++end_of_file;
  const Token& last = tokens_[end_of_file >= 1 ? end_of_file - 1 : 0];
  SourceSpan span = first;
  const std::uint64_t end = std::uint64_t{last.span.offset} + last.span.length;
  span.length = end > first.offset ? static_cast<std::uint32_t>(end - first.offset) : 0;
  ModuleNode* module = make_node<ModuleNode>(arena_, NodeKind::module, span);
  if (module) {
    module->statements = statements;
    module->doc = docstring(statements);
  }
  result.module = module;
  result.diagnostics = diagnostics_.take(symbols_);
  return result;
}

// One logical line, or one compound statement with its block; its nodes are
// appended to the list being gathered.
void Parser::statement() {
  const Token& first = current();
  if (first.kind == TokenKind::newline) {
    advance();
    return;
  }
  const std::size_t reported = diagnostics_.size();
  statement_line(first);
  after_problem_ = diagnostics_.size() > reported;
}

void Parser::statement_line(const Token& first) {
  if (first.kind == TokenKind::indent) {
    // Lines indented under no header: reported once, unless the header
    // before them was refused (that problem is theirs too); their
    // statements then belong to the enclosing block.
    if (!after_problem_) report(diagnostic_code::expected_expression, first.span, token_kind_name(first.kind));
    recovering_ = false;
    advance();
    ++stray_indents_;
    return;
  }
  if (first.kind == TokenKind::dedent && stray_indents_ > 0) {
    advance();
    --stray_indents_;
    return;
  }
  if (is_unsupported_keyword(first.kind) || first.kind == TokenKind::at) {
    report(diagnostic_code::unsupported_construct, first.span,
           first.kind == TokenKind::at ? "decorator" : token_kind_name(first.kind));
    recovering_ = false;
    skip_line();
    return;
  }
  switch (first.kind) {
    case TokenKind::kw_def:
    case TokenKind::kw_for:
    case TokenKind::kw_if:
    case TokenKind::kw_try:
    case TokenKind::kw_while:
    case TokenKind::kw_component: {
      // A header that fails skips its line and gives no node; the next line
      // is then a statement of its own.
      Node* compound = compound_statement();
      if (compound) push_node(compound);
      recovering_ = false;
      too_deep_ = false;
      return;
    }
    default:
      break;
  }
  simple_statements();
}

// Simple statements separated by ";" up to the end of the line.
void Parser::simple_statements() {
  for (;;) {
    Node* simple = simple_statement();
    if (simple) push_node(simple);
    if (recovering_ || too_deep_) {
      recovering_ = false;
      skip_line();
      return;
    }
    if (accept(TokenKind::semicolon) && !at_line_end()) continue;
    break;
  }
  if (!at(TokenKind::end_of_file) && !at(TokenKind::dedent)) {
    if (!accept(TokenKind::newline)) {
      report(diagnostic_code::expected_end_of_line, current().span,
             token_kind_name(kind()));
      synchronize();
    }
  }
  recovering_ = false;
}

// The block after a compound statement's header.
NodeList Parser::block() {
  if (!expect(TokenKind::colon, diagnostic_code::expected_colon)) {
    recovering_ = false;
    skip_line();
    return {};
  }
  const std::size_t mark = nodes_.size();
  if (accept(TokenKind::newline)) {
    if (!expect(TokenKind::indent, diagnostic_code::expected_indented_block)) {
      recovering_ = false;
      skip_line();
      return {};
    }
    // The header and its body may each report once.
    recovering_ = false;
    Nesting nesting(*this);
    if (!nesting.enter(current())) {
      // The statement that holds the block reports once.
      skip_block();
      return {};
    }
    block_statements();
    accept(TokenKind::dedent);
    return take_nodes(mark);
  }
  Nesting nesting(*this);
  if (!nesting.enter(current())) {
    skip_line();
    return {};
  }
  statement();
  return take_nodes(mark);
}

void Parser::block_statements() {
  // A dedent closes the block only once the stray regions opened in it are closed.
  const std::uint32_t stray = stray_indents_;
  while (!(at(TokenKind::dedent) && stray_indents_ == stray) && !at(TokenKind::end_of_file)) {
    const std::uint64_t before = index_;
    statement();
    if (index_ == before) advance();
  }
}

}  // namespace kelto_script
