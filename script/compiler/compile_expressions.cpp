// Expressions: each leaves exactly one value more on the stack. Displays,
// operators, comparison chains, short-circuit operators, conditionals and
// lambdas.
#include "script/compiler/compiler.h"

namespace kelto_script {

namespace {

constexpr std::uint32_t kMaxCount16 = 0xFFFF;

Opcode unary_opcode(UnaryOp op) {
  switch (op) {
    case UnaryOp::negative: return Opcode::negate;
    case UnaryOp::positive: return Opcode::positive;
    case UnaryOp::logical_not: return Opcode::not_;
    case UnaryOp::invert: return Opcode::invert;
  }
  return Opcode::negate;
}

// CompareOp values 1 to 9 must stand in the same order as the opcodes after compare_eq, since the
// value is added to that opcode's byte: value 1 gives the opcode right after it. Any other value,
// 0 included, gives compare_eq. Reordering either enumeration alone would select wrong
// comparisons.
Opcode compare_opcode(CompareOp op) {
  const auto code = static_cast<std::uint8_t>(op);
  if (code >= 1 && code <= 9)
    return static_cast<Opcode>(opcode_byte(Opcode::compare_eq) + code);
  return Opcode::compare_eq;
}

}  // namespace

void Compiler::compile_expression(const Node* node) {
  // A missing node still pushes one value, so callers can pass optional children straight in. The
  // slice case relies on this for omitted bounds: `a[1:]` gets nil for its upper bound and step,
  // and build_slice still finds three values.
  if (!node) {
    emit(Opcode::load_nil);
    return;
  }
  note_position(node);
  switch (node->kind) {
    case NodeKind::literal:
      compile_literal(*static_cast<const LiteralNode*>(node));
      return;
    case NodeKind::string:
      emit_load_string(symbols.text(static_cast<const StringNode*>(node)->text), node->span);
      return;
    case NodeKind::fstring:
      compile_fstring(node);
      return;
    case NodeKind::name:
      load_name(static_cast<const NameNode*>(node)->name, node->span);
      return;
    case NodeKind::attribute:
    case NodeKind::call:
    case NodeKind::subscript:
      compile_trailers(node);
      return;
    case NodeKind::slice: {
      const auto* slice = static_cast<const SliceNode*>(node);
      compile_expression(slice->lower);
      compile_expression(slice->upper);
      compile_expression(slice->step);
      emit_u8(Opcode::build_slice, 3);
      return;
    }
    case NodeKind::tuple:
      compile_tuple(*static_cast<const SequenceNode*>(node));
      return;
    case NodeKind::list:
    case NodeKind::set: {
      const NodeList& items = static_cast<const SequenceNode*>(node)->items;
      // On failure the check has already pushed the one value this expression owes, so nothing
      // more may be emitted.
      if (!check_display_count(items.count, node->span)) return;
      compile_items(items);
      emit_u16(node->kind == NodeKind::list ? Opcode::build_list : Opcode::build_set,
               static_cast<std::uint16_t>(items.count));
      return;
    }
    case NodeKind::dict:
      compile_dict(*static_cast<const DictNode*>(node));
      return;
    case NodeKind::unary: {
      const auto* unary = static_cast<const UnaryNode*>(node);
      compile_expression(unary->operand);
      emit(unary_opcode(unary->op));
      return;
    }
    case NodeKind::binary: {
      // A chain (a + b - c is (a + b) - c) is compiled along its left
      // operands as a loop.
      std::vector<const BinaryNode*> chain = {static_cast<const BinaryNode*>(node)};
      // For `a + b - c` the chain holds the minus node, then the plus node. Walking it backwards
      // emits a, b, add, c, subtract, which keeps left-to-right evaluation without a level of
      // recursion for each operator.
      while (chain.back()->left && chain.back()->left->kind == NodeKind::binary) {
        chain.push_back(static_cast<const BinaryNode*>(chain.back()->left));
        note_position(chain.back());
      }
      compile_expression(chain.back()->left);
      for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
        compile_expression((*link)->right);
        emit(binary_opcode((*link)->op));
      }
      return;
    }
    case NodeKind::compare:
      compile_compare(*static_cast<const CompareNode*>(node));
      return;
    case NodeKind::boolop:
      compile_boolop(*static_cast<const BoolOpNode*>(node));
      return;
    case NodeKind::conditional:
      compile_conditional(*static_cast<const ConditionalNode*>(node));
      return;
    case NodeKind::lambda:
      compile_lambda(*static_cast<const LambdaNode*>(node));
      return;
    case NodeKind::starred:
      report(diagnostic_code::not_compiled_yet, node->span, "starred expression");
      // Compilation goes on after the report, so a nil stands where the value would be and the
      // surrounding code keeps its stack depth.
      emit(Opcode::load_nil);
      return;
    case NodeKind::list_comprehension:
    case NodeKind::set_comprehension:
    case NodeKind::dict_comprehension:
    case NodeKind::generator_expression:
      compile_comprehension(node);
      return;
    default:
      report(diagnostic_code::not_compiled_yet, node->span, node_kind_name(node->kind));
      emit(Opcode::load_nil);
      return;
  }
}

