// Helpers for the parser's tests: a parse that owns its arena and symbol
// table, and a compact S-expression listing of a tree, so cases compare the
// shape of whole statements as one line of text.
#pragma once

#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/syntax/parser.h"
#include "script/syntax/syntax_tree.h"

namespace kelto_script::testing {

// Owns what a parse result leans on. Members are destroyed in reverse order, so the result goes
// before the arena, the symbol table and the source it was parsed with; keep it declared last.
struct Parsed {
  std::string source;
  std::unique_ptr<SymbolTable> symbols = std::make_unique<SymbolTable>(16384);
  std::unique_ptr<BlockArena> arena = std::make_unique<BlockArena>(262144, true);
  ParseResult result;

  // Needs a result that has a module: the pointer is not checked here, while print_module handles
  // a null one.
  const ModuleNode& module() const { return *result.module; }
  const Node* statement(std::uint32_t i) const { return result.module->statements[i]; }
  std::vector<int> codes() const {
    std::vector<int> out;
    for (const Diagnostic& d : result.diagnostics) out.push_back(d.code);
    return out;
  }
};

// Copies the text first and parses the copy, so the characters live as long as the result and
// callers may pass a temporary string.
inline std::unique_ptr<Parsed> parse_text(std::string_view source) {
  auto p = std::make_unique<Parsed>();
  p->source = std::string(source);
  p->result = parse(p->source, *p->symbols, *p->arena);
  return p;
}

inline const char* unary_text(UnaryOp op) {
  static constexpr const char* texts[] = {"-", "+", "not", "~"};
  return texts[static_cast<int>(op)];
}
inline const char* binary_text(BinaryOp op) {
  // Indexed by the enum's value, so the order must follow BinaryOp. Augmented assignments share
  // the table: "a += b" is listed with +, not +=.
  static constexpr const char* texts[] = {"+", "-", "*", "/", "//", "%", "**",
                                          "@", "&", "|", "^", "<<", ">>"};
  return texts[static_cast<int>(op)];
}
inline const char* compare_text(CompareOp op) {
  // The order must match CompareOp. "is not" and "not in" are single operators with one entry
  // each.
  static constexpr const char* texts[] = {"==", "!=", "<",      "<=", ">",
                                          ">=", "is", "is not", "in", "not in"};
  return texts[static_cast<int>(op)];
}

// Lists a leaf as bare text and other nodes as (kind details children). The details are fields
// that the child walk does not yield, so "x: int = 1" gives (assignment :int x 1).
class TreePrinter {
 public:
  explicit TreePrinter(const SymbolTable& symbols) : symbols_(symbols) {}

  std::string print(const Node* node) {
    // Starting empty lets one printer serve many calls; the result is a copy, so it survives the
    // next call.
    out_.clear();
    write(node);
    return out_;
  }

  std::string print_statements(const NodeList& list) {
    out_.clear();
    for (std::uint32_t i = 0; i < list.count; ++i) {
      if (i) out_ += ' ';
      write(list[i]);
    }
    return out_;
  }

 private:
  void name(std::uint32_t id) {
    // A missing name must show in the listing. The table's text for kNoSymbol is empty, so without
    // this branch it would vanish.
    if (id == kNoSymbol) {
      out_ += '?';
    } else {
      out_ += symbols_.text(id);
    }
  }

  void params(const ArenaArray<Param>& ps) {
    out_ += " [";
    for (std::uint32_t i = 0; i < ps.count; ++i) {
      if (i) out_ += ' ';
      name(ps[i].name);
      // The child walk yields neither the annotations nor the defaults of parameters, so they are
      // written here: "a: int = d" becomes a:int=d.
      if (ps[i].annotation) {
        out_ += ':';
        write(ps[i].annotation);
      }
      if (ps[i].default_value) {
        out_ += '=';
        write(ps[i].default_value);
      }
    }
    out_ += ']';
  }

  void imports(const ArenaArray<ImportName>& names) {
    for (const ImportName& n : names) {
      out_ += ' ';
      name(n.name);
      if (n.alias != kNoSymbol) {
        out_ += " as ";
        name(n.alias);
      }
    }
  }

  void literal(const Value& v) {
    // Long enough for both conversions: a 64-bit integer needs at most 20 characters and the
    // shortest form of a double at most 24, so the error code goes unread.
    char buffer[64];
    if (v.is_none()) {
      out_ += "None";
    } else if (v.is_bool()) {
      out_ += v.as_bool() ? "True" : "False";
    } else if (v.is_int()) {
      auto r = std::to_chars(buffer, buffer + sizeof buffer, v.as_int());
      out_.append(buffer, r.ptr);
    } else {
      auto r = std::to_chars(buffer, buffer + sizeof buffer, v.as_float());
      out_.append(buffer, r.ptr);
      // Tells a float from an integer, since to_chars writes 1.0 as 1; the listing is 1f.
      out_ += 'f';
    }
  }

