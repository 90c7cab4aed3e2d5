// List, set and dict comprehensions and generator expressions, compiled
// inline: the loop variables live in hidden temporary slots of the enclosing
// function while the comprehension is compiled, then the names they hid mean
// what they meant before.
#include "script/compiler/compiler.h"

namespace kelto_script {

namespace {

constexpr std::uint32_t kMaxClauseDepth = 255;

// Nested tuple and list targets are walked in order, so `(a, (b, c))` yields a, b and c. A target
// of another kind adds no name and so gets no hidden slot. Repeated names stay in the output, and
// the caller skips them.
void collect_target_names(const Node* target, std::vector<std::uint32_t>& out) {
  if (!target) return;
  if (target->kind == NodeKind::tuple || target->kind == NodeKind::list) {
    for (const Node* item : static_cast<const SequenceNode*>(target)->items)
      collect_target_names(item, out);
  } else if (target->kind == NodeKind::name) {
    out.push_back(static_cast<const NameNode*>(target)->name);
  }
}

struct Shape {
  Opcode collection;
  Opcode adding;
};

// The default case serves list comprehensions and generator expressions alike, so a generator
// expression is built eagerly as a list.
Shape shape_of(NodeKind kind) {
  switch (kind) {
    case NodeKind::set_comprehension: return {Opcode::build_set, Opcode::set_add};
    case NodeKind::dict_comprehension: return {Opcode::build_dict, Opcode::dict_insert};
    default: return {Opcode::build_list, Opcode::list_append};
  }
}

}  // namespace

void Compiler::compile_comprehension(const Node* node) {
  const NodeList& all_clauses = node->kind == NodeKind::dict_comprehension
                                    ? static_cast<const DictComprehensionNode*>(node)->clauses
                                    : static_cast<const ComprehensionNode*>(node)->clauses;
  std::vector<const ComprehensionClauseNode*> clauses;
  for (const Node* clause : all_clauses)
    if (clause && clause->kind == NodeKind::comprehension_clause)
      clauses.push_back(static_cast<const ComprehensionClauseNode*>(clause));
  const Shape shape = shape_of(node->kind);
  // The empty collection is pushed before the iterators, so it lies beneath them while the loops
  // run and is what remains when they end.
  emit_u16(shape.collection, 0);

  // The outermost iterable is evaluated where the comprehension stands,
  // before its loop variables exist, so `[x for x in x]` reads the outer x.
  if (!clauses.empty()) {
    compile_expression(clauses[0]->iterable);
    emit(Opcode::get_iter);
  }

  std::vector<std::uint32_t> names;
  for (const ComprehensionClauseNode* clause : clauses) collect_target_names(clause->target, names);
  struct Hidden {
    std::uint32_t symbol;
    std::int32_t previous;
  };
  std::vector<Hidden> hidden;
  // A name bound twice, as in `[x for x in a for x in b]`, gets one shared slot and one entry to
  // restore.
  for (std::uint32_t symbol : names) {
    bool seen = false;
    for (const Hidden& h : hidden) seen = seen || h.symbol == symbol;
    if (seen) continue;
    auto previous = current->scoped_locals.find(symbol);
    // Slots fit an unsigned byte, so -1 can mark a name that had no scoped local before.
    hidden.push_back(
        {symbol, previous == current->scoped_locals.end() ? -1 : std::int32_t{previous->second}});
    current->scoped_locals[symbol] = allocate_temp(node->span);
  }

  std::vector<std::uint32_t> starts(clauses.size());
  std::vector<std::uint32_t> exits(clauses.size());
  std::vector<std::vector<std::uint32_t>> skips(clauses.size());
  // Each clause is opened inside the one before it. An inner iterable is therefore evaluated again
  // on each outer pass and can read the outer loop variables, which already have their slots.
  for (std::size_t k = 0; k < clauses.size(); ++k) {
    const ComprehensionClauseNode& clause = *clauses[k];
    if (k > 0) {
      compile_expression(clause.iterable);
      emit(Opcode::get_iter);
    }
    starts[k] = code_size();
    exits[k] = emit_jump(Opcode::for_iter_next);
    compile_store(clause.target, clause.span);
    for (const Node* condition : clause.conditions) {
      compile_expression(condition);
      skips[k].push_back(emit_jump(Opcode::jump_if_false));
    }
  }

  const bool dict = node->kind == NodeKind::dict_comprehension;
  if (dict) {
    const auto* comprehension = static_cast<const DictComprehensionNode*>(node);
    compile_expression(comprehension->key);
    compile_expression(comprehension->value);
  } else {
    compile_expression(static_cast<const ComprehensionNode*>(node)->element);
  }
  if (clauses.size() <= kMaxClauseDepth) {
    // The operand is the number of iterators lying between the collection and the new element:
    // with two clauses the stack holds collection, iterator, iterator, element, and the operand is
    // 2.
    emit_u8(shape.adding, static_cast<std::uint8_t>(clauses.size()));
  } else {
    // The depth of the collection below the iterators is one byte.
    report(diagnostic_code::not_compiled_yet, node->span,
           "comprehension with more than 255 clauses");
    emit(Opcode::pop);
    if (dict) emit(Opcode::pop);
  }

  // Loops close from the innermost outwards. A failed condition lands on its own clause's backward
  // jump, and an exhausted iterator lands just past it. With two clauses, exits[1] and skips[0]
  // therefore meet at the jump back to starts[0].
  for (std::size_t k = clauses.size(); k-- > 0;) {
    patch_all(skips[k], code_size(), node->span);
    emit_loop(Opcode::jump, starts[k], node->span);
    patch_jump(exits[k], code_size(), node->span);
    // The running depth still counts this clause's iterator, which is gone once the loop has
    // exited. After the last clause only the collection is left above the starting depth.
    --current->depth;
  }

  // Each hidden name took one temporary, so each restored entry releases one.
  for (std::size_t i = hidden.size(); i-- > 0;) {
    if (hidden[i].previous < 0)
      current->scoped_locals.erase(hidden[i].symbol);
    else
      current->scoped_locals[hidden[i].symbol] = static_cast<std::uint8_t>(hidden[i].previous);
    release_temp();
  }
}

}  // namespace kelto_script