void Compiler::compile_literal(const LiteralNode& node) {
  const Value v = node.value();
  if (v.is_bool()) {
    emit(v.as_bool() ? Opcode::load_true : Opcode::load_false);
  } else if (v.is_int()) {
    const std::int64_t n = v.as_int();
    // Integers from -128 to 127 travel inside the instruction as a signed byte, so -1 is stored as
    // 0xFF. The next value up, 128, goes through the constant table.
    if (n >= -128 && n <= 127)
      emit_u8(Opcode::load_small_int, static_cast<std::uint8_t>(static_cast<std::int8_t>(n)));
    else
      emit_u16(Opcode::load_const, int_constant(n, node.span));
  } else if (v.is_float()) {
    emit_u16(Opcode::load_const, float_constant(v.as_float(), node.span));
  } else {
    emit(Opcode::load_nil);
  }
}

// When this returns false it has also pushed a nil in place of the display. The caller must return
// at once, or the expression would leave more than one value.
bool Compiler::check_display_count(std::uint32_t count, const SourceSpan& span) {
  if (count <= kMaxCount16) return true;
  // The item count of a display is a 16-bit operand.
  report(diagnostic_code::display_too_long, span, {});
  emit(Opcode::load_nil);
  return false;
}

void Compiler::compile_items(const NodeList& items) {
  for (const Node* item : items) compile_expression(item);
}

void Compiler::compile_tuple(const SequenceNode& node) {
  Constant folded;
  // A tuple of constants such as `(1, 2, 3)` becomes a single load. The items are compiled one by
  // one only when folding fails.
  if (fold_constant(&node, folded)) {
    emit_u16(Opcode::load_const, add_constant(folded, node.span));
    return;
  }
  if (!check_display_count(node.items.count, node.span)) return;
  compile_items(node.items);
  if (node.items.count == 2)
    emit(Opcode::build_vec2);
  else
    emit_u16(Opcode::build_tuple, static_cast<std::uint16_t>(node.items.count));
}

void Compiler::compile_dict(const DictNode& node) {
  bool spread = false;
  // A null key marks a spread entry, whose mapping is in the values list at the same index.
  for (const Node* key : node.keys) spread = spread || !key;
  const std::uint32_t count = node.keys.count < node.values.count ? node.keys.count
                                                                   : node.values.count;
  if (!spread) {
    if (!check_display_count(count, node.span)) return;
    for (std::uint32_t i = 0; i < count; ++i) {
      compile_expression(node.keys[i]);
      compile_expression(node.values[i]);
    }
    emit_u16(Opcode::build_dict, static_cast<std::uint16_t>(count));
    return;
  }
  // With a spread the final size is unknown, so the dict starts empty and entries are added one at
  // a time in source order. Operand 0 says that nothing lies between the dict and the entry being
  // added, unlike in a comprehension, where iterators do.
  emit_u16(Opcode::build_dict, 0);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (node.keys[i]) {
      compile_expression(node.keys[i]);
      compile_expression(node.values[i]);
      emit_u8(Opcode::dict_insert, 0);
    } else {
      compile_expression(node.values[i]);
      emit_u8(Opcode::dict_merge, 0);
    }
  }
}

void Compiler::compile_compare(const CompareNode& node) {
  const std::uint32_t count = node.comparators.count;
  // A node without an operator list is compared for equality.
  auto op = [&node](std::uint32_t i) { return node.ops ? node.ops[i] : CompareOp::equal; };
  if (count <= 1) {
    compile_expression(node.left);
    compile_expression(count == 1 ? node.comparators[0] : nullptr);
    emit(compare_opcode(count == 1 ? op(0) : CompareOp::equal));
    return;
  }
  const std::int32_t depth = current->depth;
  // In `a < b < c` the middle operand is needed twice but must be evaluated once, so a copy waits
  // in this slot. The code is a, b, dup, store, compare, conditional jump, load, c, compare. The
  // slot stays taken until the last comparison, so a chain nested in an operand cannot overwrite
  // it.
  const std::uint8_t temp = allocate_temp(node.span);
  compile_expression(node.left);
  std::vector<std::uint32_t> exits;
  for (std::uint32_t i = 0; i + 1 < count; ++i) {
    compile_expression(node.comparators[i]);
    emit(Opcode::dup);
    emit_u8(Opcode::store_local, temp);
    emit(compare_opcode(op(i)));
    exits.push_back(emit_jump(Opcode::jump_if_false_or_pop));
    // The jump keeps the false result when taken and pops it when not. Code from here on runs only
    // in the second case, so the depth goes back to what it was before the chain.
    current->depth = depth;
    emit_u8(Opcode::load_local, temp);
  }
  compile_expression(node.comparators[count - 1]);
  emit(compare_opcode(op(count - 1)));
  patch_all(exits, code_size(), node.span);
  release_temp();
  // Early exits and the full chain both arrive with exactly one value, whatever the running count
  // says.
  current->depth = depth + 1;
}