  void write(const Node* node) {
    // for_each_child skips null entries, so this text comes from direct calls, such as for a raise
    // node without an exception, listed as (raise null).
    if (!node) {
      out_ += "null";
      return;
    }
    switch (node->kind) {
      case NodeKind::literal:
        literal(static_cast<const LiteralNode*>(node)->value());
        return;
      case NodeKind::string:
      case NodeKind::fstring:
        if (node->kind == NodeKind::fstring) out_ += 'f';
        out_ += '\'';
        name(static_cast<const StringNode*>(node)->text);
        out_ += '\'';
        return;
      case NodeKind::name:
        name(static_cast<const NameNode*>(node)->name);
        return;
      default:
        break;
    }
    out_ += '(';
    out_ += node_kind_name(node->kind);
    switch (node->kind) {
      case NodeKind::attribute:
        out_ += " .";
        name(static_cast<const AttributeNode*>(node)->attribute);
        break;
      case NodeKind::unary:
        out_ += ' ';
        out_ += unary_text(static_cast<const UnaryNode*>(node)->op);
        break;
      case NodeKind::binary:
        out_ += ' ';
        out_ += binary_text(static_cast<const BinaryNode*>(node)->op);
        break;
      case NodeKind::augmented_assignment:
        out_ += ' ';
        out_ += binary_text(static_cast<const AugmentedAssignmentNode*>(node)->op);
        break;
      case NodeKind::boolop:
        out_ += static_cast<const BoolOpNode*>(node)->op == BoolOp::logical_and ? " and" : " or";
        break;
      case NodeKind::compare: {
        const auto* c = static_cast<const CompareNode*>(node);
        // There is one operator per comparator, and the leftmost operand is not a comparator: "a <
        // b < c" gives (compare < < a b c).
        for (std::uint32_t i = 0; i < c->comparators.count; ++i) {
          out_ += ' ';
          out_ += compare_text(c->ops[i]);
        }
        break;
      }
      case NodeKind::call:
        // Writes the keyword names alone; their values follow with the children. "f(a, b, key=c)"
        // gives (call key= f a b c).
        for (const KeywordArg& k : static_cast<const CallNode*>(node)->keywords) {
          out_ += " ";
          if (k.name == kNoSymbol) {
            out_ += "**";
          } else {
            name(k.name);
            out_ += '=';
          }
        }
        break;
      case NodeKind::lambda:
        params(static_cast<const LambdaNode*>(node)->params);
        break;
      case NodeKind::function: {
        const auto* f = static_cast<const FunctionNode*>(node);
        out_ += ' ';
        name(f->name);
        params(f->params);
        if (f->returns) {
          out_ += " ->";
          write(f->returns);
        }
        break;
      }
      case NodeKind::expression_statement:
        if (const Node* a = static_cast<const ExpressionStatementNode*>(node)->annotation) {
          out_ += " :";
          write(a);
        }
        break;
      case NodeKind::assignment:
        if (const Node* a = static_cast<const AssignmentNode*>(node)->annotation) {
          out_ += " :";
          write(a);
        }
        break;
      case NodeKind::global_statement:
        for (std::uint32_t id : static_cast<const GlobalNode*>(node)->names) {
          out_ += ' ';
          name(id);
        }
        break;
      case NodeKind::import_statement:
        imports(static_cast<const ImportNode*>(node)->names);
        break;
      case NodeKind::from_import: {
        const auto* f = static_cast<const FromImportNode*>(node);
        out_ += ' ';
        name(f->module);
        if (f->star) out_ += " *";
        imports(f->names);
        break;
      }
      case NodeKind::raise_statement: {
        // Exception and cause are written here because the child walk visits nothing for a raise.
        const auto* r = static_cast<const RaiseNode*>(node);
        out_ += ' ';
        write(r->exception);
        if (r->cause) {
          out_ += " from ";
          write(r->cause);
        }
        break;
      }
      case NodeKind::component:
        out_ += ' ';
        name(static_cast<const ComponentNode*>(node)->name);
        for (const ComponentField& f : static_cast<const ComponentNode*>(node)->fields) {
          out_ += ' ';
          name(f.name);
          out_ += ':';
          write(f.annotation);
          if (f.default_value) {
            out_ += '=';
            write(f.default_value);
          }
        }
        break;
      case NodeKind::try_statement:
        // Handler types and bodies come from the child walk, which carries no names, so "except E
        // as e" adds as:e ahead of them.
        for (const ExceptHandler& h : static_cast<const TryNode*>(node)->handlers) {
          if (h.name != kNoSymbol) {
            out_ += " as:";
            name(h.name);
          }
        }
        break;
      default:
        break;
    }
    // Children come after the details, in walk order, and the recursion appends to the same out_.
    for_each_child(node, [this](const Node* child) {
      out_ += ' ';
      write(child);
    });
    out_ += ')';
  }

  // Held by reference: the table must outlive the printer and be the one that gave the tree its
  // ids.
  const SymbolTable& symbols_;
  std::string out_;
};

// The listing of a parse's statements.
inline std::string print_module(const Parsed& p) {
  // Keeps a result without a module apart from an empty module, whose listing is an empty string.
  if (!p.result.module) return "<no module>";
  TreePrinter printer(*p.symbols);
  return printer.print_statements(p.result.module->statements);
}

}  // namespace kelto_script::testing
