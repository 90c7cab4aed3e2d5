// The working state of one parse and the routines of the recursive-descent
// parser; shared by the statement and expression halves, used by nothing
// outside them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/syntax/parse_operators.h"
#include "script/syntax/parser.h"
#include "script/syntax/token_stream.h"

namespace kelto_script {

// An expression being built and the height of its subtree (a leaf is 1, a
// missing node 0), so that operator chains, which the parser reads in loops,
// are bounded like the brackets it reads by recursion.
class Nesting;

// Keeps a routine's frame off the short paths that deeply nested input
// recurses through.
#define KELTO_OUT_OF_LINE [[gnu::noinline]]

struct Expr {
  Node* node = nullptr;
  std::uint32_t height = 0;
};

class Parser {
 public:
  Parser(TokenStream& tokens, SymbolTable& symbols, BlockArena& arena);
  ParseResult parse_module();

 private:
  friend class Nesting;

  // Token access and primitives.
  const Token& current() const { return tokens_[index_]; }
  // The token after the current one.
  const Token& next() const { return tokens_.has(index_ + 1) ? tokens_[index_ + 1] : current(); }
  TokenKind kind() const { return current().kind; }
  bool at(TokenKind k) const { return current().kind == k; }
  bool at_line_end() const { return at(TokenKind::newline) || at(TokenKind::end_of_file); }
  // Never moves past the closing end-of-file token.
  void advance() {
    if (tokens_.has(index_ + 1)) ++index_;
  }
  bool accept(TokenKind k) {
    if (!at(k)) return false;
    advance();
    return true;
  }
  bool expect(TokenKind k, DiagnosticCode code);
  void report(DiagnosticCode code, SourceSpan where, std::string_view text);
  void synchronize();
  void skip_line();
  void skip_block();
  std::uint32_t text_id(const Token& token) const {
    return static_cast<std::uint32_t>(token.text_id);
  }
  // From `start` to the end of the last token consumed, or length 0.
  SourceSpan span_from(SourceSpan start) const {
    const SourceSpan& last = tokens_[index_ > 0 ? index_ - 1 : 0].span;
    const std::uint64_t end = std::uint64_t{last.offset} + last.length;
    start.length = end > start.offset ? static_cast<std::uint32_t>(end - start.offset) : 0;
    return start;
  }

  // Nesting bound: `fits` answers whether a node of that height may stand at
  // the current depth, reporting 42 at `at` when it may not.
  bool fits(std::uint32_t height, const Token& at) {
    if (too_deep_) return false;
    // A leaf at the deepest level is allowed: depth + height - 1 is the
    // level its lowest node stands at.
    if (height > 0 && depth_ + height - 1 > kMaxNesting) {
      too_deep(at);
      return false;
    }
    return true;
  }
  void too_deep(const Token& at);

  template <typename T>
  T* node(NodeKind kind, SourceSpan start) {
    return make_node<T>(arena_, kind, span_from(start));
  }
  NodeList take_nodes(std::size_t mark);
  // Gathering by value and out of line keeps the recursive routines' frames
  // small: nothing of theirs has its address taken.
  void push_node(Node* n);
  void push_value(Node* n);
  void push_compare(CompareOp op);

  // Statements (parse_statements.cpp and parser.cpp).
  void statement();
  // statement() past its blank lines; `first` is the current token.
  void statement_line(const Token& first);
  void simple_statements();
  Node* simple_statement();
  Node* expression_or_assignment();
  Node* compound_statement();
  Node* if_statement();
  Node* while_statement();
  Node* for_statement();
  Node* function_definition();
  Node* try_statement();
  Node* component_declaration();
  Node* from_import();
  Node* import_statement();
  Node* global_statement();
  NodeList block();
  void block_statements();
  std::uint32_t dotted_name();
  ImportName import_entry(bool dotted);
  // `height` gets the tallest default or annotation.
  ArenaArray<Param> parameters(bool in_def, std::uint32_t& height);
  std::uint32_t docstring(const NodeList& body) const;