// For `a or b or c` the code is a, jump if true, b, jump if true, c, with all jumps going to the
// end. The result is the operand that decided the matter, not a boolean made from it.
void Compiler::compile_boolop(const BoolOpNode& node) {
  const std::int32_t depth = current->depth;
  const Opcode skip = node.op == BoolOp::logical_or ? Opcode::jump_if_true_or_pop
                                                    : Opcode::jump_if_false_or_pop;
  std::vector<std::uint32_t> exits;
  for (std::uint32_t i = 0; i < node.operands.count; ++i) {
    if (i > 0) {
      exits.push_back(emit_jump(skip));
      // The next operand is reached only after the previous one was popped, so it starts from the
      // original depth.
      current->depth = depth;
    }
    compile_expression(node.operands[i]);
  }
  // Without operands a nil supplies the one value the depth below counts on.
  if (node.operands.count == 0) emit(Opcode::load_nil);
  patch_all(exits, code_size(), node.span);
  current->depth = depth + 1;
}

// A chain (a if b else c if d else e) is compiled along its else values.
void Compiler::compile_conditional(const ConditionalNode& first) {
  const std::int32_t depth = current->depth;
  auto link = [](const ConditionalNode* node) { return BranchLink{node, node->condition, true}; };
  compile_branch_chain(
      link(&first),
      [this](const Node* node) {
        compile_expression(static_cast<const ConditionalNode*>(node)->if_true);
      },
      [this, link](const Node* node) {
        const Node* if_false = static_cast<const ConditionalNode*>(node)->if_false;
        // Returning another link carries the chain on, and an empty link ends it. For `a if b else
        // c if d else e` the first link has condition b, the second has condition d, and e is
        // compiled here before the empty link is returned.
        if (if_false && if_false->kind == NodeKind::conditional)
          return link(static_cast<const ConditionalNode*>(if_false));
        compile_expression(if_false);
        return BranchLink{};
      });
  // The alternative values are emitted one after another, but a single one is left at run time, so
  // the depth is set rather than summed.
  current->depth = depth + 1;
}

void Compiler::compile_lambda(const LambdaNode& node) {
  // The entry is claimed before the body is compiled, so lambdas inside the body get later
  // indices. The index is kept rather than a reference, because growing the vector can move its
  // elements.
  const auto function_index = static_cast<std::uint32_t>(program.functions.size());
  program.functions.emplace_back();
  auto state = std::make_unique<FunctionState>();
  new_function_state(*state, function_index);
  FunctionState* parent = current;
  // From here until the parent is put back, everything emitted goes into the lambda's own code.
  current = state.get();
  // Parameters are declared before the body so that the slot count read next covers them alone,
  // without any locals the body may add.
  for (const Param& param : node.params) declare_parameter(param.name, param.span);
  // As for a def: a repeated parameter name shares its slot.
  const auto parameter_slots = static_cast<std::uint32_t>(state->local_order.size());
  compile_expression(node.body);
  emit(Opcode::return_);
  position = node.span;
  finish_function(*state, name_index("<lambda>"), parameter_slots, node.span.line);
  // The captures are copied out because the state that holds them is destroyed below.
  captures[function_index] = state->upvalues;
  // Default values are recorded as nodes, not compiled while the lambda is current. Parameters
  // without one are skipped, so `a, b=1, c=2` records two values.
  std::vector<const Node*>& values = defaults[function_index];
  for (const Param& param : node.params)
    if (param.default_value) values.push_back(param.default_value);
  // The parent has to be current again before the state is destroyed, or `current` would dangle,
  // and before make_function is emitted, since that instruction belongs to the enclosing code.
  current = parent;
  state.reset();
  emit_make_function(function_index, node.span);
}

}  // namespace kelto_script