  // Expressions (parse_expressions.cpp).
  Expr expression_list();
  Expr comma_list(Expr (Parser::*item)(), bool targets);
  Expr expression();
  Expr lambda_expression();
  // `a or b or c` and `a and b` as one node each.
  Expr boolean_chain(bool is_or);
  Expr boolean_rest(std::uint64_t start, Expr first, bool is_or);
  Expr conditional_rest(std::uint64_t start, Expr if_true);
  Expr not_test();
  Expr unary_rest(UnaryOp op);
  bool at_compare_operator() const;
  Expr comparison();
  Expr comparison_rest(std::uint64_t start, Expr left);
  // The left-associative binary operators binding at `min_level` or tighter,
  // by precedence climbing: chains loop, and only a tighter operator recurses.
  Expr binary_expression(unsigned min_level);
  Expr binary_rest(std::uint64_t start, Expr left, unsigned min_level);
  Expr factor();
  Expr power();
  Expr power_rest(std::uint64_t start, Expr base);
  Expr primary();
  Expr trailers(std::uint64_t start, Expr e);
  Expr atom();
  Expr leaf_atom();
  Expr call(SourceSpan start, Expr callee);
  std::uint32_t argument(bool first_argument);
  std::uint32_t keyword_argument();
  Expr generator_argument(Expr element);
  Expr subscript(SourceSpan start, Expr object);
  Expr subscript_index(const Token& open);
  Expr slice_rest(std::uint64_t inner, Expr lower, const Token& open);
  Expr parenthesised();
  Expr list_display();
  Expr brace_display();
  Expr dict_display(const Token& open, Expr first_key, Nesting& nesting);
  std::uint32_t sequence_items(Expr first, TokenKind close);
  Expr comprehension_display(NodeKind kind, const Token& open, Expr element, TokenKind close,
                             Nesting& nesting);
  Expr string_atom();
  Expr starred(Expr (Parser::*operand)());
  // Comprehension clauses after an element; the clause list and its height.
  NodeList comprehension_clauses(std::uint32_t& height);
  Expr comprehension_node(NodeKind kind, SourceSpan start, Expr element,
                          NodeList clauses, std::uint32_t clauses_height, const Token& at);
  Expr target_list();
  Expr target();
  Expr sequence(NodeKind kind, SourceSpan start, std::size_t mark,
                std::uint32_t height);

  TokenStream& tokens_;
  SymbolTable& symbols_;
  BlockArena& arena_;
  DiagnosticList diagnostics_;
  std::uint64_t index_ = 0;
  bool recovering_ = false;
  // Set once input nests past the bound; every routine then returns at once
  // until the statement skips to its line's end.
  bool too_deep_ = false;
  // Indented regions that no header opened (the body of a refused block):
  // their lines join the enclosing block, and each one's dedent closes it
  // without ending that block.
  std::uint32_t stray_indents_ = 0;
  // Whether the last statement reported a problem: the indent of a body
  // whose header was refused follows it, caused by it alone.
  bool after_problem_ = false;
  std::uint32_t depth_ = 0;

  // Lists are gathered here, nested ones on top of outer ones, and copied
  // into the arena once complete: no allocation per list.
  std::vector<Node*> nodes_;
  std::vector<Node*> values_;  // a dict display's values
  std::vector<KeywordArg> keywords_;
  std::vector<Param> params_;
  std::vector<ImportName> imports_;
  std::vector<ExceptHandler> handlers_;
  std::vector<ComponentField> fields_;
  std::vector<std::uint32_t> names_;
  std::vector<CompareOp> compare_ops_;
  std::string text_buffer_;
};

// One level of nesting for as long as it lives: brackets, unary operators,
// blocks and other constructs the parser reads by recursion.
class Nesting {
 public:
  explicit Nesting(Parser& parser) : parser_(parser) {}
  ~Nesting() { parser_.depth_ -= levels_; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

  // False, with 42 reported at `at`, when the level would pass the bound.
  bool enter(const Token& at) {
    if (parser_.too_deep_) return false;
    if (parser_.depth_ >= kMaxNesting) {
      parser_.too_deep(at);
      return false;
    }
    ++parser_.depth_;
    ++levels_;
    return true;
  }
  // Gives the levels back early, before the construct's own node is built
  // at the depth it stands at.
  void leave() {
    parser_.depth_ -= levels_;
    levels_ = 0;
  }

 private:
  Parser& parser_;
  std::uint32_t levels_ = 0;
};

}  // namespace kelto_script
